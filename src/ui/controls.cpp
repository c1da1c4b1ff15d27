#include "ui/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "base/ansi_text.h"
#include "platform/dpi.h"
#include "platform/system_error.h"
#include "platform/wide_text.h"
#include "ui/forms.h"
#include "ui/message_hooks.h"
#include "ui/popup_menu.h"
#include "ui/screen_lists.h"
#include "ui/system_boundary.h"

namespace ts::ui {

const wchar_t kToolkitClass[] = L"TsWindow";
namespace {
constexpr wchar_t kTooltipProp[] = L"TsTooltip";
UINT_PTR g_nextId = 1000;

// The object behind each window of the toolkit. Kept here rather than in a
// window property (a wineserver round trip per message under Wine) or the
// window's user data (the parent also looks up windows the toolkit did not
// make: a list view's header, tooltips, whose user data is not ours). Windows
// of the toolkit live on the UI thread only.
std::unordered_map<HWND, TWinControl*>& Objects() {
  static std::unordered_map<HWND, TWinControl*> objects;
  return objects;
}

void Attach(HWND h, TWinControl* self) { Objects()[h] = self; }
void Detach(HWND h) { Objects().erase(h); }
}  // namespace

// ---- TControl ---------------------------------------------------------------

const TClassInfo& TControl::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TControl", &TComponent::StaticClass());
    c.Property(IntProp<TControl>("Left", &TControl::Left, &TControl::SetLeft));
    c.Property(IntProp<TControl>("Top", &TControl::Top, &TControl::SetTop));
    c.Property(IntProp<TControl>("Width", &TControl::Width, &TControl::SetWidth));
    c.Property(IntProp<TControl>("Height", &TControl::Height, &TControl::SetHeight));
    c.Property(EnumProp<TControl, TAlign>("Align", "TAlign",
                                          {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"},
                                          &TControl::Align, &TControl::SetAlign));
    c.Property(ColorProp<TControl>("Color", &TControl::Color, &TControl::SetColor));
    c.Property(IntProp<TControl>("Cursor", &TControl::Cursor, &TControl::SetCursor, "TCursor"));
    c.Property(BoolProp<TControl>("Enabled", &TControl::Enabled, &TControl::SetEnabled));
    c.Property(OwnedProp<TControl, TFont>("Font", &TControl::Font));
    c.Property(StrProp<TControl>("Hint", &TControl::Hint, &TControl::SetHint));
    c.Property(ClassProp<TControl, TPopupMenu>("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu));
    c.Property(BoolProp<TControl>("ShowHint", &TControl::ShowHint, &TControl::SetShowHint));
    c.Property(BoolProp<TControl>("Visible", &TControl::Visible, &TControl::SetVisible));
    return c;
  }();
  return info;
}

TPropInfo CaptionProp() { return StrProp<TControl>("Caption", &TControl::Caption, &TControl::SetCaption, "TCaption"); }
TPropInfo OnClickProp() { return EventProp<TControl>("OnClick", "TNotifyEvent", &TControl::OnClick); }

int TDesignLength::Rescale(int current, int fromDpi, int toDpi) {
  if (!held_ || current != placed_) design_ = ::MulDiv(current, 96, fromDpi);
  placed_ = ::MulDiv(design_, toDpi, 96);
  held_ = true;
  return placed_;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.SetPixelsPerInch(dpi_);
  font_.onChange = [](void* self) { static_cast<TControl*>(self)->FontChanged(); };
  font_.onChangeData = this;
}

TControl::~TControl() {
  if (TForm* f = GetParentForm(this); f && f != this) f->ControlGone(this);
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void TControl::SetParent(TWinControl* p) {
  if (parent_ == p) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = p;
  if (parent_) parent_->controls_.push_back(this);
  // Sizes are at the control's DPI: a parent at another one scales them.
  if (parent_ && parent_->dpi_ != dpi_) ChangeScale(parent_->dpi_);
  // An aligned control takes its place in a parent whose window may already
  // stand at its final size.
  if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::SetBounds(int l, int t, int w, int h) {
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  BoundsChanged();
}

void TControl::ChangeScale(int dpi) {
  const int from = dpi_;
  if (dpi == from) return;
  if (align_ != alNone) {
    // The parent places it: its own width or height counts.
    width_ = designWidth_.Rescale(width_, from, dpi);
    height_ = designHeight_.Rescale(height_, from, dpi);
  } else {
    // The edges are scaled: controls that touch at 96 DPI touch at any.
    const int right = designRight_.Rescale(left_ + width_, from, dpi);
    const int bottom = designBottom_.Rescale(top_ + height_, from, dpi);
    left_ = designLeft_.Rescale(left_, from, dpi);
    top_ = designTop_.Rescale(top_, from, dpi);
    width_ = right - left_;
    height_ = bottom - top_;
  }
  dpi_ = dpi;
  font_.SetPixelsPerInch(dpi);
  PlaceScaled();
  ScaleChanged(from);
  BoundsChanged();
}

void TControl::SetAlign(TAlign a) {
  align_ = a;
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool v) { visible_ = v; }
void TControl::SetEnabled(bool v) { enabled_ = v; }
void TControl::SetCaption(const std::string& c) {
  caption_ = c;
  CaptionChanged();
}
void TControl::SetHint(const std::string& h) { hint_ = h; }
void TControl::SetColor(TColor c) {
  color_ = c;
  ColorChanged();
}

// ---- window procedures ------------------------------------------------------

LRESULT CALLBACK ToolkitWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  TWinControl* self = TWinControl::FromHandle(h);
  if (!self && msg == WM_NCCREATE) {
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    if (self) {
      self->hwnd_ = h;
      Attach(h, self);
    }
  }
  if (!self) return ::DefWindowProcW(h, msg, wp, lp);
  return self->Dispatch(msg, wp, lp);
}

LRESULT CALLBACK ToolkitSubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  TWinControl* self = TWinControl::FromHandle(h);
  if (!self) return ::DefSubclassProc(h, msg, wp, lp);
  return self->Dispatch(msg, wp, lp);
}

void InitToolkitClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&icc);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ToolkitWindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ScreenCursor(crArrow);
  wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(kProgramIconId));
  wc.lpszClassName = kToolkitClass;
  ::RegisterClassExW(&wc);
}

