#include "base/hex_text.h"

namespace ts {
namespace {
constexpr char kDigits[] = "0123456789ABCDEF";

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

bool IsHexDigit(char c) { return DigitValue(c) >= 0; }

std::string IntToHex(uint64_t value, unsigned digits) {
  char buf[16];
  unsigned n = 0;
  do {
    buf[n++] = kDigits[value & 15];
    value >>= 4;
  } while (value != 0);
  std::string out;
  if (digits > n) out.assign(digits - n, '0');
  while (n > 0) out.push_back(buf[--n]);
  return out;
}

bool TryHexToUInt(std::string_view text, uint64_t& value) {
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    const int d = DigitValue(c);
    if (d < 0 || (v >> 60) != 0) return false;
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  value = v;
  return true;
}

std::string StrToHexText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

std::string HexTextToStr(std::string_view hex) {
  auto digit = [](char c) {
    const int d = DigitValue(c);
    return d < 0 ? 0 : d;
  };
  std::string out;
  out.reserve(hex.size() / 2 + 1);
  size_t i = 0;
  if (hex.size() % 2 == 1) {
    out.push_back(static_cast<char>(digit(hex[0])));
    i = 1;
  }
  for (; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  return out;
}

std::string AddressText(uint64_t address, AddressWidth width) {
  return IntToHex(width.Wrap(address), width.digits);
}

}  // namespace ts
