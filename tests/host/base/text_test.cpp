#include <gtest/gtest.h>

#include "base/ansi_case.h"
#include "base/ansi_text.h"
#include "base/blank_text.h"
#include "base/convert.h"
#include "base/text_compare.h"

namespace ts {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareTextAscii, FoldsOnlyAsciiLetters) {
  struct Case { const char* a; const char* b; int sign; };
  const Case cases[] = {
      {"explorer.exe", "EXPLORER.EXE", 0},
      {"abc", "abd", -1},
      {"b", "A", 1},
      {"ab", "abc", -1},
      {"", "", 0},
      {"_a", "a", 1},           // "_" (5F) sorts after "A" (41)
      {"\xE0", "\xC0", 1},      // no folding beyond ASCII: by code
      {"\xC0", "b", 1},         // unsigned comparison
  };
  for (const auto& c : cases) {
    const int expected = c.sign;
    EXPECT_EQ(Sign(CompareTextAscii(c.a, c.b)), expected) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareTextAscii(c.b, c.a)), -expected) << c.b << " vs " << c.a;
  }
}

TEST(IsBlankText, OnlyBlanksAndControlCharactersAreBlank) {
  struct Case { std::string_view text; bool blank; };
  const Case cases[] = {
      {"", true},
      {" \t\r\n", true},
      {std::string_view("\0 \x1F", 3), true},
      {" a ", false},
      {"!", false},        // 0x21, the first character kept
      {"\xA0", false},     // no-break space of the code pages is kept
      {"  \x80", false},   // a high byte counts as unsigned
  };
  for (const auto& c : cases) EXPECT_EQ(IsBlankText(c.text), c.blank) << "[" << c.text << "]";
}

TEST(UpperName, CodePages) {
  EXPECT_EQ(UpperName("c:\\windows\\explorer.exe", Cp1252Upper()), "C:\\WINDOWS\\EXPLORER.EXE");
  EXPECT_EQ(UpperName("\xE9t\xE9 \xFF \xF7", Cp1252Upper()), "\xC9T\xC9 \x9F \xF7");
  // Russian "privet" and yo in 1251.
  EXPECT_EQ(UpperName("\xEF\xF0\xE8\xE2\xE5\xF2 \xB8", Cp1251Upper()), "\xCF\xD0\xC8\xC2\xC5\xD2 \xA8");
}

TEST(UpperName, SystemTableIs1252UntilOneIsInstalled) {
  EXPECT_EQ(SystemUpper(), Cp1252Upper());
  EXPECT_EQ(UpperName("\xE9t\xE9"), "\xC9T\xC9");
  InstallSystemUpper(Cp1251Upper());
  EXPECT_EQ(UpperName("\xFF.exe"), "\xDF.EXE");
  EXPECT_EQ(SystemUpper(), Cp1251Upper());
  InstallSystemUpper(Cp1252Upper());
  EXPECT_EQ(UpperName("\xFF.exe"), "\x9F.EXE");
}

TEST(Utf16ToAnsi, Windows1252UntilAConversionIsInstalled) {
  struct Case { std::u16string text; std::string ansi; };
  const Case cases[] = {
      {u"", ""},
      {u"Version", "Version"},
      {u"caf\u00E9 \u00FF", "caf\xE9 \xFF"},
      {u"\u20AC\u0160\u0178\u2122", "\x80\x8A\x9F\x99"},  // the 80h..9Fh row
      {u"\u043F\u4E2D", "??"},                             // none in 1252
      {u"a\U0001F600b", "a?b"},                             // a pair is one character
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16To1252(c.text), c.ansi);
    EXPECT_EQ(Utf16ToAnsi(c.text), c.ansi);
  }
  InstallAnsiConverter([](std::u16string_view t) { return std::string(t.size(), '*'); });
  EXPECT_EQ(Utf16ToAnsi(u"\u043F\u0440"), "**");
  InstallAnsiConverter(&Utf16To1252);
  EXPECT_EQ(Utf16ToAnsi(u"\u043F\u0440"), "??");
}

TEST(Convert, StrToIntRules) {
  struct Case { const char* text; int64_t value; };
  const Case good[] = {
      {"0", 0}, {"  42", 42}, {"-17", -17}, {"+5", 5}, {"$FF", 255}, {"0x10", 16},
      {"x1f", 31}, {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
      {"$FFFFFFFFFFFFFFFF", -1}, {"-$10", -16},
  };
  for (const auto& c : good) EXPECT_EQ(StrToInt64(c.text), c.value) << c.text;
  for (const char* bad : {"", " ", "12a", "9223372036854775808", "$", "1 ", "$1FFFFFFFFFFFFFFFF", "--1"}) {
    try {
      StrToInt64(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
  EXPECT_EQ(StrToInt("2147483647"), INT32_MAX);
  EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
  EXPECT_THROW(StrToInt("2147483648"), EConvertError);
  EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
}

}  // namespace
}  // namespace ts
