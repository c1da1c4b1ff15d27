#include "inspector/velPropText.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "base/convert.h"
#include "base/text_compare.h"
#include "platform/locale.h"
#include "platform/wide_text.h"
#include "ui/component.h"
#include "ui/idents.h"
#include "ui/screen_lists.h"
#include "ui/shortcut.h"

namespace ts::inspector {

using namespace ui;

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 25569;

// Civil date from days since 1970-01-01 and back (proleptic Gregorian).
void CivilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yy + (m <= 2));
}

int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

SYSTEMTIME ToSystemTime(double value) {
  SYSTEMTIME st{};
  const double dayPart = std::floor(value);
  int64_t ms = std::llround((value - dayPart) * 86400000.0);
  int64_t days = static_cast<int64_t>(dayPart) - kUnixEpochDays;
  if (ms >= 86400000) ms -= 86400000, ++days;
  int y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(ms / 3600000);
  st.wMinute = static_cast<WORD>(ms / 60000 % 60);
  st.wSecond = static_cast<WORD>(ms / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(ms % 1000);
  return st;
}

[[noreturn]] void BadDate(const std::string& text, const char* what) {
  throw EConvertError("'" + text + "' is not a valid " + what);
}

// The numbers of a text split at anything that is not a digit.
std::vector<int> Numbers(const std::string& text, const char* what) {
  std::vector<int> n;
  bool in = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      if (!in) n.push_back(0);
      in = true;
      if (n.back() > 100000) BadDate(text, what);
      n.back() = n.back() * 10 + (ch - '0');
    } else if (ch == ' ' || ch == '.' || ch == '/' || ch == '-' || ch == ':' ||
               platform::LocaleText(LOCALE_SDATE, "/").find(ch) != std::string::npos ||
               platform::LocaleText(LOCALE_STIME, ":").find(ch) != std::string::npos) {
      in = false;
    } else {
      BadDate(text, what);
    }
  }
  return n;
}

}  // namespace

bool DescendsFrom(const TClassInfo* cls, const std::string& name) {
  for (; cls; cls = cls->ClassParent())
    if (cls->ClassName() == name) return true;
  return false;
}

std::string SetText(const TPropInfo& prop, int64_t bits) {
  std::string text = "[";
  bool first = true;
  for (size_t i = 0; i < prop.enumNames.size() && i < 64; ++i)
    if (bits & (int64_t{1} << i)) {
      if (!first) text += ",";
      text += prop.enumNames[i];
      first = false;
    }
  return text + "]";
}

std::string DateText(double value) {
  const SYSTEMTIME st = ToSystemTime(value);
  wchar_t buf[128];
  if (::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, 128) <= 0) return {};
  return platform::FromWide(buf);
}

std::string TimeText(double value) {
  const SYSTEMTIME st = ToSystemTime(value);
  wchar_t buf[128];
  if (::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, 128) <= 0) return {};
  return platform::FromWide(buf);
}

double TextToDate(const std::string& text) {
  const std::vector<int> n = Numbers(text, "date");
  if (n.size() != 3) BadDate(text, "date");
  // The order of day, month and year of the system's short date format.
  const std::string format = platform::LocaleText(LOCALE_SSHORTDATE, "M/d/yyyy");
  std::string order;
  for (char ch : format)
    if ((ch == 'd' || ch == 'M' || ch == 'y') && order.find(ch) == std::string::npos) order += ch;
  if (order.size() != 3) order = "Mdy";
  int y = 0, m = 0, d = 0;
  for (size_t i = 0; i < 3; ++i) (order[i] == 'd' ? d : order[i] == 'M' ? m : y) = n[i];
  if (y < 100) y += y < 50 ? 2000 : 1900;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || (m == 2 && d == 29 && !leap) || y > 9999)
    BadDate(text, "date");
  return static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kUnixEpochDays);
}

double TextToTime(const std::string& text) {
  std::string digits = text;
  bool pm = false, am = false;
  const std::string pmText = platform::LocaleText(LOCALE_S2359, "PM");
  const std::string amText = platform::LocaleText(LOCALE_S1159, "AM");
  for (auto [mark, flag] : {std::pair{pmText, &pm}, std::pair{amText, &am}}) {
    if (mark.empty()) continue;
    const size_t at = digits.find(mark);
    if (at != std::string::npos) {
      digits.erase(at, mark.size());
      *flag = true;
    }
  }
  const std::vector<int> n = Numbers(digits, "time");
  if (n.size() < 2 || n.size() > 3) BadDate(text, "time");
  int h = n[0];
  const int mi = n[1], s = n.size() > 2 ? n[2] : 0;
  if ((pm || am) && (h < 1 || h > 12)) BadDate(text, "time");
  if (pm && h < 12) h += 12;
  if (am && h == 12) h = 0;
  if (h > 23 || mi > 59 || s > 59) BadDate(text, "time");
  return (h * 3600 + mi * 60 + s) / 86400.0;
}

