#pragma once
// The program's strings at the system's wide calls: one pair that turns them
// into UTF-16 and back, so that every name crosses the boundary the same way.
// The program's strings are UTF-8; bytes that are not become U+FFFD.
#include <string>
#include <string_view>

namespace ts::platform {

std::wstring ToWide(std::string_view text);
// Up to the first zero when `units` is -1.
std::string FromWide(const wchar_t* text, int units = -1);
inline std::string FromWide(std::wstring_view text) { return FromWide(text.data(), static_cast<int>(text.size())); }

}  // namespace ts::platform
