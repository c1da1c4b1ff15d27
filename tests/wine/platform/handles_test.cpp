#include <gtest/gtest.h>

#include <functional>

#include "platform/platform.h"
#include "wine/support/fixture_process.h"
#include "wine/support/live_handles.h"

namespace ts::platform {
namespace {

using test::CurrentLiveCounts;
using test::FixtureProcess;
using test::ProbeHandleValue;

// Rounds of an operation; the slow ones (a process's module list takes tens
// of milliseconds under Wine) run fewer.
constexpr int kRounds = 1000;
constexpr int kSlowRounds = 50;

// Every operation closes what it opens: the live counts come back, and a
// kernel handle taken afterwards gets the same value as one taken before.
TEST(Handles, EveryOperationGivesBackWhatItOpens) {
  FixtureProcess fx({.threads = 2});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const DWORD pid = fx.pid();
  const DWORD tid = fx.thread_ids().at(0);
  const uintptr_t marker = fx.marker_address();
  const auto dll = reinterpret_cast<HMODULE>(fx.dll_base());
  // Libraries loaded once for the program's life are loaded before counting.
  EnumProcesses();
  SnapshotProcesses();

  struct Op { const char* name; std::function<void()> run; int rounds = kRounds; };
  const Op ops[] = {
      {"OpenProcess", [&] { OpenProcess(kProcessAllAccess, pid); }},
      {"OpenProcess of no process", [&] { OpenProcess(kProcessAllAccess, 0xFFFFFFF0); }},
      {"GetPriorityClass", [&] { GetPriorityClass(OpenProcess(kProcessQueryInformation, pid).get()); }},
      {"OpenThread", [&] { GetThreadPriority(OpenThread(tid).get()); }},
      {"HasOpenThread", [&] { HasOpenThread(); }},
      {"ReadProcessMemory", [&] {
         char c;
         ReadProcessMemory(OpenProcess(kProcessAllAccess, pid).get(), marker, &c, 1);
       }},
      {"VirtualQueryEx", [&] { VirtualQueryEx(OpenProcess(kProcessAllAccess, pid).get(), marker); }},
      {"EnumProcesses", [&] { EnumProcesses(); }},
      {"EnumProcessModules", [&] {
         const UniqueHandle p = OpenProcess(kProcessQueryAndRead, pid);
         for (HMODULE m : EnumProcessModules(p.get())) GetModuleBaseNameW(p.get(), m);
       }, kSlowRounds},
      {"GetModuleInformation", [&] {
         GetModuleInformation(OpenProcess(kProcessQueryAndRead, pid).get(), dll);
       }, kSlowRounds},
      {"GetMappedFileNameW", [&] {
         GetMappedFileNameW(OpenProcess(kProcessQueryAndRead, pid).get(), marker);
       }},
      {"EnumDeviceDrivers", [&] { EnumDeviceDrivers(); }},
      {"native query", [&] { FindSystemProcess(pid); }},
      {"SnapshotProcesses", [&] { SnapshotProcesses(); }, kSlowRounds},
      {"SnapshotThreads", [&] { SnapshotThreads(pid); }, kSlowRounds},
      {"SnapshotModules", [&] { SnapshotModules(pid); }, kSlowRounds},
      {"SnapshotHeapLists", [&] {
         for (const auto& l : SnapshotHeapLists(GetCurrentProcessId())) HeapEntries(l);
       }},
      {"EnableDebugPrivilege", [&] { EnableDebugPrivilege(); }},
      {"SystemErrorText", [&] { SystemErrorText(ERROR_FILE_NOT_FOUND); }},
  };
  for (const auto& op : ops) {
    const auto counts = CurrentLiveCounts();
    const uintptr_t probe = ProbeHandleValue();
    for (int i = 0; i < op.rounds; ++i) op.run();
    EXPECT_EQ(CurrentLiveCounts(), counts) << op.name;
    EXPECT_EQ(ProbeHandleValue(), probe) << op.name;
  }
}

// The probe itself sees a leak.
TEST(Handles, ProbeSeesALeakedHandle) {
  const uintptr_t before = ProbeHandleValue();
  HANDLE leaked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(leaked, nullptr);
  EXPECT_NE(ProbeHandleValue(), before);
  CloseHandle(leaked);
  EXPECT_EQ(ProbeHandleValue(), before);
}

}  // namespace
}  // namespace ts::platform
