#pragma once
// The cells of the hex grid that shows a resource's bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ts::pe {

inline constexpr int kHexViewColumns = 18;

// Row 0 holds the captions (an empty corner, "00" to "0F", "Text"); each
// further row 16 bytes: the RVA of its first byte in 8 digits, the bytes in
// 2 digits and the bytes as characters. Cells past the data show "00" and a
// zero character.
std::vector<std::vector<std::string>> HexViewTable(std::span<const uint8_t> data, uint32_t rva);

}  // namespace ts::pe
