// The string grid driven as a person drives it: keys posted to the grid (to
// its editor while that is open) and pumped through the application (dialog
// keys, translation into characters), mouse buttons at cell centres, pixels
// of what it paints.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

constexpr TColor kFixed = 0x3060A0u;  // an RGB no system colour has

std::string Name(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

// Keys held while the next keys are pumped.
void HoldKeys(TShiftState shift) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  auto set = [&](int vk, bool down) { state[vk] = down ? 0x80 : 0; };
  set(VK_SHIFT, shift & ssShift);
  set(VK_LSHIFT, shift & ssShift);
  set(VK_CONTROL, shift & ssCtrl);
  set(VK_LCONTROL, shift & ssCtrl);
  SetKeyboardState(state);
}

void Pump() { TestApplication().ProcessMessages(); }

// A key pressed and let go on `to`, the way the message loop sees it (the
// application's dialog-key handling, WM_CHAR by translation).
void Press(HWND to, WORD vk, TShiftState shift = 0) {
  HoldKeys(shift);
  const UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  PostMessageA(to, WM_KEYDOWN, vk, 1 | (scan << 16));
  PostMessageA(to, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
  Pump();
  HoldKeys(0);
}

// Characters typed into `to`, one message each.
void Type(HWND to, const std::string& text) {
  for (char ch : text) {
    PostMessageA(to, WM_CHAR, static_cast<unsigned char>(ch), 1);
    Pump();
  }
}

SCROLLINFO ScrollInfo(HWND h, int bar) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(h, bar, &si);
  return si;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void Mouse(HWND h, UINT msg, WPARAM buttons, POINT p) {
  PostMessageA(h, msg, buttons, MAKELPARAM(p.x, p.y));
  Pump();
}

// What the grid paints, taken through WM_PRINTCLIENT into a bitmap.
class Snapshot {
 public:
  explicit Snapshot(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, r.right, r.bottom);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    SendMessageA(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
  }
  ~Snapshot() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  COLORREF At(POINT p) const { return At(p.x, p.y); }
  // How many pixels of `r` have colour `c`.
  int Count(const RECT& r, COLORREF c) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
    return n;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A form with the grid and a button after it in the tab order; the grid
// has the focus. 8 columns of 40 by 60 rows of 18: the columns fit in the
// grid's window, about 14 rows do.
class Grid : public testing::Test {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(40, 40, 480, 360);
    grid = Make<TStringGrid>(form.get(), "sg");
    grid->SetBounds(0, 0, 360, 280);
    grid->SetColCount(8);
    grid->SetRowCount(60);
    grid->SetDefaultColWidth(40);
    grid->SetDefaultRowHeight(18);
    grid->SetFixedColor(kFixed);
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) grid->SetCell(c, r, Name(c, r));
    grid->SetParent(form.get());
    button = Make<TButton>(form.get(), "bt");
    button->SetBounds(370, 10, 80, 24);
    button->SetCaption("Next");
    button->SetParent(form.get());
    form->Show();
    Pump();
    grid->SetFocus();
    Pump();
    ASSERT_EQ(GetFocus(), grid->Handle());
  }

  void TearDown() override {
    HoldKeys(0);
    form.reset();
    Pump();
  }

  HWND editor() { return grid->InplaceEditor()->Handle(); }
  bool EditorShown() { return grid->EditorMode() && IsWindowVisible(editor()); }

  // Keys go to the grid's own windows, not to whatever has the focus: the
  // editor while it is open, else the grid (the tests check separately that
  // the focus is there).
  HWND KeyTarget() { return grid->EditorMode() ? editor() : grid->Handle(); }
  void Press(WORD vk, TShiftState shift = 0) { ts::test::Press(KeyTarget(), vk, shift); }
  void Type(const std::string& text) {
    for (char ch : text) ts::test::Type(KeyTarget(), std::string(1, ch));
  }

  void Click(int c, int r, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP, WPARAM buttons = MK_LBUTTON) {
    const POINT p = Centre(grid->CellRect(c, r));
    Mouse(grid->Handle(), down, buttons, p);
    Mouse(grid->Handle(), up, 0, p);
  }

  // The current cell lies wholly inside the window.
  void ExpectCurrentInView() {
    const RECT r = grid->CellRect(grid->Col(), grid->Row());
    RECT client;
    GetClientRect(grid->Handle(), &client);
    EXPECT_LT(r.left, r.right) << "cell " << grid->Col() << "," << grid->Row() << " out of view";
    EXPECT_LE(r.right, client.right);
    EXPECT_LE(r.bottom, client.bottom);
  }

  std::unique_ptr<TForm> form;
  TStringGrid* grid = nullptr;
  TButton* button = nullptr;
};

// ---- navigation -------------------------------------------------------------

