#pragma once
// Matching of one search value inside a buffer read from memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ansi_case.h"

namespace ts {

// A search value prepared for matching.
struct SearchPattern {
  std::string bytes;        // the bytes memory must hold (upper-cased when fold)
  std::string reportValue;  // value text of a hit: as typed, upper-cased, or the hex digits
  bool isHex = false;
  bool fold = false;        // case-insensitive: memory is upper-cased before comparing
  const UpperTable* upper = nullptr;
  unsigned char first = 0;  // the first byte to look for
};

// Throws EConvertError ("'%s' is not a valid integer value") for a HEX value
// holding anything but hex digits.
SearchPattern MakeSearchPattern(std::string_view value, bool isString,
                                bool caseSensitive, const UpperTable& upper);

// Whole-value comparison at offset i of a buffer of `size` bytes; a value
// that would run past the end of the buffer is no hit.
bool MatchStringAt(const SearchPattern& p, const unsigned char* buf, size_t size, size_t i);
bool MatchHexAt(const SearchPattern& p, const unsigned char* buf, size_t size, size_t i);
inline bool MatchAt(const SearchPattern& p, const unsigned char* buf, size_t size, size_t i) {
  return p.isHex ? MatchHexAt(p, buf, size, i) : MatchStringAt(p, buf, size, i);
}

// Whether a byte passes the first-byte test.
inline bool IsFirstByte(const SearchPattern& p, unsigned char b) {
  return (p.fold ? (*p.upper)[b] : b) == p.first;
}

// Vectorised search for the bytes that pass the first-byte test.
class FirstByteFinder {
 public:
  explicit FirstByteFinder(const SearchPattern& p);
  // The first offset in [from, end) whose byte passes, or end.
  size_t Next(const unsigned char* buf, size_t from, size_t end) const;

 private:
  unsigned count_ = 0;  // bytes in the set; more than kMaxSet uses the table
  static constexpr unsigned kMaxSet = 4;
  unsigned char set_[kMaxSet] = {};
  bool table_[256] = {};
};

}  // namespace ts
