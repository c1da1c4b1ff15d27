#include "ui/icon_save.h"

#include <vector>

#include "base/icon_file.h"
#include "platform/handles.h"
#include "platform/output_file.h"

namespace ts::ui {

std::vector<uint8_t> IconToFileBytes(HICON icon) {
  ICONINFO ii{};
  if (!icon || !::GetIconInfo(icon, &ii)) return {};
  platform::UniqueGdiObject color(ii.hbmColor), mask(ii.hbmMask);
  BITMAP bm{};
  if (!::GetObjectW(mask.get(), sizeof bm, &bm)) return {};
  const int w = bm.bmWidth;
  // A monochrome icon keeps its image in the lower half of the mask.
  const int h = color ? bm.bmHeight : bm.bmHeight / 2;

  const platform::UniqueWindowDc screen = platform::GetDC(nullptr);
  const HDC dc = screen.hdc();
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  bool ok = true;
  if (color) {
    ok = ::GetDIBits(dc, static_cast<HBITMAP>(color.get()), 0, static_cast<UINT>(h), pixels.data(), &bi,
                     DIB_RGB_COLORS) != 0;
  }
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } mi{};
  const int maskStride = ((w + 31) / 32) * 4;
  std::vector<uint8_t> bits(static_cast<size_t>(maskStride) * bm.bmHeight);
  mi.header = {sizeof(BITMAPINFOHEADER), w, bm.bmHeight, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  ok = ok && ::GetDIBits(dc, static_cast<HBITMAP>(mask.get()), 0, static_cast<UINT>(bm.bmHeight), bits.data(),
                         reinterpret_cast<BITMAPINFO*>(&mi), DIB_RGB_COLORS) != 0;
  if (!ok) return {};
  // Bottom-up rows: the AND mask of a monochrome icon is its upper half,
  // which comes last.
  std::vector<uint8_t> andMask(bits.end() - static_cast<ptrdiff_t>(maskStride) * h, bits.end());
  if (!color) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool white = bits[static_cast<size_t>(y) * maskStride + x / 8] & (0x80 >> (x % 8));
        pixels[static_cast<size_t>(y) * w + x] = white ? 0xFFFFFFFF : 0xFF000000;
      }
  }
  // Images without alpha take it from the mask.
  bool anyAlpha = false;
  for (uint32_t p : pixels) anyAlpha = anyAlpha || (p >> 24) != 0;
  if (!anyAlpha)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool transparent = andMask[static_cast<size_t>(y) * maskStride + x / 8] & (0x80 >> (x % 8));
        if (!transparent) pixels[static_cast<size_t>(y) * w + x] |= 0xFF000000;
      }
  return IconFileBytes(w, h, pixels, andMask);
}

bool SaveIconToFile(HICON icon, const std::string& path) {
  const std::vector<uint8_t> file = IconToFileBytes(icon);
  if (file.empty()) return false;
  auto out = platform::OutputFile::Create(path);
  return out && out->Write(file.data(), file.size());
}

}  // namespace ts::ui
