#pragma once
// The comparisons of first and next scans, and the matchers that run them
// over bytes read from memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "scan/result_set.h"
#include "scan/value_type.h"

namespace ts::scan {

enum class Compare : uint8_t {
  Equal, NotEqual, Less, Greater, Between,  // against the typed value(s)
  Unknown,                                  // first scan: keep all memory
  Increased, Decreased, IncreasedBy, DecreasedBy, Changed, Unchanged,  // against an older value
};
// Which older value a next scan compares with.
enum class Against : uint8_t { Previous, First };

struct Condition {
  Compare compare = Compare::Equal;
  Against against = Against::Previous;
  TypedValue value;  // Equal..Between; the amount of IncreasedBy/DecreasedBy
  TypedValue upper;  // Between: the other end (both ends included)
};

// "Equal", "Less than", "Unknown initial value", "Increased by"...
std::string_view CompareName(Compare compare);
// True for the comparisons with an older value.
bool ComparesOlder(Compare compare);
// Throws ScanValueError when the comparison cannot run on `kind` in this
// scan: older-value comparisons need a previous scan; "Unknown initial value"
// is for first scans of numbers; text and byte arrays compare as equal, not
// equal, changed or unchanged; amounts are above 0; "Between" ends ascend.
void CheckCondition(ValueKind kind, const Condition& condition, bool firstScan);

// Floating point: Equal and NotEqual (and the amounts of IncreasedBy and
// DecreasedBy) use the typed value's rounding range; Less, Greater and
// Between the typed numbers themselves. A NaN matches nothing, Changed and
// NotEqual included. Integers: Increased by N means the new value is above
// the old one by exactly N (no wrap-around).
class Matcher {
 public:
  virtual ~Matcher() = default;
  size_t Width() const { return width_; }

  // First scans: each value at an address a with a % step == 0, from <= a and
  // a + width <= address + size; matches go to `out`.
  virtual void ScanFirst(const uint8_t* bytes, size_t size, uint64_t address, uint64_t from,
                         unsigned step, ResultWriter& out) const = 0;
  // Next scans over a snapshot: `old` holds the same addresses as `cur`, and
  // is both the previous and the first value.
  virtual void ScanPairs(const uint8_t* cur, const uint8_t* old, size_t size, uint64_t address,
                         uint64_t from, unsigned step, ResultWriter& out) const = 0;
  // Next scans over candidates: `n` addresses, all within the bytes read at
  // `address`; `prev` and `first` hold their stored values (width apart).
  virtual void ScanCandidates(const uint8_t* bytes, uint64_t address, const uint64_t* addresses,
                              size_t n, const uint8_t* prev, const uint8_t* first,
                              ResultWriter& out) const = 0;

 protected:
  explicit Matcher(size_t width) : width_(width) {}
  size_t width_;
};

// The matcher of a checked condition. Its width is the type's size, the
// typed pattern's length, or for Changed and Unchanged of a pattern the
// candidates' `patternWidth`.
std::unique_ptr<Matcher> MakeMatcher(ValueKind kind, const Condition& condition, size_t patternWidth = 0);

}  // namespace ts::scan
