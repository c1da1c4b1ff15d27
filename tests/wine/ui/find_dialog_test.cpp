// The modeless find dialog, worked as a person works it: typing, its check
// boxes and direction buttons, Enter and Cancel.
#include <gtest/gtest.h>

#include <string>

#include "ui/find_dialog.h"
#include "ui/forms.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

// The dialog's own controls.
constexpr int kText = 0x480, kWholeWord = 0x410, kMatchCase = 0x411, kUp = 0x420;

struct Found {
  int count = 0;
  std::string text;
  bool down = false, matchCase = false, wholeWord = false;
};

struct FindForm {
  TForm* form;
  TFindDialog* fd;
  Found found;
  FindForm() {
    form = ui::Create<TForm>(Application);
    form->SetCaption("Find owner");
    form->Show();
    fd = new TFindDialog(form);
    fd->OnFind = [this](TObject*) {
      ++found.count;
      found.text = fd->Text();
      found.down = fd->Down();
      found.matchCase = fd->MatchCase();
      found.wholeWord = fd->WholeWord();
    };
  }
  ~FindForm() { delete form; }
  HWND Item(int id) const { return GetDlgItem(fd->Handle(), id); }
  bool WaitFound(int count) {
    Application->ProcessMessages();
    return WaitFor([&] { return found.count >= count; });
  }
};

TEST(FindDialog, FindNextReportsTheTypedTextAndOptions) {
  FindForm f;
  f.fd->SetText("old");
  f.fd->Execute();
  ASSERT_TRUE(f.fd->IsOpen());
  EXPECT_EQ(GetWindow(f.fd->Handle(), GW_OWNER), f.form->Handle());
  char shown[64] = {};
  GetWindowTextA(f.Item(kText), shown, sizeof shown);
  EXPECT_STREQ(shown, "old");

  SendMessageA(f.Item(kText), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  TypeKeys(f.Item(kText), "Header");
  SendMessageA(f.Item(kMatchCase), BM_CLICK, 0, 0);
  SendMessageA(f.Item(kWholeWord), BM_CLICK, 0, 0);
  SendMessageA(f.Item(kUp), BM_CLICK, 0, 0);
  SendMessageA(f.fd->Handle(), WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(f.WaitFound(1));
  EXPECT_EQ(f.found.text, "Header");
  EXPECT_FALSE(f.found.down);
  EXPECT_TRUE(f.found.matchCase);
  EXPECT_TRUE(f.found.wholeWord);
  EXPECT_TRUE(f.fd->IsOpen()) << "the dialog stays open between searches";

  // Enter in the text box searches again: the application's loop gives the
  // dialog its keys.
  PostMessageA(f.Item(kText), WM_KEYDOWN, VK_RETURN, 0);
  Application->ProcessMessages();
  ASSERT_EQ(f.found.count, 2);
  EXPECT_EQ(f.found.text, "Header");

  // Cancel closes it; Execute opens it again with the last text.
  SendMessageA(f.fd->Handle(), WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] {
    Application->ProcessMessages();
    return !f.fd->IsOpen();
  }));
  f.fd->Execute();
  ASSERT_TRUE(f.fd->IsOpen());
  GetWindowTextA(f.Item(kText), shown, sizeof shown);
  EXPECT_STREQ(shown, "Header");
}

TEST(FindDialog, HiddenControlsAndAnOwnerThatGoes) {
  auto* form = ui::Create<TForm>(Application);
  form->Show();
  TFindDialog fd(nullptr);  // outlives the form that owns its window
  fd.SetHideWholeWord(true);
  fd.SetHideUpDown(true);
  SetActiveWindow(form->Handle());
  fd.Execute();
  ASSERT_TRUE(fd.IsOpen());
  for (int id : {kWholeWord, kUp}) {
    HWND item = GetDlgItem(fd.Handle(), id);
    EXPECT_TRUE(item == nullptr || !IsWindowVisible(item)) << std::hex << id;
  }
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(fd.Handle(), kMatchCase)));
  delete form;
  Application->ProcessMessages();
  EXPECT_FALSE(fd.IsOpen());
  EXPECT_EQ(fd.Handle(), nullptr);
  MSG msg{};
  msg.message = WM_NULL;
  EXPECT_FALSE(TFindDialog::HandleDialogMessage(msg));
}

TEST(FindDialog, OpeningAndClosingLeavesNothing) {
  FindForm f;
  EXPECT_TRUE(LeavesNothing(
      [&] {
        f.fd->Execute();
        ASSERT_TRUE(f.fd->IsOpen());
        f.fd->CloseDialog();
        Application->ProcessMessages();
      },
      100));
  EXPECT_FALSE(f.fd->IsOpen());
}

// The dialog object going while its window is open takes the window and its
// state with it.
TEST(FindDialog, DestroyedWhileOpenLeavesNothing) {
  FindForm f;
  EXPECT_TRUE(LeavesNothing(
      [&] {
        auto* fd = new TFindDialog(f.form);
        fd->SetText("gone");
        fd->Execute();
        ASSERT_TRUE(fd->IsOpen());
        delete fd;
        Application->ProcessMessages();
      },
      100));
  EXPECT_FALSE(f.fd->IsOpen());
}

}  // namespace
}  // namespace ts::test
