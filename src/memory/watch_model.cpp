#include "memory/watch_model.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "base/convert.h"
#include "base/hex_text.h"

namespace ts {

// ---- WatchEntry ---------------------------------------------------------------------------

WatchEntry::WatchEntry(AddressWidth width, WatchFileRow texts, bool checked) : checked_(checked) {
  SetTexts(width, std::move(texts));
}

void WatchEntry::SetTexts(AddressWidth width, WatchFileRow texts) {
  texts_ = std::move(texts);
  isString_ = IsStringRow(texts_.type);
  try {
    address_ = WatchAddressValue(texts_.address, width);
  } catch (const EConvertError&) {
    address_.reset();
  }
  oldBytes_ = isString_ ? texts_.old_value : HexTextToStr(texts_.old_value);
  SetNewValue(std::move(texts_.new_value));
}

void WatchEntry::SetNewValue(std::string text) {
  texts_.new_value = std::move(text);
  try {
    writeBytes_ = TimerWriteBytes(texts_.type, texts_.new_value);
  } catch (const EConvertError&) {
    writeBytes_.reset();
  }
}

const std::string& WatchEntry::Text(int column) const {
  switch (column) {
    case kWatchAddress: return texts_.address;
    case kWatchType: return texts_.type;
    case kWatchOldValue: return texts_.old_value;
    case kWatchNewValue: return texts_.new_value;
    default: return texts_.hint;
  }
}

uint64_t WatchEntry::Address(AddressWidth width) const {
  return address_ ? *address_ : WatchAddressValue(texts_.address, width);
}

std::string WatchEntry::WriteBytes() const {
  return writeBytes_ ? *writeBytes_ : TimerWriteBytes(texts_.type, texts_.new_value);
}

// ---- WatchModel ---------------------------------------------------------------------------

void WatchModel::Reindex() {
  index_.Clear();
  for (const WatchEntry& e : entries_) index_.Append(e.AddressText());
}

size_t WatchModel::Append(const WatchFileRow& texts) {
  entries_.emplace_back(width_, texts);
  index_.Append(texts.address);
  return entries_.size() - 1;
}

size_t WatchModel::Append(uint64_t address, bool isString, std::string oldValue, std::string newValue) {
  return Append({AddressText(address, width_), WatchTypeText(isString), std::move(oldValue), std::move(newValue), ""});
}

void WatchModel::Rewrite(size_t row, bool isString, std::string oldValue, std::string newValue) {
  WatchEntry& e = entries_[row];
  WatchFileRow texts = e.texts_;
  texts.type = WatchTypeText(isString);
  texts.old_value = std::move(oldValue);
  texts.new_value = std::move(newValue);
  e.SetTexts(width_, std::move(texts));
}

void WatchModel::Change(size_t row, WatchFileRow texts) {
  const bool moved = texts.address != entries_[row].AddressText();
  entries_[row].SetTexts(width_, std::move(texts));
  if (moved) Reindex();
}

void WatchModel::SetHint(size_t row, std::string hint) { entries_[row].texts_.hint = std::move(hint); }

void WatchModel::SetChecked(size_t row, bool checked) { entries_[row].checked_ = checked; }

WatchModel::Moves WatchModel::Remove(std::vector<size_t> rows) {
  Moves moves(entries_.size(), 0);
  for (size_t r : rows) moves[r] = -1;
  long next = 0;
  for (long& m : moves) m = m < 0 ? -1 : next++;
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (moves[i] >= 0) {
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    }
  entries_.resize(kept);
  Reindex();
  return moves;
}

void WatchModel::Clear() {
  entries_.clear();
  Reindex();
}

void WatchModel::Load(std::vector<WatchFileRow> rows) {
  entries_.clear();
  entries_.reserve(rows.size());
  for (WatchFileRow& r : rows) entries_.emplace_back(width_, std::move(r));
  Reindex();
}

WatchListFile WatchModel::File(std::string processPath) const {
  WatchListFile list{std::move(processPath), {}};
  list.rows.reserve(entries_.size());
  for (const WatchEntry& e : entries_) list.rows.push_back(e.Texts());
  return list;
}

WatchModel::Moves WatchModel::Sort(int column) {
  sort_.Click(column);
  const int col = sort_.ListColumn();
  std::vector<size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // A damaged address throws from inside the sort: the entries are not moved yet.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const WatchEntry& x = entries_[a];
    const WatchEntry& y = entries_[b];
    int r;
    if (col == kWatchAddress) {
      const uint64_t p = x.Address(width_), q = y.Address(width_);
      r = (p > q) - (p < q);
    } else {
      r = CompareByText(x.Text(col), y.Text(col));
    }
    return sort_.Directed(r) < 0;
  });
  Moves moves(entries_.size());
  std::vector<WatchEntry> sorted;
  sorted.reserve(entries_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    moves[order[i]] = static_cast<long>(i);
    sorted.push_back(std::move(entries_[order[i]]));
  }
  entries_ = std::move(sorted);
  Reindex();
  return moves;
}

std::vector<size_t> WatchModel::Matching(WatchColumn column, std::string_view value) const {
  return SpecificMatches(
      entries_.size(), [&](size_t i) -> std::string_view { return entries_[i].Text(column); }, value);
}

void WatchModel::ReadValues(MemorySource& source) {
  std::string bytes;
  for (WatchEntry& e : entries_) {
    bytes.assign(e.OldBytes().size(), '\0');
    const uint64_t address = e.Address(width_);
    if (!bytes.empty() && !source.Read(address, bytes.data(), bytes.size())) continue;
    e.SetNewValue(ReadValueText(e.Type(), bytes));
  }
}

bool WatchModel::WriteChecked(MemorySource& source, std::string& error) const {
  for (const WatchEntry& e : entries_) {
    if (!e.Checked()) continue;
    const uint64_t address = e.Address(width_);
    const std::string bytes = e.WriteBytes();
    if (bytes.empty() || source.Write(address, bytes.data(), bytes.size())) continue;
    error = source.ErrorText();
    return false;
  }
  return true;
}

}  // namespace ts
