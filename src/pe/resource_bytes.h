#pragma once
// Bounds-checked reading of resource bytes and the text conversions the
// resource decoders share.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ts::pe {

// Raised by the decoders for data their format cannot describe.
class EResourceFormat : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Little-endian reads at a moving position; every read past the end throws
// EResourceFormat.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data, size_t pos = 0) : data_(data), pos_(pos) {}

  size_t pos() const { return pos_; }
  size_t size() const { return data_.size(); }
  size_t left() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  void Seek(size_t pos);
  void Skip(size_t count);

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  uint64_t U64();
  std::span<const uint8_t> Bytes(size_t count);
  uint8_t PeekU8() const;

  // A zero-terminated run of bytes (the zero is consumed, not returned).
  std::string ZString();
  // A zero-terminated run of UTF-16 units (the zero is consumed).
  std::u16string ZString16();
  std::u16string String16(size_t units);

 private:
  void Need(size_t count) const;
  std::span<const uint8_t> data_;
  size_t pos_;
};

// Lines of a text as a text view shows them: breaks at CR LF, CR or LF; a
// break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ts::pe