TEST_F(Grid, KeysMoveTheCurrentCellAndKeepItInView) {
  grid->SetOptions(grid->Options() | goTabs);
  ASSERT_GE(grid->VisibleRowCount(), 10);
  const int page = grid->VisibleRowCount();
  struct Case {
    int col, row;  // start
    WORD key;
    TShiftState shift;
    int wantCol, wantRow;
  };
  const Case cases[] = {
      {1, 1, VK_DOWN, 0, 1, 2},
      {1, 1, VK_UP, 0, 1, 1},  // the fixed row is never current
      {3, 5, VK_LEFT, 0, 2, 5},
      {1, 5, VK_LEFT, 0, 1, 5},
      {6, 5, VK_RIGHT, 0, 7, 5},
      {7, 5, VK_RIGHT, 0, 7, 5},
      {5, 9, VK_HOME, 0, 1, 9},
      {2, 9, VK_END, 0, 7, 9},
      {5, 30, VK_HOME, ssCtrl, 1, 1},
      {2, 3, VK_END, ssCtrl, 7, 59},
      {3, 1, VK_NEXT, 0, 3, 1 + page},
      {3, 40, VK_PRIOR, 0, 3, 40 - page},
      {3, 58, VK_NEXT, 0, 3, 59},
      {3, 2, VK_PRIOR, 0, 3, 1},
      {6, 4, VK_TAB, 0, 7, 4},
      {7, 4, VK_TAB, 0, 1, 5},  // wraps to the next row
      {1, 4, VK_TAB, ssShift, 7, 3},
      {7, 59, VK_TAB, 0, 7, 59},
      {1, 58, VK_DOWN, 0, 1, 59},
  };
  for (const Case& c : cases) {
    grid->FocusCell(c.col, c.row);
    Press(c.key, c.shift);
    EXPECT_EQ(Name(grid->Col(), grid->Row()), Name(c.wantCol, c.wantRow))
        << "key " << c.key << " shift " << c.shift << " from " << Name(c.col, c.row);
    const TGridRect sel = grid->Selection();
    EXPECT_EQ(sel, (TGridRect{grid->Col(), grid->Row(), grid->Col(), grid->Row()}));
    ExpectCurrentInView();
    EXPECT_EQ(GetFocus(), grid->Handle());
  }
}

TEST_F(Grid, TopRowFollowsTheCursorDownAndBackUp) {
  const int fit = grid->VisibleRowCount();
  grid->FocusCell(2, 1);
  for (int i = 1; i < 59; ++i) {
    Press(VK_DOWN);
    ASSERT_EQ(grid->Row(), 1 + i);
    // The view moves only when the cursor would leave it, by one row.
    EXPECT_EQ(grid->TopRow(), std::max(1, grid->Row() - fit + 1)) << "row " << grid->Row();
  }
  const int bottomTop = grid->TopRow();
  EXPECT_EQ(bottomTop, 60 - fit);
  for (int i = 0; i < fit - 1; ++i) Press(VK_UP);
  EXPECT_EQ(grid->TopRow(), bottomTop) << "rows still in view do not scroll";
  Press(VK_UP);
  EXPECT_EQ(grid->TopRow(), bottomTop - 1);
  EXPECT_EQ(grid->Row(), grid->TopRow());
}

TEST_F(Grid, TabLeavesTheGridUnlessTheGridWantsIt) {
  grid->FocusCell(3, 3);
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), button->Handle()) << "without goTabs Tab goes to the next control";
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "3,3");
  grid->SetFocus();
  grid->SetOptions(grid->Options() | goTabs);
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), grid->Handle());
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "4,3");
}

// ---- scrolling ----------------------------------------------------------------

TEST_F(Grid, ScrollBarsAndWheelMoveTheViewNotTheCursor) {
  const HWND h = grid->Handle();
  SCROLLINFO si = ScrollInfo(h, SB_VERT);
  EXPECT_EQ(si.nMax, 58);
  EXPECT_EQ(si.nPage, static_cast<UINT>(grid->VisibleRowCount()));
  EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_VSCROLL);
  EXPECT_FALSE(GetWindowLongA(h, GWL_STYLE) & WS_HSCROLL) << "8 columns of 40 fit";

  grid->FocusCell(2, 2);
  const int page = grid->VisibleRowCount();
  struct Case {
    UINT msg;
    WPARAM wp;
    int wantTop;
  };
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const int wheel = static_cast<int>(lines);
  const Case cases[] = {
      {WM_VSCROLL, SB_LINEDOWN, 2},
      {WM_VSCROLL, SB_PAGEDOWN, 2 + page},
      {WM_VSCROLL, SB_LINEUP, 1 + page},
      {WM_VSCROLL, SB_BOTTOM, 60 - page},
      {WM_VSCROLL, SB_LINEDOWN, 60 - page},  // the last row stays at the bottom
      {WM_VSCROLL, SB_TOP, 1},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 1 + wheel},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 1 + 3 * wheel},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 1 + 3 * wheel},  // half a notch waits
      {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 1 + 2 * wheel},
  };
  for (const Case& c : cases) {
    SendMessageA(h, c.msg, c.wp, 0);
    EXPECT_EQ(grid->TopRow(), c.wantTop) << "message " << c.msg << " " << LOWORD(c.wp) << " " << HIWORD(c.wp);
    EXPECT_EQ(ScrollInfo(h, SB_VERT).nPos, grid->TopRow() - 1);
    EXPECT_EQ(Name(grid->Col(), grid->Row()), "2,2");
  }
  // A row scrolled out of view has no rectangle; the next key brings it back.
  EXPECT_EQ(grid->CellRect(2, 2).right, 0);
  Press(VK_RIGHT);
  EXPECT_EQ(grid->TopRow(), 2);
  ExpectCurrentInView();

  // Columns too wide for the window bring the horizontal bar.
  grid->SetDefaultColWidth(90);
  EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_HSCROLL);
  Press(VK_END);
  EXPECT_EQ(grid->Col(), 7);
  EXPECT_GT(grid->LeftCol(), 1);
  ExpectCurrentInView();
  Press(VK_HOME);
  EXPECT_EQ(grid->LeftCol(), 1);
}

