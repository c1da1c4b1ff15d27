#include "base/convert.h"

namespace ts {

namespace {
std::string Quoted(std::string_view text, std::string_view tail) {
  std::string s;
  s.reserve(text.size() + tail.size() + 2);
  s.push_back('\'');
  s.append(text);
  s.push_back('\'');
  s.append(tail);
  return s;
}
}  // namespace

std::string InvalidIntegerText(std::string_view text) {
  return Quoted(text, " is not a valid integer value");
}

std::string InvalidFloatText(std::string_view text) {
  return Quoted(text, " is not a valid floating point value");
}

namespace {
// Parses into an unsigned magnitude; `max_hex_digits` bounds hex numbers.
bool ParseInteger(std::string_view s, unsigned max_hex_digits, uint64_t dec_limit_pos,
                  uint64_t dec_limit_neg, uint64_t& bits) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t v = 0;
  if (hex) {
    unsigned digits = 0;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      unsigned d;
      if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
      else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
      else return false;
      if (v != 0 || d != 0) ++digits;
      if (digits > max_hex_digits) return false;
      v = (v << 4) | d;
    }
  } else {
    const uint64_t limit = neg ? dec_limit_neg : dec_limit_pos;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c < '0' || c > '9') return false;
      const uint64_t d = static_cast<uint64_t>(c - '0');
      if (v > (limit - d) / 10) return false;
      v = v * 10 + d;
    }
  }
  bits = neg ? (~v + 1) : v;
  return true;
}
}  // namespace

bool TryStrToInt64(std::string_view text, int64_t& value) {
  uint64_t bits;
  if (!ParseInteger(text, 16, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, bits)) return false;
  value = static_cast<int64_t>(bits);
  return true;
}

int64_t StrToInt64(std::string_view text) {
  int64_t v;
  if (!TryStrToInt64(text, v)) throw EConvertError(InvalidIntegerText(text));
  return v;
}

int32_t StrToInt(std::string_view text) {
  uint64_t bits;
  if (!ParseInteger(text, 8, 0x7FFFFFFFull, 0x80000000ull, bits))
    throw EConvertError(InvalidIntegerText(text));
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

uint64_t HexTextValue(std::string_view text, unsigned bits) {
  std::string prefixed(1, '$');
  prefixed.append(text);
  if (bits <= 32) return static_cast<uint32_t>(StrToInt(prefixed));
  return static_cast<uint64_t>(StrToInt64(prefixed));
}

}  // namespace ts
