#include "base/ansi_case.h"

#include "base/ansi_text.h"
#include "base/utf8.h"

#include <utility>

namespace ts {
namespace {
UpperTable Identity() {
  UpperTable t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (unsigned c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 32);
  return t;
}

UpperTable With(std::initializer_list<std::pair<unsigned, unsigned>> pairs, UpperTable t) {
  for (auto [lo, up] : pairs) t[lo] = static_cast<unsigned char>(up);
  return t;
}
}  // namespace

const UpperTable& Cp1252Upper() {
  static const UpperTable table = [] {
    UpperTable t = With({{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}}, Identity());
    for (unsigned c = 0xE0; c <= 0xFE; ++c)
      if (c != 0xF7) t[c] = static_cast<unsigned char>(c - 0x20);
    return t;
  }();
  return table;
}

const UpperTable& Cp1251Upper() {
  static const UpperTable table = [] {
    UpperTable t = With({{0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
                         {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},
                         {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD}},
                        Identity());
    for (unsigned c = 0xE0; c <= 0xFF; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
    return t;
  }();
  return table;
}

namespace {
UpperTable& InstalledUpper() {
  static UpperTable table = Cp1252Upper();
  return table;
}
}  // namespace

const UpperTable& SystemUpper() { return InstalledUpper(); }

void InstallSystemUpper(const UpperTable& table) { InstalledUpper() = table; }

std::string UpperName(std::string_view text) { return UpperName(text, SystemUpper()); }

std::string UpperText(std::string_view text, const UpperTable& table) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const Utf8Point point = byte < 0x80 ? Utf8Point{} : DecodeUtf8(text, i);
    if (point.length == 0) {
      out.push_back(static_cast<char>(table[byte]));
      ++i;
      continue;
    }
    const std::string_view character = text.substr(i, point.length);
    i += point.length;
    const std::string ansi = Utf8ToAnsi(character);
    std::string upper;
    if (ansi.size() == 1 && AnsiToUtf8(ansi) == character)
      upper = AnsiToUtf8(std::string(1, static_cast<char>(table[static_cast<unsigned char>(ansi[0])])));
    out += upper.size() == character.size() ? std::string_view(upper) : character;
  }
  return out;
}

std::string UpperName(std::string_view text, const UpperTable& table) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace ts
