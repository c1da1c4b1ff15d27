#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"
#include "wine/support/fixture_process.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

// Asked of the window itself: an edit control keeps its own text.
std::string WindowText(HWND w) {
  char text[256] = {};
  DWORD_PTR len = 0;
  SendMessageTimeoutA(w, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, &len);
  return text;
}

TEST(Fixture, WindowWithTitleAndTwoControls) {
  FixtureProcess fx({.window = true});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const HWND w = fx.window();
  ASSERT_TRUE(IsWindow(w));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(WindowText(w), fixture::kWindowTitle);
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(w, &pid), fx.main_thread_id());
  EXPECT_EQ(pid, fx.pid());
  const HWND button = GetWindow(w, GW_CHILD);
  ASSERT_NE(button, nullptr);
  const HWND edit = GetWindow(button, GW_HWNDNEXT);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetWindow(edit, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(WindowText(button), fixture::kButtonText);
  EXPECT_EQ(WindowText(edit), fixture::kEditText);
}

TEST(Fixture, WithoutWindowOptionHasNone) {
  FixtureProcess fx({.threads = 2});
  ASSERT_TRUE(fx.ok()) << fx.error();
  EXPECT_EQ(fx.window(), nullptr);
  EXPECT_EQ(fx.thread_ids().size(), 2u);
}

TEST(Fixture, QuitsOnRequestAndIsGone) {
  FixtureProcess fx({.threads = 3, .window = true});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const HWND w = fx.window();
  EXPECT_EQ(fx.Stop(), 0u) << "quit on request, not killed";
  EXPECT_TRUE(fx.exited());
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(w); }));
}

TEST(Fixture, ReportsAFailedStart) {
  FixtureProcess fx({.threads = fixture::kMaxThreads + 1});
  EXPECT_FALSE(fx.ok());
  EXPECT_NE(fx.error().find("ended with code 2"), std::string::npos) << fx.error();
}

TEST(WaitFor, ReturnsWhenThePredicateHoldsAndTimesOut) {
  int calls = 0;
  EXPECT_TRUE(WaitFor([&] { return ++calls == 3; }, 5000));
  EXPECT_EQ(calls, 3);
  const ULONGLONG start = GetTickCount64();
  EXPECT_FALSE(WaitFor([] { return false; }, 50));
  EXPECT_GE(GetTickCount64() - start, 50u);
}

}  // namespace
}  // namespace ts::test
