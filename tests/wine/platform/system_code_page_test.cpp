#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/ansi_case.h"
#include "base/ansi_text.h"
#include "base/utf8.h"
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

// The wide calls' pair: the program's UTF-8 strings to UTF-16 and back, every
// character kept, whatever the system's ANSI code page lacks; a zero inside
// kept when counted.
TEST(WideText, TheProgramsStringsCrossTheWideCallsWhole) {
  const std::u16string texts[] = {u"", u"C:\\Windows\\notepad.exe", u"caf\u00E9 \u20AC 5",
                                  u"\u043F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587 \u03B1\u03B2 \U0001F600",
                                  std::u16string(u"two\0parts", 9)};
  for (const std::u16string& text : texts) {
    const std::wstring wide(text.begin(), text.end());
    const std::string utf8 = FromWide(wide);
    EXPECT_EQ(utf8, Utf16ToUtf8(text));
    EXPECT_EQ(ToWide(utf8), wide);
    // The system's own conversion agrees.
    const int size = static_cast<int>(wide.size());
    std::string system(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
    if (!system.empty()) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, system.data(), static_cast<int>(system.size()), nullptr, nullptr);
    EXPECT_EQ(utf8, system);
  }
  // Uncounted: up to the first zero; nothing at all for a null pointer.
  EXPECT_EQ(FromWide(L"two\0parts"), "two");
  EXPECT_EQ(FromWide(nullptr), "");
  // Bytes that are not UTF-8 reach the system as U+FFFD, not as nothing.
  EXPECT_EQ(ToWide("a\xE9"), std::wstring(L"a\xFFFD"));
}

TEST(SystemCodePage, InstalledIsWhatUpperNameAndUtf16ToAnsiUse) {
  // Anything but the system's first, so that the installation must change it.
  InstallSystemUpper(Cp1251Upper());
  InstallAnsiConverter([](std::u16string_view) { return std::string("wrong"); },
                       [](std::string_view) { return std::u16string(u"wrong"); });
  InstallSystemCodePage();
  EXPECT_EQ(SystemUpper(), SystemUpperTable());
  std::string text = "c:\\program files\\\xE9t\xE9\\\xFF\xE0.exe";
  const std::string upper = UpperName(text);
  ::CharUpperA(text.data());
  EXPECT_EQ(upper, text);
  EXPECT_EQ(Utf16ToAnsi(u"caf\u00E9 \u0442"), SystemAnsi(u"caf\u00E9 \u0442"));
  // Each byte of the code page as the system reads it.
  std::string bytes;
  for (unsigned i = 1; i < 128; ++i) bytes.push_back(static_cast<char>(i));
  bytes += "\xE9\xC0";
  std::wstring wide(bytes.size() * 2, L'\0');
  wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), static_cast<int>(wide.size()))));
  EXPECT_EQ(AnsiToUtf16(bytes), std::u16string(wide.begin(), wide.end()));
}

}  // namespace
}  // namespace ts::platform
