// The hosting form opened and closed many times over every view leaves no
// handle, GDI or USER object and no temporary file behind.
#include <gtest/gtest.h>

#include "ui/menus.h"
#include "wine/resview/resview_support.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

int OurTempFolders() {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((TempFolder() + "Taskscope-*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do ++n;
  while (FindNextFileA(h, &fd));
  FindClose(h);
  return n;
}

TEST(ResourceViewLife, OpenedAndClosedManyTimesLeavesNothing) {
  const std::vector<uint8_t> clip = PlayableClip(16, 16, 2);
  const int foldersBefore = OurTempFolders();
  auto cycle = [&] {
    ResourceViewHost h;
    for (const char* type : {"ICON", "BITMAP", "CURSOR", "VERSION", "MYTYPE"}) {
      const std::string name = type == std::string("ICON")     ? "1"
                               : type == std::string("BITMAP") ? "2"
                               : type == std::string("MYTYPE") ? "HELLO"
                                                               : "1";
      h.view->ShowData(FixtureNode(type, name).page, false);
    }
    h.view->ShowData(HandPage(clip, true, "AVI", 0), false);
    h.view->ShowData(HandPage({'a', ' ', 'b'}, true, "TEXT", 0), false);
    auto* menu = h.Control<TPopupMenu>("pmMemo");
    menu->DoPopup(h.Control<TWinControl>("re"));
    h.Control<TMenuItem>("miSearch")->Click();
    PumpMessages();
  };
  EXPECT_TRUE(LeavesNothing(cycle, 40));
  EXPECT_EQ(OurTempFolders(), foldersBefore);
}

}  // namespace
}  // namespace ts::test
