#pragma once
// The one way the GUI thread takes its messages outside the main loop.
// PumpAll dispatches whatever waits; PumpWaiting first asks the queue (one
// cheap call) and pumps only when something waits; a gate lets a long loop
// poll at almost no cost: Poll() is a counter decrement, every
// `pollsPerClock` polls it reads the tick count, and once `intervalMs` have
// passed it asks the queue.
#include <windows.h>

namespace ts::ui {

class TApplication;

class TMessageGate {
 public:
  explicit TMessageGate(unsigned intervalMs = 8, unsigned pollsPerClock = 16);

  void Poll() {
    if (--countdown_ == 0) Clock();
  }
  // Asks the queue now and pumps when something waits.
  void Pump();
  // Queue checks and pumps so far (for tests and benchmarks).
  unsigned long long Checks() const { return checks_; }

  // Whether any message waits: the high word of the queue status. (The low
  // word holds only what came since the queue was last asked or read, so a
  // message seen once and left in the queue would not count there.)
  static bool MessagesWaiting();
  // Pumps the waiting messages through the application when any wait; true
  // when it pumped.
  static bool PumpWaiting();
  // Dispatches every waiting message through `app`; false when it took
  // WM_QUIT (and stopped there).
  static bool PumpAll(TApplication& app);

 private:
  void Clock();
  unsigned intervalMs_, pollsPerClock_, countdown_;
  ULONGLONG next_;
  unsigned long long checks_ = 0;
};

}  // namespace ts::ui
