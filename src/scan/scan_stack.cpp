#include "scan/scan_stack.h"

namespace ts::scan {

bool ScanStack::Push(std::shared_ptr<const ResultSet> set) {
  if (!set) return false;
  levels_.resize(current_);
  levels_.push_back(std::move(set));
  current_ = levels_.size();
  while (levels_.size() > 1 && MemoryBytes() > budget_) {
    levels_.erase(levels_.begin());
    --current_;
    ++dropped_;
  }
  return true;
}

bool ScanStack::CanUndo() const {
  // Before the first scan is a level of its own, until a set is dropped.
  return current_ > 1 || (current_ == 1 && dropped_ == 0);
}

bool ScanStack::Undo() {
  if (!CanUndo()) return false;
  --current_;
  return true;
}

bool ScanStack::Redo() {
  if (!CanRedo()) return false;
  ++current_;
  return true;
}

uint64_t ScanStack::MemoryBytes() const {
  uint64_t n = 0;
  for (const auto& s : levels_) n += s->MemoryBytes();
  return n;
}

void ScanStack::Clear() {
  levels_.clear();
  current_ = 0;
}

}  // namespace ts::scan
