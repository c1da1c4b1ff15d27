#include "base/hex_text.h"

#include <gtest/gtest.h>

#include "base/address_width.h"

namespace ts {
namespace {

TEST(HexText, IntToHexPadsAndWidens) {
  struct Case { uint64_t v; unsigned digits; const char* text; };
  const Case cases[] = {
      {0, 8, "00000000"},
      {0x1A2B, 8, "00001A2B"},
      {0xFFFFFFFF, 8, "FFFFFFFF"},
      {0x123456789ull, 8, "123456789"},  // never truncated
      {0xAB, 2, "AB"},
      {0x5, 4, "0005"},
      {0, 0, "0"},
      {0xFFFFFFFFFFFFFFFFull, kAddress64.digits, "FFFFFFFFFFFFFFFF"},
      {0x400000, kAddress64.digits, "0000000000400000"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToHex(c.v, c.digits), c.text) << c.v;
}

TEST(HexText, TryHexToUInt) {
  uint64_t v = 7;
  EXPECT_TRUE(TryHexToUInt("00401000", v));
  EXPECT_EQ(v, 0x401000u);
  EXPECT_TRUE(TryHexToUInt("ffffFFFFffffFFFF", v));
  EXPECT_EQ(v, ~0ull);
  v = 7;
  for (const char* bad : {"", "12G", " 12", "0x10", "10000000000000000"}) {
    EXPECT_FALSE(TryHexToUInt(bad, v)) << bad;
    EXPECT_EQ(v, 7u);
  }
}

TEST(HexText, StrToHexTextAndBack) {
  EXPECT_EQ(StrToHexText("AB"), "4142");
  EXPECT_EQ(StrToHexText(std::string("\0\xff", 2)), "00FF");
  EXPECT_EQ(HexTextToStr("4142"), "AB");
  EXPECT_EQ(HexTextToStr("ABC"), std::string("\x0A\xBC", 2));
  EXPECT_EQ(HexTextToStr("a"), std::string("\x0A", 1));
  EXPECT_EQ(HexTextToStr(""), "");
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(HexTextToStr(StrToHexText(all)), all);
}

}  // namespace
}  // namespace ts
