// The thread windows over the fixture target's window set, worked as a
// person works them: the tree, the style lists clicked, Refresh, search,
// Send Message through its dialog, and the windows that open it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/UMain.h"
#include "base/hex_text.h"
#include "details/UPInfoSInfo.h"
#include "platform/system_error.h"
#include "windows/UMessages.h"
#include "windows/USendMessage.h"
#include "windows/UThreadWin.h"
#include "windows/window_nodes.h"
#include "wine/support/fixture_suite.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using windows::TfmThWin;

std::string Hex(HWND w) { return IntToHex(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(w)), 8); }

HWND LateWindow() { return FindWindowA(fixture::kWindowClass, fixture::kLateWindowTitle); }

// Asks the target for its late window; null when it did not come.
HWND MakeLateWindow(const FixtureProcess& target) {
  PostMessageA(target.window(), fixture::kLateWindowMessage, 0, 0);
  return WaitFor([] { return LateWindow() != nullptr; }) ? LateWindow() : nullptr;
}

// The system's texts, as the boxes show them.
constexpr char kAccessDeniedText[] = "Access denied";
constexpr char kInvalidWindowText[] = "Invalid window handle";

// The suite's target as a test found it: the styles of the window set's
// windows. A test that changes them through the window gets them back after
// it, also when it failed; so does the late window (the target starts
// without one). A test that hangs a thread has its own target.
class TargetStyles {
 public:
  explicit TargetStyles(const FixtureProcess& target) {
    for (HWND w : {target.window(), target.blank_window(), target.hang_window()}) Take(w);
    for (HWND c = GetWindow(target.window(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) Take(c);
  }
  // Puts back every style that changed; false when one would not go back.
  bool Restore() const {
    bool ok = true;
    for (const Saved& s : saved_) {
      for (auto [index, value] : {std::pair{GWL_STYLE, s.style}, std::pair{GWL_EXSTYLE, s.exStyle}})
        if (GetWindowLongA(s.window, index) != value) {
          SetWindowLongA(s.window, index, value);
          ok = ok && GetWindowLongA(s.window, index) == value;
        }
    }
    return ok;
  }

 private:
  struct Saved {
    HWND window;
    LONG style, exStyle;
  };
  void Take(HWND w) { saved_.push_back({w, GetWindowLongA(w, GWL_STYLE), GetWindowLongA(w, GWL_EXSTYLE)}); }
  std::vector<Saved> saved_;
};

class ThreadWindows : public WindowSetFixtureSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fx->ok()) << fx->error();
    ASSERT_EQ(LateWindow(), nullptr) << "an earlier test left the late window";
    ASSERT_EQ(fx->Messages().hung, 0u) << "an earlier test hung the suite's target";
    styles = std::make_unique<TargetStyles>(*fx);
    windows::fmMess = ui::Create<windows::TfmMess>(&TestApplication());
    windows::fmSendMes = ui::Create<windows::TfmSendMes>(&TestApplication());
    fm = ui::CreateUnique<TfmThWin>(&TestApplication());
    fm->FForProcess = true;
    fm->LoadProcessThreads(fx->pid());
    fm->Show();
  }
  void TearDown() override {
    fm.reset();
    delete windows::fmSendMes;
    delete windows::fmMess;
    windows::fmSendMes = nullptr;
    windows::fmMess = nullptr;
    if (!styles) return;
    EXPECT_TRUE(styles->Restore());
    styles.reset();
    if (HWND late = LateWindow()) {
      PostMessageA(late, WM_CLOSE, 0, 0);
      EXPECT_TRUE(WaitFor([&] { return !IsWindow(late); })) << "the late window would not close";
    }
    EXPECT_EQ(fx->Messages().hung, 0u) << "the suite's target is hung";
  }
  TTreeNode* NodeOf(HWND w) const {
    for (int i = 0; i < fm->tv->Count(); ++i)
      if (fm->tv->NodeAt(i)->Data() == reinterpret_cast<intptr_t>(w)) return fm->tv->NodeAt(i);
    return nullptr;
  }
  TTreeNode* ThreadNode(DWORD tid) const {
    for (TTreeNode* n : fm->tv->Roots())
      if (n->Text() == ThreadNodeText(tid)) return n;
    return nullptr;
  }
  void Select(HWND w) {
    TTreeNode* n = NodeOf(w);
    ASSERT_NE(n, nullptr) << Hex(w);
    fm->tv->SetSelected(n);
  }
  // Clicks the box of a style row as the mouse does.
  static void ClickRow(TCheckListBox* list, const char* name) {
    int row = -1;
    for (int i = 0; i < list->ItemCount(); ++i)
      if (list->ItemText(i) == name) row = i;
    ASSERT_GE(row, 0) << name;
    SendMessageA(list->Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
    const RECT box = list->CheckRect(row);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list->Handle(), WM_LBUTTONUP, 0, at);
  }
  static bool RowChecked(TCheckListBox* list, const char* name) {
    for (int i = 0; i < list->ItemCount(); ++i)
      if (list->ItemText(i) == name) return list->Checked(i);
    ADD_FAILURE() << name;
    return false;
  }
  // Send Message with the dialog filled as a person fills it.
  void Send(const std::string& message, const std::string& w, const std::string& l, bool hex = true) {
    ScriptedResponder responder;
    responder.ExpectModal([&](TForm& f) {
      auto& d = dynamic_cast<windows::TfmSendMes&>(f);
      ClickButton(*(hex ? d.rbHex : d.rbDec));
      d.edMessage->SetText(message);
      d.edwParam->SetText(w);
      d.edlParam->SetText(l);
      ClickButton(*d.btSend);
    });
    ClickButton(*fm->btSendMessage);
  }

  std::unique_ptr<TfmThWin> fm;
  std::unique_ptr<TargetStyles> styles;
};

