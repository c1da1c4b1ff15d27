#pragma once
// The bytes of an .ico file holding one 32-bit image.
#include <cstdint>
#include <vector>

namespace ts {

// pixels: width x height BGRA values, bottom row first; mask: the 1-bit AND
// mask, bottom row first, each row padded to 4 bytes (empty = all opaque).
std::vector<uint8_t> IconFileBytes(int width, int height, const std::vector<uint32_t>& pixels,
                                   const std::vector<uint8_t>& mask);

}  // namespace ts
