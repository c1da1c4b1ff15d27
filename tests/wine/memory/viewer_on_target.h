#pragma once
// A memory viewer on the fixture target for each test, opened as the main
// window opens it; the program's progress window made once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "memory/UDump.h"
#include "platform/process_identity.h"
#include "search/UProgress.h"
#include "wine/support/fixture_process.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {

class ViewerOnTarget : public testing::Test {
 protected:
  explicit ViewerOnTarget(const FixtureOptions& options = {}) : target(options) {}

  static void SetUpTestSuite() {
    TestApplication();
    if (!search::fmProgress) search::fmProgress = TestApplication().CreateForm<search::TfmProgress>();
  }
  void SetUp() override {
    ASSERT_TRUE(target.ok()) << target.error();
    fm = Open();
  }
  void TearDown() override {
    fm.reset();
    platform::ForceCreationTime(target.pid(), 0);
  }
  std::unique_ptr<memory::TfmDumpMem> Open() {
    platform::ProcessEntry entry;
    entry.id = target.pid();
    auto viewer = memory::OpenDumpMemory(entry, "ts_target.exe", 0, true, std::nullopt);
    viewer->Show();
    return viewer;
  }

  FixtureProcess target;
  std::unique_ptr<memory::TfmDumpMem> fm;
};

}  // namespace ts::test