TEST_F(ThreadWindows, TheTreeHoldsEveryWindowOnceUnderItsParent) {
  EXPECT_EQ(fm->Caption(), "Windows from Thread");
  TTreeNode* main = ThreadNode(fx->main_thread_id());
  TTreeNode* hang = ThreadNode(fx->hang_thread_id());
  ASSERT_NE(main, nullptr);
  ASSERT_NE(hang, nullptr);
  EXPECT_TRUE(main->Expanded());
  TTreeNode* top = NodeOf(fx->window());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Parent(), main);
  const std::string instance =
      IntToHex(static_cast<uint64_t>(GetWindowLongPtrA(fx->window(), GWLP_HINSTANCE)), kEditionAddress.digits);
  EXPECT_EQ(top->Text(), "H(" + Hex(fx->window()) + ") CN(" + fixture::kWindowClass + ") T(" +
                             fixture::kWindowTitle + ") HI(" + instance + ")");
  ASSERT_EQ(top->Children().size(), 2u);
  EXPECT_NE(top->Children()[0]->Text().find("CN(Button) T(Fixture button)"), std::string::npos)
      << top->Children()[0]->Text();
  // An edit's text is no caption another process can read.
  EXPECT_NE(top->Children()[1]->Text().find(std::string("CN(Edit) T(") + kNoTitle + ")"), std::string::npos)
      << top->Children()[1]->Text();
  TTreeNode* blank = NodeOf(fx->blank_window());
  ASSERT_NE(blank, nullptr);
  EXPECT_NE(blank->Text().find(std::string("T(") + kNoTitle + ")"), std::string::npos) << blank->Text();
  EXPECT_EQ(NodeOf(fx->hang_window())->Parent(), hang);
  // Each window once.
  std::set<intptr_t> seen;
  for (int i = 0; i < fm->tv->Count(); ++i)
    if (intptr_t d = fm->tv->NodeAt(i)->Data()) {
      EXPECT_TRUE(seen.insert(d).second) << fm->tv->NodeAt(i)->Text();
    }
  // A thread node leaves the lists disabled.
  fm->tv->SetSelected(main);
  EXPECT_FALSE(fm->clbStyles->Enabled());
  EXPECT_EQ(fm->clbStyles->Color(), clBtnFace);
}

TEST_F(ThreadWindows, RefreshShowsAWindowMadeAfterTheTree) {
  const HWND late = MakeLateWindow(*fx);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(NodeOf(late), nullptr);
  ClickButton(*fm->btRefresh);
  TTreeNode* n = NodeOf(late);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->Parent(), ThreadNode(fx->main_thread_id()));
}

