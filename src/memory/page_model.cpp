#include "memory/page_model.h"

#include "base/hex_text.h"

namespace ts {

void PageModel::Load(uint64_t address, std::string_view bytes) {
  shown_ = true;
  pending_ = false;
  address_ = address;
  read_.assign(bytes);
  edited_ = read_;
}

size_t PageModel::Offset(int col, int row) const {
  if (row < 1 || col < 1 || col > kGridBytesPerRow) return edited_.size();
  return static_cast<size_t>(row - 1) * kGridBytesPerRow + static_cast<size_t>(col - 1);
}

std::string PageModel::RowAddressText(int row, AddressWidth width) const {
  return AddressText(address_ + static_cast<uint64_t>(row - 1) * kGridBytesPerRow, width);
}

std::string PageModel::ByteText(int col, int row) const {
  const size_t at = Offset(col, row);
  return at < edited_.size() ? ByteCellText(static_cast<unsigned char>(edited_[at])) : std::string();
}

std::string PageModel::RowText(int row) const {
  const size_t at = Offset(1, row);
  return at < edited_.size() ? edited_.substr(at, kGridBytesPerRow) : std::string();
}

void PageModel::SetByteCell(int col, int row, std::string_view text) {
  const size_t at = Offset(col, row);
  if (at >= edited_.size()) return;
  edited_[at] = text.empty() ? '\0' : static_cast<char>(ByteCellValue(text));
}

void PageModel::SetRowText(int row, std::string_view text) {
  const size_t at = Offset(1, row);
  if (at >= edited_.size()) return;
  for (size_t i = 0; i < kGridBytesPerRow; ++i) edited_[at + i] = i < text.size() ? text[i] : ' ';
}

bool PageModel::Apply(MemorySource& source, std::string& error) {
  for (const ByteRun& run : Changes()) {
    if (!source.Write(address_ + run.offset, edited_.data() + run.offset, run.length)) {
      error = source.ErrorText();
      return false;
    }
    read_.replace(run.offset, run.length, edited_, run.offset, run.length);
  }
  pending_ = false;
  return true;
}

}  // namespace ts
