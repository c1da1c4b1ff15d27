#pragma once
#include <string>
#include <string_view>

namespace ts {

// An operating-system message made fit for a message box: trailing blanks,
// control characters and full stops are removed.
std::string CleanErrorText(std::string_view text);

}  // namespace ts
