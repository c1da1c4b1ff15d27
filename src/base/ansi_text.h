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

// ANSI bytes as UTF-16 by the same code page: the decoder installed last,
// else Windows-1252's. Every byte is kept (a zero byte too).
std::u16string AnsiToUtf16(std::string_view bytes);

// Bytes of the code page shown as the program's text (UTF-8), and typed text
// made bytes of the code page again.
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf8ToAnsi(std::string_view text);

using AnsiConverter = std::string (*)(std::u16string_view text);
using AnsiDecoder = std::u16string (*)(std::string_view bytes);
// Called once at start-up, before any other thread runs.
void InstallAnsiConverter(AnsiConverter converter, AnsiDecoder decoder);

// The text in Windows-1252; characters it cannot show become '?', a
// surrogate pair one '?'.
std::string Utf16To1252(std::u16string_view text);
// One character's Windows-1252 byte, or 0 when it has none.
uint8_t Cp1252Byte(char32_t ch);
// Windows-1252 bytes as UTF-16; its five unused bytes stand for the control
// characters of the same code, as the system maps them.
std::u16string Cp1252ToUtf16(std::string_view bytes);

}  // namespace ts
