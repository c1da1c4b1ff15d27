#pragma once
// Checks that code gives back every handle it takes.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/handles.h"

namespace ts::test {

// The name of a kind of owned handle, as the counts print it.
const char* KindName(platform::HandleKind kind);

// The live counts of every kind of owned handle (platform/handles.h): on
// Wine, where the system's GDI and USER counts stay 0, the only count of the
// program's fonts, brushes, bitmaps, contexts, menus, image lists and timers.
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

// The windows of this thread, children included: USER objects Wine does not
// count.
int ThreadWindows();

// Everything a window leaks into: the owned handles, the kernel handle
// slots, the system's GDI and USER counts (real Windows only: Wine answers 0)
// and the thread's windows.
struct WindowCounts {
  LiveCounts live;
  std::vector<uintptr_t> slots;
  DWORD gdi = 0, user = 0;
  int windows = 0;
  bool operator==(const WindowCounts&) const = default;
};
WindowCounts CurrentWindowCounts();
std::ostream& operator<<(std::ostream& out, const WindowCounts& c);
// The counts that differ, by name with both values ("menu 0 -> 10"), or "".
std::string MovedCounts(const WindowCounts& before, const WindowCounts& after);

// Runs `cycle` once to settle what it makes once for good, then `times`
// times more (at most TS_MAX_CYCLES when that is set); fails when any of the
// counts moved.
testing::AssertionResult LeavesNothing(const std::function<void()>& cycle, int times);

}  // namespace ts::test
