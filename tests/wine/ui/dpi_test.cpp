// Forms at other DPIs: the toolkit's scaling, and the layout of the
// program's windows at 96, 144 and 192 DPI.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include <iostream>

#include "app/UAbout.h"
#include "app/UMain.h"
#include "search/USearch.h"
#include "ui/grids.h"
#include "ui/listview.h"
#include "wine/support/fixture_process.h"
#include "wine/support/layout_check.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/viewer_on_fixture.h"

namespace ts::test {
namespace {

using namespace ts::ui;

int Scale(int v, int dpi) { return ::MulDiv(v, dpi, 96); }

// What a scaling moves: every control's bounds and window, the list's
// columns, the grid's sizes, the fonts.
struct Sizes {
  std::vector<int> values;
  std::vector<std::string> names;
  void Add(const std::string& name, int v) {
    names.push_back(name);
    values.push_back(v);
  }
};

void SizesOf(TForm& form, TListView& lv, TStringGrid& sg, Sizes& s) {
  s.Add("client width", form.ClientWidth());
  s.Add("client height", form.ClientHeight());
  std::vector<TControl*> all;
  std::vector<TWinControl*> stack{&form};
  while (!stack.empty()) {
    TWinControl* w = stack.back();
    stack.pop_back();
    for (TControl* c : w->Controls()) {
      all.push_back(c);
      if (auto* cw = As<TWinControl>(c)) stack.push_back(cw);
    }
  }
  for (TControl* c : all) {
    if (c->Name() == "InplaceEditor") continue;
    s.Add(c->Name() + " left", c->Left());
    s.Add(c->Name() + " top", c->Top());
    s.Add(c->Name() + " right", c->Left() + c->Width());
    s.Add(c->Name() + " bottom", c->Top() + c->Height());
    auto* w = dynamic_cast<TWinControl*>(c);
    ASSERT_TRUE(w && w->Parent()) << c->Name();
    RECT r;
    ::GetWindowRect(w->Handle(), &r);
    ::MapWindowPoints(nullptr, w->Parent()->Handle(), reinterpret_cast<POINT*>(&r), 2);
    s.Add(c->Name() + " window left", r.left);
    s.Add(c->Name() + " window top", r.top);
    s.Add(c->Name() + " window right", r.right);
    s.Add(c->Name() + " window bottom", r.bottom);
  }
  for (int i = 0; i < lv.ColumnCount(); ++i)
    s.Add("column " + std::to_string(i), static_cast<int>(::SendMessageW(lv.Handle(), LVM_GETCOLUMNWIDTH, i, 0)));
  s.Add("default column width", sg.DefaultColWidth());
  s.Add("row height", sg.DefaultRowHeight());
  for (int c = 0; c < sg.ColCount(); ++c) s.Add("grid column " + std::to_string(c), sg.ColWidth(c));
}

// The font a window was given, as the system made it.
int WindowFontHeight(HWND h) {
  LOGFONTW lf{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  return lf.lfHeight;
}

// Odd sizes: a step from 144 to 192 DPI that scaled the sizes as they stood
// (not as given) would land a pixel off.
TEST(DpiScaling, WmDpiChangedScalesEverySizeThereAndBackWithoutDrift) {
  auto form = CreateUnique<TForm>(&TestApplication());
  form->SetName("fmScaled");
  form->SetClientSize(301, 203);
  auto* pnTop = Make<TPanel>(form.get(), "pnTop");
  pnTop->SetHeight(25);
  pnTop->SetAlign(alTop);
  pnTop->SetParent(form.get());
  auto* bt = Make<TButton>(form.get(), "btOk", form.get(), {13, 35, 75, 25}, "OK");
  Make<TLabel>(form.get(), "lbName", form.get(), {7, 67, 61, 13}, "Name:");
  auto* pn = Make<TPanel>(form.get(), "pnBox", form.get(), {151, 35, 141, 101});
  Make<TCheckBox>(form.get(), "chbOn", pn, {5, 7, 99, 17}, "On");
  auto* lv = Make<TListView>(form.get(), "lv", form.get(), {7, 89, 137, 105});
  lv->AddColumn("Name", 45);
  lv->AddColumn("Value", 67);
  auto* sg = Make<TStringGrid>(form.get(), "sg", form.get(), {151, 141, 141, 55});
  sg->SetDefaultColWidth(37);
  sg->SetDefaultRowHeight(19);
  sg->SetColWidth(1, 23);

  const SIZE client96{301, 203};
  SendDpiChanged(*form, 96, client96);  // from the prefix's DPI, whatever it is
  ASSERT_EQ(form->CurrentDpi(), 96);
  Sizes at96;
  SizesOf(*form, *lv, *sg, at96);
  EXPECT_EQ(at96.values[0], 301);
  for (int dpi : {144, 192, 96}) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
    SendDpiChanged(*form, dpi, client96);
    EXPECT_EQ(form->CurrentDpi(), dpi);
    Sizes now;
    SizesOf(*form, *lv, *sg, now);
    ASSERT_EQ(now.names, at96.names);
    for (size_t i = 0; i < now.values.size(); ++i)
      EXPECT_EQ(now.values[i], Scale(at96.values[i], dpi)) << now.names[i] << " (" << at96.values[i] << " at 96)";
    // 8 points at the window's DPI, in the object and in the window.
    EXPECT_EQ(bt->Font().Height(), -::MulDiv(8, dpi, 72));
    EXPECT_EQ(WindowFontHeight(bt->Handle()), -::MulDiv(8, dpi, 72));
    EXPECT_EQ(WindowFontHeight(lv->Handle()), -::MulDiv(8, dpi, 72));
    // A size the code sets now is given at 96 DPI.
    EXPECT_EQ(form->Scaled(75), Scale(75, dpi));
  }
}

// A control made at run time on a scaled form takes the form's DPI when it
// is given its parent; a column added later is scaled too.
TEST(DpiScaling, ControlsAndColumnsAddedLaterAreScaled) {
  auto form = CreateUnique<TForm>(&TestApplication());
  Make<TButton>(form.get(), "btFirst", form.get(), {1, 1, 10, 10});
  SendDpiChanged(*form, 144, {400, 300});
  auto* bt = Make<TButton>(form.get(), "btLate", form.get(), {13, 35, 75, 25}, "Late");
  EXPECT_EQ(bt->Left(), 20);
  EXPECT_EQ(bt->Top(), 53);
  EXPECT_EQ(bt->Width(), 132 - 20);  // the right edge 88 scaled
  EXPECT_EQ(bt->Height(), 90 - 53);
  EXPECT_EQ(WindowFontHeight(bt->Handle()), -::MulDiv(8, 144, 72));
  auto* lv = Make<TListView>(form.get(), "lv", form.get(), {0, 0, 100, 100});
  lv->AddColumn("Late", 45);
  EXPECT_EQ(::SendMessageW(lv->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), 68);
  SendDpiChanged(*form, 96, {400, 300});
  EXPECT_EQ(bt->Left(), 13);
  EXPECT_EQ(bt->Width(), 75);
  EXPECT_EQ(::SendMessageW(lv->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), 45);
}

// Each fault the checker names, made on purpose; a control without one is
// not named.
TEST(DpiLayout, CheckerNamesEachFault) {
  auto form = CreateUnique<TForm>(&TestApplication());
  form->SetClientSize(300, 200);
  Make<TLabel>(form.get(), "lbFits", form.get(), {4, 4, 150, 13}, "Fits well");
  Make<TLabel>(form.get(), "lbNarrow", form.get(), {4, 20, 20, 13}, "A caption far too long");
  Make<TButton>(form.get(), "btNarrow", form.get(), {4, 40, 30, 25}, "Cancel everything");
  Make<TCheckBox>(form.get(), "chbNarrow", form.get(), {40, 40, 30, 17}, "Stay on top");
  Make<TButton>(form.get(), "btOut", form.get(), {280, 40, 40, 25}, "X");
  auto* a = Make<TButton>(form.get(), "btA", form.get(), {4, 70, 40, 25}, "A");
  auto* b = Make<TButton>(form.get(), "btB", form.get(), {50, 70, 40, 25}, "B");
  auto* sg = Make<TStringGrid>(form.get(), "sgLow", form.get(), {4, 100, 100, 60});
  sg->SetDefaultRowHeight(5);
  auto* lv = Make<TListView>(form.get(), "lvCols", form.get(), {110, 100, 180, 90});
  lv->AddColumn("A header much wider", 30);
  lv->AddColumn("Ok", 60);
  const LayoutRecord base = RecordLayout(*form);
  (void)a;
  b->SetLeft(30);  // now over btA
  std::set<std::string> keys;
  for (const LayoutProblem& p : CheckLayout(*form, &base)) keys.insert(p.key);
  EXPECT_EQ(keys, (std::set<std::string>{"clipped lbNarrow", "clipped btNarrow", "clipped chbNarrow", "outside btOut",
                                         "overlap btA btB", "low rows sgLow", "clipped lvCols column 0"}));
}

struct FormCase {
  const char* name;
  std::function<TForm*(std::vector<std::shared_ptr<void>>& keep)> make;
};

// The form at 96, 144 and 192 DPI reached by WM_DPICHANGED and at the DPI
// the prefix gives: nothing the checker finds beyond what it finds at 96 (the
// form's own layout), and back at 96 every window where it was.
class FormAtDpi : public testing::TestWithParam<FormCase> {};

TEST_P(FormAtDpi, LayoutHoldsAtEachDpiAndComesBack) {
  std::vector<std::shared_ptr<void>> keep;
  TForm* form = GetParam().make(keep);
  ASSERT_NE(form, nullptr);
  const std::vector<LayoutProblem> atPrefix = CheckLayout(*form, nullptr);
  const int prefixDpi = form->CurrentDpi();
  RECT client;
  ::GetClientRect(form->Handle(), &client);
  const SIZE client96{::MulDiv(client.right, 96, prefixDpi), ::MulDiv(client.bottom, 96, prefixDpi)};
  SendDpiChanged(*form, 96, client96);
  const LayoutRecord base = RecordLayout(*form);
  const std::vector<LayoutProblem> at96 = CheckLayout(*form, nullptr);
  for (const LayoutProblem& p : at96) std::cout << "  at 96 DPI: " << p.key << ": " << p.detail << "\n";
  EXPECT_EQ(NewProblems(atPrefix, at96), "") << "at the prefix's " << prefixDpi << " DPI";
  for (int dpi : {144, 192}) {
    SendDpiChanged(*form, dpi, client96);
    ASSERT_EQ(form->CurrentDpi(), dpi);
    EXPECT_EQ(NewProblems(CheckLayout(*form, &base), at96), "") << "at " << dpi << " DPI";
  }
  SendDpiChanged(*form, 96, client96);
  EXPECT_EQ(LayoutText(RecordLayout(*form)), LayoutText(base));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormAtDpi,
    testing::Values(
        FormCase{"MainWindow",
                 [](std::vector<std::shared_ptr<void>>& keep) -> TForm* {
                   auto fm = std::shared_ptr<app::TfmProcess>(Create<app::TfmProcess>(&TestApplication()));
                   fm->Show();
                   keep.push_back(fm);
                   return fm.get();
                 }},
        FormCase{"MemoryViewer",
                 [](std::vector<std::shared_ptr<void>>& keep) -> TForm* {
                   auto target = std::make_shared<FixtureProcess>();
                   if (!target->ok()) return nullptr;
                   keep.push_back(target);
                   std::shared_ptr<memory::TfmDumpMem> viewer = ShowViewerOn(*target);
                   keep.push_back(viewer);
                   return viewer.get();
                 }},
        FormCase{"SearchOptions",
                 [](std::vector<std::shared_ptr<void>>&) -> TForm* {
                   TestApplication();
                   if (!search::fmSearch) search::fmSearch = TestApplication().CreateForm<search::TfmSearch>();
                   search::fmSearch->Show();
                   return search::fmSearch;
                 }},
        FormCase{"About",
                 [](std::vector<std::shared_ptr<void>>& keep) -> TForm* {
                   auto about = std::shared_ptr<app::TfmAbout>(Create<app::TfmAbout>(&TestApplication()));
                   about->Show();
                   keep.push_back(about);
                   return about.get();
                 }}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// Writes the 96-DPI layouts of the main window, the memory viewer, the About
// box and the search options to $TS_LAYOUT_DUMP (run by hand to compare the
// layouts of two builds).
TEST(DpiLayout, DISABLED_Dump) {
  const char* path = std::getenv("TS_LAYOUT_DUMP");
  ASSERT_NE(path, nullptr);
  std::string text;
  {
    auto fm = ui::CreateUnique<app::TfmProcess>(&TestApplication());
    fm->Show();
    text += "[fmProcess]\n" + LayoutText(RecordLayout(*fm));
  }
  {
    FixtureProcess target;
    ASSERT_TRUE(target.ok()) << target.error();
    auto viewer = ShowViewerOn(target);
    text += "[fmDumpMem]\n" + LayoutText(RecordLayout(*viewer));
    search::fmSearch->Show();
    text += "[fmSearch]\n" + LayoutText(RecordLayout(*search::fmSearch));
    search::fmSearch->Hide();
  }
  {
    auto about = ui::CreateUnique<app::TfmAbout>(&TestApplication());
    about->Show();
    text += "[fmAbout]\n" + LayoutText(RecordLayout(*about));
  }
  FILE* f = std::fopen(path, "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

}  // namespace
}  // namespace ts::test
