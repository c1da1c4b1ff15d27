#include "ui/timer.h"

#include <map>

#include "ui/system_boundary.h"

namespace ts::ui {
namespace {
std::map<UINT_PTR, TTimer*>& Timers() {
  static std::map<UINT_PTR, TTimer*> timers;
  return timers;
}
}  // namespace

const TClassInfo& TTimer::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TTimer", &TComponent::StaticClass());
    c.Property(BoolProp<TTimer>("Enabled", &TTimer::Enabled, &TTimer::SetEnabled));
    c.Property(IntProp<TTimer>("Interval", &TTimer::Interval, &TTimer::SetInterval, "Cardinal"));
    c.Property(EventProp<TTimer>("OnTimer", "TNotifyEvent", &TTimer::OnTimer));
    return c;
  }();
  return info;
}

void TTimer::OwnerDestroying() {
  SetEnabled(false);
  TComponent::OwnerDestroying();
}

TTimer::~TTimer() {
  enabled_ = false;
  Update();
}

// The same value again leaves a running timer's count alone.
void TTimer::SetEnabled(bool v) {
  if (enabled_ == v && Settled()) return;
  enabled_ = v;
  Update();
}

void TTimer::SetInterval(int ms) {
  if (interval_ == ms && Settled()) return;
  interval_ = ms;
  Update();
}

bool TTimer::Settled() const { return timer_.valid() == (enabled_ && interval_ > 0 && OnTimer); }

void TTimer::Update() {
  if (timer_) {
    Timers().erase(timer_.get());
    timer_.reset();
  }
  if (enabled_ && interval_ > 0 && OnTimer) {
    timer_.reset(::SetTimer(nullptr, 0, static_cast<UINT>(interval_), &TTimer::TimerProc));
    if (timer_) Timers()[timer_.get()] = this;
  }
}

void CALLBACK TTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  CallFromSystem([id] {
    auto it = Timers().find(id);
    if (it != Timers().end() && it->second->OnTimer) it->second->OnTimer(it->second);
  });
}

}  // namespace ts::ui
