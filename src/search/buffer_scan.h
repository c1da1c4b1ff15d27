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

// A byte at a fixed distance from a candidate and the bytes it may be.
struct MidByte {
  size_t at = 0;
  const bool* table = nullptr;
};

// Vectorised candidate search: offsets whose byte passes the first-byte test
// and whose value-length window ends in a byte that could end the value and
// holds, in its middle, a byte that could be the value's middle byte.
// Offsets where the whole value would not fit are never candidates.
class CandidateFinder {
 public:
  explicit CandidateFinder(const SearchPattern& p);
  // The first-byte test by table.
  bool IsFirstByte(unsigned char b) const { return first_.table[b]; }
  // The first candidate in [from, end) of a buffer of `size` bytes, or end.
  size_t Next(const unsigned char* buf, size_t from, size_t end, size_t size) const;
  // The first offset in [from, end) whose byte passes the first-byte test,
  // whether or not the value fits after it; end when there is none.
  size_t NextFirst(const unsigned char* buf, size_t from, size_t end) const;

 private:
  static constexpr unsigned kMaxSet = 4;
  struct ByteSet {
    unsigned count = 0;  // more than kMaxSet: only the table is used
    unsigned char bytes[kMaxSet] = {};
    bool table[256] = {};
    // b is in the set exactly when (b | orBits) == orValue (both cases of a
    // letter: one bit apart); false for other sets.
    bool byOr = false;
    unsigned char orBits = 0, orValue = 0;
    void Add(unsigned char b);
    void Finish();
  };
  // The vector lanes of a set (see InSet in the source) and how it is tested,
  // made once: a scan starts again after every candidate.
  struct Lanes {
    alignas(16) unsigned char bytes[4][16] = {};
    unsigned kind = 0;
    void Make(const ByteSet& s);
  };
  size_t Scan(const unsigned char* buf, size_t from, size_t stop, size_t back,
              const ByteSet& last, const Lanes& lastLanes, const MidByte& mid) const;
  Lanes firstLanes_, lastLanes_;
  size_t length_ = 0;
  ByteSet first_, last_;
  size_t midAt_ = 0;
  bool midTable_[256] = {};
};

// Whether the scan may use 32-byte vectors where the processor has them (the
// default); off, it keeps to 16-byte ones.
void AllowWideScan(bool allow);

}  // namespace ts
