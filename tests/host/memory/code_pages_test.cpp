#include "memory/code_pages.h"

#include <gtest/gtest.h>

#include <set>

#include "base/hex_text.h"
#include "memory/printable_text.h"

namespace ts {
namespace {

std::string Letters(CodePage page) {
  const LetterTable& t = CodePageLetters(page);
  return std::string(t.begin(), t.end());
}

int DirectionIndex(CodePage from, CodePage to) {
  const auto& dirs = CodingDirections();
  for (int i = 0; i < kCodingDirectionCount; ++i)
    if (dirs[i].from == from && dirs[i].to == to) return i;
  return -1;
}

TEST(CodePages, TablesHoldTheLettersOfEachPage) {
  // Contiguous pages, by their layout.
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(CodePageLetters(CodePage::kWin)[k], 0xC0 + k);
    EXPECT_EQ(CodePageLetters(CodePage::kIso)[k], 0xB0 + k);
    EXPECT_EQ(CodePageLetters(CodePage::kAlt)[k], k < 48 ? 0x80 + k : 0xE0 + k - 48);
    EXPECT_EQ(CodePageLetters(CodePage::kMac)[k], k < 32 ? 0x80 + k : k == 63 ? 0xDF : 0xE0 + k - 32);
  }
  // KOI8-R: upper case is lower case + 0x20; a few letters by name.
  const LetterTable& koi = CodePageLetters(CodePage::kKoi);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(koi[k], koi[k + 32] + 0x20) << k;
  EXPECT_EQ(koi[32], 0xC1);  // a
  EXPECT_EQ(koi[32 + 2], 0xD7);  // ve
  EXPECT_EQ(koi[32 + 30], 0xC0);  // yu
  EXPECT_EQ(koi[32 + 31], 0xD1);  // ya
  for (int p = 0; p < kCodePageCount; ++p) {
    const std::string s = Letters(static_cast<CodePage>(p));
    EXPECT_EQ(std::set<char>(s.begin(), s.end()).size(), 64u) << "page " << p;
  }
}

TEST(CodePages, DirectionsInListOrder) {
  const char* names[] = {"WIN --> ALT", "WIN --> ISO", "WIN --> KOI", "WIN --> MAC", "ALT --> ISO",
                         "ALT --> KOI", "ALT --> MAC", "ALT --> WIN", "ISO --> ALT", "ISO --> KOI",
                         "ISO --> MAC", "ISO --> WIN", "KOI --> ALT", "KOI --> ISO", "KOI --> MAC",
                         "KOI --> WIN", "MAC --> ALT", "MAC --> ISO", "MAC --> KOI", "MAC --> WIN"};
  const char* short_names[] = {"WIN", "ALT", "ISO", "KOI", "MAC"};
  for (int i = 0; i < kCodingDirectionCount; ++i) {
    const CodingDirection& d = CodingDirections()[i];
    EXPECT_STREQ(d.name, names[i]);
    EXPECT_EQ(std::string(short_names[static_cast<int>(d.from)]) + " --> " + short_names[static_cast<int>(d.to)],
              names[i]);
  }
}

TEST(CodePages, GreetingFromDosToWindows) {
  EXPECT_EQ(StrToHexText(RecodeText(HexTextToStr("8FE0A8A2A5E2"), 7)), "CFF0E8E2E5F2");
  EXPECT_EQ(StrToHexText(RecodeText(HexTextToStr("CFF0E8E2E5F2"), 0)), "8FE0A8A2A5E2");
  EXPECT_EQ(RecodeText("", 3), "");
}

TEST(CodePages, EveryDirectionAndItsReverseRoundTripTheLetters) {
  for (int from = 0; from < kCodePageCount; ++from) {
    for (int to = 0; to < kCodePageCount; ++to) {
      if (from == to) continue;
      const int d = DirectionIndex(static_cast<CodePage>(from), static_cast<CodePage>(to));
      const int r = DirectionIndex(static_cast<CodePage>(to), static_cast<CodePage>(from));
      ASSERT_GE(d, 0);
      const std::string letters = Letters(static_cast<CodePage>(from));
      EXPECT_EQ(RecodeText(letters, d), Letters(static_cast<CodePage>(to))) << d;
      EXPECT_EQ(RecodeText(RecodeText(letters, d), r), letters) << d;
      // ASCII and control bytes never change.
      std::string plain;
      for (int b = 0; b < 128; ++b) plain.push_back(static_cast<char>(b));
      EXPECT_EQ(RecodeText(plain, d), plain);
    }
  }
}

TEST(CodePages, YoIsNotConvertedFromItsOwnPage) {
  struct Case { CodePage page; unsigned char upper_yo, lower_yo; };
  const Case cases[] = {{CodePage::kWin, 0xA8, 0xB8}, {CodePage::kAlt, 0xF0, 0xF1},
                        {CodePage::kIso, 0xA1, 0xF1}, {CodePage::kKoi, 0xB3, 0xA3},
                        {CodePage::kMac, 0xDD, 0xDE}};
  for (const auto& c : cases) {
    for (int d = 0; d < kCodingDirectionCount; ++d) {
      if (CodingDirections()[d].from != c.page) continue;
      const std::string yo{static_cast<char>(c.upper_yo), static_cast<char>(c.lower_yo)};
      EXPECT_EQ(RecodeText(yo, d), yo) << CodingDirections()[d].name;
    }
  }
}

TEST(RecodingChain, ChooseBackDefault) {
  const std::string page = "\xCF\xF0\xE8\xE2\xE5\xF2 ok";
  RecodingChain chain;
  EXPECT_EQ(chain.BackCaption(), "Back");
  EXPECT_FALSE(chain.BackEnabled());
  EXPECT_EQ(chain.ShownDirection(), -1);

  chain.Choose(-1, false);  // no item selected
  EXPECT_TRUE(chain.Codings().empty());

  chain.Choose(0, false);  // WIN --> ALT
  EXPECT_EQ(chain.Apply(page), "\x8F\xE0\xA8\xA2\xA5\xE2 ok");
  chain.Choose(7, false);  // ALT --> WIN on top
  EXPECT_EQ(chain.Apply(page), page);
  EXPECT_EQ(chain.BackCaption(), "Back 2");
  EXPECT_EQ(chain.ShownDirection(), 7);

  chain.Back();
  EXPECT_EQ(chain.BackCaption(), "Back 1");
  EXPECT_EQ(chain.ShownDirection(), 0);
  EXPECT_EQ(chain.Apply(page), RecodeText(page, 0));

  chain.Back();
  EXPECT_FALSE(chain.BackEnabled());
  EXPECT_EQ(chain.Apply(page), page);
  chain.Back();  // nothing left
  EXPECT_TRUE(chain.Codings().empty());

  // "Once again": the same direction twice is the same as once.
  chain.Choose(2, true);
  const std::string once = chain.Apply(page);
  chain.Choose(2, true);
  EXPECT_EQ(chain.Apply(page), once);
  EXPECT_EQ(chain.BackCaption(), "Back 1");
  chain.Choose(2, false);
  EXPECT_NE(chain.Apply(page), once);  // KOI bytes read again as WIN letters
  chain.Default();
  EXPECT_EQ(chain.Apply(page), page);
  EXPECT_EQ(chain.BackCaption(), "Back");
}

TEST(PrintableText, KeepsDigitsLettersAndHighBytes) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string shown = PrintableText(all);
  ASSERT_EQ(shown.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    const bool kept = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'z') || b >= 0xC0;
    EXPECT_EQ(static_cast<unsigned char>(shown[b]), kept ? b : '.') << b;
  }
  // After WIN --> ALT only the letters r to ya (E0-EF) stay visible.
  EXPECT_EQ(PrintableText(RecodeText("\xCF\xF0\xE8\xE2\xE5\xF2", 0)), ".\xE0...\xE2");
}

}  // namespace
}  // namespace ts
