#pragma once
// The user's number format: the separators the system shows numbers with.

namespace ts::platform {

// The decimal separator (GetLocaleInfoA, LOCALE_SDECIMAL); '.' when the
// system gives none.
char SystemDecimalSeparator();
// The digit group separator (LOCALE_STHOUSAND); ',' when the system gives
// none.
char SystemThousandSeparator();

}  // namespace ts::platform
