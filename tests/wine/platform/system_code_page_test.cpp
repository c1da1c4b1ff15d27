#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/ansi_case.h"
#include "base/ansi_text.h"
#include "platform/system_code_page.h"
#include "platform/wide_text.h"

namespace ts::platform {
namespace {

// Every byte 1..255 in one string, upper-cased by the system in one call.
std::string SystemUpperOfAllBytes() {
  std::string text;
  for (unsigned i = 1; i < 256; ++i) text.push_back(static_cast<char>(i));
  ::CharUpperA(text.data());
  return text;
}

TEST(SystemCodePage, UpperTableIsTheSystemsUpperCasing) {
  const UpperTable table = SystemUpperTable();
  EXPECT_EQ(table[0], 0);
  const std::string expected = SystemUpperOfAllBytes();
  for (unsigned i = 1; i < 256; ++i)
    EXPECT_EQ(table[i], static_cast<unsigned char>(expected[i - 1])) << "byte " << i;
  // The code page's letters beyond ASCII fold too (e-acute, y-diaeresis in
  // 1252; ya, yo in 1251).
  const UINT acp = ::GetACP();
  if (acp == 1252) {
    EXPECT_EQ(table, Cp1252Upper());
  } else if (acp == 1251) {
    EXPECT_EQ(table, Cp1251Upper());
  }
  EXPECT_EQ(table['a'], 'A');
}

// The text as the system's WideCharToMultiByte gives it in its ANSI code page.
std::string SystemAnsi(const std::u16string& text) {
  const auto wide = reinterpret_cast<const wchar_t*>(text.c_str());
  const int size = ::WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

TEST(SystemCodePage, ConversionIsTheSystemsAnsiCodePage) {
  const std::u16string texts[] = {
      u"", u"Version 1.0", u"caf\u00E9 \u20AC 5", u"\u043F\u0440\u0438\u0432\u0435\u0442",
      u"\u4E2D\u6587", u"a\U0001F600b", std::u16string(u"two\0parts", 9)};
  for (const std::u16string& text : texts) {
    const std::string got = SystemUtf16ToAnsi(text);
    if (text.find(u'\0') == std::u16string::npos) {
      EXPECT_EQ(got, SystemAnsi(text));
    } else {
      EXPECT_EQ(got, SystemAnsi(text.substr(0, 3)) + '\0' + SystemAnsi(text.substr(4)));
    }
  }
}

// The wide calls' pair: the program's strings to UTF-16 and back as the
// system's ANSI calls would convert them, a zero inside kept when counted.
TEST(WideText, TheProgramsStringsCrossTheWideCallsAsTheAnsiCallsWould) {
  const std::u16string texts[] = {u"", u"C:\\Windows\\notepad.exe", u"caf\u00E9 \u20AC 5",
                                  u"\u043F\u0440\u0438\u0432\u0435\u0442", std::u16string(u"two\0parts", 9)};
  for (const std::u16string& text : texts) {
    const std::string narrow = SystemUtf16ToAnsi(text);
    const std::wstring wide(text.begin(), text.end());
    EXPECT_EQ(FromWide(wide), narrow);
    // What the code page holds comes back whole.
    if (narrow.find('?') == std::string::npos) {
      EXPECT_EQ(ToWide(narrow), wide);
    }
  }
  // Uncounted: up to the first zero; nothing at all for a null pointer.
  EXPECT_EQ(FromWide(L"two\0parts"), "two");
  EXPECT_EQ(FromWide(nullptr), "");
  // Every byte of the code page out and back (a single-byte code page).
  CPINFO cp{};
  ASSERT_TRUE(::GetCPInfo(CP_ACP, &cp));
  if (cp.MaxCharSize == 1) {
    std::string bytes;
    for (unsigned i = 1; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    const std::wstring wide = ToWide(bytes);
    EXPECT_EQ(wide.size(), bytes.size());
    EXPECT_EQ(FromWide(wide), bytes) << "code page " << ::GetACP();
  }
}

TEST(SystemCodePage, InstalledIsWhatUpperNameAndUtf16ToAnsiUse) {
  // Anything but the system's first, so that the installation must change it.
  InstallSystemUpper(Cp1251Upper());
  InstallAnsiConverter([](std::u16string_view) { return std::string("wrong"); });
  InstallSystemCodePage();
  EXPECT_EQ(SystemUpper(), SystemUpperTable());
  std::string text = "c:\\program files\\\xE9t\xE9\\\xFF\xE0.exe";
  const std::string upper = UpperName(text);
  ::CharUpperA(text.data());
  EXPECT_EQ(upper, text);
  EXPECT_EQ(Utf16ToAnsi(u"caf\u00E9 \u0442"), SystemAnsi(u"caf\u00E9 \u0442"));
}

}  // namespace
}  // namespace ts::platform
