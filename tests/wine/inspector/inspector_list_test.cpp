// The value button, the drop-down list with its contents, drawing and
// geometry, and the editor each row gets.
#include <gtest/gtest.h>

#include "ui/idents.h"
#include "ui/stdctrls.h"
#include "wine/inspector/inspector_fixture.h"
#include "wine/support/keyboard.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

bool DropDownShown(InspectorForm& f) {
  TvelDropDown* d = f.inspector->DropDown();
  return d->HandleAllocated() && IsWindowVisible(d->Handle());
}

// Opens the row's list with a click on its arrow button.
void OpenList(InspectorForm& f, const std::string& property) {
  f.Select(property);
  const RECT button = f.Props()->Editor()->ButtonScreenRect();
  ASSERT_LT(button.left, button.right) << property << " has no button";
  ClickAt(f.Props()->Editor()->Handle(), Centre(button));
  ASSERT_TRUE(WaitFor([&] { return DropDownShown(f); }, 3000)) << property;
}

std::vector<std::string> ListItems(InspectorForm& f) {
  std::vector<std::string> items;
  TvelList* list = f.inspector->DropDown()->List();
  for (int i = 0; i < list->ItemCount(); ++i) items.push_back(list->ItemText(i));
  return items;
}

TEST(InspectorList, AnEnumerationIsPickedFromItsListWithTheMouse) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  ASSERT_NO_FATAL_FAILURE(OpenList(f, "Kind"));
  EXPECT_EQ(ListItems(f), (std::vector<std::string>{"tkMany", "tkNone", "tkSome"}));
  TvelList* list = f.inspector->DropDown()->List();
  EXPECT_EQ(list->ItemText(list->ItemIndex()), "tkSome");
  RECT item = list->ItemRect(0);
  MapWindowPoints(list->Handle(), nullptr, reinterpret_cast<POINT*>(&item), 2);
  ClickAt(list->Handle(), Centre(item));
  EXPECT_FALSE(DropDownShown(f));
  EXPECT_EQ(thing->Kind(), 2);
  EXPECT_EQ(f.ValueOf("Kind"), "tkMany");
}

TEST(InspectorList, AShortcutIsChosenWithTheKeysAndEscapeLeavesItAlone) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  EXPECT_EQ(f.ValueOf("Keys"), "(None)");
  ASSERT_NO_FATAL_FAILURE(OpenList(f, "Keys"));
  const std::vector<std::string> items = ListItems(f);
  ASSERT_EQ(items.size(), 1u + 26 + 48 + 6 + 2);
  EXPECT_EQ(items[0], "(None)");
  EXPECT_EQ(items[1], "Ctrl+A");
  EXPECT_EQ(items[27], "F1");
  EXPECT_EQ(items[39], "Ctrl+F1");
  EXPECT_EQ(items[51], "Shift+F1");
  EXPECT_EQ(items[63], "Shift+Ctrl+F1");
  EXPECT_EQ(items[75], "Ins");
  EXPECT_EQ(items[76], "Shift+Ins");
  EXPECT_EQ(items[78], "Del");
  EXPECT_EQ(items.back(), "Shift+Alt+BkSp");
  HWND list = f.inspector->DropDown()->List()->Handle();
  EXPECT_EQ(GetFocus(), list);
  PressKey(list, VK_DOWN);
  PressKey(list, VK_DOWN);
  PressKey(list, VK_ESCAPE);
  Pump();
  EXPECT_FALSE(DropDownShown(f));
  EXPECT_EQ(thing->Keys(), 0);

  ASSERT_NO_FATAL_FAILURE(OpenList(f, "Keys"));
  PressKey(list, VK_DOWN);
  PressKey(list, VK_DOWN);
  PressKey(list, VK_DOWN);
  PressKey(list, VK_RETURN);
  Pump();
  EXPECT_FALSE(DropDownShown(f));
  EXPECT_EQ(thing->Keys(), scCtrl | 'C');
  EXPECT_EQ(f.ValueOf("Keys"), "Ctrl+C");
}

