#include "pe/resource_bytes.h"

#include <cstdarg>
#include <cstdio>

#include "base/ansi_text.h"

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
  return AnsiToUtf8(out);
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
