#pragma once
// Image slots of icons taken from files, kept across refreshes: a file keeps
// its slot while its write time stays the same; slots no file asked for in a
// pass are freed, the lowest free one is taken first, and free slots at the
// end are dropped.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ts {

class IconSlots {
 public:
  struct Take {
    int slot;
    bool load;  // the slot's image must be loaded from the file (new, reused or changed)
  };

  // Starts a pass: every slot counts as unused until taken again.
  void BeginPass();
  // The slot of the file with that write time (0: none known).
  Take TakeFor(const std::string& path, uint64_t writeTime);
  // Frees the slots not taken since BeginPass; answers Size() after dropping
  // the free slots at the end.
  int EndPass();
  // Slots in existence, free ones between used ones included: the images an
  // image list must hold.
  int Size() const { return static_cast<int>(slots_.size()); }
  // Slots taken and not freed.
  int Used() const { return static_cast<int>(byPath_.size()); }
  void Clear();

 private:
  struct Slot {
    std::string path;
    uint64_t writeTime = 0;
    bool live = false;   // false: free
    bool taken = false;  // in this pass
  };
  std::vector<Slot> slots_;
  std::unordered_map<std::string, int> byPath_;
  std::set<int> free_;
};

}  // namespace ts
