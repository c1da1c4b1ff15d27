#pragma once
// Edit boxes: the one-line edit and the multi-line memo (a rich edit is a
// memo on the rich edit control). Key filters go through OnKeyPress and
// OnKeyDown of TWinControl.
#include <string>

#include "ui/controls.h"
#include "ui/strings.h"

namespace ts::ui {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TEdit(TComponent* owner);
  // The text is the control's caption.
  std::string Text() const { return Caption(); }
  void SetText(const std::string& t) { SetCaption(t); }
  // A new text runs OnChange once; the same text again does nothing.
  void SetCaption(const std::string& c) override;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  // Letters typed in are turned to upper or lower case.
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase c);
  // Shown in place of every character (0: the text itself).
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char c);
  // 0: no limit. Applies to typing; a text set by the program is kept whole.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  int SelStart() const;
  void SetSelStart(int v);
  int SelLength() const;
  void SetSelLength(int v);
  void SelectAll();
  // Runs whenever the text changes, by typing or by the program.
  TNotifyEvent OnChange;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool readOnly_ = false;
  int maxLength_ = 0;
  bool settingText_ = false;
  TEditCharCase charCase_ = ecNormal;
  char passwordChar_ = 0;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit. Text without line breaks wraps at the right edge.
class TMemo : public TEdit {
  TS_CLASS_INFO()
 public:
  explicit TMemo(TComponent* owner);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle s);
  void Clear() { SetText(""); }
  // The text's lines (a text that ends in a line break ends in an empty
  // line).
  TStrings& Lines() { return lines_; }
  // Holds the drawing while the text is replaced in parts.
  void BeginUpdate();
  void EndUpdate();

 protected:
  void GetCreateParams(CreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  TScrollStyle scrollBars_ = ssNone;
  int updating_ = 0;
  TControlStrings lines_{[this] { return SplitLines(Text()); },
                         [this](const std::vector<std::string>& lines) { SetText(JoinLines(lines)); }};
};

// A memo on the rich edit control.
class TRichEdit : public TMemo {
  TS_CLASS_INFO()
 public:
  explicit TRichEdit(TComponent* owner) : TMemo(owner) {}
  // The text as the control counts its positions (SelStart): a line break
  // is one character.
  std::string ControlText() const;
  bool CanUndo() const;
  void Undo();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void ClearSelection();

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  // The whole text takes the font, its colour included.
  void FontChanged() override;
};

}  // namespace ts::ui
