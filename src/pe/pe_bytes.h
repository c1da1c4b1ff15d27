#pragma once
// Bounds-checked little-endian reads from a file's bytes. Any read that
// would reach outside the bytes throws BadFormat.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/ansi_text.h"

namespace ts::pe {

struct BadFormat {};

class FileReader {
 public:
  explicit FileReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint64_t size() const { return bytes_.size(); }
  bool Inside(uint64_t pos) const { return pos < bytes_.size(); }
  bool Holds(uint64_t pos, uint64_t count) const {
    return pos <= bytes_.size() && count <= bytes_.size() - pos;
  }
  const uint8_t* At(uint64_t pos, uint64_t count) const {
    if (!Holds(pos, count)) throw BadFormat{};
    return bytes_.data() + pos;
  }
  uint8_t U8(uint64_t pos) const { return *At(pos, 1); }
  uint16_t U16(uint64_t pos) const {
    const uint8_t* p = At(pos, 2);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  uint32_t U32(uint64_t pos) const {
    const uint8_t* p = At(pos, 4);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  uint64_t U64(uint64_t pos) const { return U32(pos) | uint64_t{U32(pos + 4)} << 32; }
  std::vector<uint8_t> Copy(uint64_t pos, uint64_t count) const {
    const uint8_t* p = At(pos, count);
    return std::vector<uint8_t>(p, p + count);
  }
  // Single-byte (ANSI) text up to its zero byte, which must lie inside the
  // bytes, as the program's text.
  std::string CString(uint64_t pos) const {
    if (!Inside(pos)) throw BadFormat{};
    const void* end = std::memchr(bytes_.data() + pos, 0, bytes_.size() - pos);
    if (end == nullptr) throw BadFormat{};
    const char* start = reinterpret_cast<const char*>(bytes_.data() + pos);
    return AnsiToUtf8(std::string_view(start, static_cast<const char*>(end) - start));
  }

 private:
  std::span<const uint8_t> bytes_;
};

// Little-endian fields of a copied structure (the copy is always long enough).
inline uint16_t Word(const std::vector<uint8_t>& b, size_t off) {
  return static_cast<uint16_t>(b[off] | b[off + 1] << 8);
}
inline uint32_t Dword(const std::vector<uint8_t>& b, size_t off) {
  return uint32_t{b[off]} | uint32_t{b[off + 1]} << 8 | uint32_t{b[off + 2]} << 16 |
         uint32_t{b[off + 3]} << 24;
}
inline uint64_t Qword(const std::vector<uint8_t>& b, size_t off) {
  return Dword(b, off) | uint64_t{Dword(b, off + 4)} << 32;
}

}  // namespace ts::pe
