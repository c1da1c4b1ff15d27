#pragma once
// Forms, the application object and the screen object. Everything that waits
// for a person (message boxes, common dialogs, modal forms) goes through the
// application, which a test can give a scripted responder.
#include <windows.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "ui/stdctrls.h"

namespace ts::ui {

class TCommonDialog;
class TForm;

enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };
// bsSingle: a fixed frame with the system menu and the minimize box.
enum TBorderStyle { bsSizeable, bsDialog, bsSingle, bsNone };
enum TCloseAction { caNone, caHide, caFree };

class TForm : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle s);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle b);
  void SetConstraints(int minWidth, int minHeight) { minWidth_ = minWidth; minHeight_ = minHeight; }
  // The help topic of the form (0: none).
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int c) { helpContext_ = c; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int m) { modalResult_ = m; }
  bool Modal() const { return modal_; }
  // The control of the form that has the focus, or, while the form is not
  // active, the one that gets it when the form is next shown.
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* c);
  // A control of the form is going away.
  void ControlGone(TControl* c);

  void Show();
  void Hide() { SetVisible(false); }
  void Close();
  // Shows the form, disables the other windows, and returns the modal
  // result once it is set or the form is closed.
  int ShowModal();
  void SetVisible(bool v) override;
  // Centres the window in the screen's work area.
  void CenterOnScreen();

  std::function<void(TObject*, TCloseAction&)> OnClose;
  TNotifyEvent OnShow;
  // The form became the active window.
  TNotifyEvent OnActivate;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

  // The published names of the handlers bound through the form's method
  // table, each once, in the order first bound.
  std::vector<std::string> BoundHandlers() const;
  // The published name of the handler bound to `event` (empty: none).
  std::string HandlerName(const void* event) const;

 protected:
  // Forms call this at the end of their constructor, once the controls
  // exist; it ends with OnCreate.
  void Loaded();
  // Forms with an OnDestroy call this first in their destructor.
  void Destroying();
  // Binds `event` to a handler of the form's method table (its class's
  // published methods); a handler not in the table is a fault.
  template <class F, class R, class... A>
  void Bind(std::function<R(TObject*, A...)>& event, R (F::*handler)(TObject*, A...)) {
    const TMethodInfo* m = F::StaticClass().FindMethod(handler);
    F* self = As<F>(this);
    if (!m || !self) throw std::logic_error("a handler not published by " + F::StaticClass().ClassName());
    event = [self, handler](TObject* sender, A... args) -> R {
      return (self->*handler)(sender, std::forward<A>(args)...);
    };
    // An event bound again names its new handler: one entry per event.
    for (auto& b : bindings_)
      if (b.first == &event) {
        b.second = m->Name();
        return;
      }
    bindings_.emplace_back(&event, m->Name());
  }
  void GetCreateParams(CreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  TButton* FindButton(bool wantDefault) const;

  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  TBorderStyle borderStyle_ = bsSizeable;
  int minWidth_ = 0, minHeight_ = 0;
  int modalResult_ = 0;
  int helpContext_ = 0;
  bool modal_ = false;
  bool destroying_ = false;
  TWinControl* activeControl_ = nullptr;
  std::vector<std::pair<const void*, std::string>> bindings_;  // event, handler name
};

TForm* GetParentForm(TControl* c);

// What a person answers; a test installs one to script the answers.
class TResponder {
 public:
  virtual ~TResponder() = default;
  virtual int MessageBox(const std::string& text, const std::string& caption, UINT flags) = 0;
  // Fills the dialog's result (file name...) and returns true for OK.
  virtual bool ExecuteDialog(TCommonDialog& dialog) = 0;
  // Called once a modal form is showing; the responder works the form and
  // sets its modal result (or closes it).
  virtual void ModalShown(TForm& form) = 0;
};

class TApplication : public TComponent {
  TS_CLASS_INFO()
 public:
  TApplication();
  ~TApplication() override;

  void Initialize();
  std::string Title() const { return title_; }
  void SetTitle(const std::string& t);
  HWND Handle() const { return handle_; }
  TForm* MainForm() const { return mainForm_; }
  // Creates a form owned by the application; the first becomes the main form.
  template <class F>
  F* CreateForm() {
    F* f = new F(this);
    if (!mainForm_) mainForm_ = f;
    return f;
  }
  // Runs the message loop until the main form closes.
  void Run();
  void ProcessMessages();
  bool Terminated() const { return terminated_; }
  void Terminate();
  // Dispatches one message (with the dialog keys of the active form).
  void HandleMessage(MSG& msg);

  int MessageBox(const std::string& text, const char* caption, UINT flags);
  void HandleException(const std::exception& e);
  // Minimizes the main form (the taskbar button) and hides the other shown
  // forms until Restore.
  void Minimize();
  // Restores the main form, shows again the forms Minimize hid, then
  // OnRestore.
  void Restore();

  TResponder* Responder() const { return responder_; }
  void SetResponder(TResponder* r) { responder_ = r; }
  TNotifyEvent OnRestore;

 private:
  static LRESULT CALLBACK AppWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  std::string title_;
  HWND handle_ = nullptr;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  TResponder* responder_ = nullptr;
  std::vector<HWND> minimizeHidden_;  // top first
};

class TScreen : public TComponent {
  TS_CLASS_INFO()
 public:
  TScreen() : TComponent(nullptr) {}
  ~TScreen() override;
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  const std::vector<TForm*>& Forms() const { return forms_; }
  int FormCount() const { return static_cast<int>(forms_.size()); }
  const std::vector<TComponent*>& DataModules() const { return dataModules_; }
  TForm* ActiveForm() const;

 private:
  friend class TForm;
  TCursor cursor_ = crDefault;
  std::vector<TForm*> forms_;
  std::vector<TComponent*> dataModules_;
};

extern TApplication* Application;
extern TScreen* Screen;

// A plain message box: the application's title, OK and no icon.
void ShowMessage(const std::string& text);

// Runs `action`; an error it raises goes to the application's error box.
// False when it raised.
bool RunReported(const std::function<void()>& action);

// Hourglass cursor for the lifetime of the object.
class TWaitCursor {
 public:
  TWaitCursor() : old_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
  ~TWaitCursor() { Screen->SetCursor(old_); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  TCursor old_;
};

}  // namespace ts::ui
