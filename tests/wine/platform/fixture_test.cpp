#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/memory.h"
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
                      ScaledMs(5000), &len);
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

// The window set: a blank title, a counted message, a window made on request
// and a thread that stops answering.
TEST(Fixture, WindowSet) {
  FixtureProcess fx({.windowSet = true});
  ASSERT_TRUE(fx.ok()) << fx.error();
  ASSERT_TRUE(IsWindow(fx.window()));
  EXPECT_EQ(WindowText(fx.blank_window()), fixture::kBlankTitle);
  EXPECT_EQ(WindowText(fx.hang_window()), fixture::kHangWindowTitle);
  EXPECT_EQ(GetWindowThreadProcessId(fx.blank_window(), nullptr), fx.main_thread_id());
  EXPECT_EQ(GetWindowThreadProcessId(fx.hang_window(), nullptr), fx.hang_thread_id());

  EXPECT_EQ(SendMessageA(fx.window(), fixture::kCountedMessage, 0x1234, -2), 0x5A);
  fixture::MessageRecord rec{};
  SIZE_T got = 0;
  ASSERT_TRUE(ReadProcessMemory(fx.handle(), reinterpret_cast<void*>(fx.message_record()), &rec,
                                sizeof rec, &got));
  EXPECT_EQ(rec.count, 1u);
  EXPECT_EQ(rec.wParam, 0x1234u);
  EXPECT_EQ(rec.lParam, static_cast<uint64_t>(-2));

  PostMessageA(fx.window(), fixture::kLateWindowMessage, 0, 0);
  EXPECT_TRUE(WaitFor([] { return FindWindowA(fixture::kWindowClass, fixture::kLateWindowTitle) != nullptr; }));

  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(fx.hang_window(), WM_NULL, 0, 0, SMTO_NORMAL, ScaledMs(5000), &result));
  EXPECT_TRUE(fx.HangThread());
  EXPECT_FALSE(SendMessageTimeoutA(fx.hang_window(), WM_NULL, 0, 0, SMTO_NORMAL, 300, &result));
  EXPECT_EQ(fx.Stop(), 0u) << "the hung thread lets the run end on request";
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

// The planted block and the exec page are where and what fixture_info.h says.
TEST(Fixture, PlantedBlockAndExecPage) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  EXPECT_EQ(fx.counter_address(), 0u) << "no counter without --churn";
  const platform::UniqueHandle p = platform::OpenProcess(platform::kProcessAllAccess, fx.pid());
  ASSERT_TRUE(p);
  const uintptr_t plant = fx.plant_block_address();
  ASSERT_NE(plant, 0u);
  EXPECT_EQ(fx.plant_address(), plant + fixture::kPlantBytesOffset);
  EXPECT_NE(fx.plant_address() % 0x1000, 0u);
  const MEMORY_BASIC_INFORMATION rw = platform::VirtualQueryEx(p.get(), plant + 0x1800);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(rw.AllocationBase), plant);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(rw.BaseAddress), plant + 0x1000);
  EXPECT_EQ(rw.Protect, static_cast<DWORD>(PAGE_READWRITE));
  EXPECT_EQ(rw.State, static_cast<DWORD>(MEM_COMMIT));
  EXPECT_EQ(rw.Type, static_cast<DWORD>(MEM_PRIVATE));
  EXPECT_EQ(platform::VirtualQueryEx(p.get(), plant).RegionSize, fixture::kPlantSize);
  std::string block(fixture::kPlantSize, '\x55');
  ASSERT_TRUE(platform::ReadProcessMemory(p.get(), plant, block.data(), block.size()));
  std::string want(fixture::kPlantSize, '\0');
  std::memcpy(want.data() + fixture::kPlantBytesOffset, fixture::kPlantBytes,
              sizeof(fixture::kPlantBytes));
  std::memcpy(want.data() + fixture::kPlantTextOffset, fixture::kPlantText,
              sizeof(fixture::kPlantText) - 1);
  std::memcpy(want.data() + fixture::kPlantCp866Offset, fixture::kPlantCp866,
              sizeof(fixture::kPlantCp866));
  fixture::PlantNeedles(reinterpret_cast<unsigned char*>(want.data()));
  EXPECT_EQ(block, want);
  EXPECT_EQ(block.substr(fixture::kPlantCp866Offset, 6), "\x8F\xE0\xA8\xA2\xA5\xE2");

  const uintptr_t exec = fx.exec_address();
  const MEMORY_BASIC_INFORMATION rx = platform::VirtualQueryEx(p.get(), exec);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(rx.BaseAddress), exec);
  EXPECT_EQ(rx.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
  EXPECT_EQ(rx.RegionSize, fixture::kExecPageSize);
  unsigned char head[sizeof(fixture::kExecBytes)] = {};
  ASSERT_TRUE(platform::ReadProcessMemory(p.get(), exec, head, sizeof(head)));
  EXPECT_EQ(std::memcmp(head, fixture::kExecBytes, sizeof(head)), 0);
}

TEST(Fixture, ChurnKeepsChangingTheCounterFromWhatItHolds) {
  FixtureProcess fx({.churn = true});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const platform::UniqueHandle p = platform::OpenProcess(platform::kProcessAllAccess, fx.pid());
  ASSERT_TRUE(p);
  const uintptr_t at = fx.counter_address();
  ASSERT_NE(at, 0u);
  const auto read = [&] {
    uint32_t v = 0;
    EXPECT_TRUE(platform::ReadProcessMemory(p.get(), at, &v, sizeof(v)));
    return v;
  };
  const uint32_t first = read();
  EXPECT_TRUE(WaitFor([&] { return read() != first; }));
  const uint32_t base = 0x70000000;
  ASSERT_TRUE(platform::WriteProcessMemory(p.get(), at, &base, sizeof(base)));
  // Counted on from the written value.
  EXPECT_TRUE(WaitFor([&] { return read() - base - 1 < 0x100000; }));
}

TEST(WaitFor, ReturnsWhenThePredicateHoldsAndTimesOut) {
  int calls = 0;
  EXPECT_TRUE(WaitFor([&] { return ++calls == 3; }, 5000));
  EXPECT_EQ(calls, 3);
  // The deadline is scaled by the machine's time factor.
  const ULONGLONG start = GetTickCount64();
  EXPECT_FALSE(WaitFor([] { return false; }, 50));
  EXPECT_GE(GetTickCount64() - start, ScaledMs(50));
}

}  // namespace
}  // namespace ts::test
