// The combo box with real windows under Wine: its items in the control,
// picks and typing as a person does them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/combobox.h"
#include "ui/forms.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

std::string WindowText(HWND h) {
  char buf[256] = {};
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

// The items as the control lists them.
std::vector<std::string> ShownItems(HWND combo) {
  std::vector<std::string> out;
  const auto n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (WPARAM i = 0; i < static_cast<WPARAM>(n); ++i) {
    char buf[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

std::vector<std::string> Items(const TComboBox& c) {
  std::vector<std::string> out;
  for (int i = 0; i < c.ItemCount(); ++i) out.push_back(c.ItemText(i));
  return out;
}

HWND EditPart(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  return GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

class ComboBox : public testing::Test {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 300, 200);
    combo = Make<TComboBox>(form.get(), "cbKind");
    combo->OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, combo);
      changes.push_back(combo->Text());
    };
  }
  std::unique_ptr<TForm> form;
  TComboBox* combo = nullptr;
  std::vector<std::string> changes;  // the text at each OnChange
};

TEST_F(ComboBox, SortedItemsTakeTheirPlaceIgnoringCase) {
  struct Case {
    const char* name;
    bool windowFirst;
  } cases[] = {{"with a window", true}, {"before the window", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComboBox* cb = Make<TComboBox>(form.get(), "cbSorted");
    if (c.windowFirst) cb->SetParent(form.get());
    cb->SetSorted(true);
    int tags[5] = {0, 1, 2, 3, 4};
    const std::pair<const char*, int> added[] = {{"delta", 0}, {"Bravo", 0}, {"charlie", 1}, {"alpha", 0},
                                                 {"bravo", 2}};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(cb->AddItem(added[i].first, &tags[i]), added[i].second) << i;
    const std::vector<std::string> order{"alpha", "Bravo", "bravo", "charlie", "delta"};
    EXPECT_EQ(Items(*cb), order);
    cb->SetParent(form.get());
    EXPECT_EQ(ShownItems(cb->Handle()), order);
    // Each item keeps its own pointer.
    EXPECT_EQ(cb->ItemData(0), &tags[3]);
    EXPECT_EQ(cb->ItemData(3), &tags[2]);
    EXPECT_EQ(cb->ItemData(4), &tags[0]);
    delete cb;
  }
}

TEST_F(ComboBox, SortingLaterKeepsTheSelectedItem) {
  combo->SetParent(form.get());
  int data = 7;
  combo->SetItems({"pear", "Apple", "fig"});
  combo->AddItem("banana", &data);
  combo->SetItemIndex(3);
  combo->SetSorted(true);
  EXPECT_EQ(Items(*combo), (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
  EXPECT_EQ(ShownItems(combo->Handle()), Items(*combo));
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->ItemData(1), &data);
  EXPECT_EQ(combo->Text(), "banana");
  EXPECT_EQ(combo->IndexOf("fig"), 2);
  EXPECT_EQ(combo->IndexOf("FIG"), -1);
  EXPECT_TRUE(changes.empty());
}

TEST_F(ComboBox, IndexAndTextAgreeInBothStyles) {
  for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
    SCOPED_TRACE(style);
    TComboBox* cb = Make<TComboBox>(form.get(), "cb");
    cb->SetStyle(style);
    cb->SetItems({"one", "two", "three"});
    EXPECT_EQ(cb->ItemIndex(), -1);
    cb->SetItemIndex(1);
    EXPECT_EQ(cb->Text(), "two");
    cb->SetParent(form.get());
    EXPECT_EQ(cb->ItemIndex(), 1);
    EXPECT_EQ(cb->Text(), "two");
    EXPECT_EQ(WindowText(cb->Handle()), "two");
    cb->SetText("three");
    if (style == csDropDownList) {
      EXPECT_EQ(cb->ItemIndex(), 2);
      cb->SetText("none of them");
      EXPECT_EQ(cb->ItemIndex(), -1);
      EXPECT_EQ(cb->Text(), "");
    } else {
      EXPECT_EQ(WindowText(EditPart(cb->Handle())), "three");
      cb->SetText("none of them");
      EXPECT_EQ(cb->Text(), "none of them");
    }
    cb->SetItemIndex(5);  // beyond the items: none
    EXPECT_EQ(cb->ItemIndex(), -1);
    cb->ClearItems();
    EXPECT_EQ(cb->ItemCount(), 0);
    EXPECT_EQ(SendMessageA(cb->Handle(), CB_GETCOUNT, 0, 0), 0);
    delete cb;
  }
  EXPECT_TRUE(changes.empty());
}

TEST_F(ComboBox, ChangingTheStyleKeepsItemsAndSelection) {
  combo->SetParent(form.get());
  combo->SetItems({"a", "b", "c"});
  combo->SetItemIndex(2);
  const HWND old = combo->Handle();
  combo->SetStyle(csDropDownList);
  EXPECT_NE(combo->Handle(), old);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ((GetWindowLongA(combo->Handle(), GWL_STYLE) & 3), CBS_DROPDOWNLIST);
  EXPECT_EQ(ShownItems(combo->Handle()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "c");
  combo->SetStyle(csDropDown);
  EXPECT_EQ(WindowText(EditPart(combo->Handle())), "c");
}

TEST_F(ComboBox, PicksRunOnChangeWithTheNewText) {
  combo->SetParent(form.get());
  combo->SetItems({"first", "second", "third"});
  combo->Pick(1);
  // A person moving through a drop-down list with the arrow keys.
  combo->SetStyle(csDropDownList);
  SendMessageA(combo->Handle(), WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->SetStyle(csDropDown);
  SendMessageA(combo->Handle(), CB_SETCURSEL, 0, 0);
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo->Handle()), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo->Handle()));
  EXPECT_EQ(changes, (std::vector<std::string>{"second", "third", "first"}));
  EXPECT_EQ(WindowText(EditPart(combo->Handle())), "first");
  combo->SetEnabled(false);
  combo->Pick(2);
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(ComboBox, TypingInTheEditPartGoesThroughTheKeyEvents) {
  combo->SetMaxLength(6);
  combo->SetParent(form.get());
  std::vector<WORD> downs;
  combo->OnKeyPress = [](TObject*, char& k) {
    if (k == 'x') k = 0;
    if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 32);
  };
  combo->OnKeyDown = [&](TObject*, WORD& k, TShiftState) {
    downs.push_back(k);
    if (k == VK_DELETE) k = 0;
  };
  const HWND edit = EditPart(combo->Handle());
  ASSERT_NE(edit, nullptr);
  TypeKeys(edit, "axbcdefgh");
  EXPECT_EQ(downs.size(), 9u);
  downs.clear();
  EXPECT_EQ(combo->Text(), "ABCDEF");  // x dropped, then the limit
  EXPECT_EQ(changes, (std::vector<std::string>{"A", "AB", "ABC", "ABCD", "ABCDE", "ABCDEF"}));
  SendMessageA(edit, EM_SETSEL, 0, 0);
  SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_EQ(combo->Text(), "ABCDEF");
  EXPECT_EQ(downs, std::vector<WORD>{VK_DELETE});
  // The program's text is not a person's change.
  combo->SetText("set");
  EXPECT_EQ(changes.size(), 6u);
}

TEST_F(ComboBox, PublishedPropertiesReachTheWindow) {
  combo->SetParent(form.get());
  combo->SetItems({"zero", "one"});
  const TClassInfo& info = combo->ClassType();
  for (const char* name : {"Style", "Sorted", "ItemIndex", "Text", "MaxLength", "DropDownCount"})
    EXPECT_NE(info.FindProperty(name), nullptr) << name;
  info.FindProperty("ItemIndex")->set(*combo, TPropValue{1, {}, nullptr});
  EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(info.FindProperty("Text")->get(*combo).text, "one");
  info.FindProperty("Style")->set(*combo, TPropValue{csDropDownList, {}, nullptr});
  EXPECT_EQ((GetWindowLongA(combo->Handle(), GWL_STYLE) & 3), CBS_DROPDOWNLIST);
  EXPECT_EQ(info.FindProperty("Style")->enumNames.at(1), "csDropDownList");
}

TEST_F(ComboBox, TheListOpensToTheDropDownCount) {
  combo->SetDropDownCount(4);
  combo->SetParent(form.get());
  for (int i = 0; i < 20; ++i) combo->AddItem("item " + std::to_string(i));
  const int item = static_cast<int>(SendMessageA(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
  RECT closed;
  GetWindowRect(combo->Handle(), &closed);
  EXPECT_EQ(combo->Height(), closed.bottom - closed.top);
  for (int count : {4, 10}) {
    SCOPED_TRACE(count);
    combo->SetDropDownCount(count);
    SendMessageA(combo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    RECT list;
    GetClientRect(info.hwndList, &list);
    SendMessageA(combo->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(list.bottom / item, count);
  }
}

TEST(ComboBoxLifetime, OpenedAndClosedManyTimesLeavesNothing) {
  auto cycle = [] {
    auto form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 300, 200);
    for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
      auto* cb = Make<TComboBox>(form.get(), "cb");
      cb->SetStyle(style);
      cb->SetSorted(true);
      cb->SetParent(form.get());
      cb->SetItems({"b", "a", "c"});
      cb->OnKeyPress = [](TObject*, char& k) { if (k == 'q') k = 0; };
      if (HWND edit = EditPart(cb->Handle())) TypeKeys(edit, "qwe");
      cb->Pick(1);
      cb->SetStyle(style == csDropDown ? csDropDownList : csDropDown);
    }
    PumpMessages();
  };
  EXPECT_TRUE(LeavesNothing(cycle, 200));
}

}  // namespace
}  // namespace ts::test
