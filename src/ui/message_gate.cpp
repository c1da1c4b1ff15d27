#include "ui/message_gate.h"

#include "ui/forms.h"

namespace ts::ui {

TMessageGate::TMessageGate(unsigned intervalMs, unsigned pollsPerClock)
    : intervalMs_(intervalMs),
      pollsPerClock_(pollsPerClock ? pollsPerClock : 1),
      countdown_(pollsPerClock_),
      next_(::GetTickCount64() + intervalMs) {}

void TMessageGate::Clock() {
  countdown_ = pollsPerClock_;
  const ULONGLONG now = ::GetTickCount64();
  if (now < next_) return;
  next_ = now + intervalMs_;
  Pump();
}

void TMessageGate::Pump() {
  ++checks_;
  // The queue's status is one cheap call; pumping costs more under Wine.
  if (HIWORD(::GetQueueStatus(QS_ALLINPUT)) != 0 && Application) Application->ProcessMessages();
}

}  // namespace ts::ui