// ---- selection ------------------------------------------------------------------

TEST_F(Grid, ShiftKeysAndDragExtendTheSelectionOnlyWithRangeSelect) {
  struct Case {
    bool range;
    TGridRect afterKeys, afterDrag;
  };
  // Without range selection the drag takes the cursor along.
  for (const Case& c : {Case{false, {3, 4, 3, 4}, {2, 6, 2, 6}}, Case{true, {2, 2, 3, 4}, {2, 3, 4, 6}}}) {
    SCOPED_TRACE(c.range ? "range select" : "single cell");
    TGridOptions o = grid->Options() & ~goRangeSelect;
    grid->SetOptions(c.range ? o | goRangeSelect : o);
    grid->FocusCell(2, 2);
    Press(VK_RIGHT, ssShift);
    Press(VK_DOWN, ssShift);
    Press(VK_DOWN, ssShift);
    EXPECT_EQ(Name(grid->Col(), grid->Row()), "3,4");
    EXPECT_EQ(grid->Selection(), c.afterKeys);
    // A key without Shift starts again from the cell.
    Press(VK_LEFT);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 4, 2, 4}));

    // Dragging from 4,3 to 2,6 (up and to the left of the anchor works too).
    const HWND h = grid->Handle();
    Mouse(h, WM_LBUTTONDOWN, MK_LBUTTON, Centre(grid->CellRect(4, 3)));
    Mouse(h, WM_MOUSEMOVE, MK_LBUTTON, Centre(grid->CellRect(3, 5)));
    Mouse(h, WM_MOUSEMOVE, MK_LBUTTON, Centre(grid->CellRect(2, 6)));
    Mouse(h, WM_LBUTTONUP, 0, Centre(grid->CellRect(2, 6)));
    EXPECT_EQ(grid->Selection(), c.afterDrag);
    // Moving the mouse after the button is up selects nothing more.
    Mouse(h, WM_MOUSEMOVE, 0, Centre(grid->CellRect(1, 1)));
    EXPECT_EQ(grid->Selection(), c.afterDrag);
  }
  // Shift and a click extend from the anchor.
  grid->FocusCell(2, 2);
  Mouse(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, Centre(grid->CellRect(5, 4)));
  Mouse(grid->Handle(), WM_LBUTTONUP, MK_SHIFT, Centre(grid->CellRect(5, 4)));
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 5, 4}));
}

TEST_F(Grid, ClicksOnFixedCellsAndRightClicksDoNotMoveTheCursor) {
  std::vector<std::string> downs;
  grid->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
    int c, r;
    grid->MouseToCell(x, y, c, r);
    std::string what = Name(c, r);
    what.insert(what.begin(), b == mbRight ? 'R' : 'L');
    downs.push_back(what);
  };
  grid->FocusCell(2, 2);
  Click(4, 5, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "2,2");
  Click(0, 5);
  Click(4, 0);
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "2,2");
  Click(4, 5);
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "4,5");
  EXPECT_EQ(downs, (std::vector<std::string>{"R4,5", "L0,5", "L4,0", "L4,5"}));
}

TEST_F(Grid, OnSelectCellCanRefuseEveryWayOfMoving) {
  std::vector<std::string> asked;
  grid->OnSelectCell = [&](TObject* sender, int c, int r, bool& can) {
    EXPECT_EQ(sender, grid);
    asked.push_back(Name(c, r));
    can = c != 4;
  };
  grid->FocusCell(3, 3);
  asked.clear();
  Press(VK_RIGHT);
  Click(4, 6);
  grid->SetCol(4);
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "3,3");
  EXPECT_EQ(asked, (std::vector<std::string>{"4,3", "4,6", "4,3"}));
  Press(VK_DOWN);
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "3,4");
  grid->SetRow(9);
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "3,9");
  EXPECT_EQ(asked.back(), "3,9");
}

// ---- editing --------------------------------------------------------------------

struct EditLog {
  std::vector<std::string> calls;
  void Attach(TStringGrid* g) {
    g->OnSetEditText = [this, g](TObject*, int c, int r, const std::string& v) {
      // The cell holds the text already.
      EXPECT_EQ(g->Cell(c, r), v);
      calls.push_back(Name(c, r) + "=" + v);
    };
  }
};

