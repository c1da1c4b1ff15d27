#include "scan/value_type.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/ansi_text.h"
#include "base/utf8.h"

namespace ts::scan {
namespace {

struct IntRange {
  int64_t min;
  uint64_t max;
};

IntRange RangeOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int8: return {INT8_MIN, INT8_MAX};
    case ValueKind::UInt8: return {0, UINT8_MAX};
    case ValueKind::Int16: return {INT16_MIN, INT16_MAX};
    case ValueKind::UInt16: return {0, UINT16_MAX};
    case ValueKind::Int32: return {INT32_MIN, INT32_MAX};
    case ValueKind::UInt32: return {0, UINT32_MAX};
    case ValueKind::Int64: return {INT64_MIN, INT64_MAX};
    default: return {0, UINT64_MAX};
  }
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint64_t WidthMask(ValueKind kind) {
  const size_t n = KindSize(kind);
  return n == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
}

TypedValue ParseInteger(ValueKind kind, std::string_view text) {
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  bool hex = false;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    hex = true;
    t.remove_prefix(2);
  } else if (t.size() > 1 && t[0] == '$') {
    hex = true;
    t.remove_prefix(1);
  }
  if (t.empty()) throw ScanValueError(NotANumberText(text));
  const unsigned base = hex ? 16 : 10;
  uint64_t v = 0;
  bool overflow = false;
  for (char c : t) {
    const int d = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (d < 0) throw ScanValueError(NotANumberText(text));
    if (v > (UINT64_MAX - d) / base) overflow = true;
    v = v * base + d;
  }
  TypedValue out;
  out.kind = kind;
  const uint64_t mask = WidthMask(kind);
  if (overflow) throw ScanValueError(OutOfRangeText(text, kind));
  if (hex) {
    // Hex gives the type's bits; a sign negates them.
    if (v > mask) throw ScanValueError(OutOfRangeText(text, kind));
    out.bits = (negative ? uint64_t{0} - v : v) & mask;
    if (negative && !IsSigned(kind) && v != 0) throw ScanValueError(OutOfRangeText(text, kind));
    return out;
  }
  const IntRange r = RangeOf(kind);
  if (negative) {
    // -v >= min  <=>  v <= -min (as unsigned)
    const uint64_t limit = uint64_t{0} - static_cast<uint64_t>(r.min);
    if (v > limit) throw ScanValueError(OutOfRangeText(text, kind));
    out.bits = (uint64_t{0} - v) & mask;
  } else {
    if (v > r.max) throw ScanValueError(OutOfRangeText(text, kind));
    out.bits = v;
  }
  return out;
}

// Decimal digit strings: "12" - 1 = "11" (the digits are no zero).
std::string Decrement(std::string d) {
  for (size_t i = d.size(); i-- > 0;) {
    if (d[i] != '0') {
      --d[i];
      break;
    }
    d[i] = '9';
  }
  return d;
}

double ToType(ValueKind kind, const std::string& s) {
  // strtod/strtof round correctly and give infinity past the type's range.
  return kind == ValueKind::Float32 ? static_cast<double>(std::strtof(s.c_str(), nullptr))
                                    : std::strtod(s.c_str(), nullptr);
}

TypedValue ParseFloat(ValueKind kind, std::string_view text) {
  // [sign] digits [. digits] [e [sign] digits], at least one digit before the e.
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::string digits;
  long fraction = 0;
  bool any = false, dot = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      any = true;
      if (!(digits.empty() && c == '0')) digits += c;
      if (dot) ++fraction;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  long exponent = 0;
  if (any && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) expNegative = text[i++] == '-';
    if (i == text.size()) throw ScanValueError(NotANumberText(text));
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    if (expNegative) exponent = -exponent;
  }
  if (!any || i != text.size()) throw ScanValueError(NotANumberText(text));

  TypedValue out;
  out.kind = kind;
  const std::string whole(text);
  out.number = ToType(kind, whole);
  if (std::isinf(out.number)) throw ScanValueError(OutOfRangeText(text, kind));
  // The value is D * 10^scale; what rounds to it at the last digit typed lies
  // within (D*10 -+ 5) * 10^(scale-1). Both bounds are decimal texts, so the
  // type's own rounding gives them exactly.
  const long scale = exponent - fraction - 1;
  auto bound = [&](std::string d) {
    d += '5';
    d += 'e';
    d += std::to_string(scale);
    return ToType(kind, d);
  };
  if (digits.empty()) {
    const double h = bound("");
    out.low = -h;
    out.high = h;
    out.number = 0;
    return out;  // both bounds excluded: 0.5 rounds away to 1
  }
  const double up = bound(digits);
  const double down = bound(Decrement(digits));
  if (negative) {
    out.low = -up;
    out.high = -down;
    out.highIncluded = true;
  } else {
    out.low = down;
    out.high = up;
    out.lowIncluded = true;
  }
  return out;
}

