#pragma once
// The scans of one search, for undo and redo: each scan pushes its result
// set; undo steps back to the set before it, exactly, and redo forward
// again. The oldest sets are dropped while the sets together hold more than
// the budget (the newest always stays).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "scan/result_set.h"

namespace ts::scan {

class ScanStack {
 public:
  explicit ScanStack(uint64_t budgetBytes) : budget_(budgetBytes) {}

  // A new scan's set; the sets that redo would have reached are dropped. A
  // stopped scan's (null) changes nothing: false.
  bool Push(std::shared_ptr<const ResultSet> set);
  // Back to the set before (before the first scan: no set); false when
  // there is none left.
  bool Undo();
  bool Redo();
  bool CanUndo() const;
  bool CanRedo() const { return current_ < levels_.size(); }
  // The set of the scan now in effect; null before the first scan.
  std::shared_ptr<const ResultSet> Current() const {
    return current_ ? levels_[current_ - 1] : nullptr;
  }
  // Sets held, undone ones included.
  size_t Levels() const { return levels_.size(); }
  // Sets dropped for the budget since the stack began.
  uint64_t Dropped() const { return dropped_; }
  uint64_t MemoryBytes() const;
  // A new search: every set goes.
  void Clear();

 private:
  uint64_t budget_;
  std::vector<std::shared_ptr<const ResultSet>> levels_;
  size_t current_ = 0;  // levels_[current_ - 1] is in effect
  uint64_t dropped_ = 0;
};

}  // namespace ts::scan