struct GeometryCase {
  const char* property;
  int itemHeight;  // 0: the list's standard height
  int shownItems;
  int textOffset;  // with the scroll bar's or the margin's share
};

TEST(InspectorList, TheListIsSizedByItsItemsAndItsLongestText) {
  const GeometryCase cases[] = {
      {"Kind", 0, 3, 0 + 10},
      {"Colour", 0, 8, 18 + 25},
      {"Pointer", 32, 8, 40 + 25},
      {"Charset", 0, 8, 0 + 25},
  };
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  for (const GeometryCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(OpenList(f, c.property));
    TvelList* list = f.inspector->DropDown()->List();
    const int itemHeight = c.itemHeight ? c.itemHeight : list->StandardItemHeight();
    EXPECT_EQ(list->ItemHeight(), itemHeight) << c.property;
    RECT drop, editor;
    GetWindowRect(f.inspector->DropDown()->Handle(), &drop);
    GetWindowRect(f.Props()->Editor()->Handle(), &editor);
    EXPECT_EQ(drop.bottom - drop.top, c.shownItems * itemHeight + 2) << c.property;
    std::string longest;
    for (int i = 0; i < list->ItemCount(); ++i)
      if (list->ItemText(i).size() > longest.size()) longest = list->ItemText(i);
    const int width = std::max<int>(editor.right - editor.left, c.textOffset + TextWidth(list->Font(), longest));
    EXPECT_EQ(drop.right - drop.left, width) << c.property;
    if (width > editor.right - editor.left) EXPECT_EQ(drop.right, editor.right) << c.property;
    else EXPECT_EQ(drop.left, editor.left) << c.property;
    EXPECT_EQ(drop.top, editor.bottom) << c.property;
    PressKey(list->Handle(), VK_ESCAPE);
    Pump();
  }
}

TEST(InspectorList, TheColourListStartsWithBlackAndDrawsSwatches) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  thing->SetColour(clLime);
  f.inspector->ShowObject(thing);
  ASSERT_NO_FATAL_FAILURE(OpenList(f, "Colour"));
  const std::vector<std::string> items = ListItems(f);
  ASSERT_EQ(items.size(), 42u);
  EXPECT_EQ(items.front(), "clBlack");
  EXPECT_EQ(items.back(), "clNone");
  TvelList* list = f.inspector->DropDown()->List();
  EXPECT_EQ(list->ItemText(list->ItemIndex()), "clLime");
  // The swatch of the first visible item shows its colour.
  const int top = list->TopIndex();
  TColor colour = 0;
  ASSERT_TRUE(IdentToColor(list->ItemText(top), colour));
  const RECT r = list->ItemRect(top);
  HDC dc = GetDC(list->Handle());
  const COLORREF pixel = GetPixel(dc, r.left + 8, (r.top + r.bottom) / 2);
  ReleaseDC(list->Handle(), dc);
  EXPECT_EQ(pixel, ColorToRGB(colour)) << list->ItemText(top);
  PressKey(list->Handle(), VK_ESCAPE);
}

TEST(InspectorList, TheCursorListShowsEachCursorsImageIn32PixelRows) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  ASSERT_NO_FATAL_FAILURE(OpenList(f, "Pointer"));
  const std::vector<std::string> items = ListItems(f);
  ASSERT_EQ(items.size(), 21u);
  EXPECT_EQ(items.front(), "crAppStart");
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](auto& a, auto& b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
  }));
  TvelList* list = f.inspector->DropDown()->List();
  // The arrow's image: its row has dark pixels in the image column and
  // white around them.
  int arrow = -1;
  for (int i = 0; i < list->ItemCount(); ++i)
    if (list->ItemText(i) == "crArrow") arrow = i;
  SendMessageA(list->Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(arrow), 0);
  Pump();
  UpdateWindow(list->Handle());
  const RECT r = list->ItemRect(arrow);
  EXPECT_EQ(r.bottom - r.top, 32);
  HDC dc = GetDC(list->Handle());
  int dark = 0, white = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.left + 32; ++x) {
      const COLORREF p = GetPixel(dc, x, y);
      dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128;
      white += p == RGB(255, 255, 255);
    }
  ReleaseDC(list->Handle(), dc);
  EXPECT_GT(dark, 30);
  EXPECT_GT(white, 200);
  EXPECT_EQ(f.inspector->CursorImages()->Width(), 32);
  PressKey(list->Handle(), VK_ESCAPE);
}

