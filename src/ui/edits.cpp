#include "ui/edits.h"

#include <richedit.h>

#include "platform/wide_text.h"

namespace ts::ui {

namespace {
// The rich edit's code page for UTF-16 text.
constexpr UINT kUtf16CodePage = 1200;
}  // namespace

// ---- TEdit ------------------------------------------------------------------

const TClassInfo& TEdit::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TEdit", &TWinControl::StaticClass());
    c.Property(EnumProp<TEdit, TEditCharCase>("CharCase", "TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"},
                                              &TEdit::CharCase, &TEdit::SetCharCase));
    c.Property(IntProp<TEdit>("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength));
    TPropInfo password = IntProp<TEdit>("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar, "Char");
    password.kind = TTypeKind::Char;
    c.Property(std::move(password));
    c.Property(BoolProp<TEdit>("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly));
    c.Property(StrProp<TEdit>("Text", &TEdit::Text, &TEdit::SetText, "TCaption"));
    c.Property(EventProp<TEdit>("OnChange", "TNotifyEvent", &TEdit::OnChange));
    return c;
  }();
  return info;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  color_ = clWindow;
}

void TEdit::GetCreateParams(CreateParams& p) {
  p.className = L"EDIT";
  p.style |= WS_TABSTOP | ES_AUTOHSCROLL | (readOnly_ ? ES_READONLY : 0) |
             (charCase_ == ecUpperCase ? ES_UPPERCASE : charCase_ == ecLowerCase ? ES_LOWERCASE : 0);
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TEdit::HandleCreated() {
  ::SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
  if (passwordChar_) ::SendMessageW(hwnd_, EM_SETPASSWORDCHAR, KeyUnitOfChar(passwordChar_), 0);
}

void TEdit::SetCharCase(TEditCharCase c) {
  if (charCase_ == c) return;
  charCase_ = c;
  if (!hwnd_) return;
  LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE) & ~(ES_UPPERCASE | ES_LOWERCASE);
  if (c == ecUpperCase) style |= ES_UPPERCASE;
  if (c == ecLowerCase) style |= ES_LOWERCASE;
  ::SetWindowLongW(hwnd_, GWL_STYLE, style);
}

void TEdit::SetPasswordChar(char c) {
  if (passwordChar_ == c) return;
  passwordChar_ = c;
  if (!hwnd_) return;
  ::SendMessageW(hwnd_, EM_SETPASSWORDCHAR, KeyUnitOfChar(c), 0);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void TEdit::SetReadOnly(bool v) {
  if (readOnly_ == v) return;
  readOnly_ = v;
  if (hwnd_) ::SendMessageW(hwnd_, EM_SETREADONLY, v, 0);
}

void TEdit::SetMaxLength(int n) {
  maxLength_ = n < 0 ? 0 : n;
  if (hwnd_) ::SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TEdit::SetCaption(const std::string& c) {
  if (c == Text()) return;
  // One OnChange for a text the program sets, whether or not the control
  // reports it.
  settingText_ = true;
  TWinControl::SetCaption(c);
  settingText_ = false;
  if (OnChange) OnChange(this);
}

int TEdit::SelStart() const {
  if (!hwnd_) return 0;
  DWORD start = 0, end = 0;
  ::SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

int TEdit::SelLength() const {
  if (!hwnd_) return 0;
  DWORD start = 0, end = 0;
  ::SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TEdit::SetSelStart(int v) {
  if (hwnd_) ::SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(v), v);
}

void TEdit::SetSelLength(int v) {
  const int start = SelStart();
  if (hwnd_) ::SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), start + v);
}

void TEdit::SelectAll() {
  if (!hwnd_) return;
  // The rich edit's -1 takes in the closing paragraph mark as well.
  LPARAM end = -1;
  if (InheritsFrom(TRichEdit::StaticClass())) {
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, kUtf16CodePage};
    end = ::SendMessageW(hwnd_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
  }
  ::SendMessageW(hwnd_, EM_SETSEL, 0, end);
}

// Typing, cutting, pasting: the control reports what it changed.
bool TEdit::HandleNotify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg != WM_COMMAND || HIWORD(wp) != EN_CHANGE) return false;
  result = 0;
  if (settingText_) return true;
  std::string text = WindowText();
  // Some controls report a key refused at the limit as a change.
  if (text == caption_) return true;
  caption_ = std::move(text);
  if (OnChange) OnChange(this);
  return true;
}

// A text put into the window from outside SetCaption (a multi-line edit
// does not report it).
LRESULT TEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_SETTEXT || settingText_) return TWinControl::WndProc(msg, wp, lp);
  settingText_ = true;
  const LRESULT r = TWinControl::WndProc(msg, wp, lp);
  settingText_ = false;
  std::string text = WindowText();
  if (text != caption_) {
    caption_ = std::move(text);
    if (OnChange) OnChange(this);
  }
  return r;
}

