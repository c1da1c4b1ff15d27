#include "base/ansi_text.h"

#include "base/utf8.h"

namespace ts {
namespace {
AnsiConverter& Installed() {
  static AnsiConverter converter = &Utf16To1252;
  return converter;
}
AnsiDecoder& InstalledDecoder() {
  static AnsiDecoder decoder = &Cp1252ToUtf16;
  return decoder;
}

// The 80h..9Fh row of Windows-1252 (81h, 8Dh, 8Fh, 90h and 9Dh are unused).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

std::string Utf16ToAnsi(std::u16string_view text) { return Installed()(text); }
std::u16string AnsiToUtf16(std::string_view bytes) { return InstalledDecoder()(bytes); }
std::string AnsiToUtf8(std::string_view bytes) { return Utf16ToUtf8(AnsiToUtf16(bytes)); }
std::string Utf8ToAnsi(std::string_view text) { return Utf16ToAnsi(Utf8ToUtf16(text)); }

void InstallAnsiConverter(AnsiConverter converter, AnsiDecoder decoder) {
  Installed() = converter;
  InstalledDecoder() = decoder;
}

std::u16string Cp1252ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : char16_t{b});
  }
  return out;
}

uint8_t Cp1252Byte(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<uint8_t>(ch);
  // The five unused bytes stand for the control characters of their code.
  if (ch >= 0x80 && ch < 0xA0 && kHigh[ch - 0x80] == 0) return static_cast<uint8_t>(ch);
  for (unsigned i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == ch) return static_cast<uint8_t>(0x80 + i);
  return 0;
}

std::string Utf16To1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A surrogate pair is one character, shown as one '?'.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      ++i;
    uint8_t b = c == 0 ? 0 : Cp1252Byte(c);
    out.push_back(b == 0 && c != 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

}  // namespace ts