// ---- TWinControl ------------------------------------------------------------

const TClassInfo& TWinControl::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TWinControl", &TControl::StaticClass());
    c.Property(IntProp<TWinControl>("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, "TTabOrder"));
    c.Property(BoolProp<TWinControl>("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop));
    c.Property(EventProp<TWinControl>("OnEnter", "TNotifyEvent", &TWinControl::OnEnter));
    c.Property(EventProp<TWinControl>("OnExit", "TNotifyEvent", &TWinControl::OnExit));
    c.Property(EventProp<TWinControl>("OnKeyDown", "TKeyEvent", &TWinControl::OnKeyDown));
    c.Property(EventProp<TWinControl>("OnKeyPress", "TKeyPressEvent", &TWinControl::OnKeyPress));
    c.Property(EventProp<TWinControl>("OnMouseDown", "TMouseEvent", &TWinControl::OnMouseDown));
    return c;
  }();
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

const TClassInfo& TCustomControl::StaticClass() {
  static const TClassInfo info("TCustomControl", &TWinControl::StaticClass());
  return info;
}

LRESULT TCustomControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      Paint(dc);
      ::EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SIZE:
      Invalidate();
      break;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

TWinControl::~TWinControl() {
  for (TControl* c : controls_) c->parent_ = nullptr;
  controls_.clear();
  if (hwnd_) {
    Detach(hwnd_);
    HWND h = hwnd_;
    hwnd_ = nullptr;
    // The window's tooltip (not owned by it) goes too: the object no longer
    // sees the window's last message.
    if (auto tip = static_cast<HWND>(::RemovePropW(h, kTooltipProp))) ::DestroyWindow(tip);
    ::DestroyWindow(h);
  }
}

TWinControl* TWinControl::FromHandle(HWND h) {
  if (!h) return nullptr;
  const auto& objects = Objects();
  const auto it = objects.find(h);
  return it == objects.end() ? nullptr : it->second;
}

void TWinControl::GetCreateParams(CreateParams&) {}

void TWinControl::CreateWnd() {
  if (hwnd_) return;
  InitToolkitClasses();
  CreateParams p;
  GetCreateParams(p);
  DWORD style = p.style;
  if (tabStop_ >= 0) style = tabStop_ ? style | WS_TABSTOP : style & ~WS_TABSTOP;
  if (visible_) style |= WS_VISIBLE;
  if (!enabled_) style |= WS_DISABLED;
  const bool child = (style & WS_CHILD) != 0;
  HWND parentWnd = child ? (parent_ ? parent_->hwnd_ : nullptr) : p.owner;
  if (child && !parentWnd) return;
  HMENU id = child ? reinterpret_cast<HMENU>(g_nextId++) : nullptr;
  const wchar_t* cls = p.className ? p.className : kToolkitClass;
  HWND h = ::CreateWindowExW(p.exStyle, cls, platform::ToWide(caption_).c_str(), style, left_, top_, width_, height_,
                             parentWnd, id, ::GetModuleHandleW(nullptr), p.className ? nullptr : this);
  if (!h) throw std::runtime_error(platform::SystemErrorText());
  if (p.className) {
    hwnd_ = h;
    Attach(h, this);
    ::SetWindowSubclass(h, ToolkitSubclassProc, 1, 0);
    subclassed_ = true;
  }
  ApplyFont();
  AddTooltip();
  HandleCreated();
  CreateChildren();
  Realign();
}

void TWinControl::RecreateWnd() {
  if (!hwnd_) return;
  HWND old = hwnd_;
  // Children move to the new window.
  for (TControl* c : controls_)
    if (auto* w = As<TWinControl>(c); w && w->hwnd_) ::SetParent(w->hwnd_, ::GetDesktopWindow());
  Detach(old);
  hwnd_ = nullptr;
  subclassed_ = false;
  CreateWnd();
  for (TControl* c : controls_)
    if (auto* w = As<TWinControl>(c); w && w->hwnd_) ::SetParent(w->hwnd_, hwnd_);
  ::DestroyWindow(old);
}

void TWinControl::CreateChildren() {
  for (TControl* c : controls_)
    if (auto* w = As<TWinControl>(c)) w->CreateWnd();
}

void TWinControl::HandleNeeded() {
  if (hwnd_) return;
  // The parent's window brings its children's with it.
  if (parent_) parent_->HandleNeeded();
  if (!hwnd_) CreateWnd();
}

// A child given a parent gets its window at once: some controls (the list
// view) keep what they hold in their window.
void TWinControl::SetParent(TWinControl* p) {
  TControl::SetParent(p);
  if (!p) return;
  if (hwnd_) {
    p->HandleNeeded();
    ::SetParent(hwnd_, p->hwnd_);
  } else {
    HandleNeeded();
  }
  // Only an aligned control changes its siblings' places.
  if (align_ != alNone) p->Realign();
}

void TWinControl::SetBounds(int l, int t, int w, int h) {
  TControl::SetBounds(l, t, w, h);
  if (hwnd_) ::MoveWindow(hwnd_, l, t, w, h, TRUE);
  if (parent_ && align_ != alNone) parent_->Realign();
}

// An aligned control is placed while it is out of sight: placed after the
// show, it would draw its frame and scroll bars once more at the new size.
void TWinControl::SetVisible(bool v) {
  TControl::SetVisible(v);
  const bool aligned = parent_ && align_ != alNone;
  if (v && aligned) parent_->Realign();
  if (hwnd_ && (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)) ::ShowWindow(hwnd_, v ? SW_SHOWNA : SW_HIDE);
  if (!v && aligned) parent_->Realign();
}

void TWinControl::SetEnabled(bool v) {
  TControl::SetEnabled(v);
  if (hwnd_) ::EnableWindow(hwnd_, v);
}

void TWinControl::SetCaption(const std::string& c) {
  TControl::SetCaption(c);
  if (hwnd_) ::SetWindowTextW(hwnd_, platform::ToWide(c).c_str());
}

std::string TWinControl::WindowText() const {
  if (!hwnd_) return caption_;
  const int n = ::GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(hwnd_, text.data(), n + 1)));
  return platform::FromWide(text);
}

void TWinControl::SetHint(const std::string& h) {
  TControl::SetHint(h);
  AddTooltip();
}

void TWinControl::AddTooltip() {
  if (!hwnd_ || !(::GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)) return;
  HWND root = ::GetAncestor(hwnd_, GA_ROOT);
  auto tip = static_cast<HWND>(::GetPropW(root, kTooltipProp));
  if (!tip) {
    if (hint_.empty() || !showHint_) return;
    // Not owned by the form: an owned topmost popup would keep the form
    // itself from becoming topmost. The form destroys it with itself.
    tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
    ::SetPropW(root, kTooltipProp, tip);
  }
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = root;
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  ::SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  if (hint_.empty() || !showHint_) return;
  std::wstring hint = platform::ToWide(hint_);
  ti.lpszText = hint.data();
  ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void TWinControl::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

bool TWinControl::Focused() const { return hwnd_ && ::GetFocus() == hwnd_; }

bool TWinControl::TabStop() const {
  if (hwnd_) return (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_TABSTOP) != 0;
  if (tabStop_ >= 0) return tabStop_ != 0;
  CreateParams p;
  const_cast<TWinControl*>(this)->GetCreateParams(p);
  return (p.style & WS_TABSTOP) != 0;
}

void TWinControl::SetTabStop(bool v) {
  tabStop_ = v ? 1 : 0;
  if (!hwnd_) return;
  const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
  const LONG wanted = v ? style | WS_TABSTOP : style & ~WS_TABSTOP;
  if (wanted != style) ::SetWindowLongW(hwnd_, GWL_STYLE, wanted);
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  if (!parent_) return list;
  // Windows are visited in their order among the parent's child windows;
  // controls without a window yet follow in the order they were added.
  if (parent_->hwnd_)
    for (HWND h = ::GetWindow(parent_->hwnd_, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
      if (TWinControl* w = FromHandle(h); w && w->parent_ == parent_) list.push_back(w);
  for (TControl* c : parent_->controls_)
    if (auto* w = As<TWinControl>(c); w && !w->hwnd_) list.push_back(w);
  return list;
}

int TWinControl::TabOrder() const {
  const std::vector<TWinControl*> list = TabList();
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  std::vector<TWinControl*> list = TabList();
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end() || !hwnd_) return;
  list.erase(it);
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  HWND after = HWND_TOP;  // null: the first place
  if (order > 0 && !(after = list[static_cast<size_t>(order - 1)]->hwnd_)) return;
  ::SetWindowPos(hwnd_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
}

int TWinControl::ClientWidth() const {
  RECT r{};
  if (hwnd_) ::GetClientRect(hwnd_, &r);
  return r.right;
}

int TWinControl::ClientHeight() const {
  RECT r{};
  if (hwnd_) ::GetClientRect(hwnd_, &r);
  return r.bottom;
}

void TWinControl::SetClientSize(int w, int h) {
  RECT r{0, 0, w, h};
  if (hwnd_) {
    platform::AdjustWindowRectExForDpi(r, static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_STYLE)),
                                       static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_EXSTYLE)), dpi_);
  } else {
    // The frame the window will have.
    CreateParams p;
    GetCreateParams(p);
    platform::AdjustWindowRectExForDpi(r, p.style, p.exStyle, dpi_);
  }
  SetBounds(left_, top_, r.right - r.left, r.bottom - r.top);
}

