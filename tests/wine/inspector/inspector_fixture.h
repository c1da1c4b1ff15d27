#pragma once
// The inspector in a form of its own, and a test-only component that
// publishes a property of every kind the inspector treats specially.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "inspector/velGrids.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/shortcut.h"

namespace ts::test {

class TInspectedThing : public ui::TComponent {
  TS_CLASS_INFO()
 public:
  explicit TInspectedThing(ui::TComponent* owner) : ui::TComponent(owner) {}
  int Count() const { return count_; }
  void SetCount(int v) { count_ = v, ++countWrites; }
  int Fixed() const { return 7; }
  ui::TColor Colour() const { return colour_; }
  void SetColour(ui::TColor c) { colour_ = c; }
  int Pointer() const { return pointer_; }
  void SetPointer(int c) { pointer_ = c; }
  int Keys() const { return keys_; }
  void SetKeys(int k) { keys_ = k; }
  int Charset() const { return charset_; }
  void SetCharset(int c) { charset_ = c; }
  unsigned Options() const { return options_; }
  void SetOptions(unsigned o) { options_ = o, ++optionWrites; }
  int Kind() const { return kind_; }
  void SetKind(int k) { kind_ = k; }
  bool Flag() const { return flag_; }
  void SetFlag(bool f) { flag_ = f; }
  double When() const { return when_; }
  void SetWhen(double d) { when_ = d; }
  double At() const { return at_; }
  void SetAt(double t) { at_ = t; }
  double Ratio() const { return ratio_; }
  void SetRatio(double r) { ratio_ = r; }
  std::string Text() const { return text_; }
  void SetText(const std::string& t) { text_ = t; }
  int Letter() const { return letter_; }
  void SetLetter(int c) { letter_ = c; }
  ui::TFont& Font() { return font_; }
  ui::TComponent* Buddy() const { return buddy_; }
  void SetBuddy(ui::TComponent* b) { buddy_ = b; }

  ui::TNotifyEvent OnThing;
  int countWrites = 0, optionWrites = 0;

 private:
  int count_ = 42, pointer_ = ui::crHandPoint, keys_ = 0, charset_ = 204, kind_ = 1, letter_ = 'x';
  ui::TColor colour_ = ui::clRed;
  unsigned options_ = 5;
  bool flag_ = true;
  double when_ = 45000, at_ = 0.5, ratio_ = 2.5;
  std::string text_ = "hello";
  ui::TFont font_;
  ui::TComponent* buddy_ = nullptr;
};

// A form holding an inspector; the test's answers to the questions asked.
class InspectorForm {
 public:
  InspectorForm();
  ~InspectorForm();
  InspectorForm(const InspectorForm&) = delete;
  InspectorForm& operator=(const InspectorForm&) = delete;

  ui::TForm* form;
  inspector::TvelPnlInspector* inspector;
  ui::TvelStringGrid* Props() const { return inspector->PropertiesGrid(); }
  // The name cells of the properties grid, blanks kept.
  std::vector<std::string> Names() const;
  // The row whose record names `property` (-1: none).
  int RowOf(const std::string& property) const;
  std::string ValueOf(const std::string& property) const;
  // Makes `property`'s row current with its editor open.
  void Select(const std::string& property);
  // Types into the editor and presses Enter, as a person does.
  void Enter(const std::string& text);
};

// Stands in for the object tree window while it lives.
class ObjectTreeRefresherGuard {
 public:
  explicit ObjectTreeRefresherGuard(std::function<void(ui::TComponent*)> f) {
    inspector::ObjectTreeRefresher() = std::move(f);
  }
  ~ObjectTreeRefresherGuard() { inspector::ObjectTreeRefresher() = nullptr; }
  ObjectTreeRefresherGuard(const ObjectTreeRefresherGuard&) = delete;
  ObjectTreeRefresherGuard& operator=(const ObjectTreeRefresherGuard&) = delete;
};

void Pump();
// A click (or a double click) of the left button at a point of the screen
// over `window`, sent to that window as the mouse delivers it: the hit test,
// the button going down there (in its client area or on its frame) and
// coming up at the window that took the capture.
void ClickAt(HWND window, POINT screen, bool twice = false);
// The centre of a rectangle.
POINT Centre(const RECT& r);

}  // namespace ts::test