std::string FloatText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string text = buf;
  const std::string sep = platform::SystemDecimalText();
  const size_t dot = text.find('.');
  if (dot != std::string::npos) text.replace(dot, 1, sep);
  return text;
}

double TextToFloat(const std::string& text) {
  std::string t = text;
  const std::string sep = platform::SystemDecimalText();
  if (!sep.empty() && sep != ".") {
    const size_t at = t.find(sep);
    if (at != std::string::npos) {
      std::string dotted(t, 0, at);
      dotted.push_back('.');
      dotted.append(t, at + sep.size());
      t.swap(dotted);
    }
  }
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  char* end = nullptr;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  if (t.empty() || *end || !std::isfinite(v) || t.find_first_of("xXnN") != std::string::npos)
    throw EConvertError(InvalidFloatText(text));
  return v;
}

std::string PropValueText(const TPropInfo& prop, const TPropValue& v, bool refresh) {
  switch (prop.kind) {
    case TTypeKind::Integer:
    case TTypeKind::Int64: {
      std::string name;
      if (prop.typeName == "TColor") return ColorToString(static_cast<TColor>(v.ordinal));
      if (prop.typeName == "TCursor" && CursorToIdent(static_cast<int>(v.ordinal), name)) return name;
      if (prop.typeName == "TShortCut") {
        const std::string text = ShortCutToText(static_cast<TShortCut>(v.ordinal));
        return text.empty() ? "(None)" : text;
      }
      if (prop.typeName == "TFontCharset" && CharsetToIdent(static_cast<int>(v.ordinal), name)) return name;
      return std::to_string(v.ordinal);
    }
    case TTypeKind::Enumeration:
    case TTypeKind::Boolean:
      if (v.ordinal >= 0 && static_cast<size_t>(v.ordinal) < prop.enumNames.size())
        return prop.enumNames[static_cast<size_t>(v.ordinal)];
      return std::to_string(v.ordinal);
    case TTypeKind::Float:
      if (prop.typeName == "TDate") return DateText(v.number);
      if (prop.typeName == "TTime") return TimeText(v.number);
      return FloatText(v.number);
    case TTypeKind::String:
      if (refresh && prop.typeName == "TFontName")
        for (const std::string& f : ScreenFonts())
          if (CompareTextAscii(f, v.text) == 0) return f;
      return v.text;
    case TTypeKind::Set:
      return SetText(prop, v.ordinal);
    case TTypeKind::Class: {
      if (!v.object) return {};
      const TClassInfo* cls = prop.classType ? prop.classType : &v.object->ClassType();
      if (const auto* c = As<TComponent>(v.object)) {
        if (DescendsFrom(cls, "TMenuItem") || DescendsFrom(cls, "TCollectionItem"))
          return "(" + cls->ClassName() + ")";
        return c->Name();
      }
      return "(" + cls->ClassName() + ")";
    }
    case TTypeKind::Char:
    case TTypeKind::Method:
      return {};
  }
  return {};
}

TPropValue TextToValue(const TPropInfo& prop, const std::string& text) {
  TPropValue v;
  switch (prop.kind) {
    case TTypeKind::Integer:
    case TTypeKind::Int64:
      if (prop.typeName == "TColor") {
        v.ordinal = StringToColor(text);
      } else if (prop.typeName == "TCursor") {
        v.ordinal = StringToCursor(text);
      } else if (prop.typeName == "TShortCut") {
        if (text == "(None)") return v;
        v.ordinal = TextToShortCut(text);
        if (v.ordinal == 0) throw EConvertError("'" + text + "' is not a shortcut");
      } else if (prop.typeName == "TFontCharset") {
        int charset;
        if (!IdentToCharset(text, charset)) throw EConvertError("'" + text + "' is not a character set");
        v.ordinal = charset;
      } else if (prop.kind == TTypeKind::Int64) {
        v.ordinal = StrToInt64(text);
      } else {
        v.ordinal = StrToInt(text);
      }
      return v;
    case TTypeKind::Enumeration:
    case TTypeKind::Boolean:
      for (size_t i = 0; i < prop.enumNames.size(); ++i)
        if (CompareTextAscii(prop.enumNames[i], text) == 0) {
          v.ordinal = static_cast<int64_t>(i);
          return v;
        }
      throw EConvertError("'" + text + "' is no value of " + prop.typeName);
    case TTypeKind::Float:
      v.number = prop.typeName == "TDate"   ? TextToDate(text)
                 : prop.typeName == "TTime" ? TextToTime(text)
                                            : TextToFloat(text);
      return v;
    case TTypeKind::String:
      if (prop.typeName == "TFontName") {
        bool found = false;
        for (const std::string& f : ScreenFonts()) found = found || CompareTextAscii(f, text) == 0;
        if (!found) throw EConvertError("'" + text + "' is not a font");
      }
      v.text = text;
      return v;
    default:
      throw std::invalid_argument("no text conversion for " + prop.typeName);
  }
}

}  // namespace ts::inspector
