#include "ui/image.h"

#include <cstdlib>
#include <cstring>

namespace ts::ui {

const TClassInfo& TImage::StaticClass() {
  static const TClassInfo info("TImage", &TCustomControl::StaticClass());
  return info;
}

TImage::TImage(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 105, 105); }

size_t BitmapBitsSize(const BITMAPINFOHEADER& h) {
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return h.biSizeImage;
  const uint64_t stride = ((static_cast<uint64_t>(std::abs(h.biWidth)) * h.biBitCount + 31) / 32) * 4;
  return static_cast<size_t>(stride * static_cast<uint64_t>(std::abs(static_cast<int64_t>(h.biHeight))));
}

namespace {

// The header of a .bmp file's bitmap as a 40-byte header (a core header is
// widened); false when the file is too short for what its headers say.
bool ReadBitmapFile(std::span<const uint8_t> file, BITMAPINFOHEADER& info, size_t& headerSize,
                    uint32_t& bitsOffset) {
  if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M') return false;
  std::memcpy(&bitsOffset, file.data() + 10, 4);
  uint32_t size = 0;
  std::memcpy(&size, file.data() + 14, 4);
  headerSize = size;
  if (size == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, file.data() + 14, sizeof core);
    info = {sizeof info, core.bcWidth, core.bcHeight, core.bcPlanes, core.bcBitCount, BI_RGB, 0, 0, 0, 0, 0};
  } else {
    if (size < sizeof(BITMAPINFOHEADER) || file.size() < 14 + size) return false;
    std::memcpy(&info, file.data() + 14, sizeof info);
  }
  if (info.biWidth == 0 || info.biHeight == 0 || info.biPlanes != 1) return false;
  // The colour table (and the masks of a bit-fields bitmap) the system
  // reads behind the header.
  uint64_t colours = info.biBitCount <= 8 ? (info.biClrUsed ? info.biClrUsed : 1u << info.biBitCount) : info.biClrUsed;
  if (colours > 256 && info.biBitCount <= 8) return false;
  const uint64_t table = colours * (size == sizeof(BITMAPCOREHEADER) ? 3 : 4) +
                         (info.biCompression == BI_BITFIELDS && size == sizeof(BITMAPINFOHEADER) ? 12 : 0);
  if (14 + size + table > file.size()) return false;
  if (bitsOffset < 14 + size || bitsOffset > file.size()) return false;
  const size_t bits = BitmapBitsSize(info);
  return bits > 0 && bits <= file.size() - bitsOffset;
}

}  // namespace

bool TImage::LoadBitmapFile(std::span<const uint8_t> file) {
  Clear();
  BITMAPINFOHEADER info{};
  size_t headerSize = 0;
  uint32_t bitsOffset = 0;
  if (!ReadBitmapFile(file, info, headerSize, bitsOffset)) return false;
  // The system reads the colour table behind the header from the file's
  // own bytes.
  const auto* header = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(nullptr, header, DIB_RGB_COLORS, &bits, nullptr, 0);
  platform::UniqueGdiObject made(dib);
  if (!dib || !bits) return false;
  HDC dc = ::GetDC(nullptr);
  const int rows = ::SetDIBits(dc, dib, 0, static_cast<UINT>(std::abs(info.biHeight)), file.data() + bitsOffset,
                               header, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, dc);
  if (rows == 0) return false;
  bitmap_ = std::move(made);
  kind_ = TPictureKind::Bitmap;
  size_ = {info.biWidth, std::abs(info.biHeight)};
  Invalidate();
  return true;
}

bool TImage::LoadIconResource(std::span<const uint8_t> data, bool icon, uint32_t version) {
  Clear();
  if (data.empty()) return false;
  HICON h = ::CreateIconFromResourceEx(const_cast<PBYTE>(data.data()), static_cast<DWORD>(data.size()),
                                       icon ? TRUE : FALSE, version, 0, 0, LR_DEFAULTCOLOR);
  if (!h) return false;
  icon_ = platform::UniqueIcon(h);
  ICONINFO ii{};
  if (!::GetIconInfo(h, &ii)) {
    Clear();
    return false;
  }
  platform::UniqueGdiObject color(ii.hbmColor), mask(ii.hbmMask);
  BITMAP bm{};
  ::GetObjectA(mask.get(), sizeof bm, &bm);
  size_ = {bm.bmWidth, color ? bm.bmHeight : bm.bmHeight / 2};
  kind_ = icon ? TPictureKind::Icon : TPictureKind::Cursor;
  Invalidate();
  return true;
}

void TImage::Clear() {
  if (kind_ == TPictureKind::None && !icon_ && !bitmap_) return;
  kind_ = TPictureKind::None;
  bitmap_.reset();
  icon_.reset();
  size_ = {0, 0};
  Invalidate();
}

RECT TImage::PictureRect() const {
  const int left = (width_ - size_.cx) / 2, top = (height_ - size_.cy) / 2;
  return {left, top, left + size_.cx, top + size_.cy};
}

void TImage::Paint(HDC dc) {
  PaintBackground(dc);
  const RECT r = PictureRect();
  if (kind_ == TPictureKind::Bitmap) {
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, bitmap_.get());
    ::BitBlt(dc, r.left, r.top, size_.cx, size_.cy, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
  } else if (icon_) {
    ::DrawIconEx(dc, r.left, r.top, IconHandle(), size_.cx, size_.cy, 0, nullptr, DI_NORMAL);
  }
}

}  // namespace ts::ui
