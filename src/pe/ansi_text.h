#pragma once
// UTF-16 text to the single-byte ANSI code page (Windows-1252); characters
// the code page lacks become '?'.
#include <cstdint>
#include <string>

namespace ts::pe {

char16_t ReadUtf16(const uint8_t* p);  // one little-endian code unit
std::string Utf16ToAnsi(const uint8_t* units, size_t count);

}  // namespace ts::pe
