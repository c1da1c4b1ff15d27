#include "ui/forms.h"

#include <algorithm>
#include <stdexcept>

#include "platform/dpi.h"
#include "platform/wide_text.h"
#include "ui/imglist.h"
#include "ui/message_gate.h"
#include "ui/message_hooks.h"
#include "ui/screen_lists.h"
#include "ui/system_boundary.h"

namespace ts::ui {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

void ReportBoundaryException(std::exception_ptr e) noexcept {
  try {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& known) {
      if (Application) Application->HandleException(known);
    } catch (...) {
      if (Application) Application->HandleException(std::runtime_error("Unknown error"));
    }
  } catch (...) {
    // The error box failed too: nothing is left to show it with.
  }
}

namespace {
// The shown top-level windows of this thread but `except` that `take`
// accepts, in z-order, top first.
struct ShownWindows {
  HWND except;
  const std::function<bool(HWND)>& take;
  std::vector<HWND> list;
};

BOOL CALLBACK CollectShownWindow(HWND h, LPARAM lp) {
  return CallFromSystem(FALSE, [&] {
    auto* c = reinterpret_cast<ShownWindows*>(lp);
    if (h != c->except && ::IsWindowVisible(h) && c->take(h)) c->list.push_back(h);
    return TRUE;
  });
}

std::vector<HWND> ShownThreadWindows(HWND except, const std::function<bool(HWND)>& take) {
  ShownWindows ctx{except, take, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectShownWindow, reinterpret_cast<LPARAM>(&ctx));
  return ctx.list;
}

// Disables the enabled, visible top-level windows of this thread but `keep`,
// as a modal window or message box does; EnableWindows undoes it.
std::vector<HWND> DisableWindows(HWND keep) {
  std::vector<HWND> list = ShownThreadWindows(keep, [](HWND h) { return ::IsWindowEnabled(h) != FALSE; });
  for (HWND h : list) ::EnableWindow(h, FALSE);
  return list;
}

void EnableWindows(const std::vector<HWND>& list) {
  for (HWND h : list)
    if (::IsWindow(h)) ::EnableWindow(h, TRUE);
}

TForm* FormOfWindow(const std::vector<TForm*>& forms, HWND h) {
  for (TForm* f : forms)
    if (f->HandleAllocated() && f->Handle() == h) return f;
  return nullptr;
}

TForm* FormOfWindow(HWND h) { return Screen ? FormOfWindow(Screen->Forms(), h) : nullptr; }
}  // namespace

// ---- TForm ----------------------------------------------------------------------

const TClassInfo& TForm::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TForm", &TWinControl::StaticClass());
    c.Property(ClassProp<TForm, TWinControl>("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl));
    c.Property(EnumProp<TForm, TBorderStyle>("BorderStyle", "TFormBorderStyle",
                                             {"bsSizeable", "bsDialog", "bsSingle", "bsNone"}, &TForm::BorderStyle,
                                             &TForm::SetBorderStyle));
    c.Property(CaptionProp());
    c.Property(EnumProp<TForm, TFormStyle>("FormStyle", "TFormStyle", {"fsNormal", "fsStayOnTop"}, &TForm::FormStyle,
                                           &TForm::SetFormStyle));
    c.Property(EnumProp<TForm, TPosition>("Position", "TPosition", {"poDesigned", "poScreenCenter"},
                                          &TForm::Position, &TForm::SetPosition));
    c.Property(EventProp<TForm>("OnClose", "TCloseEvent", &TForm::OnClose));
    c.Property(EventProp<TForm>("OnCreate", "TNotifyEvent", &TForm::OnCreate));
    c.Property(EventProp<TForm>("OnDestroy", "TNotifyEvent", &TForm::OnDestroy));
    c.Property(EventProp<TForm>("OnShow", "TNotifyEvent", &TForm::OnShow));
    return c;
  }();
  return info;
}

namespace {
thread_local bool g_formExpected = false;
}

void detail::FormCreation::Expect(bool on) { g_formExpected = on; }

void detail::FormCreation::Loaded(TForm& form) { form.Loaded(); }

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  // The loaded step needs the whole form: only Create knows when it is.
  if (!std::exchange(g_formExpected, false)) throw std::logic_error("a form made without ui::Create");
  visible_ = false;
  width_ = 400;
  height_ = 300;
  if (Screen) Screen->forms_.push_back(this);
}

void* TForm::operator new(std::size_t size) { return ::operator new(size); }

