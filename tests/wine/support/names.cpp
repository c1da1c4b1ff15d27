#include "wine/support/names.h"

#include "base/path_text.h"

#include "base/text_compare.h"

namespace ts::test {

bool HasFileName(std::string_view path, std::string_view name) {
  return CompareTextAscii(FileNamePart(path, "\\/:"), name) == 0;
}

}  // namespace ts::test
