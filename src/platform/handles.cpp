#include "platform/handles.h"

namespace ts::platform {

std::atomic<long>& LiveCounter(HandleKind kind) {
  static std::atomic<long> counters[static_cast<int>(HandleKind::Count_)];
  return counters[static_cast<int>(kind)];
}

}  // namespace ts::platform
