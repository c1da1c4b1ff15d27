#include "base/icon_file.h"

namespace ts {
namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
}  // namespace

std::vector<uint8_t> IconFileBytes(int width, int height, const std::vector<uint32_t>& pixels,
                                   const std::vector<uint8_t>& mask) {
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  const uint32_t maskStride = ((w + 31) / 32) * 4;
  const uint32_t xorSize = w * h * 4, andSize = maskStride * h;
  const uint32_t imageSize = 40 + xorSize + andSize;
  std::vector<uint8_t> out;
  out.reserve(6 + 16 + imageSize);
  // Directory: reserved, type 1 (icon), one image.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  // Entry: width, height (0 = 256), colours, reserved, planes, bits, size, offset.
  out.push_back(static_cast<uint8_t>(w >= 256 ? 0 : w));
  out.push_back(static_cast<uint8_t>(h >= 256 ? 0 : h));
  out.push_back(0);
  out.push_back(0);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, imageSize);
  Put32(out, 6 + 16);
  // The image: a bitmap header whose height covers the XOR and AND parts.
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h * 2);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);  // BI_RGB
  Put32(out, xorSize + andSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  for (uint32_t i = 0; i < w * h; ++i) Put32(out, i < pixels.size() ? pixels[i] : 0);
  for (uint32_t i = 0; i < andSize; ++i) out.push_back(i < mask.size() ? mask[i] : 0);
  return out;
}

}  // namespace ts
