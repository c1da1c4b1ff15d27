#include "wine/inspector/inspector_fixture.h"

#include <gtest/gtest.h>

#include "ui/component.h"
#include "wine/support/keyboard.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {

using namespace ts::ui;

const TClassInfo& TInspectedThing::StaticClass() {
  static const TClassInfo info = [] {
    using T = TInspectedThing;
    TClassInfo c("TInspectedThing", &TComponent::StaticClass());
    c.Property(IntProp<T>("Count", &T::Count, &T::SetCount));
    c.Property(IntProp<T>("Fixed", &T::Fixed, nullptr));
    c.Property(ColorProp<T>("Colour", &T::Colour, &T::SetColour));
    c.Property(IntProp<T>("Pointer", &T::Pointer, &T::SetPointer, "TCursor"));
    c.Property(IntProp<T>("Keys", &T::Keys, &T::SetKeys, "TShortCut"));
    c.Property(IntProp<T>("Charset", &T::Charset, &T::SetCharset, "TFontCharset"));
    c.Property(BitSetProp<T>("Options", "TThingOptions", {"toFirst", "toSecond", "toThird"}, &T::Options, &T::SetOptions));
    c.Property(EnumProp<T, int>("Kind", "TThingKind", {"tkNone", "tkSome", "tkMany"}, &T::Kind, &T::SetKind));
    c.Property(BoolProp<T>("Flag", &T::Flag, &T::SetFlag));
    c.Property(FloatProp<T>("When", &T::When, &T::SetWhen, "TDate"));
    c.Property(FloatProp<T>("At", &T::At, &T::SetAt, "TTime"));
    c.Property(FloatProp<T>("Ratio", &T::Ratio, &T::SetRatio));
    c.Property(StrProp<T>("Text", &T::Text, &T::SetText));
    TPropInfo letter = IntProp<T>("Letter", &T::Letter, &T::SetLetter, "Char");
    letter.kind = TTypeKind::Char;
    c.Property(std::move(letter));
    c.Property(OwnedProp<T, TFont>("Font", &T::Font));
    c.Property(ClassProp<T, TComponent>("Buddy", &T::Buddy, &T::SetBuddy));
    c.Property(EventProp<T>("OnThing", "TNotifyEvent", &T::OnThing));
    return c;
  }();
  return info;
}

InspectorForm::InspectorForm() {
  TestApplication();
  form = ui::Create<TForm>(&TestApplication());
  form->SetBounds(100, 100, 400, 500);
  inspector = new inspector::TvelPnlInspector(form);
  inspector->SetParent(form);
  inspector->SetAlign(alClient);
  form->Show();
  Pump();
}

InspectorForm::~InspectorForm() {
  delete form;
  Pump();
}

std::vector<std::string> InspectorForm::Names() const {
  std::vector<std::string> names;
  for (int r = 0; r < Props()->Rows(); ++r) names.push_back(Props()->Cell(0, r));
  return names;
}

int InspectorForm::RowOf(const std::string& property) const {
  for (int r = 0; r < Props()->Rows(); ++r)
    if (Props()->Record(r)->propName == property) return r;
  return -1;
}

std::string InspectorForm::ValueOf(const std::string& property) const {
  const int r = RowOf(property);
  return r < 0 ? "<no row>" : Props()->Cell(1, r);
}

void InspectorForm::Select(const std::string& property) {
  const int r = RowOf(property);
  ASSERT_GE(r, 0) << property;
  Props()->SetFocus();
  Props()->FocusCell(1, r);
  Props()->SetEditorMode(true);
  Pump();
  ASSERT_TRUE(Props()->EditorMode());
}

void InspectorForm::Enter(const std::string& text) {
  HWND edit = Props()->Editor()->Handle();
  ::SetFocus(edit);
  ::SendMessageA(edit, EM_SETSEL, 0, -1);
  TypeKeys(edit, "\b" + text);
  PressKey(edit, VK_RETURN);
  Pump();
}

void Pump() { TestApplication().ProcessMessages(); }

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void ClickAt(HWND window, POINT screen, bool twice) {
  // The mouse does not reach a disabled window.
  if (!::IsWindowEnabled(window) || !::IsWindowVisible(window)) return;
  const LPARAM at = MAKELPARAM(screen.x, screen.y);
  const LRESULT hit = ::SendMessageA(window, WM_NCHITTEST, 0, at);
  auto client = [](HWND h, POINT p) {
    ::ScreenToClient(h, &p);
    return MAKELPARAM(p.x, p.y);
  };
  const bool dblclks = (::GetClassLongPtrA(window, GCL_STYLE) & CS_DBLCLKS) != 0;
  for (int i = 0; i < (twice ? 2 : 1); ++i) {
    const bool dbl = i == 1 && dblclks;
    if (hit == HTCLIENT)
      ::PostMessageA(window, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, client(window, screen));
    else
      ::PostMessageA(window, dbl ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    Pump();
    // The button comes up where the mouse is captured, else on the window.
    if (HWND captured = ::GetCapture())
      ::PostMessageA(captured, WM_LBUTTONUP, 0, client(captured, screen));
    else if (hit == HTCLIENT)
      ::PostMessageA(window, WM_LBUTTONUP, 0, client(window, screen));
    else
      ::PostMessageA(window, WM_NCLBUTTONUP, static_cast<WPARAM>(hit), at);
    Pump();
  }
}

}  // namespace ts::test
