#pragma once
// The memory viewer opened on a fixture target as the main window opens it.
#include <memory>

#include "memory/UDump.h"
#include "wine/support/fixture_process.h"

namespace ts::test {

// The viewer on the target's lowest module, shown; the program's search
// options dialog and progress window are made first when there are none yet.
std::unique_ptr<memory::TfmDumpMem> ShowViewerOn(const FixtureProcess& target);

}  // namespace ts::test
