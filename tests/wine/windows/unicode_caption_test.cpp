// The thread windows window on a target started from a path of Chinese,
// Greek and an emoji, whose window's caption is of the same letters.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/wide_text.h"
#include "windows/UMessages.h"
#include "windows/USendMessage.h"
#include "windows/UThreadWin.h"
#include "wine/support/fixture_process.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

std::string ShownNodeText(HWND tree, HTREEITEM item) {
  wchar_t buf[1024] = {};
  TVITEMW it{};
  it.mask = TVIF_TEXT;
  it.hItem = item;
  it.pszText = buf;
  it.cchTextMax = 1024;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return platform::FromWide(buf);
}

TEST(ThreadWindowsCaption, AWindowCaptionOfLettersBeyondTheCodePageIsShownWhole) {
  TestApplication();
  FixtureProcess target({.window = true, .unicodePath = true});
  ASSERT_TRUE(target.ok()) << target.error();
  const std::string caption = std::string("\xE7\xAA\x97\xE5\x8F\xA3") + kUnicodeExeName;  // 窗口 and the exe's name
  ASSERT_TRUE(SetWindowTextW(target.window(), platform::ToWide(caption).c_str()));
  windows::fmMess = ui::Create<windows::TfmMess>(&TestApplication());
  windows::fmSendMes = ui::Create<windows::TfmSendMes>(&TestApplication());
  {
    auto fm = ui::CreateUnique<windows::TfmThWin>(&TestApplication());
    fm->FForProcess = true;
    fm->LoadProcessThreads(target.pid());
    fm->Show();
    ui::TTreeNode* node = nullptr;
    for (int i = 0; i < fm->tv->Count(); ++i)
      if (fm->tv->NodeAt(i)->Data() == reinterpret_cast<intptr_t>(target.window())) node = fm->tv->NodeAt(i);
    ASSERT_NE(node, nullptr);
    const std::string part = "T(" + caption + ")";
    EXPECT_NE(node->Text().find(part), std::string::npos) << node->Text();
    const std::string shown = ShownNodeText(fm->tv->Handle(), node->Handle());
    EXPECT_NE(shown.find(part), std::string::npos) << shown;
  }
  delete windows::fmSendMes;
  delete windows::fmMess;
  windows::fmSendMes = nullptr;
  windows::fmMess = nullptr;
}

}  // namespace
}  // namespace ts::test
