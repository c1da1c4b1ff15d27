#include "pe/resource_bytes.h"

#include <cstdarg>
#include <cstdio>

namespace ts::pe {

void ByteReader::Need(size_t count) const {
  if (pos_ > data_.size() || count > data_.size() - pos_)
    throw EResourceFormat("read past the end of the resource data");
}

void ByteReader::Seek(size_t pos) {
  if (pos > data_.size()) throw EResourceFormat("position past the end of the resource data");
  pos_ = pos;
}

void ByteReader::Skip(size_t count) {
  Need(count);
  pos_ += count;
}

uint8_t ByteReader::U8() {
  Need(1);
  return data_[pos_++];
}

uint8_t ByteReader::PeekU8() const {
  Need(1);
  return data_[pos_];
}

uint16_t ByteReader::U16() {
  Need(2);
  uint16_t v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
  pos_ += 2;
  return v;
}

uint32_t ByteReader::U32() {
  uint32_t lo = U16();
  return lo | static_cast<uint32_t>(U16()) << 16;
}

uint64_t ByteReader::U64() {
  uint64_t lo = U32();
  return lo | static_cast<uint64_t>(U32()) << 32;
}

std::span<const uint8_t> ByteReader::Bytes(size_t count) {
  Need(count);
  auto out = data_.subspan(pos_, count);
  pos_ += count;
  return out;
}

std::string ByteReader::ZString() {
  std::string out;
  for (uint8_t c = U8(); c != 0; c = U8()) out.push_back(static_cast<char>(c));
  return out;
}

std::u16string ByteReader::ZString16() {
  std::u16string out;
  for (char16_t c = U16(); c != 0; c = U16()) out.push_back(c);
  return out;
}

std::u16string ByteReader::String16(size_t units) {
  if (units > left() / 2) throw EResourceFormat("read past the end of the resource data");
  std::u16string out;
  out.reserve(units);
  for (size_t i = 0; i < units; ++i) out.push_back(U16());
  return out;
}

uint8_t AnsiByte(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<uint8_t>(ch);
  // The 80h..9Fh row of Windows-1252 (81h, 8Dh, 8Fh, 90h and 9Dh are unused).
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (unsigned i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == ch) return static_cast<uint8_t>(0x80 + i);
  return 0;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A surrogate pair is one character, shown as one '?'.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      ++i;
    uint8_t b = c == 0 ? 0 : AnsiByte(c);
    out.push_back(b == 0 && c != 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

}  // namespace ts::pe
