// Editing values through the inspector as a person does: typing into the
// value cell and pressing Enter, expanding sets and classes, double clicks.
#include <gtest/gtest.h>

#include "base/utf8.h"
#include "ui/screen_lists.h"
#include "ui/stdctrls.h"
#include "wine/inspector/inspector_fixture.h"
#include "wine/support/keyboard.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

// In the system's code page, which the test application installs first.
std::string BadValueText() { return Utf16ToUtf8(u"Неверное значение свойства."); }
std::string ErrorCaption() { return Utf16ToUtf8(u"Ошибка"); }

struct WriteCase {
  const char* property;
  const char* typed;
  std::function<int64_t(TInspectedThing&)> read;
  int64_t expected;
  const char* shown;
};

TEST(InspectorEdit, TypedValuesReachTheObjectAndShowAgain) {
  const WriteCase cases[] = {
      {"Colour", "clAqua", [](TInspectedThing& t) { return t.Colour(); }, clAqua, "clAqua"},
      {"Colour", "$00102030", [](TInspectedThing& t) { return t.Colour(); }, 0x102030, "$00102030"},
      {"Colour", "255", [](TInspectedThing& t) { return t.Colour(); }, 255, "clRed"},
      {"Pointer", "crIBeam", [](TInspectedThing& t) { return t.Pointer(); }, crIBeam, "crIBeam"},
      {"Pointer", "-3", [](TInspectedThing& t) { return t.Pointer(); }, crCross, "crCross"},
      {"Keys", "Ctrl+Q", [](TInspectedThing& t) { return t.Keys(); }, scCtrl | 'Q', "Ctrl+Q"},
      {"Keys", "shift+ctrl+f5", [](TInspectedThing& t) { return t.Keys(); }, scShift | scCtrl | VK_F5,
       "Shift+Ctrl+F5"},
      {"Keys", "(None)", [](TInspectedThing& t) { return t.Keys(); }, 0, "(None)"},
      {"Charset", "GREEK_CHARSET", [](TInspectedThing& t) { return t.Charset(); }, 161, "GREEK_CHARSET"},
      {"Count", "1234", [](TInspectedThing& t) { return t.Count(); }, 1234, "1234"},
      {"Kind", "tkNone", [](TInspectedThing& t) { return t.Kind(); }, 0, "tkNone"},
      {"Flag", "False", [](TInspectedThing& t) { return t.Flag(); }, 0, "False"},
  };
  InspectorForm f;
  for (const WriteCase& c : cases) {
    auto* thing = Make<TInspectedThing>(f.form, "Thing");
    thing->SetKeys(scAlt | 'X');
    f.inspector->ShowObject(thing);
    f.Select(c.property);
    f.Enter(c.typed);
    EXPECT_EQ(c.read(*thing), c.expected) << c.property << " " << c.typed;
    EXPECT_EQ(f.ValueOf(c.property), c.shown) << c.property << " " << c.typed;
    f.inspector->ShowObject(nullptr);
    delete thing;
  }
}

struct BadCase {
  const char* property;
  const char* typed;
};

