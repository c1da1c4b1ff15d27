#pragma once
// The user's number and time formats.
#include <cstdint>
#include <string>

namespace ts::platform {

// A text of the user's locale (GetLocaleInfoW with LOCALE_USER_DEFAULT,
// through FromWide;
// `type` a LOCALE_ constant); `fallback` when the call fails. An empty text
// is the locale's answer and stays: a 24-hour locale has no AM and PM
// designators.
std::string LocaleText(unsigned long type, const std::string& fallback);

// The decimal separator (LOCALE_SDECIMAL, up to three characters); "." when
// the system gives none or an empty one, since a number written without its
// separator reads as another number.
std::string SystemDecimalText();
// Its first character.
char SystemDecimalSeparator();
// The digit group separator (LOCALE_STHOUSAND); ',' when the system gives
// none or an empty one.
char SystemThousandSeparator();

// A duration written as the system writes a time of day in the user's long
// time format (GetTimeFormatW without flags): hours (within the day),
// minutes and seconds.
std::string LongTimeText(uint64_t milliseconds);

// Tests: answers in place of GetLocaleInfoW, as GetLocaleInfoA answers (the characters
// written with their terminating zero, 0 for a failure); null restores it.
using LocaleInfoSource = int (*)(unsigned long type, char* buf, int size);
void SetLocaleInfoSourceForTest(LocaleInfoSource source);

}  // namespace ts::platform
