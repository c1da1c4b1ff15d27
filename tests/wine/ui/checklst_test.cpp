// The check list box worked with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/checklst.h"
#include "ui/forms.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"

namespace ts::test {
namespace {

using namespace ts::ui;

struct ListForm {
  std::unique_ptr<TForm> form = ui::CreateUnique<TForm>(Application);
  TCheckListBox* list;
  std::vector<int> clicks;  // ItemIndex at each OnClickCheck
  ListForm() {
    form->SetBounds(0, 0, 300, 300);
    list = new TCheckListBox(form.get());
    list->SetBounds(8, 8, 200, 200);
    for (const char* s : {"WS_OVERLAPPED", "WS_POPUP", "WS_CHILD", "WS_MINIMIZE"}) list->AddItem(s);
    list->SetParent(form.get());
    list->OnClickCheck = [this](TObject*) { clicks.push_back(list->ItemIndex()); };
    form->Show();
  }
  void Click(int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list->Handle(), WM_LBUTTONUP, 0, at);
  }
  std::vector<bool> Checks() const {
    std::vector<bool> v;
    for (int i = 0; i < list->ItemCount(); ++i) v.push_back(list->Checked(i));
    return v;
  }
};

TEST(CheckListBox, TheBoxTogglesTheTextSelects) {
  ListForm f;
  f.list->SetChecked(3, true);
  EXPECT_TRUE(f.clicks.empty()) << "setting a check is no click";
  const RECT box = f.list->CheckRect(1);
  ASSERT_LT(box.left, box.right);
  f.Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EXPECT_EQ(f.Checks(), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(f.clicks, (std::vector<int>{1}));

  // On the text: the item is selected, its check stays.
  const RECT other = f.list->CheckRect(2);
  f.Click(other.right + 40, (other.top + other.bottom) / 2);
  EXPECT_EQ(f.list->ItemIndex(), 2);
  EXPECT_EQ(f.Checks(), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(f.clicks.size(), 1u);

  // Space toggles the selected item.
  TypeKeys(f.list->Handle(), " ");
  EXPECT_EQ(f.Checks(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(f.clicks, (std::vector<int>{1, 2}));

  f.list->ClearItems();
  EXPECT_EQ(f.list->ItemCount(), 0);
  EXPECT_EQ(SendMessageA(f.list->Handle(), LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(f.list->ItemIndex(), -1);
}

TEST(CheckListBox, ItemsMadeBeforeTheWindowAndADisabledList) {
  auto form = ui::CreateUnique<TForm>(Application);
  auto* list = new TCheckListBox(form.get());
  list->AddItem("a");
  list->AddItem("b");
  list->SetChecked(1, true);
  list->SetItemIndex(1);
  list->SetParent(form.get());
  form->Show();
  EXPECT_EQ(SendMessageA(list->Handle(), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(list->Checked(1));
  list->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(list->Handle()));
  list->SetColor(clBtnFace);
  UpdateWindow(list->Handle());  // drawn disabled without a fault
}

TEST(CheckListBox, MakingAndFreeingLeavesNothing) {
  EXPECT_TRUE(LeavesNothing(
      [] {
        ListForm f;
        f.list->SetChecked(0, true);
        UpdateWindow(f.list->Handle());
      },
      100));
}

}  // namespace
}  // namespace ts::test
