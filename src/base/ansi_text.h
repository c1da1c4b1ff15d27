#pragma once
// UTF-16 text in the single-byte (ANSI) code page.
#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

// The text in the running system's ANSI code page: the conversion installed
// last (Windows installs its own at start-up, platform/system_code_page.h),
// else Windows-1252's.
std::string Utf16ToAnsi(std::u16string_view text);

using AnsiConverter = std::string (*)(std::u16string_view text);
// Called once at start-up, before any other thread runs.
void InstallAnsiConverter(AnsiConverter converter);

// The text in Windows-1252; characters it cannot show become '?', a
// surrogate pair one '?'.
std::string Utf16To1252(std::u16string_view text);
// One character's Windows-1252 byte, or 0 when it has none.
uint8_t Cp1252Byte(char32_t ch);

}  // namespace ts
