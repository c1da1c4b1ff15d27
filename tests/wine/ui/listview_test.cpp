// The list view with real windows under Wine, in both of its modes: rows the
// control holds an entry for, and owner-data rows it asks for as it draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/listview.h"
#include "wine/support/list_text.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

UINT ShownState(HWND lv, int row, UINT mask) {
  return static_cast<UINT>(SendMessageA(lv, LVM_GETITEMSTATE, static_cast<WPARAM>(row), mask)) & mask;
}

std::vector<std::string> Captions(const TListView& lv) {
  std::vector<std::string> out;
  for (int i = 0; i < lv.Count(); ++i) out.push_back(lv.Item(i)->Caption());
  return out;
}

std::string Numbered(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

std::vector<TListRow> Rows(const std::vector<std::string>& captions) {
  std::vector<TListRow> rows;
  for (const std::string& c : captions) rows.push_back({c, {c + ".1", c + ".2"}, -1, nullptr});
  return rows;
}

class ListView : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 500, 400);
    lv = Make<TListView>(form.get(), "lv");
    lv->SetAlign(alClient);
    lv->SetMultiSelect(true);
    lv->SetRowSelect(true);
    lv->SetOwnerData(GetParam());
    lv->SetParent(form.get());
    lv->AddColumn("Name", 100);
    lv->AddColumn("One", 80);
    lv->AddColumn("Two", 80);
    form->Show();
    PumpMessages();
  }

  // Every item knows its index, and the control shows at each index the
  // item the list holds there (its texts; its entry, where it has entries).
  void ExpectInStep() {
    const HWND h = lv->Handle();
    ASSERT_EQ(ShownCount(h), lv->Count());
    for (int i = 0; i < lv->Count(); ++i) {
      TListItem* item = lv->Item(i);
      ASSERT_EQ(item->Index(), i);
      for (int c = 0; c < 3; ++c) ASSERT_EQ(ShownText(h, i, c), item->Text(c)) << "row " << i << " column " << c;
      if (lv->OwnerData()) continue;
      LVITEMA it{};
      it.mask = LVIF_PARAM;
      it.iItem = i;
      SendMessageA(h, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
      ASSERT_EQ(reinterpret_cast<TListItem*>(it.lParam), item) << "row " << i;
    }
  }

  std::unique_ptr<TForm> form;
  TListView* lv = nullptr;
};

TEST_P(ListView, IndexStaysTrueAcrossInsertsDeletesAndSorts) {
  EXPECT_EQ(lv->AddItems(Rows({"e", "b", "h", "a"})), 0);
  ExpectInStep();
  TListItem* mid = lv->InsertItem(2);
  mid->SetCaption("m");
  mid->AddSubItem("m.1");
  EXPECT_EQ(lv->InsertItems(0, Rows({"c", "g"})), 0);
  EXPECT_EQ(lv->AddItems(Rows({"d", "f"})), 7);
  EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"c", "g", "e", "b", "m", "h", "a", "d", "f"}));
  EXPECT_EQ(mid->Index(), 4);
  ExpectInStep();

  lv->DeleteItem(lv->Item(0));
  lv->DeleteItem(mid);
  lv->Item(lv->Count() - 1)->Delete();
  EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"g", "e", "b", "h", "a", "d"}));
  ExpectInStep();

  lv->CustomSort([](TListItem* a, TListItem* b) { return a->Caption().compare(b->Caption()); });
  EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"a", "b", "d", "e", "g", "h"}));
  ExpectInStep();
  // Equal keys keep their order.
  lv->CustomSort([](TListItem* a, TListItem* b) { return (a->Caption() < "e") - (b->Caption() < "e"); });
  EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"e", "g", "h", "a", "b", "d"}));
  ExpectInStep();
  lv->InsertItem(99)->SetCaption("z");
  EXPECT_EQ(lv->Item(6)->Caption(), "z");
  ExpectInStep();
  lv->Clear();
  EXPECT_EQ(lv->Count(), 0);
  ExpectInStep();
}