TEST(InspectorList, TheListOpensAboveTheEditorNearTheBottomOfTheScreen) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.form->SetBounds(100, GetSystemMetrics(SM_CYSCREEN) - 200, 400, 190);
  f.inspector->ShowObject(thing);
  f.Props()->SetTopRow(f.Props()->RowCount() - 1);
  ASSERT_NO_FATAL_FAILURE(OpenList(f, "Colour"));
  RECT drop, editor;
  GetWindowRect(f.inspector->DropDown()->Handle(), &drop);
  GetWindowRect(f.Props()->Editor()->Handle(), &editor);
  ASSERT_GT(editor.bottom + (drop.bottom - drop.top), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(drop.bottom, editor.top);
  PressKey(f.inspector->DropDown()->List()->Handle(), VK_ESCAPE);
}

struct EditorCase {
  const char* property;
  TEditType type;
};

TEST(InspectorList, EachRowGetsTheEditorOfItsType) {
  const EditorCase cases[] = {
      {"Count", edNormal},   {"Text", edNormal},       {"Ratio", edNormal},    {"Letter", edNormal},
      {"Colour", edList},    {"Pointer", edList},      {"Keys", edList},       {"Charset", edList},
      {"Kind", edList},      {"Flag", edList},         {"Options", edNormalSet}, {"Font", edPointer},
      {"Buddy", edList},     {"Name", edNormal},
  };
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  for (const EditorCase& c : cases) {
    f.Select(c.property);
    TvelInplaceEdit* e = f.Props()->Editor();
    EXPECT_EQ(e->EditType(), c.type) << c.property;
    EXPECT_EQ(e->ReadOnly(), c.type == edPointer || c.type == edNormalSet) << c.property;
    const RECT b = e->ButtonScreenRect();
    EXPECT_EQ(b.right > b.left, c.type == edList || c.type == edPointer || c.type == edPointerChange) << c.property;
    if (b.right > b.left) {
      RECT cell;
      GetWindowRect(e->Handle(), &cell);
      EXPECT_EQ(b.right, cell.right) << c.property;
      // Square: the cell's height (the grid's row height leaves out its line).
      EXPECT_EQ(b.right - b.left, f.Props()->DefaultRowHeight()) << c.property;
    }
  }
  auto* button = Make<TButton>(f.form, "B");
  f.inspector->ShowObject(button);
  f.Select("Hint");
  EXPECT_EQ(f.Props()->Editor()->EditType(), edPointerChange);
}

TEST(InspectorList, AComponentIsChosenByNameAndEmptyTextClearsIt) {
  if (!TestApplication().MainForm()) TestApplication().CreateForm<TForm>()->SetName("MainOfTests");
  TForm* main = Application->MainForm();
  auto* second = Make<TInspectedThing>(main, "Zeta");
  auto* first = Make<TInspectedThing>(main, "Alpha");
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  // The list last filled is another row's: typing a name still finds it.
  f.Select("Kind");
  f.inspector->DropDownList(false);
  f.Select("Buddy");
  f.Enter("zeta");
  EXPECT_EQ(thing->Buddy(), second);
  EXPECT_EQ(f.ValueOf("Buddy"), "Zeta");
  // The list holds the main form's components of the property's class, by name.
  f.inspector->DropDownList(false);
  TvelList* list = f.inspector->DropDown()->List();
  std::vector<std::string> names;
  for (int i = 0; i < list->ItemCount(); ++i) names.push_back(list->ItemText(i));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "Alpha"), names.end());
  TComponent* target = first;
  f.Enter("Alpha");
  EXPECT_EQ(thing->Buddy(), target);
  EXPECT_EQ(f.ValueOf("Buddy"), target->Name());
  f.Enter("");
  EXPECT_EQ(thing->Buddy(), nullptr);
  delete first;
  delete second;
}

}  // namespace
}  // namespace ts::test
