#include "base/error_text.h"

namespace ts {

std::string CleanErrorText(std::string_view text) {
  size_t len = text.size();
  while (len > 0) {
    const auto c = static_cast<unsigned char>(text[len - 1]);
    if (c > ' ' && c != '.') break;
    --len;
  }
  return std::string(text.substr(0, len));
}

}  // namespace ts