// Our own auto size gives each column what the control's own gives it, and
// follows a cell that grows or a row that goes.
TEST_P(ListView, AutoSizeColumnsFitsTheWidestCellOrHeader) {
  lv->AddItems({{"a", {"short", "x"}, -1, nullptr}, {"a much longer first cell", {"s", ""}, -1, nullptr}});
  auto controls = [&] {
    std::vector<int> w;
    for (int c = 0; c < 3; ++c) {
      SendMessageA(lv->Handle(), LVM_SETCOLUMNWIDTH, c, LVSCW_AUTOSIZE_USEHEADER);
      w.push_back(lv->ColumnWidth(c));
    }
    return w;
  };
  auto ours = [&] {
    lv->AutoSizeColumns();
    std::vector<int> w;
    for (int c = 0; c < 3; ++c) w.push_back(lv->ColumnWidth(c));
    return w;
  };
  auto within4 = [](const std::vector<int>& a, const std::vector<int>& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::abs(a[i] - b[i]) > 4) return false;
    return true;
  };
  std::vector<int> mine = ours(), theirs = controls();
  EXPECT_TRUE(within4(mine, theirs)) << mine[0] << " " << mine[1] << " " << mine[2] << " / " << theirs[0] << " "
                                  << theirs[1] << " " << theirs[2];
  lv->Item(0)->SetSubItem(1, "a cell that grew much wider");
  mine = ours();
  theirs = controls();
  EXPECT_TRUE(within4(mine, theirs)) << mine[2] << " / " << theirs[2];
  lv->Item(1)->Delete();
  mine = ours();
  theirs = controls();
  EXPECT_TRUE(within4(mine, theirs)) << mine[0] << " / " << theirs[0];
}

TEST_P(ListView, CellUpdateChangesThatCellAndRedrawsOnlyItsRow) {
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i) names.push_back(Numbered("row", i));
  lv->AddItems(Rows(names));
  UpdateWindow(lv->Handle());
  const HWND h = lv->Handle();
  std::vector<std::vector<std::string>> before;
  for (int i = 0; i < 8; ++i) before.push_back({ShownText(h, i, 0), ShownText(h, i, 1), ShownText(h, i, 2)});

  struct Case {
    int row, column;
    const char* text;
  };
  for (const Case& c : {Case{4, 2, "changed"}, Case{0, 0, "first"}, Case{7, 1, ""}, Case{3, 3, "beyond"}}) {
    UpdateWindow(h);
    TListItem* item = lv->Item(c.row);
    if (c.column == 0) item->SetCaption(c.text);
    else item->SetSubItem(c.column - 1, c.text);
    if (c.column < 3) before[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)] = c.text;
    for (int i = 0; i < 8; ++i)
      for (int col = 0; col < 3; ++col)
        EXPECT_EQ(ShownText(h, i, col), before[static_cast<size_t>(i)][static_cast<size_t>(col)])
            << "after row " << c.row << " column " << c.column << ": row " << i << " column " << col;
    EXPECT_EQ(item->Text(c.column), c.text);
    // The changed row is drawn again, the others are not.
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(h, &update, FALSE)) << "row " << c.row;
    const RECT row = item->DisplayRect(LVIR_BOUNDS);
    RECT both{};
    EXPECT_TRUE(IntersectRect(&both, &update, &row));
    const RECT other = lv->Item(c.row == 0 ? 5 : 0)->DisplayRect(LVIR_BOUNDS);
    EXPECT_FALSE(IntersectRect(&both, &update, &other)) << "row " << c.row;
  }
  // An image change draws the row again too.
  UpdateWindow(h);
  lv->Item(2)->SetImageIndex(0);
  EXPECT_EQ(lv->Item(2)->ImageIndex(), 0);
  EXPECT_TRUE(GetUpdateRect(h, nullptr, FALSE));
}

