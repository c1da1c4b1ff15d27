#include "pe/resource_hex_view.h"

#include "base/hex_text.h"

namespace ts::pe {

std::vector<std::vector<std::string>> HexViewTable(std::span<const uint8_t> data, uint32_t rva) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(1 + (data.size() + 15) / 16);
  std::vector<std::string> captions(1);
  for (unsigned i = 0; i < 16; ++i) captions.push_back(IntToHex(i, 2));
  captions.push_back("Text");
  rows.push_back(std::move(captions));
  for (size_t start = 0; start < data.size(); start += 16) {
    std::vector<std::string> row;
    row.reserve(kHexViewColumns);
    row.push_back(IntToHex(static_cast<uint32_t>(rva + start), 8));
    std::string text(16, '\0');
    for (size_t i = 0; i < 16; ++i) {
      uint8_t b = start + i < data.size() ? data[start + i] : 0;
      row.push_back(IntToHex(b, 2));
      text[i] = static_cast<char>(b);
    }
    row.push_back(std::move(text));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace ts::pe
