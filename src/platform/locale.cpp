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

}  // namespace ts::platform