TEST(InspectorEdit, AValueThatDoesNotConvertIsRefusedWithTheMessageAndTheOldValueStays) {
  const BadCase cases[] = {
      {"Colour", "clNoSuchColour"}, {"Colour", "12abc"},      {"Pointer", "crNothing"},
      {"Keys", "Ctrl+"},            {"Keys", "Hyper+Q"},      {"Charset", "KLINGON_CHARSET"},
      {"Count", "4x"},              {"Count", ""},            {"Kind", "tkLots"},
      {"Flag", "Yes"},              {"Ratio", "2.5.1"},       {"When", "31/31/2020"},
      {"At", "25:61"},              {"Buddy", "NoSuchThing"},
  };
  InspectorForm f;
  for (const BadCase& c : cases) {
    auto* thing = Make<TInspectedThing>(f.form, "Thing");
    f.inspector->ShowObject(thing);
    const std::string before = f.ValueOf(c.property);
    {
      ScriptedResponder responder;
      responder.ExpectMessageBox(IDOK);
      f.Select(c.property);
      f.Enter(c.typed);
      ASSERT_EQ(responder.Boxes().size(), 1u) << c.property << " " << c.typed;
      EXPECT_EQ(responder.Boxes()[0].text, BadValueText());
      EXPECT_EQ(responder.Boxes()[0].caption, ErrorCaption());
      EXPECT_EQ(responder.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    }
    EXPECT_EQ(f.ValueOf(c.property), before) << c.property << " " << c.typed;
    f.inspector->ShowObject(nullptr);
    delete thing;
  }
}

TEST(InspectorEdit, ASetExpandsIntoMembersThatToggleOneByOne) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  thing->SetOptions(1);
  f.inspector->ShowObject(thing);
  f.Select("Options");
  f.inspector->ToggleExpand();
  const int row = f.RowOf("Options");
  EXPECT_EQ(f.Props()->Cell(0, row), "- Options");
  ASSERT_EQ(f.Props()->Cell(0, row + 1), "    toFirst");
  EXPECT_EQ(f.Props()->Cell(1, row + 1), "True");
  EXPECT_EQ(f.Props()->Cell(0, row + 2), "    toSecond");
  EXPECT_EQ(f.Props()->Cell(1, row + 2), "False");
  EXPECT_EQ(f.Props()->Cell(0, row + 3), "    toThird");

  f.Props()->FocusCell(1, row + 2);
  f.Props()->SetEditorMode(true);
  f.Enter("True");
  EXPECT_EQ(thing->Options(), 3u);
  EXPECT_EQ(f.Props()->Cell(1, row), "[toFirst,toSecond]");
  EXPECT_EQ(f.Props()->Cell(1, row + 2), "True");

  {
    ScriptedResponder responder;
    responder.ExpectMessageBox(IDOK);
    f.Enter("Maybe");
    EXPECT_EQ(responder.Boxes().size(), 1u);
  }
  EXPECT_EQ(thing->Options(), 3u);

  f.Props()->FocusCell(1, row);
  f.inspector->ToggleExpand();
  EXPECT_EQ(f.Props()->Cell(0, row), "+Options");
  EXPECT_EQ(f.Props()->Record(row + 1)->propName, "Pointer");
}

TEST(InspectorEdit, AFontSizeChangedThroughTheExpandedFontReachesTheControlOnScreen) {
  InspectorForm f;
  auto* button = Make<TButton>(f.form, "Sized");
  button->SetParent(f.form);
  button->Font().SetSize(8);
  f.inspector->ShowObject(button);
  Pump();
  f.Select("Font");
  f.inspector->ToggleExpand();
  const int font = f.RowOf("Font");
  int size = -1;
  for (int r = font + 1; r < f.Props()->Rows() && f.Props()->Record(r)->instance == &button->Font(); ++r)
    if (f.Props()->Record(r)->propName == "Size") size = r;
  ASSERT_GT(size, font);
  // Children keep the type information's order, not sorted.
  std::vector<std::string> children, published;
  for (int r = font + 1; r < f.Props()->Rows() && f.Props()->Record(r)->instance == &button->Font(); ++r)
    children.push_back(f.Props()->Record(r)->propName);
  for (const TPropInfo* p : TFont::StaticClass().Properties()) published.push_back(p->name);
  EXPECT_EQ(children, published);
  f.Props()->FocusCell(1, size);
  f.Props()->SetEditorMode(true);
  f.Enter("20");
  Pump();
  HFONT shown = reinterpret_cast<HFONT>(SendMessageA(button->Handle(), WM_GETFONT, 0, 0));
  ASSERT_NE(shown, nullptr);
  LOGFONTA lf{};
  GetObjectA(shown, sizeof lf, &lf);
  HDC dc = GetDC(nullptr);
  const int expected = -MulDiv(20, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(lf.lfHeight, expected);
  EXPECT_EQ(f.Props()->Cell(1, size), "20");
}

TEST(InspectorEdit, RenamingRefreshesTheObjectTreeNodes) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Before");
  std::vector<std::string> refreshed;
  ObjectTreeRefresherGuard guard([&](TComponent* c) { refreshed.push_back(c->Name()); });
  f.inspector->ShowObject(thing);
  refreshed.clear();
  f.Select("Name");
  f.Enter("After");
  EXPECT_EQ(thing->Name(), "After");
  ASSERT_FALSE(refreshed.empty());
  EXPECT_EQ(refreshed.back(), "After");
}

