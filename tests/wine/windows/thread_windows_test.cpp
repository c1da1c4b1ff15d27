// The thread windows over the fixture target's window set, worked as a
// person works them: the tree, the style lists clicked, Refresh, search,
// Send Message through its dialog, and the windows that open it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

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

class ThreadWindows : public WindowSetFixtureSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fx->ok()) << fx->error();
    windows::fmMess = new windows::TfmMess(&TestApplication());
    windows::fmSendMes = new windows::TfmSendMes(&TestApplication());
    fm = std::make_unique<TfmThWin>(&TestApplication());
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
  const auto late = [] { return FindWindowA(fixture::kWindowClass, fixture::kLateWindowTitle); };
  if (!late()) {
    PostMessageA(fx->window(), fixture::kLateWindowMessage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return late() != nullptr; }));
    EXPECT_EQ(NodeOf(late()), nullptr);
  }
  ClickButton(*fm->btRefresh);
  TTreeNode* n = NodeOf(late());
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

TEST_F(ThreadWindows, ClassStylesAreTheClassLongs) {
  EXPECT_TRUE(fm->tbsClsStyle->TabVisible());
  Select(fx->window());
  const DWORD cls = GetClassLongA(fx->window(), GCL_STYLE);
  for (int i = 0; i < fm->clbClsStyles->ItemCount(); ++i) {
    const std::string name = fm->clbClsStyles->ItemText(i);
    const bool want = (name == "CS_VREDRAW" && (cls & CS_VREDRAW)) || (name == "CS_HREDRAW" && (cls & CS_HREDRAW)) ||
                      (name == "CS_DBLCLKS" && (cls & CS_DBLCLKS));
    if (name == "CS_VREDRAW" || name == "CS_HREDRAW" || name == "CS_DBLCLKS") {
      EXPECT_EQ(fm->clbClsStyles->Checked(i), want) << name;
    }
  }
  // Writing the class of another process's window: done where the system
  // allows it, else refused with the system's reason; the list shows the
  // class as it is. A probe of the same call tells which.
  SetLastError(0);
  const DWORD probe = SetClassLongA(fx->window(), GCL_STYLE, static_cast<LONG>(cls));
  const DWORD probeError = probe == 0 ? GetLastError() : 0;
  ScriptedResponder responder;
  if (probeError) responder.ExpectMessageBox(IDOK);
  ClickRow(fm->clbClsStyles, "CS_DBLCLKS");
  const DWORD now = GetClassLongA(fx->window(), GCL_STYLE);
  EXPECT_EQ(RowChecked(fm->clbClsStyles, "CS_DBLCLKS"), (now & CS_DBLCLKS) != 0);
  if (probeError) {
    EXPECT_EQ(now, cls);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, platform::SystemErrorText(probeError));
  } else {
    EXPECT_EQ(now, cls ^ CS_DBLCLKS);
    ClickRow(fm->clbClsStyles, "CS_DBLCLKS");
    EXPECT_EQ(static_cast<DWORD>(GetClassLongA(fx->window(), GCL_STYLE)), cls);
  }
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
  const auto late = [] { return FindWindowA(fixture::kWindowClass, fixture::kLateWindowTitle); };
  if (!late()) {
    PostMessageA(fx->window(), fixture::kLateWindowMessage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return late() != nullptr; }));
  }
  const HWND target = late();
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
  EXPECT_EQ(responder.Boxes()[0].text, platform::SystemErrorText(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ThreadWindows, ASendToAThreadThatDoesNotAnswerEndsWithinTheBound) {
  Select(fx->hang_window());
  ASSERT_TRUE(fx->HangThread());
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
  EXPECT_LT(took, std::chrono::milliseconds(windows::kSendTimeoutMs + 3000));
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
  app::TfmProcess main(&TestApplication());
  main.btRefreshClick(&main);
  TListItem* row = nullptr;
  for (int i = 0; i < main.LV->Count() && !row; ++i)
    if (main.RowProcessId(main.LV->Item(i)) == fx->pid()) row = main.LV->Item(i);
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
  ClickButton(*main.btWindows);

  details::TfmPISI details(&TestApplication());
  details.FProcessID = fx->pid();
  details.ShowProcessInfoNT();
  details.ShowSystemInfo();
  details.ShowPage();
  details.pc->SelectPage(details.ts2);
  TListItem* thread = nullptr;
  for (int i = 0; i < details.LV->Count() && !thread; ++i)
    if (details.LV->Item(i)->Caption() == IntToHex(fx->hang_thread_id(), 8)) thread = details.LV->Item(i);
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
  details.miThreadWindows->Click();
}

TEST_F(ThreadWindows, OpeningAndClosingLeavesNothing) {
  fm.reset();
  EXPECT_TRUE(LeavesNothing(
      [&] {
        TfmThWin w(&TestApplication());
        w.FForProcess = true;
        w.LoadProcessThreads(fx->pid());
        w.Show();
        w.tv->SetSelected(w.tv->NodeAt(1));
        TestApplication().ProcessMessages();
      },
      200));
}

}  // namespace
}  // namespace ts::test