TEST_F(ThreadWindows, StyleRowsWriteTheirBitsAndKeepTheControlsOwn) {
  const HWND edit = FindWindowExA(fx->window(), nullptr, "Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  Select(edit);
  EXPECT_TRUE(fm->clbStyles->Enabled());
  EXPECT_TRUE(RowChecked(fm->clbStyles, "WS_CHILD"));
  EXPECT_TRUE(RowChecked(fm->clbExStyles, "WS_EX_CLIENTEDGE"));
  const LONG before = GetWindowLongA(edit, GWL_STYLE);
  ASSERT_TRUE(before & ES_AUTOHSCROLL);
  ClickRow(fm->clbStyles, "WS_VSCROLL");
  EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE), before | WS_VSCROLL);
  EXPECT_TRUE(RowChecked(fm->clbStyles, "WS_VSCROLL"));
  ClickRow(fm->clbStyles, "WS_VSCROLL");
  EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE), before) << "the edit keeps ES_AUTOHSCROLL";
  ClickRow(fm->clbExStyles, "WS_EX_CLIENTEDGE");
  EXPECT_FALSE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  ClickRow(fm->clbExStyles, "WS_EX_CLIENTEDGE");
  EXPECT_TRUE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

  // The caption row holds the border bit.
  Select(fx->window());
  ClickRow(fm->clbStyles, "WS_BORDER");
  EXPECT_TRUE(GetWindowLongA(fx->window(), GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(RowChecked(fm->clbStyles, "WS_BORDER")) << "the list shows the window as it is";
}

// A window of a class of the test program's own, on the test's thread: a
// process may write only its own classes. The class's style is put back
// when it goes, also after a failed test.
class OwnClassWindow {
 public:
  static constexpr char kClass[] = "TsOwnClassWindow";
  explicit OwnClassWindow(UINT style) : style_(style) {
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    if (RegisterClassA(&wc))
      window_ = CreateWindowExA(0, kClass, "Own class window", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                wc.hInstance, nullptr);
  }
  ~OwnClassWindow() {
    if (window_) {
      SetClassLongA(window_, GCL_STYLE, static_cast<LONG>(style_));
      DestroyWindow(window_);
    }
    UnregisterClassA(kClass, GetModuleHandleA(nullptr));
  }
  OwnClassWindow(const OwnClassWindow&) = delete;
  OwnClassWindow& operator=(const OwnClassWindow&) = delete;
  HWND get() const { return window_; }
  DWORD ClassStyle() const { return static_cast<DWORD>(GetClassLongA(window_, GCL_STYLE)); }

 private:
  UINT style_;
  HWND window_ = nullptr;
};

// A row of the class list writes the class long of the window's class: its
// own bit only, the bits no row names (CS_DROPSHADOW) kept.
TEST_F(ThreadWindows, ClassStylesAreTheClassLongs) {
  constexpr DWORD kDropShadow = 0x00020000;
  const DWORD cls = CS_VREDRAW | CS_HREDRAW | kDropShadow;
  OwnClassWindow own(cls);
  ASSERT_NE(own.get(), nullptr);
  ASSERT_EQ(own.ClassStyle(), cls);
  fm->FForProcess = false;
  fm->ClearTree();
  fm->AddThreadWindows(GetCurrentThreadId());
  EXPECT_TRUE(fm->tbsClsStyle->TabVisible());
  Select(own.get());
  for (int i = 0; i < fm->clbClsStyles->ItemCount(); ++i) {
    const std::string name = fm->clbClsStyles->ItemText(i);
    EXPECT_EQ(fm->clbClsStyles->Checked(i), name == "CS_VREDRAW" || name == "CS_HREDRAW") << name;
  }
  ScriptedResponder responder;  // fails on any box
  ClickRow(fm->clbClsStyles, "CS_DBLCLKS");
  EXPECT_EQ(own.ClassStyle(), cls | CS_DBLCLKS);
  EXPECT_TRUE(RowChecked(fm->clbClsStyles, "CS_DBLCLKS"));
  ClickRow(fm->clbClsStyles, "CS_HREDRAW");
  EXPECT_EQ(own.ClassStyle(), (cls | CS_DBLCLKS) & ~CS_HREDRAW);
  EXPECT_FALSE(RowChecked(fm->clbClsStyles, "CS_HREDRAW"));
  // Back as it was, through the same rows.
  ClickRow(fm->clbClsStyles, "CS_HREDRAW");
  ClickRow(fm->clbClsStyles, "CS_DBLCLKS");
  EXPECT_EQ(own.ClassStyle(), cls);
  EXPECT_FALSE(RowChecked(fm->clbClsStyles, "CS_DBLCLKS"));
  EXPECT_TRUE(responder.Boxes().empty());
}

// The class of another process's window is not written: the system's reason
// in an error box, the class and its list as they were.
TEST_F(ThreadWindows, WritingTheClassOfAnotherProcessIsRefusedWithTheSystemsReason) {
  Select(fx->window());
  const DWORD cls = static_cast<DWORD>(GetClassLongA(fx->window(), GCL_STYLE));
  EXPECT_EQ(RowChecked(fm->clbClsStyles, "CS_DBLCLKS"), (cls & CS_DBLCLKS) != 0);
  ScriptedResponder responder;
  responder.ExpectMessageBox(IDOK);
  ClickRow(fm->clbClsStyles, "CS_DBLCLKS");
  EXPECT_EQ(static_cast<DWORD>(GetClassLongA(fx->window(), GCL_STYLE)), cls);
  EXPECT_EQ(RowChecked(fm->clbClsStyles, "CS_DBLCLKS"), (cls & CS_DBLCLKS) != 0) << "the list shows the class";
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, kAccessDeniedText);
  EXPECT_EQ(responder.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
}

TEST_F(ThreadWindows, SendMessageInHexDecAndFromTheCatalogue) {
  Select(fx->window());
  const uint32_t before = fx->Messages().count;
  Send("00008051", "00001234", "FFFFFFFE");
  fixture::MessageRecord rec = fx->Messages();
  EXPECT_EQ(rec.count, before + 1);
  EXPECT_EQ(rec.wParam, 0x1234u);
  EXPECT_EQ(rec.lParam, static_cast<uint64_t>(-2)) << "a negative lParam arrives sign-extended";
  EXPECT_EQ(windows::fmSendMes->edHWND->Text(), Hex(fx->window()));

  Send("32849", "-1", "7", false);
  rec = fx->Messages();
  EXPECT_EQ(rec.count, before + 2);
  // WPARAM is unsigned: -1 sets every bit of the edition's width, no more.
  EXPECT_EQ(rec.wParam, static_cast<uint64_t>(static_cast<WPARAM>(-1)));
  EXPECT_EQ(rec.lParam, 7u);

  // WM_CLOSE picked in the catalogue by its number closes the late window.
  const HWND target = MakeLateWindow(*fx);
  ASSERT_NE(target, nullptr);
  ClickButton(*fm->btRefresh);
  Select(target);
  ScriptedResponder responder;
  responder.ExpectModal([&](TForm& f) {
    auto& d = dynamic_cast<windows::TfmSendMes&>(f);
    ClickButton(*d.rbHex);
    d.edMessage->SetText("10");
    d.edwParam->SetText("0");
    d.edlParam->SetText("0");
    responder.ExpectModal([&](TForm&) {
      EXPECT_EQ(windows::fmMess->sgMess->Cell(0, windows::fmMess->sgMess->Row()), "WM_CLOSE");
      ClickButton(*windows::fmMess->BitBtn1);
    });
    ClickButton(*d.btMess);
    EXPECT_EQ(d.edMessage->Text(), "00000010");
    ClickButton(*d.btSend);
  });
  ClickButton(*fm->btSendMessage);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(target); }));

  // The node of a window that is gone: its error.
  responder.ExpectModal([&](TForm& f) { ClickButton(*dynamic_cast<windows::TfmSendMes&>(f).btSend); });
  responder.ExpectMessageBox(IDOK);
  ClickButton(*fm->btSendMessage);
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, kInvalidWindowText);
}

