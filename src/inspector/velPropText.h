#pragma once
// The texts the property inspector shows for property values, and the
// conversions of typed texts back into values.
#include <string>

#include "ui/rtti.h"

namespace ts::inspector {

// The value text of a property (`refresh`: font names as the screen's font
// list writes them).
std::string PropValueText(const ui::TPropInfo& prop, const ui::TPropValue& value, bool refresh = false);

// "[" + the names of the set's members, separated by "," + "]".
std::string SetText(const ui::TPropInfo& prop, int64_t bits);

// True when `cls` is the class named `name` or descends from it.
bool DescendsFrom(const ui::TClassInfo* cls, const std::string& name);

// Dates and times as the system writes and reads them (days since
// 1899-12-30, the fraction the time of day); reading throws EConvertError.
std::string DateText(double value);
std::string TimeText(double value);
double TextToDate(const std::string& text);
double TextToTime(const std::string& text);
// Decimal text with the system's decimal separator; reading throws
// EConvertError.
std::string FloatText(double value);
double TextToFloat(const std::string& text);

// The value a typed text gives an integer, string, enumeration or floating
// point property; throws (EConvertError, std::invalid_argument) when the
// text is no value of the property's type. Not for sets, classes, events.
ui::TPropValue TextToValue(const ui::TPropInfo& prop, const std::string& text);

}  // namespace ts::inspector