TEST_F(Grid, TypingOpensTheEditorAndEveryKeyWritesTheCell) {
  grid->SetOptions(grid->Options() | goEditing);
  EditLog log;
  log.Attach(grid);
  grid->FocusCell(2, 3);
  Type("7");
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(GetFocus(), editor());
  EXPECT_EQ(grid->Cell(2, 3), "7") << "the typed character replaces the text";
  Type("A");
  EXPECT_EQ(grid->InplaceEditor()->Text(), "7A");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"2,3=7", "2,3=7A"}));
  // The editor sits on the cell.
  RECT er, cell = grid->CellRect(2, 3);
  GetWindowRect(editor(), &er);
  MapWindowPoints(nullptr, grid->Handle(), reinterpret_cast<POINT*>(&er), 2);
  EXPECT_EQ(er.left, cell.left);
  EXPECT_EQ(er.top, cell.top);

  // Enter closes it and keeps the text; Enter opens it again on the text.
  Press(VK_RETURN);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_FALSE(IsWindowVisible(editor()));
  EXPECT_EQ(GetFocus(), grid->Handle());
  EXPECT_EQ(grid->Cell(2, 3), "7A");
  Press(VK_RETURN);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(grid->InplaceEditor()->Text(), "7A");
  EXPECT_EQ(grid->InplaceEditor()->SelLength(), 2) << "the text is selected, typing replaces it";
  Type("B");
  EXPECT_EQ(grid->Cell(2, 3), "B");

  // Moving closes the editor and keeps the text.
  Press(VK_DOWN);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "2,4");
  EXPECT_EQ(grid->Cell(2, 3), "B");
  EXPECT_EQ(GetFocus(), grid->Handle());
  EXPECT_EQ(log.calls.back(), "2,3=B");

  // F2 opens without changing anything; Escape takes back what was typed.
  const size_t calls = log.calls.size();
  Press(VK_F2);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(log.calls.size(), calls);
  Press(VK_END);
  Type("xy");
  EXPECT_EQ(grid->Cell(2, 4), "2,4xy");
  Press(VK_ESCAPE);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Cell(2, 4), "2,4");
  EXPECT_EQ(log.calls.back(), "2,4=2,4") << "the handler hears the text come back";

  // Without goEditing nothing opens.
  grid->SetOptions(grid->Options() & ~goEditing);
  Type("Q");
  Press(VK_RETURN);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Cell(2, 4), "2,4");
}

// A grid that shows a model: the texts come from the model, what is typed
// stays in the current cell (the model may render it otherwise) until the
// cursor leaves it or the cell is reloaded.
TEST_F(Grid, AGridOnAModelShowsTheModelAndHoldsOnlyWhatIsTypedIntoTheCurrentCell) {
  grid->SetOptions(grid->Options() | goEditing);
  std::vector<std::string> model(static_cast<size_t>(grid->ColCount() * grid->RowCount()));
  auto at = [&](int c, int r) -> std::string& { return model[static_cast<size_t>(r * grid->ColCount() + c)]; };
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) at(c, r) = std::string("m").append(Name(c, r));
  std::vector<std::string> calls;
  grid->OnGetCellText = [&](int c, int r) { return at(c, r); };
  grid->OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
    calls.push_back(Name(c, r) + "=" + v);
    std::string& shown = at(c, r);  // the model's own rendering
    shown.assign(1, '[').append(v).push_back(']');
  };
  grid->ReloadCells();
  EXPECT_EQ(grid->Cell(2, 3), "m2,3");
  EXPECT_EQ(grid->Cell(8, 3), "") << "outside the grid";
  try {
    grid->SetCell(1, 1, "x");
    ADD_FAILURE() << "a cell text was taken";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "a grid that shows a model takes no cell texts");
  }
  EXPECT_EQ(at(1, 1), "m1,1");

  grid->FocusCell(2, 3);
  Type("7");
  EXPECT_EQ(grid->Cell(2, 3), "7");
  EXPECT_EQ(at(2, 3), "[7]");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cell(2, 3), "7") << "closing the editor keeps the typed text on the cell";
  grid->ReloadCell(3, 3);
  EXPECT_EQ(grid->Cell(2, 3), "7") << "another cell's reload";
  Press(VK_DOWN);
  EXPECT_EQ(grid->Cell(2, 3), "[7]") << "left: the model's text";

  // Escape: the handler hears the text the editor opened on; the model shows.
  Type("x");
  EXPECT_EQ(grid->Cell(2, 4), "x");
  Press(VK_ESCAPE);
  EXPECT_EQ(calls.back(), "2,4=m2,4");
  EXPECT_EQ(grid->Cell(2, 4), "[m2,4]");

  // A reload of the current cell drops what was typed; an open editor takes the new text.
  Type("y");
  at(2, 4) = "new";
  grid->ReloadCell(2, 4);
  EXPECT_EQ(grid->Cell(2, 4), "new");
  EXPECT_EQ(grid->InplaceEditor()->Text(), "new");
  Press(VK_RETURN);
  Type("z");
  at(2, 4) = "again";
  grid->ReloadCells();
  EXPECT_EQ(grid->Cell(2, 4), "again");
  EXPECT_EQ(grid->InplaceEditor()->Text(), "again");
  EXPECT_EQ(calls, (std::vector<std::string>{"2,3=7", "2,4=x", "2,4=m2,4", "2,4=y", "2,4=z"}));
}