void TForm::operator delete(void* p) { ::operator delete(p); }

void TForm::operator delete(TForm* form, std::destroying_delete_t) {
  void* block = dynamic_cast<void*>(form);
  form->Destroying();
  form->~TForm();
  ::operator delete(block);
}

TForm::~TForm() {
  if (Screen) std::erase(Screen->forms_, this);
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::GetCreateParams(CreateParams& p) {
  p.className = nullptr;
  // Forms own themselves: an owned window cannot leave the topmost band
  // under Wine while any topmost popup (a tooltip) exists.
  p.owner = nullptr;
  p.exStyle = WS_EX_CONTROLPARENT;
  switch (borderStyle_) {
    case bsSizeable: p.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN; break;
    case bsDialog:
      p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
      p.exStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsSingle: p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN; break;
    case bsNone: p.style = WS_POPUP | WS_CLIPCHILDREN; break;
  }
  if (formStyle_ == fsStayOnTop) p.exStyle |= WS_EX_TOPMOST;
}

void TForm::SetBorderStyle(TBorderStyle b) {
  if (borderStyle_ == b) return;
  borderStyle_ = b;
  if (!hwnd_) return;
  CreateParams p;
  GetCreateParams(p);
  ::SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(p.style | (visible_ ? WS_VISIBLE : 0)));
  ::SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(p.exStyle));
  ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

TWinControl* TForm::ActiveControl() const {
  if (hwnd_ && ::GetActiveWindow() == hwnd_)
    if (TWinControl* focused = FromHandle(::GetFocus()); focused && focused != this && GetParentForm(focused) == this)
      return focused;
  return activeControl_;
}

void TForm::SetActiveControl(TWinControl* c) {
  if (c && GetParentForm(c) != this) throw std::invalid_argument("the control is not on this form");
  activeControl_ = c;
  if (c && hwnd_ && ::GetActiveWindow() == hwnd_ && !c->Focused()) c->SetFocus();
}

void TForm::ControlGone(TControl* c) {
  if (activeControl_ == c) activeControl_ = nullptr;
}