// The hung thread stays hung until its process ends: a target of its own.
TEST_F(ThreadWindows, ASendToAThreadThatDoesNotAnswerEndsWithinTheBound) {
  FixtureProcess own({.windowSet = true});
  ASSERT_TRUE(own.ok()) << own.error();
  fm->LoadProcessThreads(own.pid());
  Select(own.hang_window());
  ASSERT_TRUE(own.HangThread());
  ScriptedResponder responder;
  responder.ExpectModal([&](TForm& f) {
    auto& d = dynamic_cast<windows::TfmSendMes&>(f);
    ClickButton(*d.rbHex);
    d.edMessage->SetText("00000000");
    d.edwParam->SetText("0");
    d.edlParam->SetText("0");
    ClickButton(*d.btSend);
  });
  responder.ExpectMessageBox(IDOK);
  const auto start = std::chrono::steady_clock::now();
  ClickButton(*fm->btSendMessage);
  const auto took = std::chrono::steady_clock::now() - start;
  // The program's wait is its own 5 s on any machine; the test's work around
  // it runs slower on a slow one.
  EXPECT_LT(took, std::chrono::milliseconds(windows::kSendTimeoutMs + ScaledMs(3000)));
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, windows::kNoAnswerText);
  EXPECT_TRUE(responder.Boxes()[0].flags & MB_ICONERROR);
}