TEST_F(Grid, MaxLengthAndReadOnlyLimitTyping) {
  grid->SetOptions(grid->Options() | goEditing);
  EditLog log;
  log.Attach(grid);
  TInplaceEdit* ed = grid->InplaceEditor();
  ed->SetMaxLength(2);
  grid->FocusCell(1, 1);
  Type("ABC");
  EXPECT_EQ(grid->Cell(1, 1), "AB");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"1,1=A", "1,1=AB"}));
  Press(VK_RETURN);

  // The settings stay with the editor from cell to cell.
  ed->SetReadOnly(true);
  log.calls.clear();
  grid->FocusCell(3, 2);
  Type("Z");
  EXPECT_EQ(grid->Cell(3, 2), "3,2");
  Press(VK_BACK);
  Type("9");
  EXPECT_EQ(grid->Cell(3, 2), "3,2");
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(ed->MaxLength(), 2);
  EXPECT_TRUE(ed->ReadOnly());

  ed->SetReadOnly(false);
  ed->SetMaxLength(16);
  grid->FocusCell(4, 2);
  Type("0123456789abcdefXY");
  EXPECT_EQ(grid->Cell(4, 2), "0123456789abcdef");
}

TEST_F(Grid, TheEditorShowsTextUpToAZeroByte) {
  grid->SetOptions(grid->Options() | goEditing);
  const std::string raw("AB\0CD", 5);
  grid->SetCell(3, 3, raw);
  EXPECT_EQ(grid->Cell(3, 3), raw) << "cells hold raw bytes";
  grid->FocusCell(3, 3);
  grid->SetEditorMode(true);
  EXPECT_EQ(grid->InplaceEditor()->Text(), "AB");
  EXPECT_EQ(grid->Cell(3, 3), raw) << "opening the editor changes nothing";
  Press(VK_ESCAPE);
  EXPECT_EQ(grid->Cell(3, 3), raw);
  grid->SetEditorMode(true);
  Press(VK_END);
  Type("x");
  EXPECT_EQ(grid->Cell(3, 3), "ABx");
  // A text set by the program while the editor is open shows in it, and is
  // no edit.
  EditLog log;
  log.Attach(grid);
  grid->SetCell(3, 3, "set");
  EXPECT_EQ(grid->InplaceEditor()->Text(), "set");
  EXPECT_TRUE(log.calls.empty());
}

// Left and Right move the caret in the editor and leave the cell only from
// the edge of the text; Up and Down always leave it.
TEST_F(Grid, ArrowsInTheEditorLeaveTheCellFromTheEdgeOfTheText) {
  grid->SetOptions(grid->Options() | goEditing);
  struct Case {
    int caret;  // -1: all selected
    WORD key;
    const char* cell;
    bool editing;
  };
  const Case cases[] = {
      {1, VK_LEFT, "3,4", true}, {0, VK_LEFT, "2,4", false}, {3, VK_RIGHT, "4,4", false},
      {2, VK_RIGHT, "3,4", true}, {-1, VK_RIGHT, "3,4", true}, {1, VK_UP, "3,3", false},
      {1, VK_DOWN, "3,5", false}, {1, VK_HOME, "3,4", true},   {1, VK_END, "3,4", true},
  };
  for (const Case& c : cases) {
    grid->FocusCell(3, 4);
    grid->SetEditorMode(true);
    ASSERT_EQ(grid->InplaceEditor()->Text(), "3,4");
    if (c.caret >= 0) grid->InplaceEditor()->SetSelStart(c.caret);
    Press(c.key);
    EXPECT_EQ(Name(grid->Col(), grid->Row()), c.cell) << "key " << c.key << " at " << c.caret;
    EXPECT_EQ(grid->EditorMode(), c.editing) << "key " << c.key << " at " << c.caret;
    EXPECT_EQ(GetFocus(), c.editing ? editor() : grid->Handle());
    grid->SetEditorMode(false);
  }
  // Fewer rows than the cursor's row take the editor away with the cell.
  grid->FocusCell(3, 50);
  grid->SetEditorMode(true);
  grid->SetRowCount(20);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Row(), 19);
  EXPECT_EQ(grid->Cell(3, 19), "3,19");
}

// A handler of the grid's key events sees the keys typed into the editor
// too, and what it drops or changes is what the grid and editor get.
TEST_F(Grid, KeyHandlersDropAndChangeKeysInTheGridAndInItsEditor) {
  grid->SetOptions(grid->Options() | goEditing);
  std::string pressed;
  grid->OnKeyPress = [&](TObject* sender, char& key) {
    EXPECT_EQ(sender, grid);
    pressed += key;
    if (key == 'x') key = 0;
    if (key >= 'a' && key <= 'f') key = static_cast<char>(key - 'a' + 'A');
  };
  std::vector<WORD> downs;
  grid->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    downs.push_back(key);
    if (key == VK_DOWN) key = 0;
    if (key == VK_PRIOR) key = VK_RIGHT;
  };
  for (bool inEditor : {false, true}) {
    SCOPED_TRACE(inEditor ? "editor" : "grid");
    grid->FocusCell(2, 5);
    pressed.clear();
    downs.clear();
    if (inEditor) {
      grid->SetEditorMode(true);
      ASSERT_EQ(GetFocus(), editor());
    }
    Press(VK_DOWN);
    EXPECT_EQ(Name(grid->Col(), grid->Row()), "2,5") << "a dropped key does nothing";
    EXPECT_EQ(grid->EditorMode(), inEditor);
    Press(VK_PRIOR);
    EXPECT_EQ(Name(grid->Col(), grid->Row()), inEditor ? "2,5" : "3,5")
        << "a changed key acts as the new key (in the editor Right moves the caret)";
    EXPECT_EQ(downs, (std::vector<WORD>{VK_DOWN, VK_PRIOR}));
    grid->FocusCell(2, 5);
    if (inEditor) {
      grid->SetEditorMode(true);
      SendMessageA(editor(), EM_SETSEL, 0, -1);
    }
    Type("x");
    EXPECT_EQ(grid->EditorMode(), inEditor) << "a dropped character opens nothing";
    Type("ab");
    EXPECT_EQ(grid->Cell(2, 5), "AB");
    EXPECT_EQ(pressed, "xab");
    Press(VK_RETURN);
  }
}