void TForm::SetFormStyle(TFormStyle s) {
  // The same style again keeps the window's place among the others.
  if (s == formStyle_ && hwnd_ &&
      ((::GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) == (s == fsStayOnTop))
    return;
  formStyle_ = s;
  if (hwnd_)
    ::SetWindowPos(hwnd_, s == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The form is scaled once made whole, OnCreate's sizes too (all at 96 DPI).
void TForm::Loaded() {
  if (position_ == poScreenCenter) CenterOnScreen();
  Realign();
  if (OnCreate) OnCreate(this);
  loaded_ = true;
  if (FitToWindowDpi() && position_ == poScreenCenter) CenterOnScreen();
}

void TForm::HandleCreated() {
  TWinControl::HandleCreated();
  // A form shown for the first time after it was made.
  if (loaded_) FitToWindowDpi();
}

bool TForm::FitToWindowDpi() {
  if (!hwnd_) return false;
  const int dpi = platform::GetDpiForWindow(hwnd_);
  if (dpi == dpi_) return false;
  ChangeScale(dpi);
  return true;
}

void TForm::ChangeScale(int dpi) { ScaleTo(dpi, nullptr); }

void TForm::ScaleTo(int dpi, const RECT* frame) {
  const int from = dpi_;
  if (dpi != from) {
    RECT client{};
    if (hwnd_) ::GetClientRect(hwnd_, &client);
    const int cw = designRight_.Rescale(client.right, from, dpi);
    const int ch = designBottom_.Rescale(client.bottom, from, dpi);
    dpi_ = dpi;
    font_.SetPixelsPerInch(dpi);
    // The image lists first: the lists that show them take their size.
    for (TComponent* c : Components())
      if (auto* il = As<TImageList>(c)) il->ChangeScale(dpi);
    for (TControl* c : std::vector<TControl*>(Controls())) c->ChangeScale(dpi);
    if (!frame && hwnd_) SetClientSize(cw, ch);
  }
  if (frame && hwnd_)
    ::SetWindowPos(hwnd_, nullptr, frame->left, frame->top, frame->right - frame->left, frame->bottom - frame->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  Realign();
}

void TForm::Destroying() {
  if (destroying_) return;
  destroying_ = true;
  // A form whose OnCreate raised gets no OnDestroy.
  if (loaded_ && OnDestroy) OnDestroy(this);
  TellOwnedDestroying();
}

void TForm::OwnerDestroying() { Destroying(); }

std::vector<std::string> TForm::BoundHandlers() const {
  std::vector<std::string> names;
  for (const auto& b : bindings_)
    if (std::find(names.begin(), names.end(), b.second) == names.end()) names.push_back(b.second);
  return names;
}

std::string TForm::HandlerName(const void* event) const {
  // The latest binding of the event counts.
  for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b)
    if (b->first == event) return b->second;
  return {};
}

void TForm::CenterOnScreen() {
  RECT work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  SetBounds(work.left + (work.right - work.left - width_) / 2, work.top + (work.bottom - work.top - height_) / 2,
            width_, height_);
}

void TForm::SetVisible(bool v) {
  // Shown or hidden already: nothing changes.
  if (v == visible_ && hwnd_ && (::IsWindowVisible(hwnd_) != FALSE) == v) return;
  visible_ = v;
  if (v) HandleNeeded();
  if (!hwnd_) return;
  if (v) {
    ::ShowWindow(hwnd_, SW_SHOW);
    ::SetForegroundWindow(hwnd_);
    if (activeControl_ && !activeControl_->Focused()) activeControl_->SetFocus();
  } else {
    ::ShowWindow(hwnd_, SW_HIDE);
  }
}

void TForm::Show() {
  if (visible_ && hwnd_ && ::IsWindowVisible(hwnd_)) ::SetForegroundWindow(hwnd_);
  SetVisible(true);
  if (activeControl_) activeControl_->SetFocus();
  if (OnShow) OnShow(this);
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (modal_) {
    if (modalResult_ == 0) modalResult_ = mrCancel;
    return;
  }
  Hide();
  if (Application && Application->MainForm() == this) Application->Terminate();
}

int TForm::ShowModal() {
  HandleNeeded();
  modal_ = true;
  modalResult_ = 0;
  HWND active = ::GetActiveWindow();
  std::vector<HWND> disabled = DisableWindows(hwnd_);
  Show();
  if (Application && Application->Responder()) {
    Application->Responder()->ModalShown(*this);
    if (modalResult_ == 0) modalResult_ = mrCancel;
  }
  MSG msg;
  while (modalResult_ == 0 && ::IsWindow(hwnd_)) {
    if (!::GetMessageW(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      if (modalResult_ == 0) modalResult_ = mrCancel;
      break;
    }
    Application->HandleMessage(msg);
  }
  EnableWindows(disabled);
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  Hide();
  modal_ = false;
  return modalResult_;
}

TButton* TForm::FindButton(bool wantDefault) const {
  std::vector<const TWinControl*> stack{this};
  while (!stack.empty()) {
    const TWinControl* w = stack.back();
    stack.pop_back();
    for (TControl* c : w->Controls()) {
      if (auto* b = As<TButton>(c); b && b->Visible() && b->Enabled() &&
                                                (wantDefault ? b->Default() : b->Cancel()))
        return b;
      if (auto* cw = As<TWinControl>(c)) stack.push_back(cw);
    }
  }
  return nullptr;
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && OnActivate) OnActivate(this);
      break;
    case WM_GETMINMAXINFO: {
      auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
      if (minWidth_) mm->ptMinTrackSize.x = Scaled(minWidth_);
      if (minHeight_) mm->ptMinTrackSize.y = Scaled(minHeight_);
      return 0;
    }
    case WM_DPICHANGED:
      // The system's new DPI and the window's rectangle at it.
      ScaleTo(HIWORD(wp), reinterpret_cast<const RECT*>(lp));
      return 0;
    case WM_COMMAND:
      if (lp == 0 && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        if (TButton* b = FindButton(LOWORD(wp) == IDOK)) b->Click();
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_RESTORE && ::IsIconic(hwnd_) && Application && Application->MainForm() == this) {
        Application->Restore();
        return 0;
      }
      break;
    case WM_MOVE:
    case WM_SIZE: {
      RECT r;
      ::GetWindowRect(hwnd_, &r);
      left_ = r.left;
      top_ = r.top;
      width_ = r.right - r.left;
      height_ = r.bottom - r.top;
      break;
    }
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

TForm* GetParentForm(TControl* c) {
  while (c && c->Parent()) c = c->Parent();
  return As<TForm>(c);
}

// ---- TApplication -----------------------------------------------------------

const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TApplication", &TComponent::StaticClass());
    c.Property(StrProp<TApplication>("Title", &TApplication::Title, &TApplication::SetTitle));
    return c;
  }();
  return info;
}

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  if (!Screen) Screen = new TScreen();
}

TApplication::~TApplication() {
  // Forms first: they still use the application window.
  while (!Components().empty()) delete Components().back();
  if (handle_) ::DestroyWindow(handle_);
  if (Application == this) Application = nullptr;
  delete Screen;
  Screen = nullptr;
}

LRESULT CALLBACK TApplication::AppWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return ::DefWindowProcW(h, msg, wp, lp);
}

