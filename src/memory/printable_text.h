#pragma once
#include <string>
#include <string_view>

namespace ts {

// The text view's form of page bytes: the bytes 48-57, 65-122 and 192-255
// stay as they are, every other byte becomes "."; one character per byte.
std::string PrintableText(std::string_view bytes);

}  // namespace ts
