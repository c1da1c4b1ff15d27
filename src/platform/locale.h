#pragma once
// The user's number and time formats.
#include <cstdint>
#include <string>

namespace ts::platform {

// The decimal separator (GetLocaleInfoA, LOCALE_SDECIMAL); '.' when the
// system gives none.
char SystemDecimalSeparator();
// The digit group separator (LOCALE_STHOUSAND); ',' when the system gives
// none.
char SystemThousandSeparator();

// A duration written as the system writes a time of day in the user's long
// time format (GetTimeFormatA without flags): hours (within the day),
// minutes and seconds.
std::string LongTimeText(uint64_t milliseconds);

}  // namespace ts::platform
