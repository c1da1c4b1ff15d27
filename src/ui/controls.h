#pragma once
// Controls: TControl (bounds, alignment, caption, font...) and TWinControl
// (a window of its own with child controls). Every control of the toolkit is
// a window; its messages reach the object's WndProc, and the notifications a
// parent receives are handed back to the child that sent them. A window is
// made at its first need (Handle, showing a form, a child given a parent),
// so the most derived class's GetCreateParams and HandleCreated run.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/graphics.h"

namespace ts::ui {

class TPopupMenu;
class TWinControl;

// A length given at 96 DPI and placed at other DPIs. Scaled there and back it
// comes out as given; one changed in between (set by the code, dragged by
// the user) is taken as it stands.
class TDesignLength {
 public:
  int Rescale(int current, int fromDpi, int toDpi);

 private:
  int design_ = 0;
  int placed_ = 0;
  bool held_ = false;  // placed_ is the length last placed
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TNotifyEvent = std::function<void(TObject* sender)>;

// Keys and buttons held while a key or mouse event happened.
enum TShiftStateBits : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A handler may change the key or set it to 0 so that the control never
// sees it.
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
// The shift state of the keyboard now.
TShiftState KeyboardShiftState();

class TControl : public TComponent {
  TS_CLASS_INFO()
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* p);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int l, int t, int w, int h);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  std::string Caption() const { return caption_; }
  virtual void SetCaption(const std::string& c);
  std::string Hint() const { return hint_; }
  virtual void SetHint(const std::string& h);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v) { showHint_ = v; SetHint(hint_); }
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  TFont& Font() { return font_; }
  TPopupMenu* PopupMenu() const { return popup_; }
  void SetPopupMenu(TPopupMenu* m) { popup_ = m; }
  // The mouse cursor over the control (crDefault: the window's own).
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c) { cursor_ = c; }

  TNotifyEvent OnClick;

  // The DPI the control's sizes are in: 96 until its form is scaled to its
  // window's DPI; a control given a parent takes the parent's.
  int CurrentDpi() const { return dpi_; }
  // A length given at 96 DPI, at the control's DPI (MulDiv, rounded as the
  // system rounds). Sizes the code sets after the form is made go through it.
  int Scaled(int v) const { return ::MulDiv(v, dpi_, 96); }
  // Scales the control from its DPI to `dpi`: bounds, font and the sizes
  // of its own (columns, rows); a windowed control its children too.
  virtual void ChangeScale(int dpi);

 protected:
  friend class TWinControl;
  // The window takes the scaled bounds.
  virtual void PlaceScaled() {}
  // The control's own sizes, from `fromDpi` to CurrentDpi().
  virtual void ScaleChanged(int fromDpi) { (void)fromDpi; }
  virtual void BoundsChanged() {}
  virtual void FontChanged() {}
  virtual void ColorChanged() {}
  virtual void CaptionChanged() {}

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  bool showHint_ = false;
  std::string caption_;
  std::string hint_;
  TColor color_ = clBtnFace;
  TFont font_;
  TPopupMenu* popup_ = nullptr;
  TCursor cursor_ = crDefault;
  int dpi_ = 96;
  TDesignLength designLeft_, designTop_, designRight_, designBottom_;
  TDesignLength designWidth_, designHeight_;  // of an aligned control
};

class TWinControl : public TControl {
  TS_CLASS_INFO()
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The window, made (with its parents' windows) if it does not exist yet;
  // null for a child control that has no parent.
  HWND Handle() {
    HandleNeeded();
    return hwnd_;
  }
  bool HandleAllocated() const { return hwnd_ != nullptr; }
  void HandleNeeded();
  // Child controls in the order they were given this parent.
  const std::vector<TControl*>& Controls() const { return controls_; }
  int ControlCount() const { return static_cast<int>(controls_.size()); }

  void SetParent(TWinControl* p) override;
  void SetBounds(int l, int t, int w, int h) override;
  void SetVisible(bool v) override;
  void SetEnabled(bool v) override;
  void SetCaption(const std::string& c) override;
  void SetHint(const std::string& h) override;
  void SetFocus();
  bool Focused() const;
  // Whether Tab stops at the control (the window's WS_TABSTOP).
  bool TabStop() const;
  void SetTabStop(bool v);
  // The control's place among its parent's windowed controls in the order
  // Tab visits them (-1: no parent).
  int TabOrder() const;
  void SetTabOrder(int order);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int w, int h);
  void Realign();
  void ChangeScale(int dpi) override;
  void Invalidate();

