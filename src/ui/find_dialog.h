#pragma once
// The system's modeless find dialog. Execute shows it (or brings it to the
// front when open); every "Find Next" fires OnFind with the dialog's text and
// options read back into FindText(), Down(), MatchCase() and WholeWord().
#include <windows.h>

#include <string>

#include "ui/controls.h"

namespace ts::ui {

class TFindDialog : public TComponent {
  TS_CLASS_INFO()
 public:
  explicit TFindDialog(TComponent* owner);
  ~TFindDialog() override;

  std::string FindText() const { return text_; }
  void SetFindText(const std::string& t);
  bool Down() const { return down_; }
  void SetDown(bool v) { down_ = v; }
  bool MatchCase() const { return matchCase_; }
  void SetMatchCase(bool v) { matchCase_ = v; }
  bool WholeWord() const { return wholeWord_; }
  void SetWholeWord(bool v) { wholeWord_ = v; }
  // Controls left out of the dialog (taken when it opens).
  void SetHideWholeWord(bool v) { hideWholeWord_ = v; }
  void SetHideUpDown(bool v) { hideUpDown_ = v; }
  void SetHideMatchCase(bool v) { hideMatchCase_ = v; }

  // Shows the dialog, owned by the active form (or the application window).
  void Execute();
  void CloseDialog();
  bool IsOpen() const { return handle_ != nullptr; }
  HWND Handle() const { return handle_; }

  TNotifyEvent OnFind;

  // The dialog keys of an open find dialog; true when the message was its.
  static bool HandleDialogMessage(MSG& msg);
  // The owner window's share of the dialog's registered message.
  static bool IsFindMessage(UINT msg);
  static void Notify(LPARAM lp);

 private:
  struct State;
  State* state_;
  HWND handle_ = nullptr;
  std::string text_;
  bool down_ = true, matchCase_ = false, wholeWord_ = false;
  bool hideWholeWord_ = false, hideUpDown_ = false, hideMatchCase_ = false;
};

}  // namespace ts::ui
