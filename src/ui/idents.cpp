#include "ui/idents.h"

#include <cstdio>

#include "base/convert.h"

namespace ts::ui {

namespace {

template <class T>
bool ToIdent(const TIdentMap<T>& map, T value, std::string& name) {
  for (const auto& [v, n] : map)
    if (v == value) {
      name = n;
      return true;
    }
  return false;
}

template <class T>
bool FromIdent(const TIdentMap<T>& map, const std::string& name, T& value) {
  for (const auto& [v, n] : map)
    if (n == name) {
      value = v;
      return true;
    }
  return false;
}

}  // namespace

const TIdentMap<TColor>& ColorIdents() {
  static const TIdentMap<TColor> map = {
      {clBlack, "clBlack"},
      {clMaroon, "clMaroon"},
      {clGreen, "clGreen"},
      {clOlive, "clOlive"},
      {clNavy, "clNavy"},
      {clPurple, "clPurple"},
      {clTeal, "clTeal"},
      {clGray, "clGray"},
      {clSilver, "clSilver"},
      {clRed, "clRed"},
      {clLime, "clLime"},
      {clYellow, "clYellow"},
      {clBlue, "clBlue"},
      {clFuchsia, "clFuchsia"},
      {clAqua, "clAqua"},
      {clWhite, "clWhite"},
      {clScrollBar, "clScrollBar"},
      {clBackground, "clBackground"},
      {clActiveCaption, "clActiveCaption"},
      {clInactiveCaption, "clInactiveCaption"},
      {clMenu, "clMenu"},
      {clWindow, "clWindow"},
      {clWindowFrame, "clWindowFrame"},
      {clMenuText, "clMenuText"},
      {clWindowText, "clWindowText"},
      {clCaptionText, "clCaptionText"},
      {clActiveBorder, "clActiveBorder"},
      {clInactiveBorder, "clInactiveBorder"},
      {clAppWorkSpace, "clAppWorkSpace"},
      {clHighlight, "clHighlight"},
      {clHighlightText, "clHighlightText"},
      {clBtnFace, "clBtnFace"},
      {clBtnShadow, "clBtnShadow"},
      {clGrayText, "clGrayText"},
      {clBtnText, "clBtnText"},
      {clInactiveCaptionText, "clInactiveCaptionText"},
      {clBtnHighlight, "clBtnHighlight"},
      {cl3DDkShadow, "cl3DDkShadow"},
      {cl3DLight, "cl3DLight"},
      {clInfoText, "clInfoText"},
      {clInfoBk, "clInfoBk"},
      {clNone, "clNone"},
  };
  return map;
}

const TIdentMap<int>& CursorIdents() {
  static const TIdentMap<int> map = {
      {crDefault, "crDefault"},     {crArrow, "crArrow"},         {crCross, "crCross"},
      {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},   {crSizeNS, "crSizeNS"},
      {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},       {crUpArrow, "crUpArrow"},
      {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},           {crNoDrop, "crNoDrop"},
      {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},       {crMultiDrag, "crMultiDrag"},
      {crSQLWait, "crSQLWait"},     {crNo, "crNo"},               {crAppStart, "crAppStart"},
      {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
  };
  return map;
}

const TIdentMap<int>& CharsetIdents() {
  static const TIdentMap<int> map = {
      {0, "ANSI_CHARSET"},         {1, "DEFAULT_CHARSET"},       {2, "SYMBOL_CHARSET"},
      {77, "MAC_CHARSET"},         {128, "SHIFTJIS_CHARSET"},    {129, "HANGEUL_CHARSET"},
      {130, "JOHAB_CHARSET"},      {134, "GB2312_CHARSET"},      {136, "CHINESEBIG5_CHARSET"},
      {161, "GREEK_CHARSET"},      {162, "TURKISH_CHARSET"},     {177, "HEBREW_CHARSET"},
      {178, "ARABIC_CHARSET"},     {186, "BALTIC_CHARSET"},      {204, "RUSSIAN_CHARSET"},
      {222, "THAI_CHARSET"},       {238, "EASTEUROPE_CHARSET"},  {255, "OEM_CHARSET"},
  };
  return map;
}

bool ColorToIdent(TColor color, std::string& name) { return ToIdent(ColorIdents(), color, name); }
bool IdentToColor(const std::string& name, TColor& color) { return FromIdent(ColorIdents(), name, color); }
bool CursorToIdent(int cursor, std::string& name) { return ToIdent(CursorIdents(), cursor, name); }
bool IdentToCursor(const std::string& name, int& cursor) { return FromIdent(CursorIdents(), name, cursor); }
bool CharsetToIdent(int charset, std::string& name) { return ToIdent(CharsetIdents(), charset, name); }
bool IdentToCharset(const std::string& name, int& charset) { return FromIdent(CharsetIdents(), name, charset); }

std::string ColorToString(TColor color) {
  std::string name;
  if (ColorToIdent(color, name)) return name;
  char text[16];
  std::snprintf(text, sizeof text, "$%.8X", color);
  return text;
}

TColor StringToColor(const std::string& text) {
  TColor color;
  if (IdentToColor(text, color)) return color;
  return static_cast<TColor>(StrToInt(text));
}

int StringToCursor(const std::string& text) {
  int cursor;
  if (IdentToCursor(text, cursor)) return cursor;
  return StrToInt(text);
}

}  // namespace ts::ui