TEST_F(Grid, OnExitOnlyWhenTheFocusLeavesGridAndEditor) {
  grid->SetOptions(grid->Options() | goEditing);
  int exits = 0, enters = 0;
  grid->OnExit = [&](TObject* sender) {
    EXPECT_EQ(sender, grid);
    ++exits;
  };
  grid->OnEnter = [&](TObject*) { ++enters; };
  grid->FocusCell(1, 1);
  Press(VK_F2);
  ASSERT_EQ(GetFocus(), editor());
  Press(VK_RETURN);
  ASSERT_EQ(GetFocus(), grid->Handle());
  Type("5");
  ASSERT_EQ(GetFocus(), editor());
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(enters, 0);
  button->SetFocus();
  EXPECT_EQ(exits, 1) << "from the editor";
  // Coming back while editing lands in the editor.
  grid->SetFocus();
  EXPECT_EQ(GetFocus(), editor());
  EXPECT_EQ(enters, 1);
  Press(VK_RETURN);
  button->SetFocus();
  EXPECT_EQ(exits, 2) << "from the grid";
  EXPECT_EQ(enters, 1);
}

// Enter and Escape, meant for the grid and its editor, do not press the
// form's default or cancel button; Escape on the grid itself still does.
TEST_F(Grid, EnterAndEscapeGoToTheEditorBeforeTheFormsButtons) {
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  grid->SetOptions(grid->Options() | goEditing);
  struct Case {
    WORD key;
    bool defaultButton;
    int clicksFromGrid;
  };
  for (const Case& c : {Case{VK_RETURN, true, 0}, Case{VK_ESCAPE, false, 1}}) {
    SCOPED_TRACE(c.key);
    button->SetDefault(c.defaultButton);
    button->SetCancel(!c.defaultButton);
    clicks = 0;
    grid->FocusCell(2, 2);
    grid->SetEditorMode(true);
    ASSERT_EQ(GetFocus(), editor());
    Press(c.key);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(GetFocus(), grid->Handle());
    EXPECT_EQ(clicks, 0);
    Press(c.key);
    EXPECT_EQ(grid->EditorMode(), c.key == VK_RETURN) << "Enter on the grid opens the editor";
    EXPECT_EQ(clicks, c.clicksFromGrid);
    grid->SetEditorMode(false);
  }
}

TEST_F(Grid, AClickOnTheCurrentCellOpensTheEditorAndAClickElsewhereClosesIt) {
  grid->SetOptions((grid->Options() | goEditing) & ~goRangeSelect);
  grid->FocusCell(2, 2);
  Click(3, 4);
  EXPECT_FALSE(grid->EditorMode());
  Click(3, 4);
  ASSERT_TRUE(EditorShown());
  Type("q");
  Click(5, 6);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Cell(3, 4), "q");
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "5,6");
}

// ---- painting ---------------------------------------------------------------------

TEST_F(Grid, PaintsFixedCellsInTheFixedColourAndOnDrawCellOverdraws) {
  grid->SetCell(0, 3, "");
  grid->FocusCell(2, 2);
  button->SetFocus();  // the current cell shows as selected
  std::vector<std::string> badBrush;
  int drawn = 0;
  grid->OnDrawCell = [&](TObject*, int c, int r, RECT rect, TGridDrawState state) {
    ++drawn;
    TCanvas& cv = grid->Canvas();
    const TColor want = (state & gdFixed) ? kFixed : (state & gdSelected) ? clHighlight : clWindow;
    if (cv.BrushColor() != want) badBrush.push_back(Name(c, r));
    if ((c == 0 || r == 0) != ((state & gdFixed) != 0)) badBrush.push_back("state " + Name(c, r));
    if (c == 3 && r == 4) {
      cv.SetBrushColor(0x00FF00);
      cv.FillRect(rect);
      cv.SetBrushColor(0x0000FF);
      cv.SetPenColor(0xFF0000);
      cv.Rectangle({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2});
    }
  };
  Snapshot shot(grid->Handle());
  EXPECT_TRUE(badBrush.empty()) << badBrush.front();
  EXPECT_EQ(shot.At(Centre(grid->CellRect(0, 3))), ColorToRGB(kFixed));
  EXPECT_EQ(shot.At(grid->CellRect(5, 0).right - 3, grid->CellRect(5, 0).bottom - 4), ColorToRGB(kFixed));
  const RECT data = grid->CellRect(5, 7);
  EXPECT_EQ(shot.At(data.right - 2, data.bottom - 2), ColorToRGB(clWindow));
  const RECT sel = grid->CellRect(2, 2);
  EXPECT_EQ(shot.At(sel.right - 2, sel.bottom - 2), ColorToRGB(clHighlight));
  // The handler's drawing is what shows: its fill, outline and inside.
  const RECT over = grid->CellRect(3, 4);
  EXPECT_EQ(shot.At(over.left, over.top), RGB(0, 255, 0));
  EXPECT_EQ(shot.At(over.left + 2, over.top + 5), RGB(0, 0, 255)) << "outline in the pen";
  EXPECT_EQ(shot.At(Centre(over)), RGB(255, 0, 0)) << "inside in the brush";
  // Only the cells in view are drawn: not 60 rows.
  int inView = 0;
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) inView += grid->CellRect(c, r).right > 0;
  EXPECT_LT(inView, 8 * 20);
  EXPECT_EQ(drawn, inView);
}

