#include "memory/watch_rows.h"

#include "base/convert.h"
#include "base/hex_text.h"
#include "base/text_compare.h"

namespace ts {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsStringRow(std::string_view type) { return type == kWatchString; }

size_t WatchByteCount(std::string_view type, std::string_view oldValue) {
  return IsStringRow(type) ? oldValue.size() : HexTextToStr(oldValue).size();
}

std::string TimerWriteBytes(std::string_view type, std::string_view newValue) {
  if (IsStringRow(type)) return std::string(newValue);
  std::string bytes;
  bytes.reserve(newValue.size() / 2 + 1);
  // An odd count: the first digit alone is the first byte, as the row's
  // length and Refresh have it.
  const size_t first = newValue.size() % 2;
  if (first) bytes.push_back(static_cast<char>(HexTextValue(newValue.substr(0, 1), 32)));
  for (size_t i = first; i + 1 < newValue.size(); i += 2)
    bytes.push_back(static_cast<char>(HexTextValue(newValue.substr(i, 2), 32)));
  return bytes;
}

std::string ReadValueText(std::string_view type, std::string_view bytes) {
  return IsStringRow(type) ? std::string(bytes) : StrToHexText(bytes);
}

uint64_t WatchAddressValue(std::string_view text, AddressWidth width) {
  return HexTextValue(text, width.bits);
}

int CompareByText(std::string_view a, std::string_view b) { return Sign(CompareTextAscii(a, b)); }

WatchColumn SpecificListColumn(SpecificColumn column) {
  switch (column) {
    case SpecificColumn::NewValue: return kWatchNewValue;
    case SpecificColumn::OldValue: return kWatchOldValue;
    case SpecificColumn::Type: return kWatchType;
    case SpecificColumn::Address: return kWatchAddress;
    case SpecificColumn::Hint: return kWatchHint;
  }
  return kWatchNewValue;
}

std::vector<size_t> SpecificMatches(size_t rows, const std::function<std::string_view(size_t)>& field,
                                    std::string_view value) {
  std::vector<size_t> out;
  for (size_t i = rows; i-- > 0;)
    if (field(i) == value) out.push_back(i);
  return out;
}

std::vector<GridCellRef> AddToListCells(bool multiselect, const GridCellRange& selection,
                                        GridCellRef current) {
  const auto takes = [](int col, int row) { return col >= 1 && col <= kGridTextCol && row >= 1; };
  std::vector<GridCellRef> cells;
  if (!multiselect) {
    if (takes(current.col, current.row)) cells.push_back(current);
    return cells;
  }
  for (int c = selection.Left; c <= selection.Right; ++c)
    for (int r = selection.Top; r <= selection.Bottom; ++r)
      if (takes(c, r)) cells.push_back({c, r});
  return cells;
}

CellWatch WatchFromCell(std::string_view rowAddress, int col, std::string_view cellText,
                        AddressWidth width) {
  const uint64_t base = WatchAddressValue(rowAddress, width);
  if (col == kGridTextCol) return {base, true, std::string(cellText)};
  return {width.Wrap(base + static_cast<uint64_t>(col - 1)), false, std::string(cellText)};
}

WatchMenuState WatchMenu(bool rowSelected, size_t rows) {
  if (rowSelected) return {true, true, true, true, true, true};
  return {false, true, false, false, rows > 0, rows > 0};
}

std::string RewriteQuestion(std::string_view addressText) {
  return "Address " + std::string(addressText) + " already exists.\rRewrite ?";
}

std::string CountText(size_t rows) { return "Count: " + std::to_string(rows); }

void WatchAddressIndex::Clear() {
  count_ = 0;
  first_.clear();
}

std::string WatchAddressIndex::Key(std::string_view address) const {
  std::string key(address.substr(0, digits_));
  for (char& c : key) c = UpperAscii(c);
  return key;
}

void WatchAddressIndex::Append(std::string_view address) {
  const size_t row = count_++;
  if (address.size() < digits_) return;  // no full-width text begins it
  first_.emplace(Key(address), row);     // an earlier row stays first
}

long WatchAddressIndex::First(std::string_view text) const {
  const auto it = first_.find(Key(text));
  return it == first_.end() ? -1 : static_cast<long>(it->second);
}

}  // namespace ts
