// The toolkit's windows are wide (UTF-16). The program's strings (UTF-8)
// cross into every kind of control, the clipboard, the find dialog and come
// back whole; narrow readers and writers see the ANSI code page's bytes, as
// they did through narrow windows; the key events see those bytes too.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ansi_text.h"
#include "ui/animate.h"
#include "ui/checklst.h"
#include "ui/clipboard.h"
#include "ui/combobox.h"
#include "ui/comctrls.h"
#include "ui/edits.h"
#include "ui/find_dialog.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/listview.h"
#include "ui/pagectrl.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"
#include "wine/support/keyboard.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

// Letters of the ANSI code page beyond ASCII, as the program holds them
// (bytes): `same` whose UTF-16 unit equals the byte, `moved` whose unit is
// another (cp1252's 0x8A is U+0160). Both empty in a code page of more than
// one byte a letter.
struct CodePageLetters {
  std::string same, moved;
  CodePageLetters() {
    CPINFO cp{};
    if (!GetCPInfo(CP_ACP, &cp) || cp.MaxCharSize != 1) return;
    for (int b = 0x80; b < 0x100; ++b) {
      const char c = static_cast<char>(b);
      wchar_t w = 0;
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, &w, 1) != 1 || !IsCharAlphaW(w)) continue;
      std::string& to = w == static_cast<wchar_t>(b) ? same : moved;
      if (to.size() < 4) to += c;
    }
  }
};

std::string TextA(HWND h) {
  char text[256] = {};
  GetWindowTextA(h, text, sizeof text);
  return text;
}

// The cases below reach the fixture's form and helper.
class WideText : public testing::Test {
 public:
  void SetUp() override {
    const CodePageLetters cp;
    if (cp.same.empty() || cp.moved.empty()) GTEST_SKIP() << "no single-byte letters beyond ASCII in code page " << GetACP();
    moved = cp.moved;
    letters = "Name " + cp.same + " " + cp.moved;
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->Show();
  }
  void TearDown() override {
    form.reset();
    TestApplication().ProcessMessages();
  }
  template <class T>
  T* Add() {
    auto* c = new T(form.get());
    c->SetParent(form.get());
    return c;
  }

  std::string letters;  // ASCII, then letters of both kinds
  std::string moved;
  std::unique_ptr<TForm> form;
};

// Every window the toolkit makes, its own class and the system's, is wide.
TEST_F(WideText, EveryKindOfWindowIsWide) {
  std::vector<std::pair<const char*, TWinControl*>> controls{
      {"form", form.get()},         {"button", Add<TButton>()},          {"label", Add<TLabel>()},
      {"panel", Add<TPanel>()},     {"check box", Add<TCheckBox>()},     {"edit", Add<TEdit>()},
      {"memo", Add<TMemo>()},       {"rich edit", Add<TRichEdit>()},     {"combo box", Add<TComboBox>()},
      {"check list", Add<TCheckListBox>()}, {"list view", Add<TListView>()}, {"tree view", Add<TTreeView>()},
      {"page control", Add<TPageControl>()}, {"group box", Add<TGroupBox>()}, {"grid", Add<TStringGrid>()},
      {"up-down", Add<TUpDown>()},  {"animation", Add<TAnimate>()}};
  for (const auto& [kind, control] : controls) {
    ASSERT_TRUE(control->HandleAllocated()) << kind;
    EXPECT_TRUE(IsWindowUnicode(control->Handle())) << kind;
  }
  EXPECT_TRUE(IsWindowUnicode(TestApplication().Handle())) << "application window";
}

// What a narrow reader (the A calls, converted by the system) sees of a text
// the toolkit put into its control.
struct IntoCase {
  const char* kind;
  std::function<std::string(WideText&, const std::string&)> shown;
};

