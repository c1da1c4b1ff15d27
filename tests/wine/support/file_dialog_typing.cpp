#include "wine/support/file_dialog_typing.h"

#include <windows.h>

#include <dlgs.h>
#include <gtest/gtest.h>

#include "platform/wide_text.h"

namespace ts::test {
namespace {

BOOL CALLBACK KeepFirstEdit(HWND h, LPARAM out) {
  wchar_t cls[8] = {};
  GetClassNameW(h, cls, 8);
  if (std::wstring(cls) != L"Edit") return TRUE;
  *reinterpret_cast<HWND*>(out) = h;
  return FALSE;
}

// The file name edit of an explorer-style file dialog: the edit inside its
// combo box (a ComboBoxEx's combo box's edit), or the plain edit.
HWND FileNameEdit(HWND dialog) {
  HWND edit = nullptr;
  if (HWND combo = GetDlgItem(dialog, cmb13)) EnumChildWindows(combo, KeepFirstEdit, reinterpret_cast<LPARAM>(&edit));
  return edit ? edit : GetDlgItem(dialog, edt1);
}

// Types into the next file dialog the thread activates; the keys are
// posted, so the dialog's own loop takes them after its start.
class DialogTyper {
 public:
  explicit DialogTyper(std::wstring text) {
    text_ = std::move(text);
    typed_ = false;
    hook_ = SetWindowsHookExW(WH_CBT, Proc, nullptr, GetCurrentThreadId());
  }
  ~DialogTyper() { UnhookWindowsHookEx(hook_); }
  DialogTyper(const DialogTyper&) = delete;
  DialogTyper& operator=(const DialogTyper&) = delete;
  static bool typed() { return typed_; }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE && !typed_) {
      const HWND dialog = reinterpret_cast<HWND>(wp);
      wchar_t cls[16] = {};
      GetClassNameW(dialog, cls, 16);
      const HWND edit = std::wstring(cls) == L"#32770" ? FileNameEdit(dialog) : nullptr;
      if (std::wstring(cls) == L"#32770" && !edit) {
        // Not a dialog this knows: cancelled, so that the test fails and goes on.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      } else if (edit) {
        typed_ = true;
        PostMessageW(edit, EM_SETSEL, 0, -1);
        for (wchar_t c : text_) PostMessageW(edit, WM_CHAR, c, 1);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static inline std::wstring text_;
  static inline bool typed_ = false;
  HHOOK hook_;
};

}  // namespace

ScriptedResponder::DialogAnswer TypeIntoFileDialog(const std::string& name) {
  return [name](ui::TCommonDialog& dialog) {
    ui::TApplication& app = TestApplication();
    ui::TResponder* responder = app.Responder();
    app.SetResponder(nullptr);
    bool ok;
    {
      DialogTyper typer(platform::ToWide(name));
      ok = dialog.Execute();
      EXPECT_TRUE(DialogTyper::typed()) << "no file dialog to type into";
    }
    app.SetResponder(responder);
    return ok;
  };
}

}  // namespace ts::test
