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
  PumpWaiting();
}

bool TMessageGate::MessagesWaiting() { return HIWORD(::GetQueueStatus(QS_ALLINPUT)) != 0; }

bool TMessageGate::PumpWaiting() {
  // The queue's status is one cheap call; pumping costs more under Wine.
  if (!Application || !MessagesWaiting()) return false;
  Application->ProcessMessages();
  return true;
}

bool TMessageGate::PumpAll(TApplication& app) {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    app.HandleMessage(msg);
  }
  return true;
}

}  // namespace ts::ui
