#pragma once
// Buttons, labels, check boxes, radio buttons and panels.
#include <utility>

#include "platform/handles.h"
#include "ui/controls.h"

namespace ts::ui {

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class TButton : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TButton(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 75, 25); }
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int m) { modalResult_ = m; }
  // Presses the button: OnClick, then the form's modal result.
  virtual void Click();
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  void GetCreateParams(CreateParams& p) override;
  bool default_ = false, cancel_ = false;
  int modalResult_ = mrNone;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkClose };

// A button with a glyph.
class TBitBtn : public TButton {
  TS_CLASS_INFO()
 public:
  explicit TBitBtn(TComponent* owner) : TButton(owner) {}
  ~TBitBtn() override;
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind k);
  // The glyph: a copy of the icon is kept.
  void SetGlyph(HICON icon);

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;

 private:
  TBitBtnKind kind_ = bkCustom;
  platform::UniqueIcon glyph_;
};

// A dialog's OK (bkOK: the default button, mrOk) and Cancel (bkCancel: the
// cancel button, mrCancel) buttons, 75 by 25, on `parent`; OK first.
struct TButtonAt {
  const char* name;
  int left, top;
};
std::pair<TBitBtn*, TBitBtn*> MakeOkCancel(TComponent* owner, TWinControl* parent, TButtonAt ok, TButtonAt cancel);

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter };

class TLabel : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TLabel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 65, 13); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l);
  // A label's text changes only here: the same text again redraws nothing.
  void SetCaption(const std::string& c) override;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  void GetCreateParams(CreateParams& p) override;

 private:
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
};

class TButtonControl : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TButtonControl(TComponent* owner) : TWinControl(owner) {}
  // taLeftJustify puts the text at the left of the box.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  // The caption breaks into lines at the right edge.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool Checked() const;
  void SetChecked(bool v);
  // Clicks it as a person would: checks it and runs OnClick.
  void Click();
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  void HandleCreated() override;
  // The style bits of Alignment and WordWrap.
  DWORD TextStyle() const {
    return (alignment_ == taLeftJustify ? BS_LEFTTEXT | BS_RIGHT : 0) | (wordWrap_ ? BS_MULTILINE : 0);
  }
  bool checked_ = false;
  bool wordWrap_ = false;
  TAlignment alignment_ = taRightJustify;
};

class TCheckBox : public TButtonControl {
  TS_CLASS_INFO()
 public:
  explicit TCheckBox(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 97, 17); }

 protected:
  void GetCreateParams(CreateParams& p) override;
};

class TRadioButton : public TButtonControl {
  TS_CLASS_INFO()
 public:
  explicit TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

 protected:
  void GetCreateParams(CreateParams& p) override;
};

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }
  TBevelCut BevelOuter() const { return outer_; }
  void SetBevelOuter(TBevelCut b) { outer_ = b; Invalidate(); }
  TBevelCut BevelInner() const { return inner_; }
  void SetBevelInner(TBevelCut b) { inner_ = b; Invalidate(); }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  TBevelCut outer_ = bvRaised, inner_ = bvNone;
};

}  // namespace ts::ui
