#include <gtest/gtest.h>

#include "base/ansi_case.h"
#include "base/ansi_text.h"
#include "base/blank_text.h"
#include "base/convert.h"
#include "base/text_compare.h"
#include "base/utf8.h"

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
  InstallAnsiConverter([](std::u16string_view t) { return std::string(t.size(), '*'); },
                       [](std::string_view b) { return std::u16string(b.size(), u'#'); });
  EXPECT_EQ(Utf16ToAnsi(u"\u043F\u0440"), "**");
  EXPECT_EQ(AnsiToUtf8("\xEF\xF0"), "##");
  InstallAnsiConverter(&Utf16To1252, &Cp1252ToUtf16);
  EXPECT_EQ(Utf16ToAnsi(u"\u043F\u0440"), "??");
}

TEST(AnsiToUtf8, Windows1252BytesAndBack) {
  struct Case { std::string bytes; std::string text; };
  const Case cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"caf\xE9 \xFF", "caf\u00E9 \u00FF"},
      {"\x80\x8A\x9F\x99", "\u20AC\u0160\u0178\u2122"},  // the 80h..9Fh row
      {"\x81\x9D", "\u0081\u009D"},                         // unused: the same code
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.bytes), c.text);
    EXPECT_EQ(Utf8ToAnsi(c.text), c.bytes);
  }
  // Every byte out and back.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(Utf8ToAnsi("\u043F\xF0\x9F\x98\x80"), "??");  // none in 1252
}

TEST(UpperText, FoldsWhatTheCodePageHoldsAndKeepsEveryOffset) {
  struct Case { std::string text; std::string upper; };
  const Case cases[] = {
      {"notepad.exe", "NOTEPAD.EXE"},
      {"caf\u00E9 \u0161\u00FF", "CAF\u00C9 \u0160\u0178"},  // 1252's letters
      {"\u03B1\u4E2D\U0001F600z", "\u03B1\u4E2D\U0001F600Z"},   // none in 1252: kept
      {"\xE9t\xE9", "\xC9T\xC9"},                              // not UTF-8: byte by byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperText(c.text, Cp1252Upper()), c.upper) << c.text;
    EXPECT_EQ(UpperText(c.text, Cp1252Upper()).size(), c.text.size());
  }
  // The byte rule alone would break the sequences.
  EXPECT_NE(UpperName("\u00E9", Cp1252Upper()), "\u00C9");
}

TEST(Utf8, OffsetsInUtf16UnitsAndBack) {
  const std::string text = "a\u00E9\u4E2D\U0001F600b";  // 1, 2, 3, 4 and 1 bytes; 1, 1, 1, 2 and 1 units
  struct Case { size_t bytes; size_t units; };
  const Case cases[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {10, 5}, {11, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16Offset(text, c.bytes), c.units) << c.bytes;
    EXPECT_EQ(Utf8Offset(text, c.units), c.bytes) << c.units;
  }
  EXPECT_EQ(Utf8Offset(text, 4), 10u);   // inside the pair: the whole pair
  EXPECT_EQ(Utf8Offset(text, 99), text.size());
  EXPECT_EQ(Utf16Offset(text, 99), 6u);
}

TEST(Utf8, ToUtf16AndBack) {
  struct Case { std::string utf8; std::u16string utf16; };
  const Case cases[] = {
      {"", u""},
      {"path\\a.exe", u"path\\a.exe"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE4\xB8\xAD\xCE\xB1", u"\u4E2D\u03B1"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(IsUtf8(c.utf8)) << c.utf8;
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf8, WhatIsNotUtf8BecomesTheReplacementCharacter) {
  struct Case { std::string bytes; std::u16string utf16; };
  const Case cases[] = {
      {"\xE9t\xE9", u"\uFFFDt\uFFFD"},        // Windows-1252 bytes
      {"\x80", u"\uFFFD"},                    // a stray continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},          // a longer form than needed
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"a\xE4\xB8", u"a\uFFFD\uFFFD"},          // cut at the end
      {"\xE4\xB8z", u"\uFFFD\uFFFDz"},          // cut by a letter
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(IsUtf8(c.bytes));
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.utf16);
  }
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800" u"b\xDC00"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");  // lone halves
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
