#pragma once
// UTF-8, the program's own text, and UTF-16, the system's wide text.
#include <cstddef>
#include <string>
#include <string_view>

namespace ts {

// The code point at text[at] and its length in bytes; length 0 when the
// bytes there start no valid sequence (a stray continuation byte, a form
// longer than needed, a surrogate, a point past U+10FFFF, a cut sequence).
struct Utf8Point {
  char32_t value = 0;
  size_t length = 0;
};
Utf8Point DecodeUtf8(std::string_view text, size_t at);
void AppendUtf8(std::string& out, char32_t point);
bool IsUtf8(std::string_view text);

// A byte that starts no valid sequence, or a lone surrogate, becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Offsets in the system's UTF-16 form of a UTF-8 text and back: the UTF-16
// units of the text's first `bytes` bytes; the bytes of its first `units`
// units (a unit inside a pair counts the whole pair).
size_t Utf16Offset(std::string_view text, size_t bytes);
size_t Utf8Offset(std::string_view text, size_t units);

}  // namespace ts
