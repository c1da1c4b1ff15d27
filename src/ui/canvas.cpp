#include "ui/canvas.h"

#include "platform/wide_text.h"

namespace ts::ui {

namespace {
constexpr size_t kKeptBrushes = 8;
}

TCanvas::TCanvas() {
  font_.onChange = [](void* self) { static_cast<TCanvas*>(self)->fontStale_ = true; };
  font_.onChangeData = this;
}

TCanvas::~TCanvas() { SetHandle(nullptr); }

void TCanvas::SetHandle(HDC dc) {
  if (dc == dc_) return;
  if (dc_ && oldFont_) ::SelectObject(dc_, oldFont_);
  oldFont_ = nullptr;
  dc_ = dc;
}

void TCanvas::SelectFont() {
  if (fontStale_ || !fontCopy_) {
    LOGFONTW lf{};
    ::GetObjectW(font_.Handle(), sizeof lf, &lf);
    platform::UniqueGdiObject fresh(::CreateFontIndirectW(&lf));
    // The old copy leaves the context before it is deleted.
    HGDIOBJ prev = ::SelectObject(dc_, fresh.get());
    if (!oldFont_) oldFont_ = prev;
    fontCopy_ = std::move(fresh);
    fontStale_ = false;
  } else if (!oldFont_) {
    oldFont_ = ::SelectObject(dc_, fontCopy_.get());
  }
}

void TCanvas::SetPenColor(TColor c) {
  if (c == penColor_) return;
  penColor_ = c;
  pen_.reset();
}

HBRUSH TCanvas::Brush() {
  for (auto& [color, brush] : brushes_)
    if (color == brushColor_) return static_cast<HBRUSH>(brush.get());
  if (brushes_.size() >= kKeptBrushes) brushes_.erase(brushes_.begin());
  brushes_.emplace_back(brushColor_, platform::UniqueGdiObject(::CreateSolidBrush(ColorToRGB(brushColor_))));
  return static_cast<HBRUSH>(brushes_.back().second.get());
}

void TCanvas::FillRect(const RECT& r) {
  if (dc_) ::FillRect(dc_, &r, Brush());
}

void TCanvas::Rectangle(const RECT& r) {
  if (!dc_) return;
  if (!pen_) pen_.reset(::CreatePen(PS_SOLID, 1, ColorToRGB(penColor_)));
  HGDIOBJ oldPen = ::SelectObject(dc_, pen_.get());
  HGDIOBJ oldBrush = ::SelectObject(dc_, Brush());
  ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc_, oldBrush);
  ::SelectObject(dc_, oldPen);
}

void TCanvas::PutText(int x, int y, UINT options, const RECT* clip, const std::string& text) {
  if (!dc_) return;
  SelectFont();
  ::SetTextColor(dc_, ColorToRGB(font_.Color()));
  ::SetBkColor(dc_, ColorToRGB(brushColor_));
  ::SetBkMode(dc_, OPAQUE);
  const std::wstring wide = platform::ToWide(text);
  ::ExtTextOutW(dc_, x, y, options, clip, wide.data(), static_cast<UINT>(wide.size()), nullptr);
}

void TCanvas::TextOut(int x, int y, const std::string& text) { PutText(x, y, 0, nullptr, text); }

void TCanvas::TextRect(const RECT& r, int x, int y, const std::string& text) {
  PutText(x, y, ETO_OPAQUE | ETO_CLIPPED, &r, text);
}

SIZE TCanvas::TextExtent(const std::string& text) {
  SIZE s{0, 0};
  const std::wstring wide = platform::ToWide(text);
  if (dc_) {
    SelectFont();
    ::GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size()), &s);
    return s;
  }
  // Measured on the screen when no context is bound.
  const platform::UniqueWindowDc screen = platform::GetDC(nullptr);
  const HDC dc = screen.hdc();
  HGDIOBJ old = ::SelectObject(dc, font_.Handle());
  ::GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &s);
  ::SelectObject(dc, old);
  return s;
}

int TCanvas::TextHeight(const std::string& text) { return TextExtent(text).cy; }
int TCanvas::TextWidth(const std::string& text) { return TextExtent(text).cx; }

}  // namespace ts::ui
