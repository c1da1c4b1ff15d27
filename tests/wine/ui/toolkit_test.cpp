// The component toolkit with real windows under Wine.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/listview.h"
#include "ui/menus.h"
#include "ui/pagectrl.h"
#include "ui/timer.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

class Toolkit : public testing::Test {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetName("fmTest");
  }
  std::unique_ptr<TForm> form;
};

std::string WindowText(HWND h) {
  char buf[256] = {};
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

TEST_F(Toolkit, PublishedPropertiesReadAndWriteLiveObjects) {
  auto* b = Make<TButton>(form.get(), "btGo");
  b->SetParent(form.get());
  b->SetCaption("Go");
  const TClassInfo& info = b->ClassType();
  EXPECT_EQ(b->ClassName(), "TButton");
  EXPECT_TRUE(b->InheritsFrom(TWinControl::StaticClass()));
  EXPECT_FALSE(b->InheritsFrom(TForm::StaticClass()));
  // The type test goes by the same class information.
  EXPECT_EQ(As<TWinControl>(b), b);
  EXPECT_EQ(As<TButton>(static_cast<TObject*>(b)), b);
  EXPECT_EQ(As<TForm>(b), nullptr);
  EXPECT_EQ(As<TButton>(static_cast<TObject*>(nullptr)), nullptr);
  EXPECT_EQ(As<TForm>(b->Parent()), form.get());

  const TPropInfo* caption = info.FindProperty("Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->kind, TTypeKind::String);
  EXPECT_EQ(caption->get(*b).text, "Go");
  caption->set(*b, TPropValue{0, "Stop", nullptr});
  EXPECT_EQ(WindowText(b->Handle()), "Stop");

  const TPropInfo* width = info.FindProperty("Width");
  ASSERT_NE(width, nullptr);
  width->set(*b, TPropValue{123, {}, nullptr});
  RECT r;
  GetWindowRect(b->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 123);

  const TPropInfo* align = info.FindProperty("Align");
  ASSERT_NE(align, nullptr);
  EXPECT_EQ(align->kind, TTypeKind::Enumeration);
  EXPECT_EQ(align->enumNames.at(static_cast<size_t>(align->get(*b).ordinal)), "alNone");

  // Ancestors' properties come first, each name once.
  const auto props = info.Properties();
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props.front()->name, "Name");
  int names = 0;
  for (const TPropInfo* p : props) names += p->name == "Name";
  EXPECT_EQ(names, 1);
  EXPECT_NE(form->FindComponent("btGo"), nullptr);
}

// Controls given an aligned place in a panel whose window already stands at
// its size: windowed and graphic controls alike.
TEST_F(Toolkit, AlignedControlsTakeTheirPlaceWhenGivenAParent) {
  form->SetClientSize(400, 300);
  auto* panel = Make<TPanel>(form.get(), "pnBottom");
  panel->SetHeight(28);
  panel->SetAlign(alBottom);
  panel->SetParent(form.get());
  ASSERT_EQ(panel->Width(), 400);
  struct Case {
    TControl* control;
    TAlign align;
    int left, top, width, height;
  } cases[] = {
      {Make<TButton>(form.get(), "btLeft"), alLeft, 0, 0, 124, 28},
      {Make<TLabel>(form.get(), "lbRight"), alRight, 400 - 124, 0, 124, 28},
      {Make<TLabel>(form.get(), "lbClient"), alClient, 124, 0, 400 - 2 * 124, 28},
  };
  for (const Case& c : cases) {
    c.control->SetWidth(124);
    c.control->SetAlign(c.align);
    c.control->SetParent(panel);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    EXPECT_EQ(c.control->Left(), c.left);
    EXPECT_EQ(c.control->Top(), c.top);
    EXPECT_EQ(c.control->Width(), c.width);
    EXPECT_EQ(c.control->Height(), c.height);
  }
}

// What a control's window was sent while it came into sight.
struct ShowWatch {
  static inline HWND watched = nullptr;
  static inline RECT rectAtShow{};
  static inline int frames = 0;  // WM_NCPAINT
  static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->hwnd == watched) {
      if (m->message == WM_SHOWWINDOW && m->wParam) GetWindowRect(m->hwnd, &rectAtShow);
      if (m->message == WM_NCPAINT) ++frames;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
};

// An aligned control that comes into sight is at its place before its
// window shows, so its frame and scroll bars are drawn once, at that size.
TEST_F(Toolkit, AlignedControlIsPlacedBeforeItShows) {
  form->SetClientSize(400, 300);
  form->Show();
  auto* grid = Make<TStringGrid>(form.get(), "sgClient");
  grid->SetVisible(false);
  grid->SetColCount(8);
  grid->SetRowCount(100);
  grid->SetAlign(alClient);
  grid->SetParent(form.get());
  Application->ProcessMessages();
  ShowWatch::watched = grid->Handle();
  ShowWatch::frames = 0;
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, ShowWatch::Hook, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  grid->SetVisible(true);
  UnhookWindowsHookEx(hook);
  RECT client;
  GetClientRect(form->Handle(), &client);
  MapWindowPoints(form->Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_TRUE(EqualRect(&ShowWatch::rectAtShow, &client))
      << ShowWatch::rectAtShow.right - ShowWatch::rectAtShow.left << "x"
      << ShowWatch::rectAtShow.bottom - ShowWatch::rectAtShow.top;
  EXPECT_EQ(ShowWatch::frames, 1);
  EXPECT_TRUE(IsWindowVisible(grid->Handle()));
  grid->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(grid->Handle()));
}

TEST_F(Toolkit, ModalFormReturnsTheResultOfItsButtons) {
  auto* ok = Make<TButton>(form.get(), "btOk");
  ok->SetParent(form.get());
  ok->SetModalResult(mrOk);
  ScriptedResponder responder;
  responder.ExpectModal([&](TForm& f) {
    EXPECT_EQ(&f, form.get());
    EXPECT_TRUE(IsWindowVisible(f.Handle()));
    EXPECT_TRUE(f.Modal());
    ok->Click();
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  // Closing a modal form cancels it.
  responder.ExpectModal([](TForm& f) { f.Close(); });
  EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(Toolkit, TimerFiresWhileMessagesArePumped) {
  auto* t = Make<TTimer>(form.get(), "tm");
  int ticks = 0;
  t->OnTimer = [&](TObject*) { ++ticks; };
  t->SetInterval(10);
  t->SetEnabled(true);
  EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }, 5000));
  t->SetEnabled(false);
  const int stopped = ticks;
  PumpMessages();
  Sleep(ScaledMs(50));
  PumpMessages();
  EXPECT_EQ(ticks, stopped);
}

TEST_F(Toolkit, RadioMenuItemsUncheckTheirGroup) {
  auto* pm = Make<TPopupMenu>(form.get(), "pm");
  bool popped = false;
  pm->OnPopup = [&](TObject*) { popped = true; };
  TMenuItem* a = NewItem(form.get(), "a", "A", pm->Items());
  TMenuItem* b = NewItem(form.get(), "b", "B", pm->Items());
  TMenuItem* c = NewItem(form.get(), "c", "C", pm->Items());
  for (TMenuItem* i : {a, b}) {
    i->SetRadioItem(true);
    i->SetGroupIndex(1);
  }
  c->SetChecked(true);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked());  // not in the radio group
  pm->DoPopup();
  EXPECT_TRUE(popped);
  int clicks = 0;
  a->OnClick = [&](TObject*) { ++clicks; };
  a->SetEnabled(false);
  a->Click();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Toolkit, ListViewSortsSelectsAndDeletes) {
  auto* lv = Make<TListView>(form.get(), "lv");
  lv->SetParent(form.get());
  lv->SetMultiSelect(true);
  lv->AddColumn("Name", 80);
  lv->AddColumn("Value", 80, LVCFMT_RIGHT);
  for (const char* n : {"delta", "alpha", "charlie", "bravo"}) {
    TListItem* it = lv->AddItem();
    it->SetCaption(n);
    it->AddSubItem(std::string(n).substr(0, 2));
  }
  EXPECT_EQ(lv->Count(), 4);
  lv->CustomSort([](TListItem* a, TListItem* b) { return a->Caption().compare(b->Caption()); });
  EXPECT_EQ(lv->Item(0)->Caption(), "alpha");
  EXPECT_EQ(lv->Item(3)->Caption(), "delta");
  EXPECT_EQ(lv->Item(1)->SubItem(0), "br");
  lv->Item(3)->SetSelected(true);
  lv->Item(1)->SetSelected(true);
  EXPECT_EQ(lv->SelCount(), 2);
  EXPECT_EQ(lv->Selected()->Caption(), "bravo");  // first in list order
  lv->DeleteItem(lv->Selected());
  EXPECT_EQ(lv->Count(), 3);
  EXPECT_EQ(lv->Selected()->Caption(), "delta");
  EXPECT_EQ(lv->ColumnCaption(1), "Value");
}

