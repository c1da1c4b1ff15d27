#pragma once
#include <string_view>

namespace ts {

// True when the text is empty once trimmed: every character is a blank or a
// control character (code up to 32), the characters the toolkit's Trim drops.
bool IsBlankText(std::string_view text);

}  // namespace ts