  // The object that owns a window of the toolkit, or null.
  static TWinControl* FromHandle(HWND h);

  // Notifications a parent received from this control (WM_COMMAND,
  // WM_NOTIFY, owner drawing); true when handled, with the result.
  virtual bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  // Keys typed into the control (WM_KEYDOWN, WM_CHAR, WM_KEYUP), focus and
  // mouse.
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TMouseEvent OnMouseDown;

 protected:
  struct CreateParams {
    const wchar_t* className = nullptr;  // null: the toolkit's own class
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    HWND owner = nullptr;  // top-level windows
  };
  virtual void GetCreateParams(CreateParams& p);
  // Makes the window; raises the system's error text when it cannot.
  virtual void CreateWnd();
  virtual void HandleCreated() {}
  void RecreateWnd();
  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);
  // The window's text as it stands (the caption may lag behind typing).
  std::string WindowText() const;
  // The key events of a WM_KEYDOWN / WM_CHAR; false when a handler dropped
  // the key, else `wp` holds the key as the handler left it.
  bool KeyDown(WPARAM& wp);
  bool KeyPress(WPARAM& wp);
  void ApplyFont();
  void FontChanged() override { ApplyFont(); }
  void PlaceScaled() override;
  void ColorChanged() override { Invalidate(); }
  // Brush for WM_CTLCOLORxxx of children without a colour of their own.
  HBRUSH BackgroundBrush();
  void PaintBackground(HDC dc);

  HWND hwnd_ = nullptr;
  bool subclassed_ = false;

 private:
  friend class TControl;
  friend LRESULT CALLBACK ToolkitWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK ToolkitSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  void CreateChildren();
  void AddTooltip();

  // The parent's windowed controls in tab order.
  std::vector<TWinControl*> TabList() const;

  std::vector<TControl*> controls_;
  TSolidBrush brush_;
  int tabStop_ = -1;  // -1: as the class makes its window
};

// A control that draws itself: Paint draws the whole client area, for
// WM_PAINT and WM_PRINTCLIENT alike; there is no separate background, and a
// new size draws it again.
class TCustomControl : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TCustomControl(TComponent* owner) : TWinControl(owner) {}

 protected:
  virtual void Paint(HDC dc) = 0;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A control's place in its parent: left, top, width, height.
struct TBounds {
  int left, top, width, height;
};

// Creates a control owned by `owner`, named, with its caption (empty: the
// class's own), at `bounds` on `parent`, in that order.
template <class T>
T* Make(TComponent* owner, const std::string& name, TWinControl* parent, TBounds bounds,
        const std::string& caption = {}) {
  T* c = Make<T>(owner, name);
  if (!caption.empty()) c->SetCaption(caption);
  c->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
  c->SetParent(parent);
  return c;
}

// The program's own icon among its resources.
inline constexpr WORD kProgramIconId = 1;

// The property records of a control's caption and of its OnClick, for the
// classes that publish them.
TPropInfo CaptionProp();
TPropInfo OnClickProp();

// Registers the toolkit's window class and the common controls; called once
// by the application object.
void InitToolkitClasses();

// The toolkit's windows are wide: WM_CHAR carries a UTF-16 unit, the key
// events one byte of the system's ANSI code page. A unit the code page has no
// single byte for reaches the handler as '?'.
char KeyCharOfUnit(WPARAM unit);
WPARAM KeyUnitOfChar(char key);
extern const wchar_t kToolkitClass[];

}  // namespace ts::ui