TEST(InspectorEdit, DoubleClickingABooleanEditorAlternatesItsValue) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  thing->SetFlag(false);
  f.inspector->ShowObject(thing);
  f.Select("Flag");
  const RECT edit = [&] {
    RECT r;
    GetWindowRect(f.Props()->Editor()->Handle(), &r);
    return r;
  }();
  const POINT at{edit.left + 5, (edit.top + edit.bottom) / 2};
  ClickAt(f.Props()->Editor()->Handle(), at, true);
  EXPECT_TRUE(thing->Flag());
  EXPECT_EQ(f.ValueOf("Flag"), "True");
  ClickAt(f.Props()->Editor()->Handle(), at, true);
  EXPECT_FALSE(thing->Flag());
  EXPECT_EQ(f.ValueOf("Flag"), "False");
}

TEST(InspectorEdit, F3ShowsTheRowInformation) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  f.Select("Colour");
  ScriptedResponder responder;
  responder.ExpectMessageBox(IDOK);
  PressKey(f.Props()->Editor()->Handle(), VK_F3);
  Pump();
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text,
            "Name: Colour\rRusName: \rParent Object: TInspectedThing\rClassName: TColor");
}

TEST(InspectorEdit, TextTypedWithoutEnterIsNotWritten) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  f.Select("Count");
  TypeKeys(f.Props()->Editor()->Handle(), "\b\b99");
  Pump();
  EXPECT_EQ(thing->Count(), 42);
}

}  // namespace
}  // namespace ts::test

namespace ts::test {
namespace {

using namespace ts::ui;

TEST(InspectorEdit, DatesAndTimesAreReadInTheSystemFormats) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  SYSTEMTIME st{};
  st.wYear = 2024, st.wMonth = 2, st.wDay = 29, st.wHour = 6, st.wMinute = 30, st.wSecond = 15;
  char date[64], time[64];
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time);
  f.Select("When");
  f.Enter(date);
  EXPECT_DOUBLE_EQ(thing->When(), 45351);  // days from 1899-12-30
  EXPECT_EQ(f.ValueOf("When"), date);
  f.Select("At");
  f.Enter(time);
  EXPECT_NEAR(thing->At(), (6 * 3600 + 30 * 60 + 15) / 86400.0, 1e-9);
  EXPECT_EQ(f.ValueOf("At"), time);
  char sep[8];
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, sizeof sep);
  f.Select("Ratio");
  f.Enter(std::string("-0") + sep + "125");
  EXPECT_DOUBLE_EQ(thing->Ratio(), -0.125);
}

TEST(InspectorEdit, AFontNameMustBeAScreenFontAndShowsAsTheFontListWritesIt) {
  InspectorForm f;
  auto* button = Make<TButton>(f.form, "Named");
  button->SetParent(f.form);
  f.inspector->ShowObject(button);
  f.Select("Font");
  f.inspector->ToggleExpand();
  int name = f.RowOf("Font") + 1;
  while (name < f.Props()->Rows() && f.Props()->Record(name)->propName != "Name") ++name;
  ASSERT_LT(name, f.Props()->Rows());
  ASSERT_EQ(f.Props()->Record(name)->instance, &button->Font());
  f.Props()->FocusCell(1, name);
  f.Props()->SetEditorMode(true);
  EXPECT_EQ(f.Props()->Editor()->EditType(), edList);
  const std::string before = button->Font().Name();
  {
    ScriptedResponder responder;
    responder.ExpectMessageBox(IDOK);
    f.Enter("No Such Font At All");
    EXPECT_EQ(responder.Boxes().size(), 1u);
  }

  EXPECT_EQ(button->Font().Name(), before);
  ASSERT_FALSE(ScreenFonts().empty());
  const std::string font = ScreenFonts().back();
  std::string lower = font;
  for (char& ch : lower) ch = static_cast<char>(tolower(ch));
  f.Enter(lower);
  EXPECT_EQ(button->Font().Name(), lower);
  EXPECT_EQ(f.Props()->Cell(1, name), font);
}

}  // namespace
}  // namespace ts::test
