#include "memory/page_grid.h"

#include "base/convert.h"
#include "base/hex_text.h"

namespace ts {

std::string ByteCellText(unsigned char b) { return IntToHex(b, 2); }

unsigned char ByteCellValue(std::string_view cell) {
  return static_cast<unsigned char>(HexTextValue(cell, 32));
}

std::string TextFromByteCells(const ByteCells& cells) {
  std::string text;
  text.reserve(kGridBytesPerRow);
  for (const std::string& c : cells) text.push_back(static_cast<char>(ByteCellValue(c)));
  return text;
}

ByteCells ByteCellsFromText(std::string_view text) {
  ByteCells cells;
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = ByteCellText(i < text.size() ? static_cast<unsigned char>(text[i]) : ' ');
  return cells;
}

std::string TidyByteCell(std::string_view cell) {
  size_t b = 0, e = cell.size();
  while (b < e && static_cast<unsigned char>(cell[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(cell[e - 1]) <= ' ') --e;
  if (b == e) return "00";
  if (cell.size() == 1) return {'0', cell[0]};
  return std::string(cell);
}

std::vector<ByteRun> ChangedRuns(std::string_view read, std::string_view edited) {
  std::vector<ByteRun> runs;
  const size_t n = read.size() < edited.size() ? read.size() : edited.size();
  for (size_t i = 0; i < n;) {
    if (read[i] == edited[i]) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < n && read[i] != edited[i]) ++i;
    runs.push_back({start, i - start});
  }
  return runs;
}

}  // namespace ts
