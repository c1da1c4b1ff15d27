#include "memory/printable_text.h"

namespace ts {

std::string PrintableText(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    const unsigned char b = static_cast<unsigned char>(c);
    const bool kept = (b >= 48 && b <= 57) || (b >= 65 && b <= 122) || b >= 192;
    if (!kept) c = '.';
  }
  return out;
}

}  // namespace ts
