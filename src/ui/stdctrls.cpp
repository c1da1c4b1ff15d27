#include "ui/stdctrls.h"

#include "platform/wide_text.h"
#include "ui/forms.h"

namespace ts::ui {

namespace {
const std::vector<std::string> kBevelNames{"bvNone", "bvLowered", "bvRaised"};
}

// ---- TButton ----------------------------------------------------------------

const TClassInfo& TButton::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TButton", &TWinControl::StaticClass());
    c.Property(CaptionProp());
    c.Property(BoolProp<TButton>("Default", &TButton::Default, &TButton::SetDefault));
    c.Property(BoolProp<TButton>("Cancel", &TButton::Cancel, &TButton::SetCancel));
    c.Property(IntProp<TButton>("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, "TModalResult"));
    c.Property(OnClickProp());
    return c;
  }();
  return info;
}

void TButton::GetCreateParams(CreateParams& p) {
  p.className = L"BUTTON";
  p.style |= WS_TABSTOP | (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void TButton::SetDefault(bool v) {
  default_ = v;
  if (hwnd_) ::SendMessageW(hwnd_, BM_SETSTYLE, v ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
  if (!enabled_) return;
  if (OnClick) OnClick(this);
  if (modalResult_ != mrNone)
    if (TForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
}

bool TButton::HandleNotify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    Click();
    result = 0;
    return true;
  }
  return false;
}

// ---- TBitBtn ----------------------------------------------------------------

const TClassInfo& TBitBtn::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TBitBtn", &TButton::StaticClass());
    c.Property(EnumProp<TBitBtn, TBitBtnKind>("Kind", "TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkClose"},
                                              &TBitBtn::Kind, &TBitBtn::SetKind));
    return c;
  }();
  return info;
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::GetCreateParams(CreateParams& p) {
  TButton::GetCreateParams(p);
}

void TBitBtn::SetKind(TBitBtnKind k) {
  if (kind_ == k) return;
  kind_ = k;
  switch (k) {
    case bkOK: SetCaption("OK"); SetModalResult(mrOk); SetDefault(true); break;
    case bkCancel: SetCaption("Cancel"); SetModalResult(mrCancel); SetCancel(true); break;
    case bkClose: SetCaption("Close"); SetModalResult(mrCancel); SetCancel(true); break;
    default: break;
  }
}

std::pair<TBitBtn*, TBitBtn*> MakeOkCancel(TComponent* owner, TWinControl* parent, TButtonAt ok, TButtonAt cancel) {
  auto button = [&](TButtonAt at, TBitBtnKind kind) {
    auto* b = Make<TBitBtn>(owner, at.name);
    b->SetKind(kind);
    b->SetBounds(at.left, at.top, 75, 25);
    b->SetParent(parent);
    return b;
  };
  TBitBtn* okButton = button(ok, bkOK);
  return {okButton, button(cancel, bkCancel)};
}

void TBitBtn::SetGlyph(HICON icon) {
  glyph_.reset(icon ? ::CopyIcon(icon) : nullptr);
  HandleCreated();
}

void TBitBtn::HandleCreated() {
  if (hwnd_ && glyph_) ::SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(glyph_.get()));
}

// ---- TLabel -----------------------------------------------------------------

const TClassInfo& TLabel::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TLabel", &TControl::StaticClass());
    c.Property(CaptionProp());
    c.Property(EnumProp<TLabel, TAlignment>("Alignment", "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                                            &TLabel::Alignment, &TLabel::SetAlignment));
    c.Property(EnumProp<TLabel, TTextLayout>("Layout", "TTextLayout", {"tlTop", "tlCenter"}, &TLabel::Layout,
                                             &TLabel::SetLayout));
    c.Property(OnClickProp());
    return c;
  }();
  return info;
}

void TLabel::GetCreateParams(CreateParams& p) {
  p.className = L"STATIC";
  p.style |= SS_NOPREFIX | SS_NOTIFY | (layout_ == tlCenter ? SS_CENTERIMAGE : 0) |
             (alignment_ == taRightJustify ? SS_RIGHT : alignment_ == taCenter ? SS_CENTER : SS_LEFT);
}

void TLabel::SetCaption(const std::string& c) {
  if (c == caption_ && HandleAllocated()) return;
  TWinControl::SetCaption(c);
}

void TLabel::SetAlignment(TAlignment a) {
  if (alignment_ == a) return;
  alignment_ = a;
  RecreateWnd();
}

void TLabel::SetLayout(TTextLayout l) {
  if (layout_ == l) return;
  layout_ = l;
  RecreateWnd();
}

