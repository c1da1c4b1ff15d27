#include "platform/locale.h"

#include <windows.h>

namespace ts::platform {

namespace {
char LocaleChar(LCTYPE what, char fallback) {
  char buf[8] = {};
  if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, what, buf, sizeof buf) < 2) return fallback;
  return buf[0];
}
}  // namespace

char SystemDecimalSeparator() { return LocaleChar(LOCALE_SDECIMAL, '.'); }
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
  char buf[80] = {};
  if (::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, sizeof buf) == 0) return {};
  return buf;
}

}  // namespace ts::platform
