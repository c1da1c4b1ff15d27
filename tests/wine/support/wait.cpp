#include "wine/support/wait.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>

namespace ts::test {

double TimeFactor() {
  static const double factor = [] {
    const char* text = std::getenv("TS_TIME_FACTOR");
    const double f = text ? std::strtod(text, nullptr) : 1.0;
    return f > 1.0 ? f : 1.0;
  }();
  return factor;
}

unsigned ScaledMs(unsigned ms) { return static_cast<unsigned>(std::ceil(ms * TimeFactor())); }

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool WaitFor(const std::function<bool()>& predicate, unsigned timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + ScaledMs(timeout_ms);
  for (;;) {
    PumpMessages();
    if (predicate()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Wakes early for a message; otherwise polls again shortly.
    const ULONGLONG left = deadline - now;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 10 ? static_cast<DWORD>(left) : 10,
                              QS_ALLINPUT);
  }
}

std::string TestDirectory() {
  char path[MAX_PATH] = {};
  const DWORD len = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, len);
  const size_t slash = dir.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
}

}  // namespace ts::test
