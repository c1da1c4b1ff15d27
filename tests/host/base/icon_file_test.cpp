#include "base/icon_file.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

TEST(IconFile, OneImageLayout) {
  std::vector<uint32_t> pixels(16 * 16, 0xFF112233);
  pixels[0] = 0x80AABBCC;
  std::vector<uint8_t> mask(4 * 16, 0);
  mask[4] = 0x80;
  const auto b = IconFileBytes(16, 16, pixels, mask);
  ASSERT_EQ(b.size(), 6u + 16 + 40 + 16 * 16 * 4 + 4 * 16);
  EXPECT_EQ(U16(b, 0), 0);
  EXPECT_EQ(U16(b, 2), 1);  // icon
  EXPECT_EQ(U16(b, 4), 1);  // one image
  EXPECT_EQ(b[6], 16);
  EXPECT_EQ(b[7], 16);
  EXPECT_EQ(U16(b, 10), 1);
  EXPECT_EQ(U16(b, 12), 32);
  EXPECT_EQ(U32(b, 14), 40u + 1024 + 64);
  EXPECT_EQ(U32(b, 18), 22u);
  EXPECT_EQ(U32(b, 22), 40u);   // header size
  EXPECT_EQ(U32(b, 26), 16u);   // width
  EXPECT_EQ(U32(b, 30), 32u);   // height: image and mask
  EXPECT_EQ(U16(b, 36), 32);    // bits
  EXPECT_EQ(U32(b, 62), 0x80AABBCCu);
  EXPECT_EQ(U32(b, 66), 0xFF112233u);
  EXPECT_EQ(b[62 + 1024 + 4], 0x80);
}

TEST(IconFile, WideImagesPadTheMaskAndMark256AsZero) {
  const auto odd = IconFileBytes(20, 3, {}, {});
  // Mask rows of 20 bits take 4 bytes.
  EXPECT_EQ(odd.size(), 6u + 16 + 40 + 20 * 3 * 4 + 4 * 3);
  const auto big = IconFileBytes(256, 256, {}, {});
  EXPECT_EQ(big[6], 0);
  EXPECT_EQ(big[7], 0);
}

}  // namespace
}  // namespace ts
