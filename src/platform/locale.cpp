#include "platform/locale.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace ts::platform {

namespace {
LocaleInfoSource testSource = nullptr;

char LocaleChar(LCTYPE what, char fallback) {
  const std::string text = LocaleText(what, "");
  return text.empty() ? fallback : text[0];
}
}  // namespace

void SetLocaleInfoSourceForTest(LocaleInfoSource source) { testSource = source; }

std::string LocaleText(unsigned long type, const std::string& fallback) {
  if (testSource) {
    char buf[80] = {};
    if (testSource(type, buf, sizeof buf) <= 0) return fallback;
    return buf;
  }
  wchar_t buf[80] = {};
  if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, 80) <= 0) return fallback;
  return FromWide(buf);
}

std::string SystemDecimalText() {
  std::string text = LocaleText(LOCALE_SDECIMAL, "");
  return text.empty() ? "." : text;
}
char SystemDecimalSeparator() { return SystemDecimalText()[0]; }
char SystemThousandSeparator() { return LocaleChar(LOCALE_STHOUSAND, ','); }

std::string LongTimeText(uint64_t milliseconds) {
  const uint64_t seconds = milliseconds / 1000;
  SYSTEMTIME t{};
  t.wYear = 2000;
  t.wMonth = 1;
  t.wDay = 1;
  t.wHour = static_cast<WORD>(seconds / 3600 % 24);
  t.wMinute = static_cast<WORD>(seconds / 60 % 60);
  t.wSecond = static_cast<WORD>(seconds % 60);
  wchar_t buf[80] = {};
  if (::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, 80) == 0) return {};
  return FromWide(buf);
}

}  // namespace ts::platform