TEST_P(ListView, BulkInsertKeepsStatesAndDataAndDrawsOnce) {
  int data[3] = {};
  lv->AddItems({{"a", {}, 0, &data[0]}, {"b", {}, 1, &data[1]}, {"c", {}, 2, &data[2]}});
  lv->Item(1)->SetSelected(true);
  lv->Item(2)->SetFocused(true);
  UpdateWindow(lv->Handle());
  std::vector<TListRow> many;
  for (int i = 0; i < 500; ++i) many.push_back({Numbered("n", i), {"x", "y"}, -1, nullptr});
  EXPECT_EQ(lv->InsertItems(1, std::move(many)), 1);
  EXPECT_EQ(lv->Count(), 503);
  EXPECT_EQ(lv->Item(0)->Data(), &data[0]);
  EXPECT_EQ(lv->Item(501)->Data(), &data[1]);
  EXPECT_EQ(lv->Item(502)->ImageIndex(), 2);
  EXPECT_EQ(lv->Item(300)->Caption(), "n299");
  EXPECT_EQ(lv->SelCount(), 1);
  EXPECT_EQ(lv->Selected(), lv->Item(501));
  EXPECT_EQ(lv->ItemFocused(), lv->Item(502));
  EXPECT_TRUE(lv->Item(501)->Selected());
  EXPECT_FALSE(lv->Item(1)->Selected());
  // The list is drawn again once it is whole.
  EXPECT_TRUE(GetUpdateRect(lv->Handle(), nullptr, FALSE));
  ExpectInStep();
}

