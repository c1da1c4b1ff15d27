#pragma once
// Forms, the application object and the screen object. Everything that waits
// for a person (message boxes, common dialogs, modal forms) goes through the
// application, which a test can give a scripted responder.
#include <windows.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "ui/stdctrls.h"

namespace ts::ui {

class TCommonDialog;
class TForm;
namespace detail {
struct FormCreation;
}

enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };
// bsSingle: a fixed frame with the system menu and the minimize box.
enum TBorderStyle { bsSizeable, bsDialog, bsSingle, bsNone };
enum TCloseAction { caNone, caHide, caFree };

// Forms are made by Create (below) and freed by delete, through any pointer
// or by their owner; both ends of their life run here once.
class TForm : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;
  // Make<T> refuses the classes that have this.
  static constexpr bool kMadeByCreate = true;
  // Every delete of a form comes here before any destructor: OnDestroy, then
  // the owned components hear that their owner is going, then the
  // destructors from the most derived one down.
  void operator delete(TForm* form, std::destroying_delete_t);
  // The memory's own pair (the delete frees that of a form whose
  // constructor raised).
  static void* operator new(std::size_t size);
  void operator delete(void* p);

  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle s);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle b);
  // The smallest frame, at 96 DPI (scaled with the form).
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
  // Scales the form from its DPI to `dpi`: the controls, fonts and
  // constraints, the client size by the same factor; the place stays.
  void ChangeScale(int dpi) override;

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
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // An owned form's OnDestroy runs while its owner is whole, too.
  void OwnerDestroying() override;

 private:
  friend struct detail::FormCreation;
  // Runs once the most derived constructor is done: the centring, the
  // alignment, then OnCreate.
  void Loaded();
  // Runs first when the form is deleted.
  void Destroying();
  // Scales the made form to its window's DPI (once the window exists).
  // True when it was scaled.
  bool FitToWindowDpi();
  // The controls and fonts at `dpi`; the window takes `frame` (screen
  // coordinates), else keeps its place with the client size scaled.
  void ScaleTo(int dpi, const RECT* frame);
  TButton* FindButton(bool wantDefault) const;

  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  TBorderStyle borderStyle_ = bsSizeable;
  int minWidth_ = 0, minHeight_ = 0;
  int modalResult_ = 0;
  int helpContext_ = 0;
  bool modal_ = false;
  bool loaded_ = false;  // OnCreate ran to its end
  bool destroying_ = false;
  TWinControl* activeControl_ = nullptr;
  std::vector<std::pair<const void*, std::string>> bindings_;  // event, handler name
};

namespace detail {
struct FormCreation {
  // A form constructed on this thread while `on` is made by Create.
  static void Expect(bool on);
  static void Loaded(TForm& form);
};
}  // namespace detail

// Makes a form of class F with its constructor's arguments (the owner
// first), then runs its loaded step; a form constructed any other way raises.
// An owned form goes with its owner; CreateUnique's caller frees it sooner.
template <class F, class... Args>
F* Create(Args&&... args) {
  static_assert(std::is_base_of_v<TForm, F>, "Create makes forms");
  F* form;
  {
    struct Done {
      ~Done() { detail::FormCreation::Expect(false); }
    } done;
    detail::FormCreation::Expect(true);
    form = new F(std::forward<Args>(args)...);
  }
  std::unique_ptr<F> held(form);
  detail::FormCreation::Loaded(*form);
  return held.release();
}

template <class F, class... Args>
std::unique_ptr<F> CreateUnique(Args&&... args) {
  return std::unique_ptr<F>(Create<F>(std::forward<Args>(args)...));
}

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
    F* f = Create<F>(this);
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
