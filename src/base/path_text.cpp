#include "base/path_text.h"

namespace ts {

std::string FileNamePart(std::string_view path, std::string_view separators) {
  const size_t cut = path.find_last_of(separators);
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace ts
