#include "wine/support/names.h"

#include "base/text_compare.h"

namespace ts::test {

std::string FileNamePart(std::string_view path) {
  const size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool HasFileName(std::string_view path, std::string_view name) {
  return CompareTextAscii(FileNamePart(path), name) == 0;
}

}  // namespace ts::test
