#pragma once
// The hex grid of one memory page: cell texts, the Text column kept in step
// with the byte cells, the cursor place of an address, and the bytes an edit
// changed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/address_width.h"

namespace ts {

inline constexpr int kGridBytesPerRow = 16;
inline constexpr int kGridTextCol = 17;
inline constexpr int kGridColCount = 18;

// Go aligns to 4096 whatever the page size: the last three hex digits
// become "000".
constexpr uint64_t GoPageAddress(uint64_t value) { return value & ~uint64_t{0xFFF}; }

// The cell that shows the byte at `offset` of the page.
struct GridCell {
  int col;
  int row;
};
constexpr GridCell CellOfOffset(uint64_t offset) {
  return {static_cast<int>(offset % kGridBytesPerRow) + 1, static_cast<int>(offset / kGridBytesPerRow) + 1};
}

using ByteCells = std::array<std::string, kGridBytesPerRow>;

// Two upper-case hex digits.
std::string ByteCellText(unsigned char b);
// The value of a byte cell (one or two hex digits). Throws EConvertError
// naming "$" + the cell's text when it holds no hex number.
unsigned char ByteCellValue(std::string_view cell);
// The Text cell of a row: one character per byte cell's value.
std::string TextFromByteCells(const ByteCells& cells);
// A typed Text cell over the whole row: padded with spaces to 16 characters,
// only the first 16 count.
ByteCells ByteCellsFromText(std::string_view text);
// A byte cell as the cursor leaves it: empty (after trimming blanks) -> "00",
// one character -> "0" before it, else as it is.
std::string TidyByteCell(std::string_view cell);

// A run of bytes an edit changed, as an offset into the page.
struct ByteRun {
  size_t offset;
  size_t length;
  bool operator==(const ByteRun&) const = default;
};
// The runs where `edited` differs from `read` (both of one length), so a
// write puts only the bytes the user changed.
std::vector<ByteRun> ChangedRuns(std::string_view read, std::string_view edited);

}  // namespace ts
