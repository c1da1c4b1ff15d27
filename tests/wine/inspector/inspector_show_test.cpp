// Showing an object: the rows the inspector builds from the type
// information, their value texts and their order.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/text_compare.h"
#include "ui/stdctrls.h"
#include "wine/inspector/inspector_fixture.h"

namespace ts::test {
namespace {

using namespace ts::ui;

std::string Key(std::string cell) {
  std::erase(cell, ' ');
  if (!cell.empty() && (cell[0] == '+' || cell[0] == '-')) cell.erase(0, 1);
  return cell;
}

TEST(InspectorShow, AButtonShowsItsWritablePropertiesSortedWithNameSelected) {
  InspectorForm f;
  auto* button = Make<TButton>(f.form, "OkButton");
  button->SetParent(f.form);
  button->SetCaption("Go");
  f.inspector->ShowObject(button);
  Pump();

  std::vector<std::string> names = f.Names();
  ASSERT_FALSE(names.empty());
  std::vector<std::string> expected;
  for (const TPropInfo* p : button->ClassType().Properties())
    if (p->kind != TTypeKind::Method && (p->set || p->kind == TTypeKind::Class)) expected.push_back(p->name);
  std::vector<std::string> keys;
  for (const std::string& n : names) keys.push_back(Key(n));
  std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return CompareTextAscii(a, b) < 0; });
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(f.ValueOf("Name"), "OkButton");
  EXPECT_EQ(f.ValueOf("Caption"), "Go");
  EXPECT_EQ(f.Props()->Row(), f.RowOf("Name"));
  EXPECT_EQ(f.Props()->Col(), 1);
  EXPECT_EQ(f.inspector->NameRow(), f.RowOf("Name"));
}

TEST(InspectorShow, ReadOnlyPropertiesGetNoRowAndEachSetterRunsOnce) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  EXPECT_EQ(f.RowOf("Fixed"), -1);
  EXPECT_GE(f.RowOf("Count"), 0);
  EXPECT_EQ(thing->countWrites, 1);
  EXPECT_EQ(thing->Count(), 42);
  // A set is not written when shown.
  EXPECT_EQ(thing->optionWrites, 0);
}

struct ValueCase {
  const char* property;
  std::function<void(TInspectedThing&)> set;
  std::string text;
};

TEST(InspectorShow, ValueTextsFollowThePropertyType) {
  const ValueCase cases[] = {
      {"Count", [](TInspectedThing& t) { t.SetCount(-17); }, "-17"},
      {"Colour", [](TInspectedThing& t) { t.SetColour(clBtnFace); }, "clBtnFace"},
      {"Colour", [](TInspectedThing& t) { t.SetColour(0x123456); }, "$00123456"},
      {"Pointer", [](TInspectedThing& t) { t.SetPointer(crHandPoint); }, "crHandPoint"},
      {"Keys", [](TInspectedThing& t) { t.SetKeys(0); }, "(None)"},
      {"Keys", [](TInspectedThing& t) { t.SetKeys(scShift | scCtrl | VK_F1); }, "Shift+Ctrl+F1"},
      {"Keys", [](TInspectedThing& t) { t.SetKeys(scAlt | VK_BACK); }, "Alt+BkSp"},
      {"Keys", [](TInspectedThing& t) { t.SetKeys(VK_DELETE); }, "Del"},
      {"Charset", [](TInspectedThing& t) { t.SetCharset(204); }, "RUSSIAN_CHARSET"},
      {"Options", [](TInspectedThing& t) { t.SetOptions(5); }, "[toFirst,toThird]"},
      {"Options", [](TInspectedThing& t) { t.SetOptions(0); }, "[]"},
      {"Kind", [](TInspectedThing& t) { t.SetKind(2); }, "tkMany"},
      {"Flag", [](TInspectedThing& t) { t.SetFlag(false); }, "False"},
      {"Text", [](TInspectedThing& t) { t.SetText("abc def"); }, "abc def"},
      {"Letter", [](TInspectedThing& t) { t.SetLetter('q'); }, ""},
      {"Font", [](TInspectedThing&) {}, "(TFont)"},
      {"Buddy", [](TInspectedThing& t) { t.SetBuddy(nullptr); }, ""},
      {"Buddy", [](TInspectedThing& t) { t.SetBuddy(t.Owner()); }, "Host"},
  };
  InspectorForm f;
  f.form->SetName("Host");
  for (const ValueCase& c : cases) {
    auto* thing = Make<TInspectedThing>(f.form, "Thing");
    c.set(*thing);
    f.inspector->ShowObject(thing);
    EXPECT_EQ(f.ValueOf(c.property), c.text) << c.property;
    f.inspector->ShowObject(nullptr);
    delete thing;
  }
}

TEST(InspectorShow, DatesTimesAndNumbersUseTheSystemFormats) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  thing->SetWhen(45000);  // 2023-03-15
  thing->SetAt(0.75);     // 18:00
  thing->SetRatio(2.5);
  f.inspector->ShowObject(thing);
  SYSTEMTIME st{};
  st.wYear = 2023, st.wMonth = 3, st.wDay = 15, st.wHour = 18;
  char date[64], time[64], sep[8];
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time);
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, sizeof sep);
  EXPECT_EQ(f.ValueOf("When"), date);
  EXPECT_EQ(f.ValueOf("At"), time);
  EXPECT_EQ(f.ValueOf("Ratio"), std::string("2") + sep + "5");
}

TEST(InspectorShow, ExpandableRowsSortAmongOthersByTheirName) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  const std::vector<std::string> names = f.Names();
  // "+Options" (a set) sorts between "  OnThing"-free neighbours by name alone.
  const int name = f.RowOf("Name"), options = f.RowOf("Options"), pointer = f.RowOf("Pointer");
  EXPECT_EQ(names[static_cast<size_t>(options)], "+Options");
  EXPECT_EQ(names[static_cast<size_t>(f.RowOf("Font"))], "+Font");
  EXPECT_EQ(names[static_cast<size_t>(f.RowOf("Count"))], "  Count");
  EXPECT_LT(name, options);
  EXPECT_EQ(options + 1, pointer);
  EXPECT_EQ(f.RowOf("OnThing"), -1);
  // The event is on the second page.
  ASSERT_EQ(f.inspector->EventsGrid()->Rows(), 1);
  EXPECT_EQ(f.inspector->EventsGrid()->Cell(0, 0), "  OnThing");
}

TEST(InspectorShow, NullShowsNothingAndTheLastSelectedPropertyIsSelectedAgain) {
  InspectorForm f;
  auto* a = Make<TInspectedThing>(f.form, "A");
  auto* b = Make<TInspectedThing>(f.form, "B");
  f.inspector->ShowObject(a);
  f.Select("Ratio");
  EXPECT_EQ(f.inspector->LastProperty(), "Ratio");
  f.inspector->ShowObject(nullptr);
  EXPECT_EQ(f.Props()->Rows(), 0);
  EXPECT_EQ(f.inspector->EventsGrid()->Rows(), 0);
  f.inspector->ShowObject(b);
  EXPECT_EQ(f.Props()->Row(), f.RowOf("Ratio"));
}

}  // namespace
}  // namespace ts::test