TEST_F(WideText, ATextTheToolkitPutsReadsBackWholeThroughEveryControlKind) {
  const IntoCase cases[] = {
      {"form caption", [](WideText& t, const std::string& s) { t.form->SetCaption(s); return TextA(t.form->Handle()); }},
      {"button", [](WideText& t, const std::string& s) {
         auto* b = t.Add<TButton>();
         b->SetCaption(s);
         return TextA(b->Handle());
       }},
      {"label", [](WideText& t, const std::string& s) {
         auto* l = t.Add<TLabel>();
         l->SetCaption(s);
         return TextA(l->Handle());
       }},
      {"edit", [](WideText& t, const std::string& s) {
         auto* e = t.Add<TEdit>();
         e->SetText(s);
         return TextA(e->Handle());
       }},
      {"rich edit", [](WideText& t, const std::string& s) {
         auto* r = t.Add<TRichEdit>();
         r->SetText(s);
         return TextA(r->Handle());
       }},
      {"combo box item", [](WideText& t, const std::string& s) {
         auto* c = t.Add<TComboBox>();
         c->AddItem("first");
         c->AddItem(s);
         char text[256] = {};
         SendMessageA(c->Handle(), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
         return std::string(text);
       }},
      {"combo box item in a window made again", [](WideText& t, const std::string& s) {
         auto* c = t.Add<TComboBox>();
         c->AddItem(s);
         c->SetStyle(csDropDownList);
         char text[256] = {};
         SendMessageA(c->Handle(), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
         return std::string(text);
       }},
      {"combo box text", [](WideText& t, const std::string& s) {
         auto* c = t.Add<TComboBox>();
         c->SetText(s);
         return TextA(c->Handle());
       }},
      {"check list item", [](WideText& t, const std::string& s) {
         auto* c = t.Add<TCheckListBox>();
         c->Items().Add(s);
         char text[256] = {};
         SendMessageA(c->Handle(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
         return std::string(text);
       }},
      {"list view column", [](WideText& t, const std::string& s) {
         auto* lv = t.Add<TListView>();
         lv->AddColumn(s, 100);
         char text[256] = {};
         LVCOLUMNA col{};
         col.mask = LVCF_TEXT;
         col.pszText = text;
         col.cchTextMax = sizeof text;
         SendMessageA(lv->Handle(), LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
         return std::string(text);
       }},
      {"list view cell", [](WideText& t, const std::string& s) {
         auto* lv = t.Add<TListView>();
         lv->AddColumn("Name", 100);
         lv->AddItem()->SetCaption(s);
         char text[256] = {};
         LVITEMA it{};
         it.pszText = text;
         it.cchTextMax = sizeof text;
         SendMessageA(lv->Handle(), LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&it));
         return std::string(text);
       }},
      {"owner-data list view cell", [](WideText& t, const std::string& s) {
         auto* lv = t.Add<TListView>();
         lv->SetOwnerData(true);
         lv->AddColumn("Name", 100);
         lv->OnData = [s](int, int) { return std::string_view(s); };
         lv->SetDataCount(1);
         char text[256] = {};
         LVITEMA it{};
         it.pszText = text;
         it.cchTextMax = sizeof text;
         SendMessageA(lv->Handle(), LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&it));
         return std::string(text);
       }},
      {"tree node", [](WideText& t, const std::string& s) {
         auto* tv = t.Add<TTreeView>();
         tv->AddChild(nullptr, s);
         char text[256] = {};
         TVITEMA it{};
         it.mask = TVIF_TEXT;
         it.hItem = reinterpret_cast<HTREEITEM>(SendMessageA(tv->Handle(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
         it.pszText = text;
         it.cchTextMax = sizeof text;
         SendMessageA(tv->Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
         return std::string(text);
       }},
      {"tab", [](WideText& t, const std::string& s) {
         auto* pc = t.Add<TPageControl>();
         auto* page = new TTabSheet(t.form.get());
         page->SetCaption(s);
         page->SetPageControl(pc);
         char text[256] = {};
         TCITEMA item{};
         item.mask = TCIF_TEXT;
         item.pszText = text;
         item.cchTextMax = sizeof text;
         SendMessageA(pc->Handle(), TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
         return std::string(text);
       }},
      {"hint", [](WideText& t, const std::string& s) {
         auto* b = t.Add<TButton>();
         b->SetShowHint(true);
         b->SetHint(s);
         const auto tip = static_cast<HWND>(GetPropA(t.form->Handle(), "TsTooltip"));
         char text[256] = {};
         TTTOOLINFOA ti{};
         ti.cbSize = sizeof ti;
         ti.hwnd = t.form->Handle();
         ti.uId = reinterpret_cast<UINT_PTR>(b->Handle());
         ti.lpszText = text;
         if (tip) SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
         return std::string(text);
       }},
      {"application title", [](WideText&, const std::string& s) {
         TApplication& app = TestApplication();
         const std::string title = app.Title();
         app.SetTitle(s);
         std::string shown = TextA(app.Handle());
         app.SetTitle(title);
         return shown;
       }},
      {"clipboard", [](WideText&, const std::string& s) {
         if (!ui::SetClipboardText(s) || !OpenClipboard(nullptr)) return std::string("(no clipboard)");
         std::string shown;
         if (HANDLE h = GetClipboardData(CF_TEXT)) {
           shown = static_cast<const char*>(GlobalLock(h));
           GlobalUnlock(h);
         }
         CloseClipboard();
         return shown;
       }},
      {"find dialog", [](WideText& t, const std::string& s) {
         auto* fd = new TFindDialog(t.form.get());
         fd->SetText(s);
         fd->Execute();
         char text[256] = {};
         GetDlgItemTextA(fd->Handle(), 0x480, text, sizeof text);
         delete fd;
         return std::string(text);
       }},
  };
  // The narrow reader gets the code page's bytes of the letters the toolkit put.
  for (const IntoCase& c : cases) EXPECT_EQ(c.shown(*this, AnsiToUtf8(letters)), letters) << c.kind;
}

// Letters no ANSI code page holds together reach the system and come back
// whole through the wide calls.
TEST_F(WideText, LettersBeyondTheCodePageCrossWhole) {
  const std::string text = "Name \u4E2D\u6587 \u03B1\u03B2 \U0001F600";
  const std::wstring wide = L"Name \u4E2D\u6587 \u03B1\u03B2 \U0001F600";
  auto textW = [](HWND h) {
    wchar_t buffer[256] = {};
    GetWindowTextW(h, buffer, 256);
    return std::wstring(buffer);
  };
  form->SetCaption(text);
  EXPECT_EQ(textW(form->Handle()), wide);
  EXPECT_EQ(form->Caption(), text);
  auto* edit = Add<TEdit>();
  SetWindowTextW(edit->Handle(), wide.c_str());
  EXPECT_EQ(edit->Text(), text);
  auto* lv = Add<TListView>();
  lv->SetOwnerData(true);
  lv->AddColumn("Name", 100);
  lv->OnData = [&](int, int) { return std::string_view(text); };
  lv->SetDataCount(1);
  wchar_t cell[256] = {};
  LVITEMW it{};
  it.pszText = cell;
  it.cchTextMax = 256;
  SendMessageW(lv->Handle(), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&it));
  EXPECT_EQ(std::wstring(cell), wide);
  ASSERT_TRUE(ui::SetClipboardText(text));
  EXPECT_EQ(ui::GetClipboardText(), text);
}

// What the toolkit reads of a text a narrow writer put into its control.
struct BackCase {
  const char* kind;
  std::function<std::string(WideText&, const std::string&)> read;
};

TEST_F(WideText, ATextPutThroughTheNarrowCallsReadsBackWholeInTheToolkit) {
  const BackCase cases[] = {
      {"edit", [](WideText& t, const std::string& s) {
         auto* e = t.Add<TEdit>();
         SetWindowTextA(e->Handle(), s.c_str());
         return e->Text();
       }},
      {"rich edit", [](WideText& t, const std::string& s) {
         auto* r = t.Add<TRichEdit>();
         SetWindowTextA(r->Handle(), s.c_str());
         return r->Text() == r->ControlText() ? r->Text() : "Text " + r->Text() + " but ControlText " + r->ControlText();
       }},
      {"combo box", [](WideText& t, const std::string& s) {
         auto* c = t.Add<TComboBox>();
         SetWindowTextA(c->Handle(), s.c_str());
         return c->Text();
       }},
      {"clipboard", [](WideText&, const std::string& s) {
         ts::test::SetClipboardText(s);
         return ui::GetClipboardText();
       }},
      {"find dialog", [](WideText& t, const std::string& s) {
         auto* fd = new TFindDialog(t.form.get());
         std::string found = "(no find)";
         fd->OnFind = [&](TObject*) { found = fd->Text(); };
         fd->Execute();
         SetDlgItemTextA(fd->Handle(), 0x480, s.c_str());
         SendMessageA(fd->Handle(), WM_COMMAND, IDOK, 0);
         TestApplication().ProcessMessages();
         WaitFor([&] { return found != "(no find)"; });
         delete fd;
         return found;
       }},
      {"owner-data list view find", [](WideText& t, const std::string& s) {
         auto* lv = t.Add<TListView>();
         lv->SetOwnerData(true);
         lv->AddColumn("Name", 100);
         const std::string text = AnsiToUtf8(s);
         const std::vector<std::string> rows{"plain", text + " row", text};
         lv->OnData = [rows](int r, int) { return std::string_view(rows[static_cast<size_t>(r)]); };
         lv->SetDataCount(static_cast<int>(rows.size()));
         LVFINDINFOA fi{};
         fi.flags = LVFI_STRING;
         fi.psz = s.c_str();
         const auto whole = SendMessageA(lv->Handle(), LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi));
         fi.flags = LVFI_PARTIAL;
         const auto start = SendMessageA(lv->Handle(), LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi));
         return whole == 2 && start == 1 ? text : "rows " + std::to_string(whole) + " and " + std::to_string(start);
       }},
  };
  for (const BackCase& c : cases) EXPECT_EQ(c.read(*this, letters), AnsiToUtf8(letters)) << c.kind;
}

// A wide window's WM_CHAR carries a UTF-16 unit: the key events still see the
// code page's byte, a key the handler changes is typed as that byte's letter,
// and a unit the code page lacks reaches the handler as '?'.
TEST_F(WideText, KeyEventsSeeTheCodePagesBytes) {
  auto* edit = Add<TEdit>();
  std::string heard;
  edit->OnKeyPress = [&](TObject*, char& key) { heard += key; };
  TypeKeys(edit->Handle(), letters);
  EXPECT_EQ(heard, letters);
  EXPECT_EQ(edit->Text(), AnsiToUtf8(letters));

  // Every 'a' becomes the last letter whose unit is not its byte.
  const char into = moved.back();
  edit->SetText("");
  edit->OnKeyPress = [&](TObject*, char& key) {
    if (key == 'a') key = into;
  };
  TypeKeys(edit->Handle(), "aXa");
  wchar_t unit = 0;
  MultiByteToWideChar(CP_ACP, 0, &into, 1, &unit, 1);
  wchar_t typed[8] = {};
  GetWindowTextW(edit->Handle(), typed, 8);
  EXPECT_EQ(std::wstring(typed), (std::wstring{unit, L'X', unit}));
  EXPECT_EQ(edit->Text(), AnsiToUtf8(std::string(1, into) + "X" + into));

  // A unit the code page has no byte for.
  const wchar_t foreign = 0x4E2D;
  BOOL lost = FALSE;
  char byte[4] = {};
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &foreign, 1, byte, sizeof byte, nullptr, &lost);
  if (!lost) return;
  for (bool drop : {false, true}) {
    edit->SetText("");
    heard.clear();
    edit->OnKeyPress = [&](TObject*, char& key) {
      heard += key;
      if (drop && key == '?') key = 0;
    };
    SendMessageW(edit->Handle(), WM_CHAR, foreign, 1);
    EXPECT_EQ(heard, "?");
    wchar_t shown[8] = {};
    GetWindowTextW(edit->Handle(), shown, 8);
    EXPECT_EQ(std::wstring(shown), drop ? L"" : std::wstring(1, foreign)) << (drop ? "dropped" : "left as typed");
  }
}

// Typed into a grid, the letters open its editor and reach the cell; the
// combo box's edit part hears them as well.
TEST_F(WideText, TypedLettersReachTheGridsCellAndTheComboBox) {
  auto* grid = Add<TStringGrid>();
  grid->SetOptions(grid->Options() | goEditing);
  std::string heard;
  grid->OnKeyPress = [&](TObject*, char& key) { heard += key; };
  for (char ch : letters) {
    HWND to = grid->EditorMode() ? grid->InplaceEditor()->Handle() : grid->Handle();
    PostMessageA(to, WM_CHAR, static_cast<unsigned char>(ch), 1);
    TestApplication().ProcessMessages();
  }
  EXPECT_EQ(heard, letters);
  EXPECT_EQ(grid->Cell(grid->Col(), grid->Row()), AnsiToUtf8(letters));

  auto* combo = Add<TComboBox>();
  std::string comboHeard;
  combo->OnKeyPress = [&](TObject*, char& key) { comboHeard += key; };
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
  TypeKeys(info.hwndItem, letters);
  EXPECT_EQ(comboHeard, letters);
  EXPECT_EQ(combo->Text(), AnsiToUtf8(letters));
}

}  // namespace
}  // namespace ts::test
