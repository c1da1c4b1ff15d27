#include "base/icon_slots.h"

namespace ts {

void IconSlots::BeginPass() {
  for (Slot& s : slots_) s.taken = false;
}

IconSlots::Take IconSlots::TakeFor(const std::string& path, uint64_t writeTime) {
  if (auto it = byPath_.find(path); it != byPath_.end()) {
    Slot& s = slots_[static_cast<size_t>(it->second)];
    s.taken = true;
    const bool changed = s.writeTime != writeTime;
    s.writeTime = writeTime;
    return {it->second, changed};
  }
  int slot;
  if (!free_.empty()) {
    slot = *free_.begin();
    free_.erase(free_.begin());
  } else {
    slot = Size();
    slots_.emplace_back();
  }
  slots_[static_cast<size_t>(slot)] = Slot{path, writeTime, true, true};
  byPath_.emplace(path, slot);
  return {slot, true};
}

int IconSlots::EndPass() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.taken || !s.live) continue;
    byPath_.erase(s.path);
    s = Slot{};
    free_.insert(static_cast<int>(i));
  }
  while (!slots_.empty() && !slots_.back().live) {
    free_.erase(Size() - 1);
    slots_.pop_back();
  }
  return Size();
}

void IconSlots::Clear() {
  slots_.clear();
  byPath_.clear();
  free_.clear();
}

}  // namespace ts
