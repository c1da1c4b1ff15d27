#pragma once
// The memory viewer of the benchmark programs, open on the fixture target.
#include <cstdio>
#include <memory>

#include "memory/UDump.h"
#include "search/UProgress.h"
#include "wine/support/fixture_process.h"
#include "wine/support/scripted_responder.h"

namespace ts::bench {

// Shown on the target's lowest module; null (with the reason printed) when
// the target did not start. Makes the program's application and progress
// window first.
inline std::unique_ptr<memory::TfmDumpMem> OpenViewerOnFixture(const test::FixtureProcess& target) {
  test::TestApplication();
  if (!search::fmProgress) search::fmProgress = test::TestApplication().CreateForm<search::TfmProgress>();
  if (!target.ok()) {
    std::printf("fixture: %s\n", target.error().c_str());
    return nullptr;
  }
  platform::ProcessEntry entry;
  entry.id = target.pid();
  auto fm = memory::OpenDumpMemory(entry, "ts_target.exe", 0, true, std::nullopt);
  fm->Show();
  return fm;
}

}  // namespace ts::bench
