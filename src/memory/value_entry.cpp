#include "memory/value_entry.h"

#include <algorithm>
#include <vector>

#include "base/convert.h"
#include "base/hex_text.h"

namespace ts {

EOverflow::EOverflow() : EMathError("Floating point overflow") {}
EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}

namespace {

// Unsigned integer of any size, 32-bit limbs, lowest first, no leading zero limbs.
class BigInt {
 public:
  BigInt() = default;
  explicit BigInt(uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<uint32_t>(v));
      v >>= 32;
    }
  }

  bool IsZero() const { return limbs_.empty(); }

  void MulAdd(uint32_t mul, uint32_t add) {
    uint64_t carry = add;
    for (uint32_t& l : limbs_) {
      const uint64_t t = static_cast<uint64_t>(l) * mul + carry;
      l = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
    Trim();
  }

  void MulPow10(int n) {
    for (; n >= 9; n -= 9) MulAdd(1000000000u, 0);
    static constexpr uint32_t kPow[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (n > 0) MulAdd(kPow[n], 0);
  }

  BigInt Shifted(int bits) const {  // left shift
    BigInt r;
    if (IsZero()) return r;
    const int whole = bits / 32, part = bits % 32;
    r.limbs_.assign(static_cast<size_t>(whole), 0);
    uint32_t carry = 0;
    for (uint32_t l : limbs_) {
      r.limbs_.push_back(part ? (l << part) | carry : l);
      carry = part ? l >> (32 - part) : 0;
    }
    if (carry != 0) r.limbs_.push_back(carry);
    return r;
  }

  int BitLength() const {
    if (IsZero()) return 0;
    uint32_t top = limbs_.back();
    int n = static_cast<int>(limbs_.size() - 1) * 32;
    while (top != 0) {
      ++n;
      top >>= 1;
    }
    return n;
  }

  bool Bit(int i) const {
    if (i < 0) return false;
    const size_t limb = static_cast<size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1u);
  }

  // Any set bit below position i.
  bool AnyBelow(int i) const {
    for (int k = 0; k < i && k / 32 < static_cast<int>(limbs_.size()); k += 32) {
      uint32_t l = limbs_[static_cast<size_t>(k / 32)];
      if (i - k < 32) l &= (1u << (i - k)) - 1u;
      if (l != 0) return true;
    }
    return false;
  }

  // Bits [from, from + count) as a number; count <= 64.
  uint64_t Bits(int from, int count) const {
    uint64_t v = 0;
    for (int k = count - 1; k >= 0; --k) v = (v << 1) | (Bit(from + k) ? 1u : 0u);
    return v;
  }

  void SetBit(int i) {
    const size_t limb = static_cast<size_t>(i / 32);
    if (limbs_.size() <= limb) limbs_.resize(limb + 1, 0);
    limbs_[limb] |= 1u << (i % 32);
  }

  friend int Compare(const BigInt& a, const BigInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

  void Subtract(const BigInt& b) {  // *this >= b
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t t = static_cast<int64_t>(limbs_[i]) - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
      borrow = t < 0;
      if (t < 0) t += int64_t{1} << 32;
      limbs_[i] = static_cast<uint32_t>(t);
    }
    Trim();
  }

  // *this := *this / d, returns whether a remainder is left.
  bool DivideBy(const BigInt& d) {
    BigInt rest = *this, q;
    for (int i = rest.BitLength() - d.BitLength(); i >= 0; --i) {
      const BigInt t = d.Shifted(i);
      if (Compare(rest, t) >= 0) {
        rest.Subtract(t);
        q.SetBit(i);
      }
    }
    *this = q;
    return !rest.IsZero();
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

// A binary format: significand bits (with the leading one), exponent range of
// normal numbers. Below min_exp numbers lose precision (denormals).
struct Format {
  int precision;
  int min_exp;
  int max_exp;
};

constexpr Format kExtendedFormat{64, -16382, 16383};
constexpr Format kDoubleFormat{53, -1022, 1023};
constexpr Format kSingleFormat{24, -126, 127};
constexpr Format kReal48Format{40, -1000000, 126};  // no denormals: underflow tested apart
constexpr Format kIntegerFormat{64, 63, 63};        // rounding to an integer

// value = significand * 2^scale, significand < 2^precision; normal when its
// top bit is set, otherwise scale = min_exp - precision + 1.
struct Rounded {
  uint64_t significand = 0;
  int scale = 0;
  bool overflow = false;
};

// Rounds (b + a fraction that is non-zero when `sticky`) * 2^x, b > 0, to the
// format, to nearest with ties to even. `sticky` must only be set when b has
// more bits than the format keeps.
Rounded RoundTo(const BigInt& b, int x, bool sticky, Format f) {
  const int len = b.BitLength();
  const int exp = len - 1 + x;
  int scale = std::max(exp, f.min_exp) - (f.precision - 1);
  const int drop = scale - x;
  Rounded r;
  if (drop <= 0) {
    r.significand = b.Bits(0, len) << (-drop);
  } else {
    const int keep = std::max(0, len - drop);
    r.significand = keep > 0 ? b.Bits(drop, keep) : 0;
    const bool half = b.Bit(drop - 1);
    const bool below = sticky || b.AnyBelow(drop - 1);
    if (half && (below || (r.significand & 1u))) {
      ++r.significand;
      const uint64_t limit = f.precision == 64 ? 0 : uint64_t{1} << f.precision;
      if (r.significand == limit) {  // carried out of the format
        r.significand = uint64_t{1} << (f.precision - 1);
        ++scale;
      }
    }
  }
  r.scale = scale;
  if (r.significand != 0) {
    int top = 63;
    while (!((r.significand >> top) & 1u)) --top;
    r.overflow = r.scale + top > f.max_exp;
  }
  return r;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal text -> digits (no leading zeros) and a power of ten.
bool ParseDecimal(std::string_view s, char separator, bool& negative, std::string& digits, int& exp10) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  digits.clear();
  exp10 = 0;
  bool any = false, point = false;
  for (; i < n; ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      any = true;
      if (point) --exp10;
      if (!digits.empty() || c != '0') digits.push_back(c);  // leading zeros say nothing
    } else if (c == separator && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return false;
  if (i < n) {
    if (s[i] != 'E' && s[i] != 'e') return false;
    ++i;
    bool eneg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    if (i >= n) return false;
    int e = 0;
    for (; i < n; ++i) {
      if (!IsDigit(s[i])) return false;
      e = std::min(e * 10 + (s[i] - '0'), 1000000);
    }
    exp10 += eneg ? -e : e;
  }
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exp10;
  }
  return true;
}

// digits * 10^exp10 rounded to the format.
Rounded DecimalToBinary(const std::string& digits, int exp10, Format f) {
  const int magnitude = static_cast<int>(digits.size()) + exp10;  // value < 10^magnitude
  if (magnitude > 5000) return Rounded{0, 0, true};
  if (magnitude < -5000) return Rounded{};
  BigInt d;
  for (char c : digits) d.MulAdd(10, static_cast<uint32_t>(c - '0'));
  if (exp10 >= 0) {
    d.MulPow10(exp10);
    return RoundTo(d, 0, false, f);
  }
  BigInt den(1);
  den.MulPow10(-exp10);
  const int k = std::max(0, f.precision + 2 + den.BitLength() - d.BitLength());
  BigInt q = d.Shifted(k);
  const bool rest = q.DivideBy(den);
  return RoundTo(q, -k, rest, f);
}

Extended Encode(bool negative, const Rounded& r, Format f, int bias) {
  Extended e;
  e.negative = negative;
  if (r.significand == 0) return e;
  const bool normal = (r.significand >> (f.precision - 1)) & 1u;
  e.exponent = normal ? static_cast<uint16_t>(r.scale + f.precision - 1 + bias) : 0;
  e.mantissa = r.significand;
  return e;
}

// The extended value as a binary number: significand * 2^scale.
Rounded FromExtended(const Extended& e, Format f) {
  const int scale = (e.exponent == 0 ? 1 : e.exponent) - 16383 - 63;
  return RoundTo(BigInt(e.mantissa), scale, false, f);
}

// An IEEE 754 value of `width` bits (sign, biased exponent, fraction).
uint64_t IeeeBits(const Extended& e, Format f, int bias, int width) {
  const uint64_t sign = e.negative ? uint64_t{1} << (width - 1) : 0;
  if (e.mantissa == 0) return sign;
  const Rounded r = FromExtended(e, f);
  if (r.overflow) throw EOverflow();
  if (r.significand == 0) return sign;  // underflow to zero
  const int fraction_bits = f.precision - 1;
  const uint64_t hidden = uint64_t{1} << fraction_bits;
  const uint64_t biased = (r.significand & hidden) ? static_cast<uint64_t>(r.scale + fraction_bits + bias) : 0;
  return sign | (biased << fraction_bits) | (r.significand & (hidden - 1));
}

void PutLittle(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Rounds to an integer (ties to even); false when it does not fit 64 bits.
bool ToInt64(const Extended& e, int64_t& v) {
  if (e.mantissa == 0) {
    v = 0;
    return true;
  }
  const Rounded r = FromExtended(e, kIntegerFormat);
  if (r.overflow || r.scale > 0) return false;  // beyond 2^64
  const uint64_t mag = r.significand;
  if (e.negative) {
    if (mag > (uint64_t{1} << 63)) return false;
    v = static_cast<int64_t>(~mag + 1);
  } else {
    if (mag > static_cast<uint64_t>(INT64_MAX)) return false;
    v = static_cast<int64_t>(mag);
  }
  return true;
}

bool TryConvert(std::string_view text, char separator, int shift10, Extended& value) {
  bool negative;
  std::string digits;
  int exp10;
  if (!ParseDecimal(text, separator, negative, digits, exp10)) return false;
  if (digits.empty()) {
    value = Extended{negative, 0, 0};
    return true;
  }
  const Rounded r = DecimalToBinary(digits, exp10 + shift10, kExtendedFormat);
  if (r.overflow) return false;
  value = Encode(negative, r, kExtendedFormat, 16383);
  return true;
}

}  // namespace

bool TryTextToExtended(std::string_view text, char separator, Extended& value) {
  return TryConvert(text, separator, 0, value);
}

Extended TextToExtended(std::string_view text, char separator) {
  Extended e;
  if (!TryTextToExtended(text, separator, e)) throw EConvertError(InvalidFloatText(text));
  return e;
}

std::string IntValueBytes(std::string_view text, IntKind kind) {
  static constexpr int kWidth[] = {1, 2, 4, 8, 1, 2, 4};
  const int64_t v = StrToInt64(text);
  std::string out;
  PutLittle(out, static_cast<uint64_t>(v), kWidth[static_cast<int>(kind)]);
  return out;
}

std::string FloatValueBytes(std::string_view text, FloatKind kind, char separator) {
  std::string out;
  if (kind == FloatKind::kCurrency) {
    Extended scaled;
    int64_t v;
    if (!TryConvert(text, separator, 4, scaled) || !ToInt64(scaled, v))
      throw EConvertError(InvalidFloatText(text));
    PutLittle(out, static_cast<uint64_t>(v), 8);
    return out;
  }
  const Extended e = TextToExtended(text, separator);
  switch (kind) {
    case FloatKind::kReal48: {
      uint64_t bits = 0;  // zero and underflow: six zero bytes
      if (e.mantissa != 0) {
        const Rounded r = FromExtended(e, kReal48Format);
        const int exp = r.scale + 39;
        if (r.overflow) throw EOverflow();
        if (exp + 129 >= 1)
          bits = static_cast<uint64_t>(exp + 129) | ((r.significand & ((uint64_t{1} << 39) - 1)) << 8) |
                 (e.negative ? uint64_t{1} << 47 : 0);
      }
      PutLittle(out, bits, 6);
      break;
    }
    case FloatKind::kSingle:
      PutLittle(out, IeeeBits(e, kSingleFormat, 127, 32), 4);
      break;
    case FloatKind::kDouble:
      PutLittle(out, IeeeBits(e, kDoubleFormat, 1023, 64), 8);
      break;
    case FloatKind::kExtended:
      PutLittle(out, e.mantissa, 8);
      PutLittle(out, e.exponent | (e.negative ? 0x8000u : 0u), 2);
      break;
    case FloatKind::kComp: {
      int64_t v;
      if (!ToInt64(e, v)) throw EInvalidOp();
      PutLittle(out, static_cast<uint64_t>(v), 8);
      break;
    }
    case FloatKind::kCurrency:
      break;
  }
  return out;
}

bool AcceptIntegerKey(std::string_view text, char key) {
  if ((key >= '0' && key <= '9') || key == kBackspaceKey) return true;
  return key == '-' && text.empty();
}

bool AcceptFloatKey(std::string_view text, char key, char separator) {
  if (key == separator) return text.find(separator) == std::string_view::npos;
  return AcceptIntegerKey(text, key);
}

void TestValueText(const ValueRequest& request) {
  if (request.is_float) TextToExtended(request.text, request.separator);
  else StrToInt64(request.text);
}

std::string ValueToHex(const ValueRequest& request) {
  return StrToHexText(request.is_float
                          ? FloatValueBytes(request.text, request.float_kind, request.separator)
                          : IntValueBytes(request.text, request.int_kind));
}

}  // namespace ts
