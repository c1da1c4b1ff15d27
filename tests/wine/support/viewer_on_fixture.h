#pragma once
// The memory viewer opened on a fixture target as the main window opens it.
#include <memory>

#include "memory/UDump.h"
#include "wine/support/fixture_process.h"

namespace ts::test {

// The viewer on the target's lowest module, shown; the program's progress
// window is made first when there is none yet.
std::unique_ptr<memory::TfmDumpMem> ShowViewerOn(const FixtureProcess& target);

}  // namespace ts::test