// The window moves to its new bounds, then the children follow; the aligned
// ones are placed again in the new client area.
void TWinControl::ChangeScale(int dpi) {
  if (dpi == dpi_) return;
  TControl::ChangeScale(dpi);
  for (TControl* c : std::vector<TControl*>(controls_)) c->ChangeScale(dpi);
  Realign();
}

void TWinControl::PlaceScaled() {
  if (hwnd_ && (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)) ::MoveWindow(hwnd_, left_, top_, width_, height_, TRUE);
}

void TWinControl::Realign() {
  if (!hwnd_) return;
  RECT r;
  ::GetClientRect(hwnd_, &r);
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->align_ != pass || !c->visible_) continue;
      int l = r.left, t = r.top, w = r.right - r.left, h = r.bottom - r.top;
      switch (pass) {
        case alTop: h = c->height_; r.top += h; break;
        case alBottom: h = c->height_; t = r.bottom - h; r.bottom -= h; break;
        case alLeft: w = c->width_; r.left += w; break;
        case alRight: w = c->width_; l = r.right - w; r.right -= w; break;
        default: break;
      }
      c->left_ = l;
      c->top_ = t;
      c->width_ = w;
      c->height_ = h;
      // By the C++ type: a label publishes itself as a plain control.
      if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->hwnd_) ::MoveWindow(wc->hwnd_, l, t, w, h, TRUE);
      c->BoundsChanged();
    }
  }
}

