#pragma once
#include <string_view>

namespace ts {

// Case-insensitive comparison in which only the ASCII letters a-z are folded
// to upper case; characters compare by their unsigned code. <0, 0 or >0.
int CompareTextAscii(std::string_view a, std::string_view b);

}  // namespace ts
