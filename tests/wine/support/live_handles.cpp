#include "wine/support/live_handles.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace ts::test {

LiveCounts CurrentLiveCounts() {
  LiveCounts c;
  for (int k = 0; k < static_cast<int>(platform::HandleKind::Count_); ++k) {
    c.counts[k] = platform::LiveHandles(static_cast<platform::HandleKind>(k));
  }
  return c;
}

std::ostream& operator<<(std::ostream& out, const LiveCounts& c) {
  static const char* const names[] = {"kernel", "icon", "gdi", "module", "view"};
  static_assert(std::size(names) == std::tuple_size_v<decltype(c.counts)>);
  for (size_t k = 0; k < c.counts.size(); ++k) {
    out << (k ? ", " : "") << names[k] << " " << c.counts[k];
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

}  // namespace ts::test
