#pragma once
// The memory viewer of the benchmark programs, open on the fixture target.
#include <cstdio>
#include <memory>

#include "memory/UDump.h"
#include "wine/support/fixture_process.h"
#include "wine/support/viewer_on_fixture.h"

namespace ts::bench {

// Shown on the target's lowest module; null (with the reason printed) when
// the target did not start.
inline std::unique_ptr<memory::TfmDumpMem> OpenViewerOnFixture(const test::FixtureProcess& target) {
  if (!target.ok()) {
    std::printf("fixture: %s\n", target.error().c_str());
    return nullptr;
  }
  return test::ShowViewerOn(target);
}

}  // namespace ts::bench