TEST_F(Toolkit, GroupBoxPaintsItsInsideInItsColour) {
  auto* gb = Make<TGroupBox>(form.get(), "gbTest");
  gb->SetCaption("Columns");
  gb->SetBounds(8, 8, 112, 90);
  gb->SetParent(form.get());
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 112, 90);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  for (TColor colour : {clBtnFace, clAqua}) {
    gb->SetColor(colour);
    PatBlt(dc, 0, 0, 112, 90, BLACKNESS);
    SendMessageA(gb->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, 56, 45), ColorToRGB(colour)) << colour;
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST_F(Toolkit, PageControlKeepsIndexesOfHiddenTabs) {
  auto* pc = Make<TPageControl>(form.get(), "pc");
  pc->SetParent(form.get());
  std::vector<TTabSheet*> pages;
  for (const char* c : {"One", "Two", "Three"}) {
    auto* p = Make<TTabSheet>(form.get(), c);
    p->SetCaption(c);
    p->SetPageControl(pc);
    pages.push_back(p);
  }
  int changes = 0;
  pc->OnChange = [&](TObject*) { ++changes; };
  pages[1]->SetTabVisible(false);
  EXPECT_EQ(SendMessageA(pc->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(pages[2]->PageIndex(), 2);
  pc->SelectPage(pages[2]);
  EXPECT_EQ(pc->ActivePageIndex(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(pages[2]->Visible());
  EXPECT_FALSE(pages[0]->Visible());
}

}  // namespace
}  // namespace ts::test
