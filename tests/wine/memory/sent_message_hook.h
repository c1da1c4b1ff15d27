#pragma once
// Acts once at a point a test names by the messages the program sends to
// its own windows (a label's new text, a row put into a list, a gauge
// painted), on the program's thread and inside that send: a point of a
// long loop that no clock decides.
#include <windows.h>

#include <functional>
#include <utility>

namespace ts::test {

class OnSentMessage {
 public:
  // `act` runs inside the first message sent on this thread for which `due`
  // holds, before the window gets it. The hook is wide: a text a message
  // carries to the program's (wide) windows is UTF-16.
  OnSentMessage(std::function<bool(const CWPSTRUCT&)> due, std::function<void()> act)
      : due_(std::move(due)), act_(std::move(act)) {
    self_ = this;
    hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &OnSentMessage::Proc, nullptr, ::GetCurrentThreadId());
  }
  ~OnSentMessage() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
    self_ = nullptr;
  }
  OnSentMessage(const OnSentMessage&) = delete;
  OnSentMessage& operator=(const OnSentMessage&) = delete;

  bool hooked() const { return hook_ != nullptr; }
  // True once `act` has run.
  bool done() const { return done_; }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && self_ && !self_->done_) {
      const auto& m = *reinterpret_cast<const CWPSTRUCT*>(lp);
      if (self_->due_(m)) {
        self_->done_ = true;
        self_->act_();
      }
    }
    return ::CallNextHookEx(nullptr, code, wp, lp);
  }

  static inline OnSentMessage* self_ = nullptr;
  std::function<bool(const CWPSTRUCT&)> due_;
  std::function<void()> act_;
  HHOOK hook_ = nullptr;
  bool done_ = false;
};

}  // namespace ts::test
