// The text view's search through the modeless find dialog and its context
// menu, driven as a person drives them.
#include <gtest/gtest.h>

#include <richedit.h>

#include "base/utf8.h"
#include "platform/wide_text.h"
#include "ui/edits.h"
#include "ui/find_dialog.h"
#include "ui/menus.h"
#include "wine/resview/resview_support.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

constexpr int kFindWhat = 0x480;   // the dialog's text box
constexpr int kMatchCase = 0x411;  // its match-case box

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

struct TextHost : ResourceViewHost {
  explicit TextHost(const std::string& text) {
    view->ShowData(HandPage(Bytes(text), true, "TEXT", 0), false);
    re = Control<TRichEdit>("re");
    menu = Control<TPopupMenu>("pmMemo");
  }
  TMenuItem* Item(const std::string& name) { return Control<TMenuItem>(name); }
  HWND Dialog() { return Control<TFindDialog>("fdFileInfo")->Handle(); }
  // "Search" from the context menu, then the text typed and "Find Next".
  void OpenSearch() {
    menu->DoPopup(re);
    Item("miSearch")->Click();
    PumpMessages();
  }
  void FindNext(const std::string& what, bool matchCase = false) {
    HWND d = Dialog();
    ASSERT_NE(d, nullptr);
    SetDlgItemTextW(d, kFindWhat, platform::ToWide(what).c_str());
    CheckDlgButton(d, kMatchCase, matchCase ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDOK)));
    PumpMessages();
  }
  // The rich edit is wide: it answers EM_GETSELTEXT in UTF-16 to any caller.
  std::string Selected() {
    std::u16string t(static_cast<size_t>(re->SelLength()) + 1, u'\0');
    const LRESULT n = SendMessageW(re->Handle(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<size_t>(n));
    return Utf16ToUtf8(t);
  }
  TRichEdit* re;
  TPopupMenu* menu;
};

std::string NotFound(const std::string& what) { return Utf16ToUtf8(u"Text \u0430 <") + what + "> anymore found."; }

TEST(ResourceTextSearch, FindsEachHitInTurnThenSaysNoMore) {
  TextHost h("alpha beta\r\ngamma beta\r\nBETA end\r\n");
  h.OpenSearch();
  ASSERT_NE(h.Dialog(), nullptr);
  // Each hit on its own line: positions count a line break as one
  // character, as the view does.
  struct Hit {
    int start;
    const char* text;
  };
  const Hit hits[] = {{6, "beta"}, {17, "beta"}, {22, "BETA"}};
  for (const Hit& hit : hits) {
    h.FindNext("beta");
    EXPECT_EQ(h.re->SelStart(), hit.start);
    EXPECT_EQ(h.Selected(), hit.text);
    EXPECT_EQ(GetFocus(), h.re->Handle());
  }
  ScriptedResponder r;
  r.ExpectMessageBox(IDOK);
  h.FindNext("beta");
  ASSERT_EQ(r.Boxes().size(), 1u);
  EXPECT_EQ(r.Boxes()[0].text, NotFound("beta"));
  EXPECT_EQ(r.Boxes()[0].caption, "Information");
  EXPECT_EQ(r.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
  EXPECT_EQ(h.re->SelLength(), 0);
  // With nothing selected the next search starts at the top again.
  h.FindNext("beta");
  EXPECT_EQ(h.re->SelStart(), 6);
}

TEST(ResourceTextSearch, MatchCaseAndTheLastTextFound) {
  TextHost h("alpha beta\r\nBETA end\r\n");
  h.OpenSearch();
  h.FindNext("BETA", true);
  EXPECT_EQ(h.re->SelStart(), 11);
  EXPECT_EQ(h.Selected(), "BETA");
  {
    ScriptedResponder r;
    r.ExpectMessageBox(IDOK);
    h.FindNext("nowhere");
    EXPECT_EQ(r.Boxes().at(0).text, NotFound("nowhere"));
  }
  // "Search" again starts with the last text found, not the last asked.
  h.view->CloseTextFind();
  EXPECT_EQ(h.Dialog(), nullptr);
  h.OpenSearch();
  ASSERT_NE(h.Dialog(), nullptr);
  char text[64] = {};
  GetDlgItemTextA(h.Dialog(), kFindWhat, text, sizeof text);
  EXPECT_STREQ(text, "BETA");
  h.view->CloseTextFind();
}

// Text data is in the ANSI code page; the view shows its letters, and a
// search counts them as the view does, a letter beyond ASCII folded too.
TEST(ResourceTextSearch, LettersBeyondAsciiAreShownFoundAndSelected) {
  const std::wstring wide = L"ab\u00E9 caf\u00E9\r\n";
  char ansi[32] = {};
  BOOL lost = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()), ansi,
                                    sizeof ansi, nullptr, &lost);
  if (n != static_cast<int>(wide.size()) || lost) GTEST_SKIP() << "no e-acute in code page " << GetACP();
  TextHost h(std::string(ansi, static_cast<size_t>(n)));
  const std::string shown = "ab\u00E9 caf\u00E9";
  EXPECT_EQ(h.re->ControlText().substr(0, shown.size()), shown);
  h.OpenSearch();
  h.FindNext("CAF\u00C9");
  EXPECT_EQ(h.re->SelStart(), 4);
  EXPECT_EQ(h.Selected(), "caf\u00E9");
  h.view->CloseTextFind();
}

TEST(ResourceTextMenu, ItemsFollowTheViewsState) {
  TextHost h("one two three");
  struct State {
    const char* item;
    bool enabled;
  };
  auto expect = [&](std::initializer_list<State> states) {
    h.menu->DoPopup(h.re);
    for (const State& s : states) EXPECT_EQ(h.Item(s.item)->Enabled(), s.enabled) << s.item;
  };
  // Nothing selected, nothing to undo.
  expect({{"miSearch", true}, {"miCancel", false}, {"miCut", false}, {"miCopy", false}, {"miPaste", false},
          {"miDel", false}, {"miSelAll", true}});

  h.Item("miSelAll")->Click();
  EXPECT_EQ(h.Selected(), "one two three");
  expect({{"miCopy", true}, {"miCut", false}, {"miDel", false}, {"miCancel", false}});
  h.Item("miCopy")->Click();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "one two three");
  GlobalUnlock(data);
  CloseClipboard();

  // A change the view can take back enables "Cancel", which takes it back.
  h.re->SetSelStart(0);
  SendMessageA(h.re->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("zero "));
  ASSERT_TRUE(h.re->CanUndo());
  expect({{"miCancel", true}, {"miCut", false}, {"miPaste", false}, {"miDel", false}});
  h.Item("miCancel")->Click();
  EXPECT_EQ(h.re->ControlText(), "one two three");
}

}  // namespace
}  // namespace ts::test
