#pragma once
// Colours, fonts and cursors of the toolkit.
#include <windows.h>

#include <string>

#include "platform/handles.h"
#include "ui/component.h"

namespace ts::ui {

// A colour: an RGB value (blue in the high byte), or a system colour given as
// 0x80000000 | COLOR_xxx.
using TColor = unsigned int;
inline constexpr TColor clBtnFace = 0x80000000u | COLOR_BTNFACE;
inline constexpr TColor clWindow = 0x80000000u | COLOR_WINDOW;
inline constexpr TColor clWindowText = 0x80000000u | COLOR_WINDOWTEXT;
inline constexpr TColor clHighlight = 0x80000000u | COLOR_HIGHLIGHT;
inline constexpr TColor clHighlightText = 0x80000000u | COLOR_HIGHLIGHTTEXT;
inline constexpr TColor clBtnShadow = 0x80000000u | COLOR_BTNSHADOW;
inline constexpr TColor clBlack = 0x000000u;
inline constexpr TColor clWhite = 0xFFFFFFu;
inline constexpr TColor clSilver = 0xC0C0C0u;
inline constexpr TColor clBlue = 0xFF0000u;
inline constexpr TColor clAqua = 0xFFFF00u;
inline constexpr TColor clMaroon = 0x000080u;
inline constexpr TColor clGreen = 0x008000u;
inline constexpr TColor clOlive = 0x008080u;
inline constexpr TColor clNavy = 0x800000u;
inline constexpr TColor clPurple = 0x800080u;
inline constexpr TColor clTeal = 0x808000u;
inline constexpr TColor clGray = 0x808080u;
inline constexpr TColor clRed = 0x0000FFu;
inline constexpr TColor clLime = 0x00FF00u;
inline constexpr TColor clYellow = 0x00FFFFu;
inline constexpr TColor clFuchsia = 0xFF00FFu;
inline constexpr TColor clScrollBar = 0x80000000u | COLOR_SCROLLBAR;
inline constexpr TColor clBackground = 0x80000000u | COLOR_BACKGROUND;
inline constexpr TColor clActiveCaption = 0x80000000u | COLOR_ACTIVECAPTION;
inline constexpr TColor clInactiveCaption = 0x80000000u | COLOR_INACTIVECAPTION;
inline constexpr TColor clMenu = 0x80000000u | COLOR_MENU;
inline constexpr TColor clWindowFrame = 0x80000000u | COLOR_WINDOWFRAME;
inline constexpr TColor clMenuText = 0x80000000u | COLOR_MENUTEXT;
inline constexpr TColor clCaptionText = 0x80000000u | COLOR_CAPTIONTEXT;
inline constexpr TColor clActiveBorder = 0x80000000u | COLOR_ACTIVEBORDER;
inline constexpr TColor clInactiveBorder = 0x80000000u | COLOR_INACTIVEBORDER;
inline constexpr TColor clAppWorkSpace = 0x80000000u | COLOR_APPWORKSPACE;
inline constexpr TColor clGrayText = 0x80000000u | COLOR_GRAYTEXT;
inline constexpr TColor clBtnText = 0x80000000u | COLOR_BTNTEXT;
inline constexpr TColor clInactiveCaptionText = 0x80000000u | COLOR_INACTIVECAPTIONTEXT;
inline constexpr TColor clBtnHighlight = 0x80000000u | COLOR_BTNHIGHLIGHT;
inline constexpr TColor cl3DDkShadow = 0x80000000u | COLOR_3DDKSHADOW;
inline constexpr TColor cl3DLight = 0x80000000u | COLOR_3DLIGHT;
inline constexpr TColor clInfoText = 0x80000000u | COLOR_INFOTEXT;
inline constexpr TColor clInfoBk = 0x80000000u | COLOR_INFOBK;
inline constexpr TColor clNone = 0x1FFFFFFFu;
COLORREF ColorToRGB(TColor c);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum TFontPitch { fpDefault, fpVariable, fpFixed };
// A character set as the system numbers them (ANSI_CHARSET...).
using TFontCharset = unsigned char;

class TFont : public TPersistent {
  TS_CLASS_INFO()
 public:
  TFont();
  std::string Name() const { return name_; }
  void SetName(const std::string& n);
  int Size() const { return size_; }  // points
  void SetSize(int s);
  // The character height in pixels at the font's DPI, negative as the
  // system takes it.
  int Height() const;
  void SetHeight(int h);
  // The DPI the font is made for: the screen's unless set (a control's font
  // follows its window's DPI). A new DPI keeps the size in points.
  int PixelsPerInch() const;
  void SetPixelsPerInch(int ppi);
  int StyleBits() const { return static_cast<int>(style_); }
  void SetStyleBits(int s);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset c);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch p);
  void Assign(const TFont& other);
  HFONT Handle();  // created on first use after a change
  // The font as the system describes it (the height in pixels at the
  // font's DPI).
  LOGFONTW LogFont() const;

  void (*onChange)(void*) = nullptr;
  void* onChangeData = nullptr;

 private:
  void Changed();
  std::string name_;
  int size_;
  int pixelsPerInch_ = 0;  // 0: the screen's
  unsigned style_ = 0;
  TColor color_ = clWindowText;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
  platform::UniqueGdiObject handle_;
};

// The width in pixels of a line of text in the font, on the screen.
int TextWidth(TFont& font, const std::string& text);

// A solid brush of the colour last asked for: made at the first use and
// again only when the colour changes.
class TSolidBrush {
 public:
  HBRUSH Handle(TColor c);

 private:
  platform::UniqueGdiObject brush_;
  TColor color_ = 0;
};

// The property record of a colour a class publishes.
template <class C>
TPropInfo ColorProp(std::string name, TColor (C::*getter)() const, void (C::*setter)(TColor)) {
  TPropInfo p{std::move(name), TTypeKind::Integer, "TColor", {}, nullptr, nullptr};
  p.get = [getter](const TObject& o) {
    return TPropValue{static_cast<int64_t>((static_cast<const C&>(o).*getter)()), {}, nullptr};
  };
  p.set = [setter](TObject& o, const TPropValue& v) { (static_cast<C&>(o).*setter)(static_cast<TColor>(v.ordinal)); };
  return p;
}

// The screen's cursors; negative values are the toolkit's own.
enum TCursor {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
  crSize = -22
};

}  // namespace ts::ui