TEST_F(ThreadWindows, SearchFindsNodesAndExaminesTheLastBeforeWrapping) {
  fm->tv->SetSelected(fm->tv->NodeAt(fm->tv->Count() - 2));
  ClickButton(*fm->btSearch);
  ASSERT_TRUE(fm->fd->IsOpen());
  const std::string last = fm->tv->NodeAt(fm->tv->Count() - 1)->Text();
  fm->fd->SetText(last.substr(0, 11));  // "H(xxxxxxxx)" of the last node
  SendMessageA(fm->fd->Handle(), WM_COMMAND, IDOK, 0);
  Application->ProcessMessages();
  EXPECT_EQ(fm->tv->Selected(), fm->tv->NodeAt(fm->tv->Count() - 1));
  // "Thread(" down from there wraps to the first thread node.
  fm->fd->SetText("thread(");
  SendMessageA(fm->fd->Handle(), WM_COMMAND, IDOK, 0);
  Application->ProcessMessages();
  EXPECT_EQ(fm->tv->Selected(), fm->tv->NodeAt(0));
  fm->pmTV->DoPopup(fm->tv);
  EXPECT_FALSE(fm->miSend->Enabled()) << "a thread node has no window";
  fm->fd->CloseDialog();
}

TEST_F(ThreadWindows, MainAndDetailsWindowsOpenIt) {
  auto main = ui::CreateUnique<app::TfmProcess>(&TestApplication());
  main->btRefreshClick(main.get());
  TListItem* row = nullptr;
  for (int i = 0; i < main->LV->Count() && !row; ++i)
    if (main->RowProcessId(main->LV->Item(i)) == fx->pid()) row = main->LV->Item(i);
  ASSERT_NE(row, nullptr);
  row->SetSelected(true);
  ScriptedResponder responder;
  responder.ExpectModal([&](TForm& f) {
    auto& w = dynamic_cast<TfmThWin&>(f);
    EXPECT_EQ(w.Caption(), "Windows from Thread - " + row->SubItem(0));
    EXPECT_TRUE(w.FForProcess);
    EXPECT_NE(NodeOf(fx->window()), nullptr);
    EXPECT_GE(static_cast<int>(w.tv->Roots().size()), 2);
    w.btClose->Click();
  });
  ClickButton(*main->btWindows);

  auto details = ui::CreateUnique<details::TfmPISI>(&TestApplication());
  details->FProcessID = fx->pid();
  details->ShowProcessInfoNT();
  details->ShowSystemInfo();
  details->ShowPage();
  details->pc->SelectPage(details->ts2);
  TListItem* thread = nullptr;
  for (int i = 0; i < details->LV->Count() && !thread; ++i)
    if (details->LV->Item(i)->Caption() == IntToHex(fx->hang_thread_id(), 8)) thread = details->LV->Item(i);
  ASSERT_NE(thread, nullptr);
  thread->SetSelected(true);
  responder.ExpectModal([&](TForm& f) {
    auto& w = dynamic_cast<TfmThWin&>(f);
    EXPECT_EQ(w.Caption(), "Windows from Thread");
    EXPECT_FALSE(w.FForProcess);
    ASSERT_EQ(w.tv->Roots().size(), 1u);
    EXPECT_EQ(w.tv->Roots()[0]->Text(), ThreadNodeText(fx->hang_thread_id()));
    w.btClose->Click();
  });
  details->miThreadWindows->Click();
}

TEST_F(ThreadWindows, OpeningAndClosingLeavesNothing) {
  fm.reset();
  EXPECT_TRUE(LeavesNothing(
      [&] {
        auto w = ui::CreateUnique<TfmThWin>(&TestApplication());
        w->FForProcess = true;
        w->LoadProcessThreads(fx->pid());
        w->Show();
        w->tv->SetSelected(w->tv->NodeAt(1));
        TestApplication().ProcessMessages();
      },
      200));
}

}  // namespace
}  // namespace ts::test
