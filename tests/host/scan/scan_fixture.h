#pragma once
// Small helpers of the scan tests: values as the bytes memory holds, and
// looking an address up in a result set.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scan/compare.h"
#include "scan/result_set.h"
#include "scan/value_type.h"

namespace ts::scan::test {

// The bytes of `text` as a value of `kind` ("nan" for a NaN); patterns: the
// text's bytes (UTF-16: from UTF-8).
inline std::string ValueBytes(ValueKind kind, const std::string& text) {
  if (kind == ValueKind::Float32 || kind == ValueKind::Float64) {
    const double d = text == "nan" ? std::nan("") : std::strtod(text.c_str(), nullptr);
    if (kind == ValueKind::Float64) return std::string(reinterpret_cast<const char*>(&d), 8);
    const float f = static_cast<float>(d);
    return std::string(reinterpret_cast<const char*>(&f), 4);
  }
  if (kind == ValueKind::AnsiText) return text;
  if (IsPattern(kind)) return ParseValue(kind, text).bytes;
  const uint64_t bits = ParseValue(kind, text).bits;
  return std::string(reinterpret_cast<const char*>(&bits), KindSize(kind));
}

inline Condition Cond(ValueKind kind, Compare compare, const std::string& a = "", const std::string& b = "",
                      Against against = Against::Previous, bool caseSensitive = true) {
  Condition c;
  c.compare = compare;
  c.against = against;
  if (!a.empty()) c.value = ParseValue(kind, a, caseSensitive);
  if (!b.empty()) c.upper = ParseValue(kind, b, caseSensitive);
  return c;
}

inline bool Holds(const ResultSet& set, uint64_t address) {
  for (uint64_t i = 0; i < set.Count(); ++i)
    if (set.Address(i) == address) return true;
  return false;
}

}  // namespace ts::scan::test
