#pragma once
// Lets a long loop on the GUI thread answer its messages at almost no cost:
// Poll() is a counter decrement; every `pollsPerClock` polls it reads the
// tick count, and once `intervalMs` have passed it asks the queue whether
// anything waits, pumping only then.
#include <windows.h>

namespace ts::ui {

class TMessageGate {
 public:
  explicit TMessageGate(unsigned intervalMs = 8, unsigned pollsPerClock = 16);

  void Poll() {
    if (--countdown_ == 0) Clock();
  }
  // Asks the queue now and pumps what waits.
  void Pump();
  // Queue checks and pumps so far (for tests and benchmarks).
  unsigned long long Checks() const { return checks_; }

 private:
  void Clock();
  unsigned intervalMs_, pollsPerClock_, countdown_;
  ULONGLONG next_;
  unsigned long long checks_ = 0;
};

}  // namespace ts::ui