bool TLabel::HandleNotify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_COMMAND && HIWORD(wp) == STN_CLICKED) {
    if (OnClick) OnClick(this);
    result = 0;
    return true;
  }
  return false;
}

// ---- check boxes and radio buttons ------------------------------------------

const TClassInfo& TButtonControl::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TButtonControl", &TWinControl::StaticClass());
    c.Property(CaptionProp());
    c.Property(BoolProp<TButtonControl>("Checked", &TButtonControl::Checked, &TButtonControl::SetChecked));
    c.Property(EnumProp<TButtonControl, TAlignment>("Alignment", "TLeftRight", {"taLeftJustify", "taRightJustify"},
                                                    &TButtonControl::Alignment, &TButtonControl::SetAlignment));
    c.Property(BoolProp<TButtonControl>("WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap));
    c.Property(OnClickProp());
    return c;
  }();
  return info;
}

void TButtonControl::SetAlignment(TAlignment a) {
  if (alignment_ == a) return;
  alignment_ = a;
  checked_ = Checked();
  RecreateWnd();
}

void TButtonControl::SetWordWrap(bool v) {
  if (wordWrap_ == v) return;
  wordWrap_ = v;
  checked_ = Checked();
  RecreateWnd();
}

bool TButtonControl::Checked() const {
  return hwnd_ ? ::SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

void TButtonControl::SetChecked(bool v) {
  checked_ = v;
  if (hwnd_) ::SendMessageW(hwnd_, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
  // A checked radio button unchecks its siblings.
  if (v && parent_ && InheritsFrom(TRadioButton::StaticClass()))
    for (TControl* c : parent_->Controls())
      if (auto* radio = As<TRadioButton>(c); radio && radio != this) radio->SetChecked(false);
}

void TButtonControl::HandleCreated() {
  if (checked_) ::SendMessageW(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
}

void TButtonControl::Click() {
  if (!enabled_) return;
  if (InheritsFrom(TRadioButton::StaticClass())) SetChecked(true);
  else SetChecked(!Checked());
  if (OnClick) OnClick(this);
}

bool TButtonControl::HandleNotify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    if (InheritsFrom(TRadioButton::StaticClass())) SetChecked(true);
    else checked_ = Checked();
    if (OnClick) OnClick(this);
    result = 0;
    return true;
  }
  return false;
}

const TClassInfo& TCheckBox::StaticClass() {
  static const TClassInfo info("TCheckBox", &TButtonControl::StaticClass());
  return info;
}

void TCheckBox::GetCreateParams(CreateParams& p) {
  p.className = L"BUTTON";
  p.style |= WS_TABSTOP | BS_AUTOCHECKBOX | TextStyle();
}

const TClassInfo& TRadioButton::StaticClass() {
  static const TClassInfo info("TRadioButton", &TButtonControl::StaticClass());
  return info;
}

void TRadioButton::GetCreateParams(CreateParams& p) {
  p.className = L"BUTTON";
  p.style |= WS_TABSTOP | BS_RADIOBUTTON | TextStyle();
}

// ---- TPanel -----------------------------------------------------------------

const TClassInfo& TPanel::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TPanel", &TWinControl::StaticClass());
    c.Property(CaptionProp());
    c.Property(EnumProp<TPanel, TBevelCut>("BevelOuter", "TPanelBevel", kBevelNames, &TPanel::BevelOuter,
                                           &TPanel::SetBevelOuter));
    c.Property(EnumProp<TPanel, TBevelCut>("BevelInner", "TPanelBevel", kBevelNames, &TPanel::BevelInner,
                                           &TPanel::SetBevelInner));
    return c;
  }();
  return info;
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd_, &ps);
    RECT r;
    ::GetClientRect(hwnd_, &r);
    auto edge = [&](TBevelCut cut, UINT raised, UINT sunken) {
      if (cut == bvNone) return;
      ::DrawEdge(dc, &r, cut == bvRaised ? raised : sunken, BF_RECT | BF_ADJUST);
    };
    edge(outer_, BDR_RAISEDOUTER, BDR_SUNKENOUTER);
    edge(inner_, BDR_RAISEDINNER, BDR_SUNKENINNER);
    if (!caption_.empty()) {
      ::SetBkMode(dc, TRANSPARENT);
      HGDIOBJ old = ::SelectObject(dc, font_.Handle());
      ::DrawTextW(dc, platform::ToWide(caption_).c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      ::SelectObject(dc, old);
    }
    ::EndPaint(hwnd_, &ps);
    return 0;
  }
  if (msg == WM_SIZE) Invalidate();
  return TWinControl::WndProc(msg, wp, lp);
}

}  // namespace ts::ui
