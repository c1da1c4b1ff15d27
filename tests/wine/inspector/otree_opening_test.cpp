// The object tree opened from the main window's menu as a person opens it,
// and worked with the mouse, the keys and the find dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/UMain.h"
#include "inspector/UObjectTree.h"
#include "wine/inspector/otree_fixture.h"
#include "wine/support/keyboard.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using inspector::TfmObjectTree;

class ObjectTreeOpening : public ObjectTreeTest {
 protected:
  void SetUp() override {
    ObjectTreeTest::SetUp();
    main = ui::CreateUnique<app::TfmProcess>(&TestApplication());
    main->btRefreshClick(main.get());
  }
  // Selects the target's row and chooses "Object Tree" from the list's menu.
  void ChooseObjectTree(const FixtureProcess& target) {
    TListItem* row = nullptr;
    for (int i = 0; i < main->LV->Count() && !row; ++i)
      if (main->RowProcessId(main->LV->Item(i)) == target.pid()) row = main->LV->Item(i);
    ASSERT_NE(row, nullptr);
    main->LV->ClearSelection();
    row->SetSelected(true);
    main->pm->DoPopup(main->LV);
    ASSERT_TRUE(main->miObjectTree->Enabled());
    main->miObjectTree->Click();
  }
  std::unique_ptr<app::TfmProcess> main;
};

TEST_F(ObjectTreeOpening, AProcessWithoutTheAtomShowsAndSaysNothing) {
  ScriptedResponder nothingAsked;  // fails on any window or message box
  const size_t forms = Screen->Forms().size();
  ChooseObjectTree(*plain);
  EXPECT_EQ(Screen->Forms().size(), forms) << "the window is freed";
  EXPECT_FALSE(inspector::ObjectTreeRefresher());
}

TEST_F(ObjectTreeOpening, APersonOpensTheTreeBrowsesItSearchesAndClosesIt) {
  ClickButton(*main->chbStayOnTop);
  ASSERT_EQ(main->FormStyle(), fsStayOnTop);
  ScriptedResponder responder;
  responder.ExpectModal([&](TForm& f) {
    auto* fm = dynamic_cast<TfmObjectTree*>(&f);
    ASSERT_NE(fm, nullptr);
    EXPECT_EQ(fm->Caption(), "Object Tree");
    EXPECT_EQ(fm->FormStyle(), fsStayOnTop);
    EXPECT_TRUE(IsWindowVisible(fm->Handle()));
    EXPECT_TRUE(inspector::ObjectTreeRefresher());
    TTreeView& tv = *fm->TV;
    // The main window that opened it is in the tree.
    const std::vector<TTreeNode*> mains = NodesOf(tv, main.get());
    ASSERT_EQ(mains.size(), 2u);
    EXPECT_EQ(mains[0]->Text(), "fmProcess: TfmProcess");

    // A click on the main window's node under the screen shows it.
    TTreeNode* node = mains[1];
    node->MakeVisible();
    const RECT r = node->DisplayRect();
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(tv.Handle(), WM_LBUTTONUP, 0, at);
    SendMessageA(tv.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpMessages();
    EXPECT_EQ(tv.Selected(), node);
    EXPECT_EQ(fm->Inspector->Inspected(), main.get());

    // Right opens the node, Down walks into it.
    PressKey(tv.Handle(), VK_RIGHT);
    EXPECT_TRUE(node->Expanded());
    PressKey(tv.Handle(), VK_DOWN);
    ASSERT_EQ(tv.Selected(), node->Children()[0]);
    EXPECT_EQ(fm->Inspector->Inspected(), ObjectOf(node->Children()[0]));

    // The popup menu's Search opens the find dialog; "Find Next" with the
    // list view's name finds its node under the screen (after the selection).
    const std::vector<TTreeNode*> lists = NodesOf(tv, main->LV);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_GT(tv.IndexOf(lists[1]), tv.IndexOf(tv.Selected()));
    fm->miSearch->Click();
    ASSERT_TRUE(fm->fd->IsOpen());
    const HWND dlg = fm->fd->Handle();
    SetDlgItemTextA(dlg, 0x480, "LV: TListView");
    SendMessageA(GetDlgItem(dlg, 0x411), BM_CLICK, 0, 0);  // match case
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    PumpMessages();
    ASSERT_NE(tv.Selected(), nullptr);
    EXPECT_EQ(tv.Selected(), lists[1]);
    EXPECT_EQ(fm->Inspector->Inspected(), main->LV);
    fm->fd->CloseDialog();

    // Escape in the tree closes the window through its Close button.
    PressDialogKey(tv, VK_ESCAPE);
  });
  ChooseObjectTree(*delphi);
  EXPECT_FALSE(inspector::ObjectTreeRefresher()) << "the window is gone";
  ClickButton(*main->chbStayOnTop);
}

}  // namespace
}  // namespace ts::test
