// The message gate: what a long loop on the GUI thread pumps, and when.
#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/message_gate.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

// A window of the test's own that counts the WM_APP messages it is sent.
struct CountingWindow {
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) {
      ++reinterpret_cast<CountingWindow*>(GetWindowLongPtrA(h, GWLP_USERDATA))->dispatched;
      return 0;
    }
    return DefWindowProcA(h, m, wp, lp);
  }
  HWND hwnd = nullptr;
  int dispatched = 0;
  CountingWindow() {
    TestApplication();  // the application the gate pumps through
    static const ATOM atom = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "TsMessageGateTest";
      return RegisterClassA(&wc);
    }();
    hwnd = CreateWindowA(MAKEINTATOM(atom), "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Application->ProcessMessages();
  }
  ~CountingWindow() { DestroyWindow(hwnd); }
  void Post() { PostMessageA(hwnd, WM_APP, 0, 0); }
};

TEST(MessageGate, AMessageSeenOnceAndLeftStillCounts) {
  CountingWindow w;
  EXPECT_FALSE(TMessageGate::MessagesWaiting());
  EXPECT_FALSE(TMessageGate::PumpWaiting());
  w.Post();
  // The queue asked once: the message waits, no longer new.
  ASSERT_NE(GetQueueStatus(QS_ALLINPUT), 0u);
  EXPECT_TRUE(TMessageGate::MessagesWaiting());
  EXPECT_TRUE(TMessageGate::PumpWaiting());
  EXPECT_EQ(w.dispatched, 1);
  EXPECT_FALSE(TMessageGate::PumpWaiting());

  // A gate's own check finds it the same way.
  w.Post();
  ASSERT_NE(GetQueueStatus(QS_ALLINPUT), 0u);
  TMessageGate gate(0, 1);
  gate.Poll();
  EXPECT_EQ(gate.Checks(), 1u);
  EXPECT_EQ(w.dispatched, 2);
}

TEST(MessageGate, PumpAllStopsAtQuit) {
  CountingWindow w;
  w.Post();
  PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
  w.Post();
  EXPECT_FALSE(TMessageGate::PumpAll(*Application));
  EXPECT_EQ(w.dispatched, 1);
  EXPECT_TRUE(TMessageGate::PumpAll(*Application));  // what came after the quit still waits
  EXPECT_EQ(w.dispatched, 2);
  EXPECT_FALSE(Application->Terminated());
}

TEST(MessageGate, PollsAskTheQueueOnlyOncePerClockAndInterval) {
  struct Case { unsigned intervalMs, pollsPerClock, polls; unsigned long long checks; };
  const Case cases[] = {
      {0, 4, 3, 0},     // the clock not yet read
      {0, 4, 12, 3},    // every fourth poll reads the clock, and the interval is past
      {0, 0, 5, 5},     // no polls per clock counts as one
      {600000, 1, 50, 0},  // the clock read each time, the interval never past
  };
  for (const Case& c : cases) {
    TMessageGate gate(c.intervalMs, c.pollsPerClock);
    for (unsigned i = 0; i < c.polls; ++i) gate.Poll();
    EXPECT_EQ(gate.Checks(), c.checks) << c.intervalMs << " ms, " << c.pollsPerClock << " per clock, " << c.polls;
  }
}

}  // namespace
}  // namespace ts::test
