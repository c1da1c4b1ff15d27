// The hover label under the mouse: its looks, its click, and the brush and
// font it keeps for them.
#include <gtest/gtest.h>

#include <memory>

#include "ui/forms.h"
#include "ui/hover_label.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

long GdiObjects() { return platform::LiveHandles(platform::HandleKind::Gdi); }
DWORD SystemGdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

class HoverLabel : public testing::Test {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(100, 100, 300, 120);
    form->Show();
  }
  THoverLabel* NewLabel() {
    auto* l = Make<THoverLabel>(form.get(), "hlTest");
    l->SetBounds(10, 10, 150, 20);
    l->SetCaption("Taskscope team");
    l->SetParent(form.get());
    return l;
  }
  static void Paint(THoverLabel* l) {
    RedrawWindow(l->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  static void Mouse(THoverLabel* l, UINT msg, int x = 5, int y = 5) {
    SendMessageA(l->Handle(), msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
  }
  std::unique_ptr<TForm> form;
};

TEST_F(HoverLabel, FollowsTheMouseAndClicksOnAReleaseOverIt) {
  THoverLabel* l = NewLabel();
  int clicks = 0;
  l->OnClick = [&](TObject*) { ++clicks; };
  Mouse(l, WM_MOUSEMOVE);
  EXPECT_TRUE(l->Hot());
  Mouse(l, WM_LBUTTONDOWN);
  EXPECT_TRUE(l->Pressed());
  Mouse(l, WM_LBUTTONUP);
  EXPECT_FALSE(l->Pressed());
  EXPECT_EQ(clicks, 1);
  // Released away from it: no click.
  Mouse(l, WM_LBUTTONDOWN);
  Mouse(l, WM_LBUTTONUP, 400, 5);
  EXPECT_EQ(clicks, 1);
  Mouse(l, WM_MOUSELEAVE);
  EXPECT_FALSE(l->Hot());
}

TEST_F(HoverLabel, KeepsOneBrushAndOneFontForAnyNumberOfPaints) {
  PumpMessages();
  const long base = GdiObjects();
  const DWORD systemBase = SystemGdiObjects();
  THoverLabel* l = NewLabel();
  Paint(l);
  const long plain = GdiObjects();

  // Hovered and pressed: the border's brush and the underlined font join
  // and stay, however often it paints.
  Mouse(l, WM_MOUSEMOVE);
  Mouse(l, WM_LBUTTONDOWN);
  Paint(l);
  const long held = GdiObjects();
  EXPECT_EQ(held, plain + 2);
  const DWORD systemHeld = SystemGdiObjects();
  for (int i = 0; i < 500; ++i) {
    Paint(l);
    if (i % 100 == 0) {
      Mouse(l, WM_MOUSELEAVE);
      Paint(l);
      Mouse(l, WM_MOUSEMOVE);
    }
  }
  EXPECT_EQ(GdiObjects(), held);
  EXPECT_EQ(SystemGdiObjects(), systemHeld);

  // A new colour or font replaces what it held.
  l->SetBorderColor(RGB(200, 0, 0));
  l->Font().SetSize(12);
  Paint(l);
  EXPECT_EQ(GdiObjects(), held);

  Mouse(l, WM_LBUTTONUP);
  delete l;
  PumpMessages();
  EXPECT_EQ(GdiObjects(), base);
  EXPECT_EQ(SystemGdiObjects(), systemBase);
}

TEST_F(HoverLabel, OpenedAndClosedManyTimesLeavesNothing) {
  PumpMessages();
  const LiveCounts before = CurrentLiveCounts();
  const DWORD gdi = SystemGdiObjects();
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  for (int i = 0; i < 100; ++i) {
    THoverLabel* l = NewLabel();
    Mouse(l, WM_MOUSEMOVE);
    Mouse(l, WM_LBUTTONDOWN);
    Paint(l);
    Mouse(l, WM_LBUTTONUP);
    delete l;
  }
  PumpMessages();
  EXPECT_EQ(CurrentLiveCounts(), before);
  EXPECT_EQ(SystemGdiObjects(), gdi);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
}

}  // namespace
}  // namespace ts::test
