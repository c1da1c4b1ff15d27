#pragma once
// Checks that code gives back every handle it takes.
#include <windows.h>

#include <array>
#include <ostream>
#include <vector>

#include "platform/handles.h"

namespace ts::test {

// The live counts of every kind of owned handle.
struct LiveCounts {
  std::array<long, static_cast<int>(platform::HandleKind::Count_)> counts{};
  bool operator==(const LiveCounts&) const = default;
};
LiveCounts CurrentLiveCounts();
std::ostream& operator<<(std::ostream& out, const LiveCounts& c);

// The value of a kernel handle opened and closed at once. A leak of kernel
// handles in between shows as a different value the next time (the system
// hands out the lowest free slot).
uintptr_t ProbeHandleValue();

// The values of 64 kernel handles opened together and closed again, sorted.
// A handle leaked in between shows as a missing slot, also when it was
// taken while a lower handle was open (which a single probe misses).
std::vector<uintptr_t> ProbeHandleSlots();

}  // namespace ts::test