void AppendUtf16(std::string& out, uint32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

// UTF-8 text as UTF-16LE bytes.
std::string Utf16LeOf(std::string_view text) {
  if (!IsUtf8(text)) throw ScanValueError(BadUtf8Text(text));
  std::string out;
  for (char16_t unit : ts::Utf8ToUtf16(text)) AppendUtf16(out, unit);
  return out;
}

// UTF-8 text as bytes of the system's ANSI code page; a character it lacks
// is an error rather than a '?' that would be looked for.
std::string AnsiOf(std::string_view text) {
  if (!IsUtf8(text)) throw ScanValueError(BadUtf8Text(text));
  std::string bytes = Utf8ToAnsi(text);
  if (AnsiToUtf8(bytes) != text) throw ScanValueError(NotInCodePageText(text));
  return bytes;
}

TypedValue ParseBytes(std::string_view text) {
  TypedValue out;
  out.kind = ValueKind::ByteArray;
  bool fixed = false;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    // A pair ends at a blank or after two characters.
    size_t n = 0;
    while (i + n < text.size() && n < 2 && text[i + n] != ' ' && text[i + n] != '\t') ++n;
    const std::string_view pair = text.substr(i, n);
    if (pair == "??") {
      out.bytes += '\0';
      out.mask += '\0';
    } else if (n == 2 && HexDigit(pair[0]) >= 0 && HexDigit(pair[1]) >= 0) {
      out.bytes += static_cast<char>(HexDigit(pair[0]) * 16 + HexDigit(pair[1]));
      out.mask += '\xFF';
      fixed = true;
    } else {
      throw ScanValueError(BadHexPairText(pair));
    }
    i += n;
  }
  if (!fixed) throw ScanValueError(NoFixedByteText(text));
  return out;
}

}  // namespace

std::string_view KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int8: return "1-byte signed integer";
    case ValueKind::UInt8: return "1-byte unsigned integer";
    case ValueKind::Int16: return "2-byte signed integer";
    case ValueKind::UInt16: return "2-byte unsigned integer";
    case ValueKind::Int32: return "4-byte signed integer";
    case ValueKind::UInt32: return "4-byte unsigned integer";
    case ValueKind::Int64: return "8-byte signed integer";
    case ValueKind::UInt64: return "8-byte unsigned integer";
    case ValueKind::Float32: return "4-byte floating point";
    case ValueKind::Float64: return "8-byte floating point";
    case ValueKind::AnsiText: return "ANSI text";
    case ValueKind::Utf16Text: return "UTF-16 text";
    case ValueKind::ByteArray: return "byte array";
  }
  return "?";
}

bool IsInteger(ValueKind k) { return k <= ValueKind::UInt64; }
bool IsSigned(ValueKind k) {
  return k == ValueKind::Int8 || k == ValueKind::Int16 || k == ValueKind::Int32 || k == ValueKind::Int64;
}
bool IsFloat(ValueKind k) { return k == ValueKind::Float32 || k == ValueKind::Float64; }
bool IsNumber(ValueKind k) { return IsInteger(k) || IsFloat(k); }
bool IsPattern(ValueKind k) { return !IsNumber(k); }

size_t KindSize(ValueKind k) {
  switch (k) {
    case ValueKind::Int8: case ValueKind::UInt8: return 1;
    case ValueKind::Int16: case ValueKind::UInt16: return 2;
    case ValueKind::Int32: case ValueKind::UInt32: case ValueKind::Float32: return 4;
    case ValueKind::Int64: case ValueKind::UInt64: case ValueKind::Float64: return 8;
    default: return 0;
  }
}

// "'text'" and what follows (appends: GCC 12 warns falsely on chains of +).
std::string Quoted(std::string_view text, std::string_view rest) {
  std::string s;
  s.reserve(text.size() + rest.size() + 2);
  s += '\'';
  s += text;
  s += '\'';
  s += rest;
  return s;
}

std::string NotANumberText(std::string_view text) { return Quoted(text, " is not a number"); }

std::string OutOfRangeText(std::string_view text, ValueKind kind) {
  std::string range;
  if (IsFloat(kind)) {
    range = kind == ValueKind::Float32 ? "about -3.4e38 to 3.4e38" : "about -1.8e308 to 1.8e308";
  } else {
    const IntRange r = RangeOf(kind);
    range = std::to_string(r.min);
    range += " to ";
    range += std::to_string(r.max);
  }
  std::string rest = " is out of range for a ";
  rest += KindName(kind);
  rest += " (";
  rest += range;
  rest += ')';
  return Quoted(text, rest);
}

std::string BadHexPairText(std::string_view pair) {
  return Quoted(pair, " is not a hex byte or ??");
}
std::string NoFixedByteText(std::string_view text) {
  return Quoted(text, " has no byte to look for, only ??");
}
std::string BadUtf8Text(std::string_view text) {
  return Quoted(text, " is not valid UTF-8 text");
}
std::string NotInCodePageText(std::string_view text) {
  return Quoted(text, " has characters the system's code page lacks");
}

TypedValue ParseValue(ValueKind kind, std::string_view text, bool caseSensitive) {
  const bool isText = kind == ValueKind::AnsiText || kind == ValueKind::Utf16Text;
  std::string_view t = isText ? text : Trim(text);
  if (t.empty()) throw ScanValueError(kEmptyValueText);
  if (IsInteger(kind)) return ParseInteger(kind, t);
  if (IsFloat(kind)) return ParseFloat(kind, t);
  if (kind == ValueKind::ByteArray) return ParseBytes(t);
  TypedValue out;
  out.kind = kind;
  out.bytes = kind == ValueKind::AnsiText ? AnsiOf(t) : Utf16LeOf(t);
  out.mask.assign(out.bytes.size(), '\xFF');
  out.foldCase = !caseSensitive;
  return out;
}

}  // namespace ts::scan