TEST_F(Grid, CellTextIsDrawnInTheFontColourOnTheCell) {
  grid->SetCell(3, 4, "");
  grid->SetCell(4, 4, "WWWW");
  grid->Font().SetColor(0x0000FF);
  grid->FocusCell(1, 1);
  int small = 0;
  {
    Snapshot shot(grid->Handle());
    EXPECT_EQ(shot.Count(grid->CellRect(3, 4), RGB(255, 0, 0)), 0);
    small = shot.Count(grid->CellRect(4, 4), RGB(255, 0, 0));
    EXPECT_GT(small, 10);
  }
  // A font changed between paints is the one drawn with.
  grid->Font().SetSize(11);
  Snapshot bigger(grid->Handle());
  EXPECT_GT(bigger.Count(grid->CellRect(4, 4), RGB(255, 0, 0)), small + 10);
}

// What reaches the screen through WM_PAINT (double-buffered, rows moved on
// the screen when a few scroll by) is what WM_PRINTCLIENT draws, pixel for
// pixel.
TEST_F(Grid, TheScreenShowsWhatTheGridDraws) {
  grid->FocusCell(2, 2);
  grid->SetCell(3, 4, "WWWWWW");
  button->SetFocus();
  const HWND h = grid->Handle();
  RECT client;
  GetClientRect(h, &client);
  auto differing = [&] {
    UpdateWindow(h);
    Snapshot shot(h);
    HDC screen = GetDC(h);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    int n = 0;
    for (int y = 0; y < client.bottom; y += 2)
      for (int x = 0; x < client.right; x += 2) n += GetPixel(mem, x, y) != shot.At(x, y);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(h, screen);
    return n;
  };
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(differing(), 0);
  for (WPARAM code : {SB_LINEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP}) {
    SendMessageA(h, WM_VSCROLL, code, 0);
    EXPECT_EQ(differing(), 0) << "after scrolling to row " << grid->TopRow();
  }
  // A cell changed just before a scroll is not left behind.
  grid->SetCell(3, 9, "changed");
  SendMessageA(h, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(differing(), 0);
  grid->SetFocus();
  Press(VK_DOWN);
  EXPECT_EQ(differing(), 0) << "with the focus frame";
}

// ---- geometry ---------------------------------------------------------------------

TEST_F(Grid, MouseToCellAndCellRectAgree) {
  const TGridOptions all = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
  for (TGridOptions lines : {all, TGridOptions{0}, TGridOptions{goVertLine | goFixedHorzLine}}) {
    SCOPED_TRACE(lines);
    grid->SetOptions(lines);
    grid->SetColWidth(2, 25);
    grid->SetTopRow(7);
    RECT client;
    GetClientRect(grid->Handle(), &client);
    int checked = 0;
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) {
        const RECT rect = grid->CellRect(c, r);
        const bool shown = rect.right > rect.left;
        const int fixedHeight = 18 + ((lines & goFixedHorzLine) ? 1 : 0);
        const int top = fixedHeight + (r - 7) * (18 + ((lines & goHorzLine) ? 1 : 0));
        EXPECT_EQ(shown, r < 1 || (r >= 7 && top < client.bottom)) << Name(c, r);
        if (shown && r >= 7) {
          EXPECT_EQ(rect.top, top) << Name(c, r);
        }
        if (!shown) continue;
        EXPECT_EQ(rect.right - rect.left, c == 2 ? 25 : 40);
        EXPECT_EQ(rect.bottom - rect.top, 18);
        for (POINT p : {Centre(rect), POINT{rect.left, rect.top}, POINT{rect.right - 1, rect.bottom - 1}}) {
          if (p.y >= client.bottom) continue;
          int mc = -1, mr = -1;
          ASSERT_TRUE(grid->MouseToCell(p.x, p.y, mc, mr)) << Name(c, r);
          EXPECT_EQ(Name(mc, mr), Name(c, r)) << "at " << p.x << "," << p.y;
          ++checked;
        }
        // The next cell starts past the line.
        const int line = (lines & (c < 1 ? goFixedVertLine : goVertLine)) ? 1 : 0;
        if (c + 1 < grid->ColCount()) {
          EXPECT_EQ(grid->CellRect(c + 1, r).left, rect.right + line) << Name(c, r);
        }
      }
    EXPECT_GT(checked, 100);
    int mc, mr;
    EXPECT_FALSE(grid->MouseToCell(client.right - 1, 5, mc, mr)) << "right of the last column";
    EXPECT_FALSE(grid->MouseToCell(-1, 5, mc, mr));
  }
}

// ---- sizes and update -------------------------------------------------------------