void TWinControl::Invalidate() {
  if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void TWinControl::ApplyFont() {
  if (hwnd_) ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
}

HBRUSH TWinControl::BackgroundBrush() { return brush_.Handle(color_); }

void TWinControl::PaintBackground(HDC dc) {
  RECT r;
  ::GetClientRect(hwnd_, &r);
  ::FillRect(dc, &r, BackgroundBrush());
}

bool TWinControl::HandleNotify(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

TShiftState KeyboardShiftState() {
  TShiftState s = 0;
  if (::GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (::GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (::GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  return s;
}

bool TWinControl::KeyDown(WPARAM& wp) {
  if (!OnKeyDown) return true;
  WORD key = static_cast<WORD>(wp);
  OnKeyDown(this, key, KeyboardShiftState());
  wp = key;
  return key != 0;
}

// A typed character as the handlers see it: one byte of the system's ANSI
// code page ('?' for a character it lacks), and back.
char KeyCharOfUnit(WPARAM unit) {
  if (unit < 0x80) return static_cast<char>(unit);
  const char16_t u = static_cast<char16_t>(unit);
  const std::string text = Utf16ToAnsi(std::u16string_view(&u, 1));
  return text.size() == 1 && AnsiToUtf16(text) == std::u16string_view(&u, 1) ? text[0] : '?';
}

WPARAM KeyUnitOfChar(char key) {
  const auto byte = static_cast<unsigned char>(key);
  if (byte < 0x80) return byte;
  const std::u16string w = AnsiToUtf16(std::string_view(&key, 1));
  return w.size() == 1 ? static_cast<WPARAM>(w[0]) : L'?';
}

bool TWinControl::KeyPress(WPARAM& wp) {
  if (!OnKeyPress) return true;
  const char typed = KeyCharOfUnit(wp);
  char key = typed;
  OnKeyPress(this, key);
  if (key == 0) return false;
  // A key the handler left goes on as it came (also one the code page lacks).
  if (key != typed) wp = KeyUnitOfChar(key);
  return true;
}

LRESULT TWinControl::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCDESTROY) {
    if (auto tip = static_cast<HWND>(::RemovePropW(hwnd_, kTooltipProp))) ::DestroyWindow(tip);
    LRESULT r = DefaultHandler(msg, wp, lp);
    Detach(hwnd_);
    if (subclassed_) ::RemoveWindowSubclass(hwnd_, ToolkitSubclassProc, 1);
    hwnd_ = nullptr;
    subclassed_ = false;
    return r;
  }
  return CallFromSystem(LRESULT{0}, [&] { return WndProc(msg, wp, lp); });
}

LRESULT TWinControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
  return subclassed_ ? ::DefSubclassProc(hwnd_, msg, wp, lp) : ::DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (HandleRegisteredMessage(hwnd_, msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_COMMAND:
      if (lp) {
        if (TWinControl* c = FromHandle(reinterpret_cast<HWND>(lp)); c && c->HandleNotify(msg, wp, lp, result))
          return result;
      }
      break;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lp);
      if (TWinControl* c = FromHandle(nm->hwndFrom); c && c != this && c->HandleNotify(msg, wp, lp, result))
        return result;
      break;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (mi->CtlType == ODT_MENU && MeasureOwnerDrawnMenuItem(*mi)) return TRUE;
      break;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (di->CtlType == ODT_MENU && DrawOwnerDrawnMenuItem(*di)) return TRUE;
      if (TWinControl* c = FromHandle(di->hwndItem); c && c->HandleNotify(msg, wp, lp, result)) return result;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      TWinControl* c = FromHandle(reinterpret_cast<HWND>(lp));
      if (!c) break;
      auto dc = reinterpret_cast<HDC>(wp);
      ::SetTextColor(dc, ColorToRGB(c->font_.Color()));
      ::SetBkColor(dc, ColorToRGB(c->color_));
      return reinterpret_cast<LRESULT>(c->BackgroundBrush());
    }
    case WM_ERASEBKGND:
      if (!subclassed_) {
        PaintBackground(reinterpret_cast<HDC>(wp));
        return 1;
      }
      break;
    case WM_SIZE:
      if (!subclassed_) Realign();
      break;
    case WM_SETCURSOR:
      if (const HCURSOR over = CursorOverride()) {
        ::SetCursor(over);
        return TRUE;
      }
      if (cursor_ != crDefault && reinterpret_cast<HWND>(wp) == hwnd_ && LOWORD(lp) == HTCLIENT) {
        // crNone hides the cursor; the toolkit's own images the class's.
        const HCURSOR cursor = ScreenCursor(cursor_);
        if (cursor || cursor_ == crNone) {
          ::SetCursor(cursor);
          return TRUE;
        }
      }
      break;
    case WM_KEYDOWN:
      if (!KeyDown(wp)) return 0;
      if (popup_ && wp < 0x100) {
        const TShiftState shift = KeyboardShiftState();
        const auto key = static_cast<TShortCut>(wp | ((shift & ssShift) ? 0x2000 : 0) |
                                                ((shift & ssCtrl) ? 0x4000 : 0) | ((shift & ssAlt) ? 0x8000 : 0));
        if (popup_->IsShortCut(key, this)) return 0;
      }
      break;
    case WM_CHAR:
      if (!KeyPress(wp)) return 0;
      break;
    case WM_KEYUP:
      if (OnKeyUp) {
        WORD key = static_cast<WORD>(wp);
        OnKeyUp(this, key, KeyboardShiftState());
        if (!key) return 0;
        wp = key;
      }
      break;
    case WM_SETFOCUS:
      if (OnEnter) OnEnter(this);
      break;
    case WM_KILLFOCUS:
      if (OnExit) OnExit(this);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (OnMouseDown) {
        const TMouseButton b = msg == WM_LBUTTONDOWN ? mbLeft : msg == WM_RBUTTONDOWN ? mbRight : mbMiddle;
        TShiftState s = KeyboardShiftState();
        if (wp & MK_LBUTTON) s |= ssLeft;
        if (wp & MK_RBUTTON) s |= ssRight;
        if (wp & MK_MBUTTON) s |= ssMiddle;
        OnMouseDown(this, b, s, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
      }
      break;
    case WM_CONTEXTMENU:
      if (popup_) {
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        if (pt.x == -1 && pt.y == -1) {
          RECT r;
          ::GetWindowRect(hwnd_, &r);
          pt = {r.left + 8, r.top + 8};
        }
        popup_->Popup(pt.x, pt.y, this);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefaultHandler(msg, wp, lp);
}

}  // namespace ts::ui
