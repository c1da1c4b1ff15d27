// Relative cost of the process enumerations, run on request:
//   platform_tests.exe --gtest_also_run_disabled_tests --gtest_filter=*Measure*
// Prints each way's time per call as a ratio to PSAPI's EnumProcesses,
// measured in the same run.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/platform.h"

namespace ts::platform {
namespace {

double MicrosPerCall(const std::function<void()>& call, int rounds) {
  LARGE_INTEGER freq, start, end;
  QueryPerformanceFrequency(&freq);
  call();
  QueryPerformanceCounter(&start);
  for (int i = 0; i < rounds; ++i) call();
  QueryPerformanceCounter(&end);
  return 1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / freq.QuadPart / rounds;
}

TEST(Measure, DISABLED_ProcessEnumerations) {
  constexpr int kRounds = 300;
  const double base = MicrosPerCall([] { EnumProcesses(); }, kRounds);
  struct Way { const char* name; std::function<void()> call; };
  const Way ways[] = {
      {"native query, 64 KB first", [] { QuerySystemProcesses(); }},
      {"native query, 512 B first (grows)", [] {
         SetNtQueryInitialBytesForTest(512);
         QuerySystemProcesses();
         SetNtQueryInitialBytesForTest(0);
       }},
      {"ToolHelp32 process walk", [] { SnapshotProcesses(); }},
  };
  std::printf("EnumProcesses: %.1f us per call (baseline 1.00)\n", base);
  for (const auto& w : ways) {
    const double t = MicrosPerCall(w.call, kRounds);
    std::printf("%s: %.2f x baseline\n", w.name, t / base);
  }
}

}  // namespace
}  // namespace ts::platform