TEST_P(ListView, SelectionFocusAndChecksFollowTheItemsThroughSortAndDelete) {
  lv->SetCheckboxes(true);
  lv->AddItems(Rows({"d", "a", "c", "b", "e"}));
  TListItem* a = lv->Item(1);
  TListItem* b = lv->Item(3);
  TListItem* e = lv->Item(4);
  a->SetSelected(true);
  e->SetSelected(true);
  b->SetFocused(true);
  b->SetChecked(true);
  const HWND h = lv->Handle();
  lv->CustomSort([](TListItem* x, TListItem* y) { return y->Caption().compare(x->Caption()); });
  EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
  EXPECT_EQ(lv->SelectedItems(), (std::vector<TListItem*>{e, a}));
  EXPECT_EQ(ShownState(h, 4, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(ShownState(h, 1, LVIS_SELECTED), 0u);
  EXPECT_EQ(lv->ItemFocused(), b);
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(ShownState(h, b->Index(), LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
  EXPECT_EQ(ShownState(h, a->Index(), LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));

  lv->DeleteItem(lv->Item(1));  // "d", before the focused and one selected row
  EXPECT_EQ(lv->SelectedItems(), (std::vector<TListItem*>{e, a}));
  EXPECT_EQ(lv->ItemFocused(), b);
  EXPECT_EQ(ShownState(h, b->Index(), LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
  lv->DeleteItem(e);
  EXPECT_EQ(lv->SelectedItems(), (std::vector<TListItem*>{a}));
  EXPECT_EQ(lv->SelCount(), 1);
  ExpectInStep();
}

// A person clicks a row, the check box of another, a column header; types
// the start of a caption.
TEST_P(ListView, DrivenByMouseAndKeys) {
  lv->SetCheckboxes(true);
  lv->AddItems(Rows({"pear", "apple", "plum", "fig"}));
  PumpMessages();
  UpdateWindow(form->Handle());
  const HWND h = lv->Handle();
  auto click = [h](POINT p) {
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    PumpMessages();
  };
  TListItem* plum = lv->Item(2);
  const RECT label = plum->DisplayRect(LVIR_LABEL);
  click({label.left + 5, (label.top + label.bottom) / 2});
  EXPECT_EQ(lv->SelectedItems(), (std::vector<TListItem*>{plum}));
  EXPECT_EQ(lv->ItemFocused(), plum);
  EXPECT_FALSE(plum->Checked());

  TListItem* fig = lv->Item(3);
  const RECT icon = fig->DisplayRect(LVIR_ICON);
  LVHITTESTINFO hit{};
  hit.pt = {icon.left - 8, (icon.top + icon.bottom) / 2};
  ASSERT_EQ(SendMessageA(h, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 3);
  ASSERT_TRUE(hit.flags & LVHT_ONITEMSTATEICON);
  click(hit.pt);
  EXPECT_TRUE(fig->Checked());
  EXPECT_EQ(ShownState(h, 3, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
  click(hit.pt);
  EXPECT_FALSE(fig->Checked());

  // A column click sorts; the selection stays on the plum.
  lv->OnColumnClick = [this](TObject*, int) {
    lv->CustomSort([](TListItem* x, TListItem* y) { return x->Caption().compare(y->Caption()); });
  };
  HWND header = reinterpret_cast<HWND>(SendMessageA(h, LVM_GETHEADER, 0, 0));
  RECT first{};
  SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 10, first.top + 5));
  SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(first.left + 10, first.top + 5));
  PumpMessages();
  EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"apple", "fig", "pear", "plum"}));
  EXPECT_EQ(lv->SelectedItems(), (std::vector<TListItem*>{plum}));
  EXPECT_EQ(ShownState(h, 3, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));

  // Finding by the start of a caption, as typing does.
  LVFINDINFOA find{};
  find.flags = LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP;
  find.psz = "PE";
  EXPECT_EQ(SendMessageA(h, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);
  find.psz = "f";
  EXPECT_EQ(SendMessageA(h, LVM_FINDITEMA, 2, reinterpret_cast<LPARAM>(&find)), 1);
  find.psz = "kiwi";
  EXPECT_EQ(SendMessageA(h, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ListView, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "OwnerData" : "Entries"; });

TEST(ListViewModes, SwitchingALiveListKeepsColumnsRowsAndChecks) {
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  auto* lv = Make<TListView>(form.get(), "lv");
  lv->SetParent(form.get());
  lv->SetCheckboxes(true);
  lv->AddColumn("Name", 90);
  lv->AddColumn("Size", 70, LVCFMT_RIGHT);
  lv->AddItems(Rows({"x", "y", "z"}));
  lv->Item(1)->SetChecked(true);
  lv->SetColumnWidth(1, 55);
  for (bool owner : {true, false}) {
    lv->SetOwnerData(owner);
    const HWND h = lv->Handle();
    EXPECT_EQ((GetWindowLongA(h, GWL_STYLE) & LVS_OWNERDATA) != 0, owner);
    EXPECT_EQ(lv->ColumnCount(), 2);
    EXPECT_EQ(lv->ColumnCaption(1), "Size");
    EXPECT_EQ(lv->ColumnWidth(1), 55);
    EXPECT_EQ(ShownCount(h), 3);
    EXPECT_EQ(ShownText(h, 2, 1), "z.1");
    EXPECT_TRUE(lv->Item(1)->Checked());
    EXPECT_EQ(ShownState(h, 1, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
  }
}

// Shown and hidden top-level windows cost Wine seconds each: the list is
// drawn into a memory context instead, texts asked for as on the screen.
TEST(ListViewModes, OpenedAndClosedManyTimesLeavesNothing) {
  auto cycle = [](bool owner) {
    auto form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 300, 200);
    auto* lv = Make<TListView>(form.get(), "lv");
    lv->SetAlign(alClient);
    lv->SetOwnerData(owner);
    lv->SetMultiSelect(true);
    lv->SetCheckboxes(true);
    lv->SetParent(form.get());
    lv->AddColumn("A", 60);
    lv->AddColumn("B", 60);
    std::vector<TListRow> rows;
    for (int i = 0; i < 300; ++i) rows.push_back({std::to_string(i * 7 % 300), {"b"}, -1, nullptr});
    lv->AddItems(std::move(rows));
    lv->Item(5)->SetSelected(true);
    lv->Item(9)->SetChecked(true);
    lv->CustomSort([](TListItem* x, TListItem* y) { return x->Caption().compare(y->Caption()); });
    lv->SetOwnerData(!owner);
    lv->DeleteItem(lv->Item(3));
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(lv->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    PumpMessages();
  };
  cycle(false);
  int turn = 0;
  EXPECT_TRUE(LeavesNothing([&] { cycle(++turn % 2 == 0); }, 100));
}

}  // namespace
}  // namespace ts::test
