// The published properties of the toolkit's classes: the type names tools
// key on, and writes that reach the live control.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/animate.h"
#include "ui/checklst.h"
#include "ui/combobox.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/edits.h"
#include "ui/find_dialog.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/listview.h"
#include "ui/menus.h"
#include "ui/notebook.h"
#include "ui/pagectrl.h"
#include "ui/strings.h"
#include "ui/timer.h"
#include "ui/treeview.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/keyboard.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

const TPropInfo& Prop(const TObject& o, const std::string& name) {
  const TPropInfo* p = o.ClassType().FindProperty(name);
  if (!p) throw std::logic_error(o.ClassName() + " publishes no " + name);
  return *p;
}

TPropValue Get(const TObject& o, const std::string& name) { return Prop(o, name).get(o); }
void SetOrdinal(TObject& o, const std::string& name, int64_t v) { Prop(o, name).set(o, TPropValue{v, {}, nullptr}); }
void SetObject(TObject& o, const std::string& name, TObject* v) { Prop(o, name).set(o, TPropValue{0, {}, v}); }

class Properties : public testing::Test {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetName("fmProps");
    form->SetBounds(100, 100, 400, 300);
  }
  template <class T>
  T* Add(const std::string& name) {
    T* c = Make<T>(form.get(), name);
    if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(form.get());
    return c;
  }
  std::unique_ptr<TForm> form;
};

struct PublishedCase {
  const char* className;
  const char* property;
  TTypeKind kind;
  const char* typeName;  // null: the class must not publish the property
};