TEST_F(Grid, SizesKeepTheCellsTheyStillHave) {
  grid->FocusCell(7, 50);
  grid->SetColCount(5);
  grid->SetRowCount(20);
  EXPECT_EQ(Name(grid->Col(), grid->Row()), "4,19");
  EXPECT_EQ(grid->Cell(4, 19), "4,19");
  EXPECT_EQ(grid->Cell(7, 3), "") << "a column gone reads empty";
  grid->SetColCount(9);
  grid->SetRowCount(25);
  EXPECT_EQ(grid->Cell(3, 7), "3,7");
  EXPECT_EQ(grid->Cell(7, 3), "") << "a column back is empty";
  EXPECT_EQ(grid->Cell(2, 22), "");
  EXPECT_EQ(grid->ColWidth(8), 40);
  grid->SetCell(8, 24, "last");
  grid->SetCell(9, 24, "outside");
  EXPECT_EQ(grid->Cell(8, 24), "last");
  grid->ClearColumn(3);
  EXPECT_EQ(grid->Cell(3, 7), "");
  EXPECT_EQ(grid->Cell(4, 7), "4,7");

  // Fewer rows than fixed ones take the fixed ones with them; more fixed
  // rows than rows are refused.
  try {
    grid->SetFixedRows(25);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Fixed row count must be less than row count");
  }
  grid->SetRowCount(2);
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->TopRow(), 1);
  grid->SetDefaultColWidth(20);
  EXPECT_EQ(grid->ColWidth(2), 20);
}

TEST_F(Grid, NothingIsDrawnBetweenBeginAndEndUpdate) {
  const HWND h = grid->Handle();
  UpdateWindow(h);
  grid->BeginUpdate();
  grid->BeginUpdate();
  grid->SetRowCount(300);
  for (int r = 1; r < 300; ++r) grid->SetCell(1, r, "x");
  grid->SetTopRow(100);
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
  grid->EndUpdate();
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
  grid->EndUpdate();
  EXPECT_TRUE(GetUpdateRect(h, nullptr, FALSE));
  const SCROLLINFO si = ScrollInfo(h, SB_VERT);
  EXPECT_EQ(si.nMax, 298) << "the scroll bar knows the rows added meanwhile";
  EXPECT_EQ(si.nPos, 99);
}

TEST(GridClass, PublishesItsPropertiesForTheInspector) {
  TStringGrid grid(nullptr);
  const TClassInfo& info = grid.ClassType();
  EXPECT_EQ(info.ClassName(), "TStringGrid");
  EXPECT_TRUE(info.InheritsFrom(TWinControl::StaticClass()));
  struct Case {
    const char* name;
    int64_t value;
  };
  for (const Case& c : {Case{"ColCount", 18}, Case{"RowCount", 257}, Case{"FixedCols", 1}, Case{"FixedRows", 1},
                        Case{"DefaultColWidth", 20}, Case{"DefaultRowHeight", 18},
                        Case{"FixedColor", static_cast<int64_t>(clBtnShadow)},
                        Case{"Options", goEditing | goVertLine}}) {
    const TPropInfo* p = info.FindProperty(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    p->set(grid, TPropValue{c.value, {}, nullptr});
    EXPECT_EQ(p->get(grid).ordinal, c.value) << c.name;
  }
  EXPECT_EQ(grid.ColCount(), 18);
  EXPECT_EQ(grid.RowCount(), 257);
  EXPECT_EQ(grid.Options(), goEditing | goVertLine);
  const TPropInfo* options = info.FindProperty("Options");
  EXPECT_EQ(options->kind, TTypeKind::Set);
  EXPECT_EQ(options->enumNames.at(6), "goEditing");
  TInplaceEdit* ed = grid.InplaceEditor();
  EXPECT_EQ(ed->ClassName(), "TInplaceEdit");
  EXPECT_EQ(ed->Owner(), &grid);
  ed->ClassType().FindProperty("MaxLength")->set(*ed, TPropValue{2, {}, nullptr});
  EXPECT_EQ(ed->MaxLength(), 2);
}

// Made, filled, edited, painted and freed: nothing stays behind.
TEST(GridLife, MadeAndFreedManyTimesLeavesNothing) {
  auto cycle = [] {
    auto form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 300, 200);
    auto* grid = Make<TStringGrid>(form.get(), "sg");
    grid->SetAlign(alClient);
    grid->SetParent(form.get());
    grid->SetOptions(grid->Options() | goEditing);
    grid->SetColCount(18);
    grid->SetRowCount(257);
    for (int r = 1; r < 257; ++r) grid->SetCell(0, r, std::to_string(r));
    grid->FocusCell(3, 100);
    grid->SetEditorMode(true);
    grid->InplaceEditor()->SetReadOnly(true);
    grid->Font().SetSize(10);
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    grid->OnDrawCell = [grid](TObject*, int, int, RECT rect, TGridDrawState) {
      grid->Canvas().SetPenColor(0x123456);
      grid->Canvas().Rectangle(rect);
      grid->Canvas().TextOut(rect.left, rect.top, "x");
    };
    SendMessageA(grid->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    InvalidateRect(grid->Handle(), nullptr, FALSE);
    SendMessageA(grid->Handle(), WM_PAINT, 0, 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    Pump();
  };
  cycle();
  EXPECT_TRUE(LeavesNothing(cycle, 200));
}

}  // namespace
}  // namespace ts::test
