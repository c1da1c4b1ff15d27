// The windows' method tables: the handler names tools list are exactly the
// handlers each window binds, and a click runs the handler bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/UAbout.h"
#include "app/UMain.h"
#include "details/UPInfoSInfo.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

void ExpectListedEqualsBound(const ui::TForm& form) {
  SCOPED_TRACE(form.ClassName());
  const std::vector<std::string> listed = form.ClassType().MethodNames();
  EXPECT_FALSE(listed.empty());
  EXPECT_EQ(Sorted(listed), Sorted(form.BoundHandlers()));
}

TEST(WindowHandlers, EveryWindowBindsExactlyTheHandlersItLists) {
  auto main = ui::CreateUnique<app::TfmProcess>(&TestApplication());
  ExpectListedEqualsBound(*main);
  EXPECT_EQ(main->HandlerName(&main->btKill->OnClick), "btKillClick");
  EXPECT_EQ(main->HandlerName(&main->miKill->OnClick), "btKillClick");
  EXPECT_EQ(main->HandlerName(&main->rbDriv->OnClick), "rbProcClick");
  EXPECT_EQ(main->HandlerName(&main->LV->OnColumnClick), "LVColumnClick");
  EXPECT_EQ(main->HandlerName(&main->LV->OnCustomDrawItem), "LVCustomDrawItem");
  EXPECT_EQ(main->HandlerName(&main->OnClose), "FormClose");
  main.reset();
  ExpectListedEqualsBound(*ui::CreateUnique<app::TfmAbout>(&TestApplication()));
  ExpectListedEqualsBound(*ui::CreateUnique<details::TfmPISI>(&TestApplication()));
}

TEST(WindowHandlers, AClickOnAboutRunsTheHandlerBoundThroughTheTable) {
  auto main = ui::CreateUnique<app::TfmProcess>(&TestApplication());
  ScriptedResponder responder;
  bool shown = false;
  responder.ExpectModal([&](ui::TForm& f) {
    shown = f.ClassName() == "TfmAbout";
    f.SetModalResult(ui::mrOk);
  });
  SendMessageA(main->btAbout->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace ts::test