// ---- TMemo ------------------------------------------------------------------

const TClassInfo& TMemo::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TMemo", &TEdit::StaticClass());
    c.Property(OwnedProp<TMemo, TStrings>("Lines", &TMemo::Lines));
    c.Property(EnumProp<TMemo, TScrollStyle>("ScrollBars", "TScrollStyle",
                                             {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"},
                                             &TMemo::ScrollBars, &TMemo::SetScrollBars));
    return c;
  }();
  return info;
}

TMemo::TMemo(TComponent* owner) : TEdit(owner) { SetBounds(0, 0, 185, 89); }

void TMemo::GetCreateParams(CreateParams& p) {
  TEdit::GetCreateParams(p);
  const bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  // Without a horizontal bar long lines wrap.
  if (!horizontal) p.style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  p.style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | (horizontal ? WS_HSCROLL : 0) |
             (vertical ? WS_VSCROLL : 0);
}

void TMemo::SetScrollBars(TScrollStyle s) {
  if (scrollBars_ == s) return;
  scrollBars_ = s;
  RecreateWnd();
}

// Paints that come while the drawing is held are put off to the end (for a
// control that draws in spite of WM_SETREDRAW).
LRESULT TMemo::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT && updating_ > 0) {
    ::ValidateRect(hwnd_, nullptr);
    return 0;
  }
  return TEdit::WndProc(msg, wp, lp);
}

void TMemo::BeginUpdate() {
  if (updating_++ == 0 && hwnd_) ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
}

void TMemo::EndUpdate() {
  if (updating_ == 0 || --updating_ > 0 || !hwnd_) return;
  ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

// ---- TRichEdit --------------------------------------------------------------

const TClassInfo& TRichEdit::StaticClass() {
  static const TClassInfo info("TRichEdit", &TMemo::StaticClass());
  return info;
}

void TRichEdit::GetCreateParams(CreateParams& p) {
  // The library stays loaded for the rest of the run, as the class needs it.
  static const bool loaded = ::LoadLibraryW(L"riched20.dll") != nullptr;
  TMemo::GetCreateParams(p);
  p.className = loaded ? L"RichEdit20W" : L"EDIT";
}

std::string TRichEdit::ControlText() const {
  if (!hwnd_) return {};
  GETTEXTLENGTHEX length{GTL_DEFAULT | GTL_NUMCHARS, kUtf16CodePage};
  const LRESULT n = ::SendMessageW(hwnd_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
  if (n <= 0) return {};
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, kUtf16CodePage, nullptr, nullptr};
  const LRESULT got = ::SendMessageW(hwnd_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                     reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return platform::FromWide(text);
}

bool TRichEdit::CanUndo() const { return hwnd_ && ::SendMessageW(hwnd_, EM_CANUNDO, 0, 0) != 0; }

void TRichEdit::Undo() {
  if (hwnd_) ::SendMessageW(hwnd_, EM_UNDO, 0, 0);
}

void TRichEdit::CutToClipboard() {
  if (hwnd_) ::SendMessageW(hwnd_, WM_CUT, 0, 0);
}

void TRichEdit::CopyToClipboard() {
  if (hwnd_) ::SendMessageW(hwnd_, WM_COPY, 0, 0);
}

void TRichEdit::PasteFromClipboard() {
  if (hwnd_) ::SendMessageW(hwnd_, WM_PASTE, 0, 0);
}

void TRichEdit::ClearSelection() {
  if (hwnd_) ::SendMessageW(hwnd_, WM_CLEAR, 0, 0);
}

void TRichEdit::FontChanged() {
  TMemo::FontChanged();
  if (!hwnd_) return;
  CHARFORMATW cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = ColorToRGB(font_.Color());
  // The text there is, and the text put in later.
  ::SendMessageW(hwnd_, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
  ::SendMessageW(hwnd_, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
}

void TRichEdit::HandleCreated() {
  TMemo::HandleCreated();
  FontChanged();
  // The rich edit reports changes only when asked to.
  ::SendMessageW(hwnd_, EM_SETEVENTMASK, 0, ENM_CHANGE);
}

}  // namespace ts::ui
