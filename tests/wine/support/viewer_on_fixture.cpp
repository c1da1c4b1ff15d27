#include "wine/support/viewer_on_fixture.h"

#include "search/UProgress.h"
#include "search/USearch.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {

std::unique_ptr<memory::TfmDumpMem> ShowViewerOn(const FixtureProcess& target) {
  TestApplication();
  if (!search::fmSearch) search::fmSearch = TestApplication().CreateForm<search::TfmSearch>();
  if (!search::fmProgress) search::fmProgress = TestApplication().CreateForm<search::TfmProgress>();
  platform::ProcessEntry entry;
  entry.id = target.pid();
  std::unique_ptr<memory::TfmDumpMem> fm = memory::OpenDumpMemory(entry, "ts_target.exe", 0, true, std::nullopt);
  fm->Show();
  return fm;
}

}  // namespace ts::test