TEST_F(Properties, EachClassPublishesWhatItHasUnderItsToolkitTypeName) {
  std::map<std::string, TObject*> objects;
  for (TComponent* c :
       std::initializer_list<TComponent*>{form.get(), Add<TButton>("b"), Add<TLabel>("l"), Add<TEdit>("e"),
                                          Add<TMemo>("m"), Add<TComboBox>("cb"), Add<TCheckListBox>("clb"),
                                          Add<TListView>("lv"), Add<TTreeView>("tv"), Add<TPageControl>("pc"),
                                          Add<TUpDown>("ud"), Add<TAnimate>("an"), Add<TMenuItem>("mi"),
                                          Add<TPopupMenu>("pm"), Add<TTimer>("tm"), Add<TOpenDialog>("od"),
                                          Add<TFindDialog>("fd"), Add<TStringGrid>("sg"), Add<TNotebook>("nb")})
    objects[c->ClassName()] = c;
  objects["TFont"] = &form->Font();
  const PublishedCase cases[] = {
      {"TButton", "Caption", TTypeKind::String, "TCaption"},
      {"TButton", "OnClick", TTypeKind::Method, "TNotifyEvent"},
      {"TButton", "Cursor", TTypeKind::Integer, "TCursor"},
      {"TButton", "Color", TTypeKind::Integer, "TColor"},
      {"TButton", "Font", TTypeKind::Class, "TFont"},
      {"TButton", "PopupMenu", TTypeKind::Class, "TPopupMenu"},
      {"TButton", "TabStop", TTypeKind::Boolean, "Boolean"},
      {"TButton", "TabOrder", TTypeKind::Integer, "TTabOrder"},
      {"TButton", "OnKeyDown", TTypeKind::Method, "TKeyEvent"},
      {"TButton", "OnKeyPress", TTypeKind::Method, "TKeyPressEvent"},
      {"TLabel", "OnClick", TTypeKind::Method, "TNotifyEvent"},
      {"TEdit", "Text", TTypeKind::String, "TCaption"},
      {"TEdit", "Caption", TTypeKind::String, nullptr},
      {"TEdit", "CharCase", TTypeKind::Enumeration, "TEditCharCase"},
      {"TEdit", "PasswordChar", TTypeKind::Char, "Char"},
      {"TEdit", "OnChange", TTypeKind::Method, "TNotifyEvent"},
      {"TEdit", "OnClick", TTypeKind::Method, nullptr},
      {"TMemo", "Lines", TTypeKind::Class, "TStrings"},
      {"TComboBox", "Items", TTypeKind::Class, "TStrings"},
      {"TComboBox", "Style", TTypeKind::Enumeration, "TComboBoxStyle"},
      {"TCheckListBox", "Items", TTypeKind::Class, "TStrings"},
      {"TCheckListBox", "OnClickCheck", TTypeKind::Method, "TNotifyEvent"},
      {"TListView", "SmallImages", TTypeKind::Class, "TImageList"},
      {"TListView", "OnColumnClick", TTypeKind::Method, "TLVColumnClickEvent"},
      {"TListView", "Caption", TTypeKind::String, nullptr},
      {"TTreeView", "Images", TTypeKind::Class, "TImageList"},
      {"TTreeView", "OnChange", TTypeKind::Method, "TTVChangedEvent"},
      {"TPageControl", "ActivePage", TTypeKind::Class, "TTabSheet"},
      {"TNotebook", "ActivePage", TTypeKind::String, "string"},
      {"TUpDown", "Associate", TTypeKind::Class, "TEdit"},
      {"TAnimate", "FileName", TTypeKind::String, "TFileName"},
      {"TAnimate", "Active", TTypeKind::Boolean, "Boolean"},
      {"TForm", "ActiveControl", TTypeKind::Class, "TWinControl"},
      {"TForm", "BorderStyle", TTypeKind::Enumeration, "TFormBorderStyle"},
      {"TForm", "OnClose", TTypeKind::Method, "TCloseEvent"},
      {"TMenuItem", "ShortCut", TTypeKind::Integer, "TShortCut"},
      {"TMenuItem", "OnClick", TTypeKind::Method, "TNotifyEvent"},
      {"TPopupMenu", "Items", TTypeKind::Class, "TMenuItem"},
      {"TPopupMenu", "OnPopup", TTypeKind::Method, "TNotifyEvent"},
      {"TTimer", "OnTimer", TTypeKind::Method, "TNotifyEvent"},
      {"TOpenDialog", "FileName", TTypeKind::String, "TFileName"},
      {"TOpenDialog", "Options", TTypeKind::Set, "TOpenOptions"},
      {"TOpenDialog", "Title", TTypeKind::String, "string"},
      {"TFindDialog", "Options", TTypeKind::Set, "TFindOptions"},
      {"TStringGrid", "OnDrawCell", TTypeKind::Method, "TDrawCellEvent"},
      {"TFont", "Charset", TTypeKind::Integer, "TFontCharset"},
      {"TFont", "Name", TTypeKind::String, "TFontName"},
      {"TFont", "Style", TTypeKind::Set, "TFontStyles"},
      {"TFont", "Height", TTypeKind::Integer, "Integer"},
  };
  for (const PublishedCase& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "." + c.property);
    ASSERT_TRUE(objects.count(c.className));
    const TPropInfo* p = objects[c.className]->ClassType().FindProperty(c.property);
    if (!c.typeName) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, c.kind);
    EXPECT_EQ(p->typeName, c.typeName);
    if (p->kind == TTypeKind::Class) {
      ASSERT_NE(p->classType, nullptr);
      EXPECT_EQ(p->classType->ClassName(), c.typeName);
    }
  }
}

