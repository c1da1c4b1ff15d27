#include "ui/bevel.h"

#include "platform/handles.h"

namespace ts::ui {

const TClassInfo& TBevel::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TBevel", &TCustomControl::StaticClass());
    c.Property(EnumProp<TBevel>("Shape", "TBevelShape", {"bsBox", "bsFrame"}, &TBevel::Shape, &TBevel::SetShape));
    c.Property(EnumProp<TBevel>("Style", "TBevelStyle", {"bsLowered", "bsRaised"}, &TBevel::Style, &TBevel::SetStyle));
    return c;
  }();
  return info;
}

void TBevel::SetShape(TBevelShape s) {
  shape_ = s;
  ShapeWindow();
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle s) {
  style_ = s;
  Invalidate();
}

// A frame's window is the ring of its edge; the system owns the region.
void TBevel::ShapeWindow() {
  if (!hwnd_) return;
  platform::UniqueGdiObject region;
  if (shape_ == bsFrame && width_ > 2 * kEdge && height_ > 2 * kEdge) {
    region.reset(::CreateRectRgn(0, 0, width_, height_));
    const platform::UniqueGdiObject inner(::CreateRectRgn(kEdge, kEdge, width_ - kEdge, height_ - kEdge));
    const auto ring = static_cast<HRGN>(region.get());
    ::CombineRgn(ring, ring, static_cast<HRGN>(inner.get()), RGN_DIFF);
  }
  if (::SetWindowRgn(hwnd_, static_cast<HRGN>(region.get()), TRUE)) region.release();
}

void TBevel::Paint(HDC dc) {
  PaintBackground(dc);
  RECT r{0, 0, width_, height_};
  const UINT edge = shape_ == bsFrame ? (style_ == bsLowered ? EDGE_ETCHED : EDGE_BUMP)
                                      : (style_ == bsLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
  ::DrawEdge(dc, &r, edge, BF_RECT);
}

}  // namespace ts::ui
