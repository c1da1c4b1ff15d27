#include "wine/support/live_handles.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace ts::test {

LiveCounts CurrentLiveCounts() {
  LiveCounts c;
  for (int k = 0; k < static_cast<int>(platform::HandleKind::Count_); ++k) {
    c.counts[k] = platform::LiveHandles(static_cast<platform::HandleKind>(k));
  }
  return c;
}

const char* KindName(platform::HandleKind kind) {
  static const char* const names[] = {"kernel",    "icon",      "gdi",  "module",     "view",
                                      "memory dc", "window dc", "menu", "image list", "timer"};
  static_assert(std::size(names) == static_cast<size_t>(platform::HandleKind::Count_));
  return names[static_cast<size_t>(kind)];
}

std::ostream& operator<<(std::ostream& out, const LiveCounts& c) {
  for (size_t k = 0; k < c.counts.size(); ++k) {
    out << (k ? ", " : "") << KindName(static_cast<platform::HandleKind>(k)) << " " << c.counts[k];
  }
  return out;
}

uintptr_t ProbeHandleValue() {
  const platform::UniqueHandle h(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  return reinterpret_cast<uintptr_t>(h.get());
}

std::vector<uintptr_t> ProbeHandleSlots() {
  std::vector<platform::UniqueHandle> handles;
  std::vector<uintptr_t> slots;
  for (int i = 0; i < 64; ++i) {
    handles.emplace_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    slots.push_back(reinterpret_cast<uintptr_t>(handles.back().get()));
  }
  std::sort(slots.begin(), slots.end());
  return slots;
}

// Window callbacks are named functions: a lambda converts to a function
// pointer of the default calling convention only, which is not CALLBACK in
// the 32-bit edition.
static BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

static BOOL CALLBACK CountWindowAndChildren(HWND w, LPARAM count) {
  CountWindow(w, count);
  EnumChildWindows(w, CountWindow, count);
  return TRUE;
}

int ThreadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindowAndChildren, reinterpret_cast<LPARAM>(&count));
  return count;
}

WindowCounts CurrentWindowCounts() {
  WindowCounts c;
  c.live = CurrentLiveCounts();
  c.slots = ProbeHandleSlots();
  c.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  c.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  c.windows = ThreadWindows();
  return c;
}

std::string MovedCounts(const WindowCounts& before, const WindowCounts& after) {
  std::ostringstream out;
  const char* sep = "";
  auto moved = [&](const char* name, long from, long to) {
    if (from == to) return;
    out << sep << name << " " << from << " -> " << to;
    sep = ", ";
  };
  for (size_t k = 0; k < before.live.counts.size(); ++k)
    moved(KindName(static_cast<platform::HandleKind>(k)), before.live.counts[k], after.live.counts[k]);
  if (before.slots != after.slots) {
    out << sep << "kernel handle slots";
    sep = ", ";
  }
  moved("system gdi", static_cast<long>(before.gdi), static_cast<long>(after.gdi));
  moved("system user", static_cast<long>(before.user), static_cast<long>(after.user));
  moved("windows", before.windows, after.windows);
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const WindowCounts& c) {
  out << c.live << "; " << c.slots.size() << " slots from " << (c.slots.empty() ? 0 : c.slots.front()) << "; gdi "
      << c.gdi << ", user " << c.user << ", windows " << c.windows;
  return out;
}

testing::AssertionResult LeavesNothing(const std::function<void()>& cycle, int times) {
  // An emulated machine runs fewer (TS_MAX_CYCLES): one object left a cycle still shows.
  if (const char* cap = std::getenv("TS_MAX_CYCLES"); cap && std::atoi(cap) > 0) times = std::min(times, std::atoi(cap));
  cycle();
  const WindowCounts before = CurrentWindowCounts();
  for (int i = 0; i < times; ++i) cycle();
  const WindowCounts after = CurrentWindowCounts();
  if (after == before) return testing::AssertionSuccess();
  return testing::AssertionFailure() << times << " cycles moved " << MovedCounts(before, after) << "; the counts went from "
                                     << before << " to " << after;
}

}  // namespace ts::test
