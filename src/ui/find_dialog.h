#pragma once
// The system's modeless find dialog. Execute shows it (or brings it to the
// front when open); every "Find Next" fires OnFind with the dialog's text and
// options read back into Text(), Down(), MatchCase() and WholeWord(). (The
// text is the published property FindText; the C++ name keeps clear of the
// system header's FindText macro.)
#include <windows.h>

#include <memory>
#include <string>

#include "ui/controls.h"

namespace ts::ui {

class TFindDialog : public TComponent {
  TS_CLASS_INFO()
 public:
  explicit TFindDialog(TComponent* owner);
  ~TFindDialog() override;

  std::string Text() const { return text_; }
  void SetText(const std::string& t);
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
  // The options as a set: frDown, frHideMatchCase, frHideWholeWord,
  // frHideUpDown, frMatchCase, frWholeWord from bit 0 on.
  unsigned OptionBits() const;
  void SetOptionBits(unsigned bits);

  // Shows the dialog, owned by the owner's window, else the active form or
  // window, else the application window.
  void Execute();
  void CloseDialog();
  // False also once the owner window took the dialog with it.
  bool IsOpen() const;
  HWND Handle() const { return IsOpen() ? handle_ : nullptr; }

  TNotifyEvent OnFind;

  // The dialog keys of an open find dialog; true when the message was its
  // (the message loop's filter while any dialog has been opened).
  static bool HandleDialogMessage(MSG& msg);
  // The dialog's registered message, as its owner window receives it.
  static void Notify(LPARAM lp);

 protected:
  // An open dialog closes: no "Find Next" reaches an owner going away.
  void OwnerDestroying() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
  HWND handle_ = nullptr;
  std::string text_;
  bool down_ = true, matchCase_ = false, wholeWord_ = false;
  bool hideWholeWord_ = false, hideUpDown_ = false, hideMatchCase_ = false;
};

}  // namespace ts::ui
