#include "ui/graphics.h"

#include "platform/dpi.h"
#include "platform/wide_text.h"

namespace ts::ui {

COLORREF ColorToRGB(TColor c) {
  if (c & 0x80000000u) return ::GetSysColor(static_cast<int>(c & 0xFF));
  return static_cast<COLORREF>(c & 0xFFFFFF);
}

const TClassInfo& TFont::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TFont", &TPersistent::StaticClass());
    c.Property(IntProp<TFont>("Charset", &TFont::Charset, &TFont::SetCharset, "TFontCharset"));
    c.Property(ColorProp<TFont>("Color", &TFont::Color, &TFont::SetColor));
    c.Property(IntProp<TFont>("Height", &TFont::Height, &TFont::SetHeight));
    c.Property(StrProp<TFont>("Name", &TFont::Name, &TFont::SetName, "TFontName"));
    c.Property(EnumProp<TFont, TFontPitch>("Pitch", "TFontPitch", {"fpDefault", "fpVariable", "fpFixed"},
                                           &TFont::Pitch, &TFont::SetPitch));
    c.Property(IntProp<TFont>("Size", &TFont::Size, &TFont::SetSize));
    TPropInfo style = IntProp<TFont>("Style", &TFont::StyleBits, &TFont::SetStyleBits, "TFontStyles");
    style.kind = TTypeKind::Set;
    style.enumNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    c.Property(std::move(style));
    return c;
  }();
  return info;
}

TFont::TFont() {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof(m);
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0)) {
    name_ = platform::FromWide(m.lfMessageFont.lfFaceName);
  } else {
    name_ = "Tahoma";
  }
  size_ = 8;
}

void TFont::SetName(const std::string& n) { name_ = n; Changed(); }
void TFont::SetSize(int s) { size_ = s; Changed(); }
void TFont::SetStyleBits(int s) { style_ = static_cast<unsigned>(s); Changed(); }
void TFont::SetColor(TColor c) { color_ = c; Changed(); }
void TFont::SetCharset(TFontCharset c) { charset_ = c; Changed(); }
void TFont::SetPitch(TFontPitch p) { pitch_ = p; Changed(); }

int TFont::PixelsPerInch() const { return pixelsPerInch_ ? pixelsPerInch_ : platform::ScreenDpi(); }

void TFont::SetPixelsPerInch(int ppi) {
  if (ppi == pixelsPerInch_) return;
  pixelsPerInch_ = ppi;
  Changed();
}

int TFont::Height() const { return -::MulDiv(size_, PixelsPerInch(), 72); }
void TFont::SetHeight(int h) { SetSize(-::MulDiv(h, 72, PixelsPerInch())); }

// The size in points is copied; the font stays made for its own DPI.
void TFont::Assign(const TFont& o) {
  name_ = o.name_;
  size_ = o.size_;
  style_ = o.style_;
  color_ = o.color_;
  charset_ = o.charset_;
  pitch_ = o.pitch_;
  Changed();
}

void TFont::Changed() {
  handle_.reset();
  if (onChange) onChange(onChangeData);
}

HBRUSH TSolidBrush::Handle(TColor c) {
  if (!brush_ || color_ != c) {
    brush_.reset(::CreateSolidBrush(ColorToRGB(c)));
    color_ = c;
  }
  return static_cast<HBRUSH>(brush_.get());
}

LOGFONTW TFont::LogFont() const {
  LOGFONTW lf{};
  lf.lfHeight = Height();
  lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
  lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = charset_;
  lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  lf.lfQuality = DEFAULT_QUALITY;
  ::lstrcpynW(lf.lfFaceName, platform::ToWide(name_).c_str(), LF_FACESIZE);
  return lf;
}

HFONT TFont::Handle() {
  if (!handle_) {
    const LOGFONTW lf = LogFont();
    handle_.reset(::CreateFontIndirectW(&lf));
  }
  return static_cast<HFONT>(handle_.get());
}

int TextWidth(TFont& font, const std::string& text) {
  const platform::UniqueWindowDc screen = platform::GetDC(nullptr);
  const HDC dc = screen.hdc();
  const HGDIOBJ old = ::SelectObject(dc, font.Handle());
  SIZE size{};
  const std::wstring wide = platform::ToWide(text);
  ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  ::SelectObject(dc, old);
  return size.cx;
}

}  // namespace ts::ui
