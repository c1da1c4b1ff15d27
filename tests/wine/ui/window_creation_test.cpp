// When and how the toolkit makes a control's window: at its first need, by
// the most derived class's create parameters, and with the system's error
// text when the system refuses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/system_error.h"
#include "ui/forms.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

// A form that changes its window's style and notes its window's birth.
class TStampedForm : public TForm {
 public:
  TStampedForm(TComponent* owner, bool childInConstructor) : TForm(owner) {
    SetBorderStyle(bsDialog);
    if (childInConstructor) Make<TButton>(this, "btChild")->SetParent(this);
  }
  int createParamsCalls = 0;
  HWND bornAs = nullptr;

 protected:
  void GetCreateParams(CreateParams& p) override {
    TForm::GetCreateParams(p);
    p.exStyle |= WS_EX_TOOLWINDOW;
    ++createParamsCalls;
  }
  void HandleCreated() override {
    TForm::HandleCreated();
    bornAs = hwnd_;
  }
};

struct FirstNeed {
  const char* name;
  bool childInConstructor;
  std::function<void(TForm&)> need;
};

TEST(WindowCreation, ADerivedFormsCreateParamsAndHandleCreatedRunAtTheFirstNeed) {
  const FirstNeed needs[] = {
      {"Handle", false, [](TForm& f) { f.Handle(); }},
      {"HandleNeeded", false, [](TForm& f) { f.HandleNeeded(); }},
      {"Show", false, [](TForm& f) { f.Show(); }},
      {"a child in the constructor", true, [](TForm&) {}},
      {"a child given later", false, [](TForm& f) { Make<TPanel>(&f, "pnLater")->SetParent(&f); }},
  };
  for (const FirstNeed& n : needs) {
    SCOPED_TRACE(n.name);
    auto form = ui::CreateUnique<TStampedForm>(&TestApplication(), n.childInConstructor);
    if (!n.childInConstructor) {
      EXPECT_FALSE(form->HandleAllocated());
      EXPECT_EQ(form->createParamsCalls, 0);
    }
    n.need(*form);
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_EQ(form->bornAs, form->Handle());
    EXPECT_EQ(form->createParamsCalls, 1);
    EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    // The children given before the window came with it.
    for (TControl* c : form->Controls()) EXPECT_EQ(GetParent(As<TWinControl>(c)->Handle()), form->Handle());
  }
}

TEST(WindowCreation, ClientSizeSetBeforeTheWindowHoldsForTheWindowsFrame) {
  for (TBorderStyle style : {bsSizeable, bsDialog, bsSingle, bsNone}) {
    auto form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBorderStyle(style);
    form->SetClientSize(245, 101);
    EXPECT_FALSE(form->HandleAllocated());
    RECT r;
    GetClientRect(form->Handle(), &r);
    EXPECT_EQ(r.right, 245) << style;
    EXPECT_EQ(r.bottom, 101) << style;
    EXPECT_EQ(form->ClientWidth(), 245);
  }
}

TEST(WindowCreation, EachBorderStyleHasItsFrame) {
  struct Case {
    TBorderStyle style;
    bool caption, sysMenu, minimize, maximize, sizeable, dialogFrame;
  };
  const Case cases[] = {
      {bsSizeable, true, true, true, true, true, false},
      {bsDialog, true, true, false, false, false, true},
      {bsSingle, true, true, true, false, false, false},
      {bsNone, false, false, false, false, false, false},
  };
  for (bool made : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.style) + (made ? " on a made window" : " before the window"));
      auto form = ui::CreateUnique<TForm>(&TestApplication());
      if (made) form->HandleNeeded();
      form->SetBorderStyle(c.style);
      const LONG style = GetWindowLongA(form->Handle(), GWL_STYLE);
      const LONG ex = GetWindowLongA(form->Handle(), GWL_EXSTYLE);
      EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, c.caption);
      EXPECT_EQ((style & WS_SYSMENU) != 0, c.sysMenu);
      EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimize);
      EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maximize);
      EXPECT_EQ((style & WS_THICKFRAME) != 0, c.sizeable);
      EXPECT_EQ((ex & WS_EX_DLGMODALFRAME) != 0, c.dialogFrame);
    }
  }
}

TEST(WindowCreation, ShowModalMakesTheWindowItShows) {
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  ScriptedResponder responder;
  responder.ExpectModal([](TForm& f) {
    EXPECT_TRUE(IsWindowVisible(f.Handle()));
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_TRUE(form->HandleAllocated());
}

// A control of a window class nobody registered: the system refuses it.
class TUnregisteredControl : public TWinControl {
 public:
  using TWinControl::TWinControl;

 protected:
  void GetCreateParams(CreateParams& p) override {
    TWinControl::GetCreateParams(p);
    p.className = L"TsNoSuchWindowClass";
  }
};

TEST(WindowCreation, AWindowTheSystemRefusesRaisesTheSystemsErrorText) {
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  form->HandleNeeded();
  auto* c = new TUnregisteredControl(form.get());
  // The system's text for its code: Wine says the class does not exist,
  // Windows that it cannot find the window class.
  const std::string wine = platform::SystemErrorText(ERROR_CLASS_DOES_NOT_EXIST);
  const std::string windows = platform::SystemErrorText(ERROR_CANNOT_FIND_WND_CLASS);
  ASSERT_FALSE(wine.empty());
  ASSERT_FALSE(windows.empty());
  try {
    c->SetParent(form.get());
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(e.what() == wine || e.what() == windows) << e.what();
  }
  EXPECT_FALSE(c->HandleAllocated());
  // Asked again, it raises again rather than handing out no window.
  EXPECT_THROW(c->HandleNeeded(), std::runtime_error);
}

}  // namespace
}  // namespace ts::test
