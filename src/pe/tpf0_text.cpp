#include "pe/tpf0_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/hex_text.h"
#include "pe/resource_bytes.h"

namespace ts::pe {
namespace {

enum ValueType : uint8_t {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
  vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
  vaInt64, vaUTF8String, vaDouble
};

constexpr uint8_t kInherited = 1, kChildPos = 2, kInline = 4;
constexpr size_t kBinaryLine = 32;  // bytes per line of binary data

// Decimal text of a float as the classic text form writes it: up to 15
// significant digits, fixed notation unless the number is below 0.00001 or
// has more than 15 integer digits.
std::string FloatText(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", v);
  std::string_view text(buf);
  std::string sign = text[0] == '-' ? "-" : "";
  if (!sign.empty()) text.remove_prefix(1);
  size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits.push_back(c);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exp = std::atoi(std::string(text.substr(e + 1)).c_str());
  if (exp >= 15 || exp < -5) {
    std::string out = sign + digits[0];
    if (digits.size() > 1) out.append(".").append(digits, 1);
    return out.append("E").append(std::to_string(exp));
  }
  if (exp < 0) return sign + "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  size_t whole = static_cast<size_t>(exp) + 1;
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// The 10-byte extended float (64-bit mantissa with its integer bit, 15-bit
// exponent, sign) as the nearest double.
double ExtendedValue(std::span<const uint8_t> b) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | b[i];
  unsigned top = b[8] | b[9] << 8;
  bool negative = top & 0x8000;
  int exponent = top & 0x7FFF;
  double v;
  if (exponent == 0x7FFF)
    v = (mantissa << 1) == 0 ? INFINITY : NAN;
  else
    v = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return negative ? -v : v;
}

template <typename T, typename Bits>
T FromBits(Bits bits) {
  static_assert(sizeof(T) == sizeof(Bits));
  T v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Code points of UTF-8 bytes; a byte that starts no valid sequence stands
// for itself.
std::u32string Utf8Points(std::span<const uint8_t> s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    uint8_t c = s[i];
    size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
    if (c < 0x80 || n == 1 || i + n > s.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    char32_t cp = c & (0x7F >> n);
    bool ok = true;
    for (size_t k = 1; k < n; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      cp = cp << 6 | (s[i + k] & 0x3F);
    }
    if (!ok) {
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

// A string value: printable ASCII runs between quotes (a quote doubled),
// every other character as #code.
std::string QuotedText(std::u32string_view s) {
  if (s.empty()) return "''";
  std::string out;
  bool open = false;
  for (char32_t c : s) {
    bool plain = c >= 0x20 && c < 0x7F;
    if (plain != open) {
      out += '\'';
      open = plain;
    }
    if (!plain) {
      out += '#' + std::to_string(static_cast<uint32_t>(c));
    } else {
      if (c == '\'') out += '\'';
      out += static_cast<char>(c);
    }
  }
  if (open) out += '\'';
  return out;
}

class Converter {
 public:
  explicit Converter(std::span<const uint8_t> data) : r_(data) {}

  std::vector<std::string> Run() {
    auto sig = r_.Bytes(4);
    if (std::string_view(reinterpret_cast<const char*>(sig.data()), 4) != "TPF0")
      throw EResourceFormat("not a component stream");
    Object(0);
    return std::move(lines_);
  }

 private:
  // Counts one level of nesting for as long as it lives.
  class Nest {
   public:
    explicit Nest(int& depth) : depth_(depth) {
      if (++depth_ > kTpf0MaxDepth) throw EResourceFormat("component stream nested too deep");
    }
    ~Nest() { --depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    int& depth_;
  };

  static std::string Indent(int level) { return std::string(2 * static_cast<size_t>(level), ' '); }
  void NewLine() { lines_.push_back(std::move(line_)), line_.clear(); }
  bool EndOfList() const { return r_.PeekU8() == vaNull; }
  void ListEnd() {
    if (r_.U8() != vaNull) throw EResourceFormat("list not ended");
  }
  std::string ShortString() {
    auto b = r_.Bytes(r_.U8());
    return std::string(b.begin(), b.end());
  }
  size_t Count32() {
    uint32_t n = r_.U32();
    if (n > r_.left()) throw EResourceFormat("length past the end of the stream");
    return n;
  }
  int64_t Integer() {
    switch (r_.U8()) {
      case vaInt8: return static_cast<int8_t>(r_.U8());
      case vaInt16: return static_cast<int16_t>(r_.U16());
      case vaInt32: return static_cast<int32_t>(r_.U32());
      default: throw EResourceFormat("integer expected");
    }
  }
  static bool IsInteger(uint8_t type) { return type == vaInt8 || type == vaInt16 || type == vaInt32; }

  void Object(int level) {
    Nest nest(depth_);
    uint8_t flags = 0;
    int64_t position = 0;
    if ((r_.PeekU8() & 0xF0) == 0xF0) {
      flags = r_.U8() & 0x0F;
      if (flags & kChildPos) position = Integer();
    }
    std::string className = ShortString();
    std::string objectName = ShortString();
    line_ = Indent(level);
    line_ += flags & kInherited ? "inherited " : flags & kInline ? "inline " : "object ";
    if (!objectName.empty()) line_ += objectName + ": ";
    line_ += className;
    if (flags & kChildPos) line_ += " [" + std::to_string(position) + "]";
    NewLine();
    while (!EndOfList()) Property(level + 1);
    ListEnd();
    while (!EndOfList()) Object(level + 1);
    ListEnd();
    line_ = Indent(level) + "end";
    NewLine();
  }

  void Property(int level) {
    line_ = Indent(level) + ShortString() + " = ";
    Value(level);
    NewLine();
  }

  void Value(int level) {
    uint8_t type = r_.U8();
    switch (type) {
      case vaNull: line_ += "Null"; break;
      case vaNil: line_ += "nil"; break;
      case vaFalse: line_ += "False"; break;
      case vaTrue: line_ += "True"; break;
      case vaInt8: line_ += std::to_string(static_cast<int8_t>(r_.U8())); break;
      case vaInt16: line_ += std::to_string(static_cast<int16_t>(r_.U16())); break;
      case vaInt32: line_ += std::to_string(static_cast<int32_t>(r_.U32())); break;
      case vaInt64: line_ += std::to_string(static_cast<int64_t>(r_.U64())); break;
      case vaExtended: line_ += FloatText(ExtendedValue(r_.Bytes(10))); break;
      case vaDouble: line_ += FloatText(FromBits<double>(r_.U64())); break;
      case vaSingle: line_ += FloatText(FromBits<float>(r_.U32())) + "s"; break;
      case vaDate: line_ += FloatText(FromBits<double>(r_.U64())) + "d"; break;
      // Currency is stored as ten-thousandths; the text form shows that count.
      case vaCurrency: line_ += std::to_string(static_cast<int64_t>(r_.U64())) + "c"; break;
      case vaIdent: line_ += ShortString(); break;
      case vaString: {
        auto b = r_.Bytes(r_.U8());
        line_ += QuotedText(std::u32string(b.begin(), b.end()));
        break;
      }
      case vaLString: {
        auto b = r_.Bytes(Count32());
        line_ += QuotedText(std::u32string(b.begin(), b.end()));
        break;
      }
      case vaUTF8String: line_ += QuotedText(Utf8Points(r_.Bytes(Count32()))); break;
      case vaWString: {
        uint32_t units = r_.U32();
        if (units > r_.left() / 2) throw EResourceFormat("length past the end of the stream");
        std::u32string s;
        for (uint32_t i = 0; i < units; ++i) s.push_back(r_.U16());
        line_ += QuotedText(s);
        break;
      }
      case vaBinary: {
        auto bytes = r_.Bytes(Count32());
        line_ += "{";
        for (size_t i = 0; i < bytes.size(); i += kBinaryLine) {
          NewLine();
          auto part = bytes.subspan(i, std::min(kBinaryLine, bytes.size() - i));
          line_ = Indent(level + 1) +
                  StrToHexText(std::string_view(reinterpret_cast<const char*>(part.data()),
                                                part.size()));
        }
        line_ += "}";
        break;
      }
      case vaSet: {
        line_ += "[";
        for (bool first = true;; first = false) {
          std::string name = ShortString();
          if (name.empty()) break;
          if (!first) line_ += ", ";
          line_ += name;
        }
        line_ += "]";
        break;
      }
      case vaList: {
        Nest nest(depth_);
        line_ += "(";
        while (!EndOfList()) {
          NewLine();
          line_ = Indent(level + 1);
          Value(level + 1);
        }
        ListEnd();
        line_ += ")";
        break;
      }
      case vaCollection: {
        Nest nest(depth_);
        line_ += "<";
        while (!EndOfList()) {
          NewLine();
          line_ = Indent(level + 1) + "item";
          if (IsInteger(r_.PeekU8())) line_ += " [" + std::to_string(Integer()) + "]";
          NewLine();
          if (r_.U8() != vaList) throw EResourceFormat("collection item expected");
          while (!EndOfList()) Property(level + 2);
          ListEnd();
          line_ = Indent(level + 1) + "end";
        }
        ListEnd();
        line_ += ">";
        break;
      }
      default: throw EResourceFormat("unknown value type");
    }
  }

  ByteReader r_;
  std::vector<std::string> lines_;
  std::string line_;
  int depth_ = 0;
};

}  // namespace

std::vector<std::string> Tpf0ToText(std::span<const uint8_t> data) {
  return Converter(data).Run();
}

}  // namespace ts::pe