void TApplication::Initialize() {
  if (handle_) return;
  InitToolkitClasses();
  WNDCLASSW wc{};
  wc.lpfnWndProc = AppWndProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(kProgramIconId));
  wc.lpszClassName = L"TsApplication";
  ::RegisterClassW(&wc);
  handle_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, platform::ToWide(title_).c_str(), WS_POPUP, 0, 0,
                              0, 0, nullptr, nullptr, wc.hInstance, nullptr);
}

void TApplication::SetTitle(const std::string& t) {
  title_ = t;
  if (handle_) ::SetWindowTextW(handle_, platform::ToWide(t).c_str());
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  ::PostQuitMessage(0);
}

void TApplication::HandleMessage(MSG& msg) {
  if (FilterMessage(msg)) return;
  TForm* form = Screen ? Screen->ActiveForm() : nullptr;
  if (form && ::IsDialogMessageW(form->Handle(), &msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  MSG msg;
  while (!terminated_ && ::GetMessageW(&msg, nullptr, 0, 0)) HandleMessage(msg);
}

void TApplication::ProcessMessages() {
  if (!TMessageGate::PumpAll(*this)) terminated_ = true;
}

int TApplication::MessageBox(const std::string& text, const char* caption, UINT flags) {
  if (responder_) return responder_->MessageBox(text, caption ? caption : "", flags);
  HWND active = ::GetActiveWindow();
  std::vector<HWND> disabled = DisableWindows(handle_);
  const std::wstring wideCaption = caption ? platform::ToWide(caption) : std::wstring();
  const int r = ::MessageBoxW(handle_, platform::ToWide(text).c_str(), caption ? wideCaption.c_str() : nullptr, flags);
  EnableWindows(disabled);
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  return r;
}

void ShowMessage(const std::string& text) {
  if (Application) Application->MessageBox(text, Application->Title().c_str(), MB_OK);
}

bool RunReported(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(e);
    return false;
  }
}

void TApplication::HandleException(const std::exception& e) {
  std::string text = e.what();
  if (!text.empty() && text.back() != '.') text.push_back('.');
  MessageBox(text, title_.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::Minimize() {
  const HWND main = mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : nullptr;
  // Top first, so that Restore stacks them as they were.
  const std::vector<HWND> shown = ShownThreadWindows(main, [](HWND h) { return FormOfWindow(h) != nullptr; });
  for (HWND h : shown) ::ShowWindow(h, SW_HIDE);
  minimizeHidden_.insert(minimizeHidden_.end(), shown.begin(), shown.end());
  if (main) ::ShowWindow(main, SW_MINIMIZE);
}

void TApplication::Restore() {
  if (mainForm_ && mainForm_->HandleAllocated() && ::IsIconic(mainForm_->Handle()))
    ::ShowWindow(mainForm_->Handle(), SW_RESTORE);
  std::vector<HWND> hidden;
  hidden.swap(minimizeHidden_);
  // Bottom first; only forms that still exist and were not hidden meanwhile.
  for (auto h = hidden.rbegin(); h != hidden.rend(); ++h)
    if (const TForm* f = FormOfWindow(*h); f && f->Visible()) ::ShowWindow(*h, SW_SHOWNA);
  if (OnRestore) OnRestore(this);
}

// ---- TScreen ----------------------------------------------------------------

const TClassInfo& TScreen::StaticClass() {
  static const TClassInfo info("TScreen", &TComponent::StaticClass());
  return info;
}

TScreen::~TScreen() {
  if (cursor_ != crDefault) SetCursorOverride(nullptr);
}

void TScreen::SetCursor(TCursor c) {
  cursor_ = c;
  // Every window shows the hourglass while the screen's cursor is not the default.
  SetCursorOverride(c == crDefault ? nullptr : ScreenCursor(crHourGlass));
  ::SetCursor(c == crDefault ? ScreenCursor(crArrow) : CursorOverride());
}

TForm* TScreen::ActiveForm() const { return FormOfWindow(forms_, ::GetActiveWindow()); }

}  // namespace ts::ui
