#pragma once
// A timer that runs OnTimer on the GUI thread while it is enabled.
#include <windows.h>

#include "platform/handles.h"
#include "ui/controls.h"

namespace ts::ui {

class TTimer : public TComponent {
  TS_CLASS_INFO()
 public:
  explicit TTimer(TComponent* owner) : TComponent(owner) {}
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  TNotifyEvent OnTimer;

 protected:
  // No tick reaches an owner going away.
  void OwnerDestroying() override;

 private:
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
  void Update();
  // The system timer runs exactly when it should.
  bool Settled() const;
  bool enabled_ = true;
  int interval_ = 1000;
  platform::UniqueTimer timer_;
};

}  // namespace ts::ui