TEST_F(Properties, TabStopAndTabOrderAreTheWindowsOwn) {
  TButton* b[3] = {Add<TButton>("b0"), Add<TButton>("b1"), Add<TButton>("b2")};
  form->Show();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get(*b[i], "TabOrder").ordinal, i);
  SetOrdinal(*b[2], "TabOrder", 0);
  EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), b[2]->Handle());
  EXPECT_EQ(Get(*b[2], "TabOrder").ordinal, 0);
  EXPECT_EQ(Get(*b[0], "TabOrder").ordinal, 1);
  EXPECT_EQ(Get(*b[1], "TabOrder").ordinal, 2);
  // Tab goes from b2 to b0, past a button without a tab stop.
  SetOrdinal(*b[0], "TabStop", 0);
  EXPECT_FALSE(GetWindowLongA(b[0]->Handle(), GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(Get(*b[0], "TabStop").ordinal, 0);
  EXPECT_EQ(GetNextDlgTabItem(form->Handle(), b[2]->Handle(), FALSE), b[1]->Handle());
  // A control made later gets the tab stop it was given before its window.
  auto* late = Make<TButton>(form.get(), "late");
  SetOrdinal(*late, "TabStop", 0);
  late->SetParent(form.get());
  EXPECT_FALSE(GetWindowLongA(late->Handle(), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(Properties, CursorIsTheOneShownOverTheControl) {
  auto* b = Add<TButton>("b");
  form->Show();
  const auto cursorOver = [&] {
    SetCursor(nullptr);
    SendMessageA(b->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(b->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  const struct {
    TCursor cursor;
    const char* system;
  } cases[] = {{crHandPoint, IDC_HAND}, {crIBeam, IDC_IBEAM}, {crHourGlass, IDC_WAIT}, {crDefault, IDC_ARROW}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    SetOrdinal(*b, "Cursor", c.cursor);
    EXPECT_EQ(Get(*b, "Cursor").ordinal, c.cursor);
    EXPECT_EQ(cursorOver(), LoadCursorA(nullptr, c.system));
  }
}

TEST_F(Properties, FontPropertiesReachTheControlsFont) {
  auto* b = Add<TButton>("b");
  TFont& font = *static_cast<TFont*>(Get(*b, "Font").object);
  ASSERT_EQ(&font, &b->Font());
  const auto shown = [&] {
    LOGFONTA lf{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(b->Handle(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
  };
  SetOrdinal(font, "Charset", RUSSIAN_CHARSET);
  EXPECT_EQ(shown().lfCharSet, RUSSIAN_CHARSET);
  SetOrdinal(font, "Pitch", fpFixed);
  EXPECT_EQ(shown().lfPitchAndFamily & 3, FIXED_PITCH);
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  SetOrdinal(font, "Height", -MulDiv(14, dpi, 72));
  EXPECT_EQ(font.Size(), 14);
  EXPECT_EQ(shown().lfHeight, -MulDiv(14, dpi, 72));
  SetOrdinal(font, "Color", clBlue);
  EXPECT_EQ(font.Color(), clBlue);
  // Writing a font assigns its contents; the control keeps its own object.
  TFont other;
  other.SetName("Courier New");
  SetObject(*b, "Font", &other);
  EXPECT_EQ(&b->Font(), &font);
  EXPECT_STREQ(shown().lfFaceName, "Courier New");
  EXPECT_EQ(font.Color(), other.Color());
}

// The list of a control as the control itself shows it.
struct StringListCase {
  const char* name;
  std::function<TWinControl*(TForm&)> make;
  std::function<std::vector<std::string>(TWinControl&)> shown;
};

std::vector<std::string> ListTexts(HWND h, UINT count, UINT get) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendMessageA(h, count, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    SendMessageA(h, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

TEST_F(Properties, StringListsReadAndWriteTheControlsItems) {
  const StringListCase cases[] = {
      {"Lines", [](TForm& f) { return Make<TMemo>(&f, "m"); },
       [](TWinControl& c) {
         char text[256] = {};
         GetWindowTextA(c.Handle(), text, sizeof text);
         return SplitLines(text);
       }},
      {"Items", [](TForm& f) { return Make<TComboBox>(&f, "cb"); },
       [](TWinControl& c) { return ListTexts(c.Handle(), CB_GETCOUNT, CB_GETLBTEXT); }},
      {"Items", [](TForm& f) { return Make<TCheckListBox>(&f, "clb"); },
       [](TWinControl& c) { return ListTexts(c.Handle(), LB_GETCOUNT, LB_GETTEXT); }},
  };
  for (const StringListCase& c : cases) {
    TWinControl* control = c.make(*form);
    SCOPED_TRACE(control->ClassName());
    control->SetParent(form.get());
    auto* lines = As<TStrings>(Get(*control, c.name).object);
    ASSERT_NE(lines, nullptr);
    TStringList given;
    given.SetLines({"alpha", "beta", "gamma"});
    SetObject(*control, c.name, &given);
    EXPECT_EQ(c.shown(*control), given.Lines());
    lines->Put(1, "BETA");
    lines->Delete(0);
    lines->Add("delta");
    const std::vector<std::string> now{"BETA", "gamma", "delta"};
    EXPECT_EQ(c.shown(*control), now);
    EXPECT_EQ(lines->Lines(), now);
    EXPECT_EQ(lines->Count(), 3);
    EXPECT_THROW(lines->Get(3), std::out_of_range);
    lines->Clear();
    EXPECT_TRUE(c.shown(*control).empty());
  }
}

TEST_F(Properties, WritingItemsBackKeepsTheSelectionAndTheChecks) {
  auto* cb = Add<TComboBox>("cb");
  cb->SetItems({"one", "two", "three"});
  cb->SetItemIndex(1);
  auto* clb = Add<TCheckListBox>("clb");
  for (const char* t : {"a", "b", "c"}) clb->AddItem(t);
  clb->SetChecked(2, true);
  clb->SetItemIndex(1);
  for (TWinControl* c : std::initializer_list<TWinControl*>{cb, clb}) {
    const TPropInfo& items = Prop(*c, "Items");
    items.set(*c, items.get(*c));
    TStringList copy;
    copy.Assign(*As<TStrings>(items.get(*c).object));
    items.set(*c, TPropValue{0, {}, &copy});
  }
  EXPECT_EQ(cb->ItemIndex(), 1);
  EXPECT_EQ(cb->Text(), "two");
  EXPECT_EQ(clb->ItemIndex(), 1);
  EXPECT_TRUE(clb->Checked(2));
  EXPECT_FALSE(clb->Checked(1));
}

TEST_F(Properties, MemoLinesGiveBackTheTextTheyWereReadFrom) {
  auto* m = Add<TMemo>("m");
  for (const std::string text : {"a\r\nb\r\n", "a\r\n\r\nb", "", "one"}) {
    m->SetText(text);
    TStringList copy;
    copy.Assign(m->Lines());
    m->Lines().Assign(copy);
    EXPECT_EQ(m->Text(), text);
  }
  m->SetText("x\r\ny\r\n");
  EXPECT_EQ(m->Lines().Lines(), (std::vector<std::string>{"x", "y", ""}));
}

TEST_F(Properties, EditCharCaseAndPasswordCharActOnTyping) {
  auto* e = Add<TEdit>("e");
  form->Show();
  SetOrdinal(*e, "CharCase", ecUpperCase);
  EXPECT_TRUE(GetWindowLongA(e->Handle(), GWL_STYLE) & ES_UPPERCASE);
  TypeKeys(e->Handle(), "abc");
  EXPECT_EQ(e->Text(), "ABC");
  SetOrdinal(*e, "CharCase", ecLowerCase);
  TypeKeys(e->Handle(), "DEF");
  EXPECT_EQ(e->Text(), "ABCdef");
  SetOrdinal(*e, "PasswordChar", '*');
  EXPECT_EQ(SendMessageA(e->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
  EXPECT_EQ(Get(*e, "PasswordChar").ordinal, '*');
  // A window made later takes both.
  auto* late = Make<TEdit>(form.get(), "late");
  SetOrdinal(*late, "PasswordChar", '#');
  SetOrdinal(*late, "CharCase", ecUpperCase);
  late->SetParent(form.get());
  EXPECT_EQ(SendMessageA(late->Handle(), EM_GETPASSWORDCHAR, 0, 0), '#');
  EXPECT_TRUE(GetWindowLongA(late->Handle(), GWL_STYLE) & ES_UPPERCASE);
}

TEST_F(Properties, MenuItemShortCutClicksTheItemFromItsControl) {
  auto* e = Add<TEdit>("e");
  auto* pm = Add<TPopupMenu>("pm");
  int clicks = 0, popups = 0;
  TMenuItem* item = NewItem(form.get(), "miGo", "Go", pm->Items(), [&](TObject*) { ++clicks; });
  pm->OnPopup = [&](TObject*) { ++popups; };
  SetOrdinal(*item, "ShortCut", 0x4000 | 'K');  // Ctrl+K
  SetObject(*e, "PopupMenu", pm);
  form->Show();
  PressKey(e->Handle(), 'K');
  EXPECT_EQ(clicks, 0);
  {
    HeldKeys ctrl{VK_CONTROL};
    PressKey(e->Handle(), 'K');
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popups, 1);
    item->SetEnabled(false);
    PressKey(e->Handle(), 'K');
    EXPECT_EQ(clicks, 1);
  }
}

TEST_F(Properties, FileDialogOptionsAreTheSystemDialogsFlags) {
  TOpenDialog od(nullptr);
  TSaveDialog sd(nullptr);
  const unsigned defaults = OpenOption(ofHideReadOnly) | OpenOption(ofEnableSizing);
  EXPECT_EQ(Get(od, "Options").ordinal, defaults);
  EXPECT_EQ(od.SystemFlags(), static_cast<unsigned long>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING));
  const struct {
    TOpenOption option;
    unsigned long flag;
  } cases[] = {{ofFileMustExist, OFN_FILEMUSTEXIST}, {ofNoChangeDir, OFN_NOCHANGEDIR},
               {ofPathMustExist, OFN_PATHMUSTEXIST}, {ofCreatePrompt, OFN_CREATEPROMPT},
               {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(OpenOptionNames().at(c.option));
    SetOrdinal(od, "Options", OpenOption(c.option));
    EXPECT_EQ(od.SystemFlags(), OFN_EXPLORER | c.flag);
  }
  // The overwrite prompt is the save dialog's alone.
  for (TOpenDialog* d : {&od, static_cast<TOpenDialog*>(&sd)}) {
    SetOrdinal(*d, "Options", OpenOption(ofOverwritePrompt));
    EXPECT_TRUE(d->OverwritePrompt());
    EXPECT_EQ((d->SystemFlags() & OFN_OVERWRITEPROMPT) != 0, d->IsSave());
  }
  sd.SetOverwritePrompt(false);
  EXPECT_EQ(Get(sd, "Options").ordinal, 0);
}

TEST_F(Properties, FindDialogOptionsAreItsSwitches) {
  TFindDialog fd(nullptr);
  EXPECT_EQ(Get(fd, "Options").ordinal, 1);  // frDown
  const std::vector<std::string>& names = Prop(fd, "Options").enumNames;
  const auto bit = [&](const char* n) {
    return int64_t{1} << (std::find(names.begin(), names.end(), n) - names.begin());
  };
  SetOrdinal(fd, "Options", bit("frMatchCase") | bit("frWholeWord") | bit("frHideUpDown"));
  EXPECT_FALSE(fd.Down());
  EXPECT_TRUE(fd.MatchCase());
  EXPECT_TRUE(fd.WholeWord());
  fd.SetDown(true);
  EXPECT_EQ(Get(fd, "Options").ordinal, bit("frDown") | bit("frMatchCase") | bit("frWholeWord") | bit("frHideUpDown"));
}

TEST_F(Properties, ActiveControlIsTheFocusOfTheForm) {
  auto* e1 = Add<TEdit>("e1");
  auto* e2 = Add<TEdit>("e2");
  // Before the form shows: the control that gets the focus when it does.
  SetObject(*form, "ActiveControl", e2);
  EXPECT_EQ(Get(*form, "ActiveControl").object, e2);
  form->Show();
  PumpMessages();
  // The focus goes with the activation: the form takes the foreground
  // first, checked, so that another program's window cannot take it.
  SetForegroundWindow(form->Handle());
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == form->Handle(); }));
  EXPECT_EQ(GetFocus(), e2->Handle());
  SetObject(*form, "ActiveControl", e1);
  EXPECT_EQ(GetFocus(), e1->Handle());
  e2->SetFocus();
  EXPECT_EQ(Get(*form, "ActiveControl").object, e2);
  // A control of another form is refused; nothing moves.
  auto other = ui::CreateUnique<TForm>(nullptr);
  auto* stranger = Make<TEdit>(other.get(), "stranger");
  stranger->SetParent(other.get());
  EXPECT_THROW(SetObject(*form, "ActiveControl", stranger), std::invalid_argument);
  EXPECT_EQ(Get(*form, "ActiveControl").object, e2);
  // A control going away is no longer the one remembered.
  form->Hide();
  SetObject(*form, "ActiveControl", e1);
  delete e1;
  EXPECT_EQ(Get(*form, "ActiveControl").object, nullptr);
}

TEST_F(Properties, ActivePageTakesOnlyAPageOfItsOwn) {
  auto* pc = Add<TPageControl>("pc");
  auto* other = Add<TPageControl>("other");
  TTabSheet* pages[2];
  for (TTabSheet*& p : pages) {
    p = Make<TTabSheet>(form.get(), "");
    p->SetPageControl(pc);
  }
  auto* foreign = Make<TTabSheet>(form.get(), "foreign");
  foreign->SetPageControl(other);
  SetObject(*pc, "ActivePage", pages[1]);
  EXPECT_EQ(pc->ActivePageIndex(), 1);
  EXPECT_THROW(SetObject(*pc, "ActivePage", foreign), std::invalid_argument);
  EXPECT_EQ(pc->ActivePage(), pages[1]);
  EXPECT_TRUE(pages[1]->Visible());
  EXPECT_FALSE(pages[0]->Visible());
}

// A notebook's active page goes by its caption; a name it does not have
// is refused and the page stays.
TEST_F(Properties, NotebookActivePageGoesByCaption) {
  auto* nb = Add<TNotebook>("nb");
  TNotebookPage* pages[] = {nb->AddPage(form.get(), "Unknown"), nb->AddPage(form.get(), "Borland Delphi")};
  EXPECT_EQ(Get(*nb, "ActivePage").text, "Unknown");
  Prop(*nb, "ActivePage").set(*nb, TPropValue{0, "borland DELPHI", nullptr});
  EXPECT_EQ(nb->PageIndex(), 1);
  EXPECT_EQ(Get(*nb, "ActivePage").text, "Borland Delphi");
  EXPECT_TRUE(pages[1]->Visible());
  EXPECT_FALSE(pages[0]->Visible());
  EXPECT_THROW(Prop(*nb, "ActivePage").set(*nb, TPropValue{0, "Elsewhere", nullptr}), std::invalid_argument);
  EXPECT_EQ(nb->ActivePage(), pages[1]);
}

// Setters given the value they hold change nothing: no window made anew,
// no widths, selection or timer count lost.
TEST_F(Properties, SettersGivenTheirOwnValueLeaveTheControlAlone) {
  auto* lb = Add<TLabel>("lb");
  lb->SetAlignment(taCenter);
  auto* chb = Add<TCheckBox>("chb");
  auto* sg = Add<TStringGrid>("sg");
  sg->SetColWidth(2, 99);
  auto* lv = Add<TListView>("lv");
  form->Show();
  const HWND label = lb->Handle(), check = chb->Handle();
  for (TObject* o : std::initializer_list<TObject*>{lb, chb, sg, lv, form.get()})
    for (const TPropInfo* p : o->ClassType().Properties())
      if (p->set && p->kind != TTypeKind::Method) p->set(*o, p->get(*o));
  EXPECT_EQ(lb->Handle(), label);
  EXPECT_EQ(chb->Handle(), check);
  EXPECT_EQ(sg->ColWidth(2), 99);
  EXPECT_EQ(sg->ColWidth(1), sg->DefaultColWidth());
}

}  // namespace
}  // namespace ts::test
