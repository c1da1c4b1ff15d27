#include "ui/image.h"

#include <cstdlib>

namespace ts::ui {

const TClassInfo& TImage::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TImage", &TCustomControl::StaticClass());
    c.Property(BoolProp<TImage>("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize));
    c.Property(OwnedProp<TImage, TPicture>("Picture", &TImage::Picture));
    return c;
  }();
  return info;
}

TImage::TImage(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this](TObject*) { PictureChanged(); };
}

size_t BitmapBitsSize(const BITMAPINFOHEADER& h) {
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return h.biSizeImage;
  const uint64_t stride = ((static_cast<uint64_t>(std::abs(h.biWidth)) * h.biBitCount + 31) / 32) * 4;
  return static_cast<size_t>(stride * static_cast<uint64_t>(std::abs(static_cast<int64_t>(h.biHeight))));
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) PictureChanged();
}

void TImage::PictureChanged() {
  if (autoSize_) SetBounds(left_, top_, picture_.Width(), picture_.Height());
  Invalidate();
}

bool TImage::LoadBitmapFile(std::span<const uint8_t> file) {
  auto bitmap = std::make_unique<TBitmap>();
  try {
    bitmap->LoadFromBytes(file);
  } catch (const std::exception&) {
    Clear();
    return false;
  }
  picture_.SetGraphic(std::move(bitmap));
  return true;
}

bool TImage::LoadIconResource(std::span<const uint8_t> data, bool icon, uint32_t version) {
  auto made = std::make_unique<TIcon>();
  if (!made->LoadFromResource(data, icon, version)) {
    Clear();
    return false;
  }
  picture_.SetGraphic(std::move(made));
  return true;
}

TPictureKind TImage::Kind() const {
  if (picture_.Empty()) return TPictureKind::None;
  if (const TIcon* icon = As<TIcon>(picture_.Graphic()))
    return icon->IsCursor() ? TPictureKind::Cursor : TPictureKind::Icon;
  return TPictureKind::Bitmap;
}

HICON TImage::IconHandle() const {
  const TIcon* icon = As<TIcon>(picture_.Graphic());
  return icon ? icon->Handle() : nullptr;
}

RECT TImage::PictureRect() const {
  const int w = picture_.Width(), h = picture_.Height();
  const int left = (width_ - w) / 2, top = (height_ - h) / 2;
  return {left, top, left + w, top + h};
}

void TImage::Paint(HDC dc) {
  PaintBackground(dc);
  const RECT r = PictureRect();
  picture_.Draw(dc, r.left, r.top);
}

}  // namespace ts::ui
