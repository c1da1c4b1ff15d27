// The search options dialog worked as a person works it: keys typed into its
// boxes, boxes clicked, the value entry dialog answered, "Search" pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/address_width.h"
#include "base/ansi_text.h"
#include "base/convert.h"
#include "base/hex_text.h"
#include "memory/UDump.h"
#include "memory/UIns.h"
#include "search/UProgress.h"
#include "search/USearch.h"
#include "search/finish_presets.h"
#include "ui/graphics.h"
#include "wine/support/fixture_process.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using memory::TfmIns;
using search::TfmSearch;

// The edit part of an editable combo box.
HWND EditOf(TComboBox& cb) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  return GetComboBoxInfo(cb.Handle(), &info) ? info.hwndItem : nullptr;
}

bool Enabled(TWinControl& c) { return IsWindowEnabled(c.Handle()) != 0; }

// The window or one of its children has the keyboard focus.
bool HasFocus(TWinControl& c) {
  const HWND focus = GetFocus();
  return focus && (focus == c.Handle() || IsChild(c.Handle(), focus));
}

RECT WindowRectOf(TWinControl& c) {
  RECT r;
  GetWindowRect(c.Handle(), &r);
  return r;
}

// The caption fits beside the box's glyph: on one line, or on the lines of
// a box that wraps its caption.
bool CaptionFits(TButtonControl& b) {
  const int glyph = GetSystemMetrics(SM_CXMENUCHECK) + 4;
  RECT r{0, 0, b.Width() - glyph, 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b.Font().Handle());
  DrawTextA(dc, b.Caption().c_str(), -1, &r, DT_CALCRECT | (b.WordWrap() ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return r.right <= b.Width() - glyph && r.bottom <= b.Height();
}

// What the control covers on the screen: a combo box without its list.
RECT CoveredRect(TWinControl& c) {
  RECT r = WindowRectOf(c);
  if (auto* cb = As<TComboBox>(&c)) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(cb->Handle(), &info)) r.bottom = std::min<LONG>(r.bottom, r.top + info.rcButton.bottom + 2);
  }
  return r;
}

class SearchDialog : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestApplication();
    if (!memory::fmIns) memory::fmIns = ui::Create<TfmIns>(&TestApplication());
    search::valueEntry = memory::AskValueHex;  // as the program's start-up sets it
  }
  void SetUp() override { fm = ui::CreateUnique<TfmSearch>(&TestApplication()); }
  void TearDown() override {
    fm.reset();
    PumpMessages();
  }
  // Shows the dialog modally while `work` acts in it; the modal result.
  int Run(const std::function<void()>& work) {
    responder.ExpectModal([&](TForm& f) {
      ASSERT_EQ(&f, fm.get());
      work();
    });
    return fm->ShowModal();
  }
  // Clears a box and types into it.
  void Retype(TEdit* box, const std::string& keys) {
    box->SetText("");
    TypeKeys(box->Handle(), keys);
  }
  void RetypeFinish(const std::string& keys) {
    fm->cbFinish->SetText("");
    TypeKeys(EditOf(*fm->cbFinish), keys);
  }
  // The ten protection boxes, top to bottom.
  std::vector<TCheckBox*> Protects() const {
    return {fm->chbPAGE_READONLY,          fm->chbPAGE_READWRITE,         fm->chbPAGE_WRITECOPY,
            fm->chbPAGE_EXECUTE,           fm->chbPAGE_EXECUTE_READ,      fm->chbPAGE_EXECUTE_WRITECOPY,
            fm->chbPAGE_EXECUTE_READWRITE, fm->chbPAGE_GUARD,             fm->chbPAGE_NOACCESS,
            fm->chbPAGE_NOCACHE};
  }

  ScriptedResponder responder;
  std::unique_ptr<TfmSearch> fm;
};

TEST_F(SearchDialog, TheControlsHaveTheirCaptionsAndStartingStates) {
  EXPECT_EQ(fm->Caption(), "Search options");
  EXPECT_EQ(fm->BorderStyle(), bsDialog);
  EXPECT_EQ(fm->ClientHeight(), 295);
  EXPECT_EQ(fm->Width(), 208);
  const struct {
    TWinControl* control;
    const char* caption;
    bool checked, enabled;
  } boxes[] = {
      {fm->rbString, "String", true, true},
      {fm->rbHex, "HEX", false, true},
      {fm->cbCase, "Char case", false, true},
      {fm->cbStop, "Stop on first occurs", false, true},
      {fm->cbFast, "Optimizing search", false, true},
      {fm->cbOnlyModules, "Only modules", false, true},
      {fm->cbWithOutM, "With out modules", false, true},
      {fm->cbNoInfo, "Demonstrate the information", false, true},
      {fm->cbSuper, "Super Fast Search", false, true},
      {fm->cbShowTime, "Show Time after search", false, true},
      {fm->cbInfo, "Information from address space:", false, true},
      {fm->chbPAGE_READONLY, "PAGE_READONLY", true, true},
      {fm->chbPAGE_READWRITE, "PAGE_READWRITE", true, true},
      {fm->chbPAGE_WRITECOPY, "PAGE_WRITECOPY", true, true},
      {fm->chbPAGE_EXECUTE, "PAGE_EXECUTE", true, true},
      {fm->chbPAGE_EXECUTE_READ, "PAGE_EXECUTE_READ", true, true},
      {fm->chbPAGE_EXECUTE_WRITECOPY, "PAGE_EXECUTE_WRITECOPY", true, true},
      {fm->chbPAGE_EXECUTE_READWRITE, "PAGE_EXECUTE_READWRITE", true, true},
      {fm->chbPAGE_GUARD, "PAGE_GUARD", true, true},
      {fm->chbPAGE_NOACCESS, "PAGE_NOACCESS", true, true},
      {fm->chbPAGE_NOCACHE, "PAGE_NOCACHE", true, true},
      {fm->chbCheck, "Check all", true, true},
      {fm->cbPreSearch, "Check Pre-search results", false, false},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.caption);
    auto* button = As<TButtonControl>(b.control);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Caption(), b.caption);
    EXPECT_EQ(button->Checked(), b.checked);
    EXPECT_EQ(Enabled(*button), b.enabled);
  }
  // The protection boxes stand top to bottom in the group.
  const std::vector<TCheckBox*> protects = Protects();
  for (size_t i = 0; i < protects.size(); ++i) {
    EXPECT_EQ(protects[i]->Parent(), fm->GroupBox1);
    if (i > 0) {
      EXPECT_GT(protects[i]->Top(), protects[i - 1]->Top());
    }
  }
  EXPECT_GT(fm->chbCheck->Top(), fm->chbPAGE_NOCACHE->Top());
  EXPECT_EQ(fm->GroupBox1->Caption(), "Page protect");

  const struct {
    TLabel* label;
    const char* caption;
  } labels[] = {{fm->lbStartAddr, "Start address:"}, {fm->lbFinish, "Finish address:"}, {fm->lbValue, "Value:"},
                {fm->lbBasePrioritet, "Base Prioritet:"}, {fm->lbDeltaPrioritet, "Delta Prioritet:"}};
  for (const auto& l : labels) EXPECT_EQ(l.label->Caption(), l.caption);

  EXPECT_EQ(fm->edStartAddr->Text(), "");
  EXPECT_EQ(fm->edStartAddr->MaxLength(), static_cast<int>(kEditionAddress.digits));
  EXPECT_EQ(fm->cbFinish->Style(), csDropDown);
  EXPECT_EQ(fm->cbFinish->MaxLength(), static_cast<int>(kEditionAddress.digits));
  const auto presets = FinishPresets(kEditionAddress);
  ASSERT_EQ(fm->cbFinish->ItemCount(), static_cast<int>(presets.size()));
  for (size_t i = 0; i < presets.size(); ++i) EXPECT_EQ(fm->cbFinish->ItemText(static_cast<int>(i)), presets[i].item);
  EXPECT_EQ(fm->cbFinish->ItemIndex(), 1);
  EXPECT_EQ(fm->cbFinish->Text(), kEditionAddress.digits == 8 ? "80000000" : "0000400000000000");
  EXPECT_EQ(fm->edString->Text(), "");
  EXPECT_EQ(fm->edString->MaxLength(), 256);
  EXPECT_EQ(fm->edString->OnKeyPress, nullptr);
  EXPECT_EQ(fm->btIns->Caption(), "...");
  EXPECT_FALSE(Enabled(*fm->btIns));
  EXPECT_EQ(fm->btMore->Caption(), "More ->");
  const std::vector<std::string> base = {"IDLE", "NORMAL", "HIGH", "REALTIME"};
  const std::vector<std::string> delta = {"IDLE",         "LOWEST",  "BELOW_NORMAL", "NORMAL",
                                          "ABOVE_NORMAL", "HIGHEST", "TIME_CRITICAL"};
  for (auto [list, items] : {std::pair{fm->cbBasePrioritet, base}, std::pair{fm->cbDeltaPrioritet, delta}}) {
    EXPECT_EQ(list->Style(), csDropDownList);
    ASSERT_EQ(list->ItemCount(), static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(list->ItemText(static_cast<int>(i)), items[i]);
    EXPECT_EQ(list->ItemIndex(), 1);
  }
  EXPECT_EQ(fm->BitBtn1->Caption(), "Search");
  EXPECT_TRUE(fm->BitBtn1->Default());
  EXPECT_EQ(fm->BitBtn1->ModalResult(), mrNone) << "Search closes only what it accepts";
  EXPECT_EQ(fm->BitBtn2->Caption(), "Cancel");
  EXPECT_TRUE(fm->BitBtn2->Cancel());

  // The handlers tools list are the ones bound; shared handlers as named.
  std::vector<std::string> listed = fm->ClassType().MethodNames(), bound = fm->BoundHandlers();
  std::sort(listed.begin(), listed.end());
  std::sort(bound.begin(), bound.end());
  EXPECT_EQ(listed, bound);
  EXPECT_EQ(fm->HandlerName(&fm->rbString->OnClick), "rbHexClick");
  EXPECT_EQ(fm->HandlerName(&fm->rbHex->OnClick), "rbHexClick");
  EXPECT_EQ(fm->HandlerName(&fm->cbFinish->OnKeyPress), "edStartAddrKeyPress");
  EXPECT_EQ(fm->HandlerName(&fm->cbFinish->OnChange), "cbFinishChange");
  EXPECT_EQ(fm->HandlerName(&fm->chbCheck->OnClick), "chbCheckClick");
}

// The left column fits the narrow form, the right one shows only when wide;
// every caption and an address of the edition's digits fit their boxes.
TEST_F(SearchDialog, TheColumnsFitTheirWidthsAndTheTextsTheirBoxes) {
  fm->Show();
  const RECT client = [&] {
    RECT r;
    GetClientRect(fm->Handle(), &r);
    MapWindowPoints(fm->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }();
  std::vector<TWinControl*> left, right;
  for (TControl* c : fm->Controls()) {
    auto* w = dynamic_cast<TWinControl*>(c);  // labels included
    ASSERT_NE(w, nullptr) << c->Name();
    (WindowRectOf(*w).left < client.right ? left : right).push_back(w);
  }
  const std::vector<TWinControl*> wantRight = {fm->cbInfo, fm->GroupBox1, fm->cbPreSearch};
  EXPECT_EQ(right, wantRight);
  auto inside = [](const RECT& r, const RECT& in) {
    return r.left >= in.left && r.top >= in.top && r.right <= in.right && r.bottom <= in.bottom;
  };
  auto overlap = [](const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (TWinControl* c : left) EXPECT_TRUE(inside(CoveredRect(*c), client)) << c->Name();
  // Siblings do not cover each other (lists only by their closed box).
  std::vector<TWinControl*> all = left;
  all.insert(all.end(), right.begin(), right.end());
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(overlap(CoveredRect(*all[i]), CoveredRect(*all[j]))) << all[i]->Name() << " / " << all[j]->Name();

  fm->btMoreClick(fm->btMore);
  RECT wide;
  GetClientRect(fm->Handle(), &wide);
  MapWindowPoints(fm->Handle(), nullptr, reinterpret_cast<POINT*>(&wide), 2);
  for (TWinControl* c : right) EXPECT_TRUE(inside(CoveredRect(*c), wide)) << c->Name();
  std::vector<TButtonControl*> boxes;
  for (TWinControl* c : all)
    if (auto* b = As<TButtonControl>(c)) boxes.push_back(b);
  for (TControl* c : fm->GroupBox1->Controls()) boxes.push_back(As<TButtonControl>(c));
  for (TButtonControl* b : boxes) {
    EXPECT_TRUE(CaptionFits(*b)) << b->Name();
    EXPECT_EQ((GetWindowLongA(b->Handle(), GWL_STYLE) & BS_MULTILINE) != 0, b->WordWrap()) << b->Name();
    if (b->Parent() == fm->GroupBox1) {
      EXPECT_LE(b->Left() + b->Width(), fm->GroupBox1->ClientWidth()) << b->Name();
    }
  }
  const std::string widest(kEditionAddress.digits, 'D');
  RECT edit;
  GetClientRect(fm->edStartAddr->Handle(), &edit);
  EXPECT_LE(TextWidth(fm->edStartAddr->Font(), widest) + 4, edit.right);
  GetClientRect(EditOf(*fm->cbFinish), &edit);
  EXPECT_LE(TextWidth(fm->cbFinish->Font(), widest), edit.right);
  for (TComboBox* list : {fm->cbBasePrioritet, fm->cbDeltaPrioritet}) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(list->Handle(), &info);
    for (int i = 0; i < list->ItemCount(); ++i)
      EXPECT_LE(TextWidth(list->Font(), list->ItemText(i)), info.rcItem.right - info.rcItem.left) << list->ItemText(i);
  }
}

TEST_F(SearchDialog, MoreAndLessSwitchTheWidthAndCentreTheFormAgain) {
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  EXPECT_EQ(fm->Left(), screen / 2 - 208 / 2);
  const struct {
    const char *before, *after;
    int width;
  } steps[] = {{"More ->", "<- Less", 406}, {"<- Less", "More ->", 208}, {"More ->", "<- Less", 406}};
  Run([&] {
    for (const auto& s : steps) {
      SCOPED_TRACE(s.after);
      fm->SetLeft(3);  // moved by the person
      const int top = fm->Top();
      EXPECT_EQ(fm->btMore->Caption(), s.before);
      ClickButton(*fm->btMore);
      EXPECT_EQ(fm->btMore->Caption(), s.after);
      EXPECT_EQ(fm->Width(), s.width);
      EXPECT_EQ(WindowRectOf(*fm).right - WindowRectOf(*fm).left, s.width);
      EXPECT_EQ(fm->Left(), screen / 2 - s.width / 2);
      EXPECT_EQ(fm->Top(), top);
      EXPECT_EQ(fm->ClientHeight(), 295);
    }
    ClickButton(*fm->BitBtn2);
  });
  // The width stays for the next showing.
  EXPECT_EQ(fm->btMore->Caption(), "<- Less");
  Run([&] {
    EXPECT_EQ(fm->Width(), 406);
    ClickButton(*fm->BitBtn2);
  });
}

TEST_F(SearchDialog, HexBoxesKeepHexDigitsUpperCased) {
  const size_t digits = kEditionAddress.digits;
  const struct {
    const char* typed;
    std::string shown;
  } cases[] = {
      {"a", "A"},
      {"g", ""},
      {" ", ""},
      {"-", ""},
      {"0x1f-G9 \b", "01F"},
      {"deadBEEF", "DEADBEEF"},
      {"\x16", ""},  // Ctrl+V
      {"cccccccccccccccccccc", std::string(digits, 'C')},
  };
  Run([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      Retype(fm->edStartAddr, c.typed);
      EXPECT_EQ(fm->edStartAddr->Text(), c.shown);
      RetypeFinish(c.typed);
      EXPECT_EQ(fm->cbFinish->Text(), c.shown);
      // The value box filters in HEX mode only, without a limit of digits.
      ClickButton(*fm->rbHex);
      Retype(fm->edString, c.typed);
      EXPECT_EQ(fm->edString->Text(), std::string(c.typed).size() == 20 ? std::string(20, 'C') : c.shown);
      ClickButton(*fm->rbString);
      Retype(fm->edString, c.typed);
      const std::string raw = c.typed;
      if (raw.find_first_of("\b\x16") == std::string::npos) {
        EXPECT_EQ(fm->edString->Text(), raw);
      }
    }
    ClickButton(*fm->BitBtn2);
  });
}

TEST_F(SearchDialog, ShiftInsertPastesIntoTheFinishBoxOnly) {
  Run([&] {
    SetClipboardText("BEEF");
    fm->edStartAddr->SetText("");
    fm->cbFinish->SetText("");
    {
      HeldKeys shift{VK_SHIFT};
      PressKey(fm->edStartAddr->Handle(), VK_INSERT);
      PressKey(EditOf(*fm->cbFinish), VK_INSERT);
    }
    EXPECT_EQ(fm->edStartAddr->Text(), "");
    EXPECT_EQ(fm->cbFinish->Text(), "BEEF");
    // Insert alone does nothing to the start box's text either way.
    PressKey(fm->edStartAddr->Handle(), VK_INSERT);
    TypeKeys(fm->edStartAddr->Handle(), "1");
    EXPECT_EQ(fm->edStartAddr->Text(), "1");
    ClickButton(*fm->BitBtn2);
  });
}

TEST_F(SearchDialog, StringAndHexConvertTheValueWhenSwitched) {
  const struct {
    std::string text;  // typed in String mode
    std::string hex;
  } toHex[] = {{"AB", "4142"}, {"", ""}, {"a b", "612062"}, {"\xC0z~", "C07A7E"}};
  const struct {
    std::string hex;  // typed in HEX mode
    std::string text;
  } toText[] = {{"4142", "AB"}, {"abc", std::string("\x0A\xBC", 2)}, {"0ABC", std::string("\x0A\xBC", 2)},
                {"7", "\x07"}};
  Run([&] {
    for (const auto& c : toHex) {
      SCOPED_TRACE(c.text);
      Retype(fm->edString, c.text);  // typed as the code page's letters
      ClickButton(*fm->rbHex);
      EXPECT_TRUE(fm->rbHex->Checked());
      EXPECT_FALSE(fm->rbString->Checked());
      EXPECT_EQ(fm->edString->Text(), c.hex);
      EXPECT_FALSE(Enabled(*fm->cbCase));
      EXPECT_TRUE(Enabled(*fm->btIns));
      // The checked one clicked again converts nothing.
      ClickButton(*fm->rbHex);
      EXPECT_EQ(fm->edString->Text(), c.hex);
      ClickButton(*fm->rbString);
      EXPECT_EQ(Utf8ToAnsi(fm->edString->Text()), c.text);
      EXPECT_TRUE(Enabled(*fm->cbCase));
      EXPECT_FALSE(Enabled(*fm->btIns));
      ClickButton(*fm->rbString);
      EXPECT_EQ(Utf8ToAnsi(fm->edString->Text()), c.text);
    }
    for (const auto& c : toText) {
      SCOPED_TRACE(c.hex);
      ClickButton(*fm->rbHex);
      Retype(fm->edString, c.hex);
      ClickButton(*fm->rbString);
      EXPECT_EQ(Utf8ToAnsi(fm->edString->Text()), c.text);
    }
    // "Char case" keeps its mark while it is greyed.
    ClickButton(*fm->cbCase);
    ClickButton(*fm->rbHex);
    EXPECT_TRUE(fm->cbCase->Checked());
    ClickButton(*fm->BitBtn2);
  });
}

// The state of a box as a person sees it: "+" checked, "-" not; lower case
// when greyed.
std::string State(TButtonControl* b) {
  const bool on = b->Checked();
  return IsWindowEnabled(b->Handle()) ? (on ? "E+" : "E-") : (on ? "d+" : "d-");
}

TEST_F(SearchDialog, ScanOptionsInterlock) {
  using Boxes = std::map<std::string, std::string>;
  // Each step clicks boxes in turn; then the boxes named hold these states
  // ("others": each of the eight protections besides READONLY and
  // READWRITE).
  auto states = [&] {
    Boxes s;
    for (TButtonControl* b : std::initializer_list<TButtonControl*>{
             fm->cbFast, fm->cbSuper, fm->cbNoInfo, fm->cbStop, fm->cbPreSearch, fm->chbCheck, fm->chbPAGE_READONLY,
             fm->chbPAGE_READWRITE, fm->cbOnlyModules, fm->cbWithOutM})
      s[b->Name()] = State(b);
    std::string others;
    for (TCheckBox* b : Protects())
      if (b != fm->chbPAGE_READONLY && b != fm->chbPAGE_READWRITE) {
        const std::string st = State(b);
        others = others.empty() || others == st ? st : "mixed";
      }
    s["others"] = others;
    return s;
  };
  struct Step {
    const char* what;
    std::vector<TButtonControl*> clicks;
    Boxes want;
  };
  const Step script[] = {
      {"READONLY unchecked by the person", {fm->chbPAGE_READONLY},
       {{"chbPAGE_READONLY", "E-"}, {"chbPAGE_READWRITE", "E+"}, {"others", "E+"}, {"chbCheck", "E+"}}},
      {"Optimizing checked", {fm->cbFast},
       {{"cbFast", "E+"}, {"cbSuper", "d-"}, {"others", "d-"}, {"chbCheck", "d+"}, {"chbPAGE_READONLY", "E-"},
        {"chbPAGE_READWRITE", "E+"}, {"cbNoInfo", "E-"}, {"cbStop", "E-"}}},
      {"READWRITE unchecked meanwhile", {fm->chbPAGE_READWRITE}, {{"chbPAGE_READWRITE", "E-"}}},
      {"Optimizing unchecked", {fm->cbFast},
       {{"cbFast", "E-"}, {"cbSuper", "E-"}, {"others", "E+"}, {"chbCheck", "E+"}, {"chbPAGE_READONLY", "E-"},
        {"chbPAGE_READWRITE", "E-"}}},
      {"details and stop checked, then Super Fast", {fm->cbNoInfo, fm->cbStop, fm->cbSuper},
       {{"cbSuper", "E+"}, {"cbFast", "d-"}, {"cbNoInfo", "d-"}, {"cbStop", "d-"}, {"cbPreSearch", "E-"},
        {"others", "d-"}, {"chbCheck", "d+"}, {"chbPAGE_READONLY", "E-"}, {"chbPAGE_READWRITE", "E-"}}},
      {"greyed boxes do not take clicks", {fm->cbFast, fm->chbPAGE_GUARD, fm->chbCheck},
       {{"cbFast", "d-"}, {"others", "d-"}, {"chbCheck", "d+"}}},
      {"pre-search checked, Super Fast unchecked", {fm->cbPreSearch, fm->cbSuper},
       {{"cbSuper", "E-"}, {"cbPreSearch", "d+"}, {"cbFast", "E-"}, {"cbNoInfo", "E-"}, {"cbStop", "E-"},
        {"others", "E+"}, {"chbCheck", "E+"}, {"chbPAGE_READONLY", "E-"}, {"chbPAGE_READWRITE", "E-"}}},
      {"Super Fast again keeps the pre-search mark", {fm->cbSuper}, {{"cbPreSearch", "E+"}, {"cbFast", "d-"}}},
      {"and off", {fm->cbSuper}, {{"cbPreSearch", "d+"}, {"cbFast", "E-"}}},
      {"Check all unchecked", {fm->chbCheck},
       {{"chbCheck", "E-"}, {"others", "E-"}, {"chbPAGE_READONLY", "E-"}, {"chbPAGE_READWRITE", "E-"}}},
      {"Check all checked", {fm->chbCheck},
       {{"chbCheck", "E+"}, {"others", "E+"}, {"chbPAGE_READONLY", "E+"}, {"chbPAGE_READWRITE", "E+"}}},
      {"Only modules", {fm->cbOnlyModules}, {{"cbOnlyModules", "E+"}, {"cbWithOutM", "d-"}}},
      {"With out modules cannot be clicked then", {fm->cbWithOutM}, {{"cbOnlyModules", "E+"}, {"cbWithOutM", "d-"}}},
      {"Only modules off", {fm->cbOnlyModules}, {{"cbOnlyModules", "E-"}, {"cbWithOutM", "E-"}}},
      {"With out modules", {fm->cbWithOutM}, {{"cbOnlyModules", "d-"}, {"cbWithOutM", "E+"}}},
      {"With out modules off", {fm->cbWithOutM}, {{"cbOnlyModules", "E-"}, {"cbWithOutM", "E-"}}},
  };
  Run([&] {
    for (const Step& s : script) {
      SCOPED_TRACE(s.what);
      for (TButtonControl* b : s.clicks) ClickButton(*b);
      const Boxes now = states();
      for (const auto& [name, want] : s.want) EXPECT_EQ(now.at(name), want) << name;
      // Never both module boxes usable while one of them is checked.
      const bool either = fm->cbOnlyModules->Checked() || fm->cbWithOutM->Checked();
      EXPECT_FALSE(either && Enabled(*fm->cbOnlyModules) && Enabled(*fm->cbWithOutM));
    }
    ClickButton(*fm->BitBtn2);
  });
}

TEST_F(SearchDialog, SearchRefusesEmptyBoxesInOrderWithTheFocusInTheBox) {
  const struct {
    const char *start, *finish, *value;  // put in as a paste would
    const char* message;                 // nullptr: accepted
    int box;                             // 0 start, 1 finish, 2 value
  } cases[] = {
      {"", "", "", "Input Start Address !", 0},
      {"  ", "FF", "x", "Input Start Address !", 0},
      {"1000", "", "", "Input Finish Address !", 1},
      {"1000", " ", "x", "Input Finish Address !", 1},
      {"1000", "2000", "", "Input Search Value !", 2},
      {"1000", "2000", "   ", "Input Search Value !", 2},
      {"2000", "1000", " x ", nullptr, 0},  // a finish below the start is not checked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " / " + c.finish + " / " + c.value);
    if (c.message) responder.ExpectMessageBox(IDOK);
    const size_t asked = responder.Boxes().size();
    const int result = Run([&] {
      fm->edStartAddr->SetText(c.start);
      fm->cbFinish->SetText(c.finish);
      fm->edString->SetText(c.value);
      fm->BitBtn2->SetFocus();
      ClickButton(*fm->BitBtn1);
      ASSERT_EQ(responder.Boxes().size(), asked + (c.message ? 1 : 0));
      if (!c.message) return;
      const AskedBox& box = responder.Boxes().back();
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.caption, "Taskscope");
      EXPECT_EQ(box.flags, static_cast<unsigned>(MB_OK)) << "a plain box";
      TWinControl* const boxes[] = {fm->edStartAddr, fm->cbFinish, fm->edString};
      EXPECT_TRUE(HasFocus(*boxes[c.box]));
      EXPECT_EQ(fm->ModalResult(), mrNone) << "the dialog stays";
      EXPECT_TRUE(IsWindowVisible(fm->Handle()));
    });
    EXPECT_EQ(result, c.message ? mrCancel : mrOk);
  }
  // Enter presses "Search".
  EXPECT_EQ(Run([&] { PressDialogKey(*fm->edString, VK_RETURN); }), mrOk);
  EXPECT_EQ(Run([&] { PressDialogKey(*fm->edString, VK_ESCAPE); }), mrCancel);
}

TEST_F(SearchDialog, PickedPresetsTellTheirAddressSpaceOnlyWhenAsked) {
  const auto presets = FinishPresets(kEditionAddress);
  Run([&] {
    // Unchecked: nothing is told.
    for (int i = 0; i < fm->cbFinish->ItemCount(); ++i) fm->cbFinish->Pick(i);
    EXPECT_TRUE(responder.Boxes().empty());
    ClickButton(*fm->cbInfo);
    ASSERT_TRUE(fm->cbInfo->Checked());
    for (size_t i = 0; i < presets.size(); ++i) {
      SCOPED_TRACE(presets[i].item);
      responder.ExpectMessageBox(IDOK);
      fm->cbFinish->Pick(static_cast<int>(i));
      ASSERT_EQ(responder.Boxes().size(), i + 1);
      const AskedBox& box = responder.Boxes().back();
      EXPECT_EQ(box.text, presets[i].text);
      EXPECT_EQ(box.caption, presets[i].caption);
      EXPECT_EQ(box.flags & MB_ICONMASK,
                static_cast<unsigned>(presets[i].icon == PresetIcon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION));
      EXPECT_EQ(box.flags & MB_TYPEMASK, static_cast<unsigned>(MB_OK));
      EXPECT_EQ(fm->cbFinish->Text(), presets[i].item);
    }
    // A finish address typed by hand tells nothing, a preset's text included.
    RetypeFinish("1234");
    RetypeFinish(std::string(presets[2].item));
    EXPECT_EQ(fm->cbFinish->Text(), presets[2].item);
    EXPECT_EQ(responder.Boxes().size(), presets.size());
    ClickButton(*fm->BitBtn2);
  });
  if (kEditionAddress.digits == 8) {
    // The 32-bit edition tells exactly these.
    EXPECT_EQ(responder.Boxes()[2].text,
              "This address space of process Dos Aplications.\rSize from zero: 3 GByte.");
    EXPECT_EQ(responder.Boxes()[2].caption, "Warning");
  } else {
    EXPECT_EQ(responder.Boxes()[2].text,
              "This address space of process Dos Aplications.\rSize from zero: 96 TByte.");
    EXPECT_EQ(responder.Boxes()[3].text, "This address space of process System Dll.\rSize from zero: 128 TByte.");
  }
}

class SearchDialogIns : public SearchDialog {
 protected:
  // The value entry dialog answers with a number of a kind, or cancels.
  void InsAnswers(bool isFloat, int kind, const std::string& typed, bool ok, TFormStyle wantStyle) {
    responder.ExpectModal([=, this](TForm& f) {
      ASSERT_EQ(&f, memory::fmIns);
      auto& ins = static_cast<TfmIns&>(f);
      EXPECT_EQ(ins.FormStyle(), wantStyle);
      ClickButton(isFloat ? *ins.rbFloat : *ins.rbInt);
      (isFloat ? ins.cbFloatType : ins.cbIntType)->Pick(kind);
      ins.edValue->SetText("");
      TypeKeys(ins.edValue->Handle(), typed);
      ClickButton(ok ? *ins.BitBtn1 : *ins.BitBtn2);
    });
  }
};

TEST_F(SearchDialogIns, DotsPutTheBytesOfATypedNumberIntoTheValue) {
  const struct {
    TFormStyle style;
    bool isFloat;
    int kind;
    std::string typed;
    bool ok;
    const char* value;  // after
    const char* error;  // the error box, if any
  } cases[] = {
      {fsNormal, false, 2, "1000", true, "E8030000", nullptr},
      {fsStayOnTop, false, 1, "1000", true, "E803", nullptr},
      {fsNormal, false, 6, "-1", true, "FFFFFFFF", nullptr},
      {fsStayOnTop, false, 2, "7", false, "FFFFFFFF", nullptr},  // Cancel changes nothing
      {fsNormal, true, 1, "1", true, "0000803F", nullptr},
      {fsNormal, true, 1, "1" + std::string(40, '0'), true, "0000803F", "Floating point overflow."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    fm->SetFormStyle(c.style);
    Run([&] {
      // Greyed in String mode: the click reaches nothing.
      ClickButton(*fm->btIns);
      ClickButton(*fm->rbHex);
      InsAnswers(c.isFloat, c.kind, c.typed, c.ok, c.style);
      if (c.error) responder.ExpectMessageBox(IDOK);
      const size_t asked = responder.Boxes().size();
      ClickButton(*fm->btIns);
      EXPECT_EQ(fm->edString->Text(), c.value);
      if (c.error) {
        ASSERT_EQ(responder.Boxes().size(), asked + 1);
        EXPECT_EQ(responder.Boxes().back().text, c.error);
        EXPECT_EQ(responder.Boxes().back().flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
      }
      EXPECT_TRUE(IsWindowVisible(fm->Handle())) << "the search dialog stays";
      // The bytes go back to hex digits unchanged.
      ClickButton(*fm->rbString);
      ClickButton(*fm->rbHex);
      EXPECT_EQ(fm->edString->Text(), c.value);
      ClickButton(*fm->rbString);
      ClickButton(*fm->BitBtn2);
    });
  }
  fm->SetFormStyle(fsNormal);
}

TEST_F(SearchDialog, SettingsStayFromOneShowingToTheNextAlsoAfterCancel) {
  // A person sets everything up and searches.
  EXPECT_EQ(Run([&] {
              TypeKeys(fm->edStartAddr->Handle(), "401000");
              RetypeFinish("7ffe0000");
              ClickButton(*fm->rbHex);
              TypeKeys(fm->edString->Handle(), "c0ffee");
              ClickButton(*fm->cbFast);
              ClickButton(*fm->cbOnlyModules);
              ClickButton(*fm->cbShowTime);
              ClickButton(*fm->chbPAGE_READONLY);
              fm->cbBasePrioritet->Pick(2);
              fm->cbDeltaPrioritet->Pick(6);
              ClickButton(*fm->btMore);
              ClickButton(*fm->BitBtn1);
            }),
            mrOk);
  auto expectKept = [&] {
    EXPECT_EQ(fm->edStartAddr->Text(), "401000");
    EXPECT_EQ(fm->cbFinish->Text(), "7FFE0000");
    EXPECT_TRUE(fm->rbHex->Checked());
    EXPECT_EQ(fm->edString->Text(), "C0FFEE");
    EXPECT_TRUE(fm->cbFast->Checked());
    EXPECT_FALSE(Enabled(*fm->cbSuper));
    EXPECT_TRUE(fm->cbOnlyModules->Checked());
    EXPECT_FALSE(Enabled(*fm->cbWithOutM));
    EXPECT_TRUE(fm->cbShowTime->Checked());
    EXPECT_FALSE(fm->chbPAGE_READONLY->Checked());
    EXPECT_FALSE(fm->chbPAGE_NOACCESS->Checked());
    EXPECT_EQ(fm->cbBasePrioritet->ItemIndex(), 2);
    EXPECT_EQ(fm->cbDeltaPrioritet->ItemIndex(), 6);
    EXPECT_EQ(fm->Width(), 406);
  };
  Run([&] {
    expectKept();
    // Changed, then cancelled: the changes stay as well.
    ClickButton(*fm->cbFast);
    ClickButton(*fm->BitBtn2);
  });
  Run([&] {
    EXPECT_FALSE(fm->cbFast->Checked());
    EXPECT_TRUE(fm->chbPAGE_NOACCESS->Checked());
    ClickButton(*fm->cbFast);
    // The close box cancels too.
    SendMessageA(fm->Handle(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(fm->ModalResult(), mrCancel);
  Run([&] {
    expectKept();
    ClickButton(*fm->BitBtn2);
  });
}

TEST_F(SearchDialog, OptionsDescribeTheFilledDialog) {
  const struct {
    const char* what;
    std::function<void(TfmSearch&)> fill;  // clicks and keys after start 1000, value "abc"
    SearchVariant variant;
    bool isString, caseSensitive, stopOnFirst, showDetails, showTime, preSearch;
    int moduleMode, base, delta;
    uint32_t protects;
  } cases[] = {
      {"the defaults", [](TfmSearch&) {}, SearchVariant::Plain, true, false, false, false, false, false, kAllMemory, 1,
       1, 0x3FF},
      {"plain with every option",
       [](TfmSearch& f) {
         ClickButton(*f.cbCase);
         ClickButton(*f.cbStop);
         ClickButton(*f.cbNoInfo);
         ClickButton(*f.cbShowTime);
         ClickButton(*f.cbWithOutM);
         ClickButton(*f.chbPAGE_GUARD);
         ClickButton(*f.chbPAGE_NOACCESS);
         f.cbBasePrioritet->Pick(0);
         f.cbDeltaPrioritet->Pick(3);
       },
       SearchVariant::Plain, true, true, true, true, true, false, kWithoutModules, 0, 3, 0x3FF & ~0x101u},
      {"optimizing over modules in HEX",
       [](TfmSearch& f) {
         ClickButton(*f.rbHex);
         ClickButton(*f.cbFast);
         ClickButton(*f.cbOnlyModules);
         ClickButton(*f.chbPAGE_READWRITE);
       },
       SearchVariant::Optimized, false, false, false, false, false, false, kOnlyModules, 1, 1, 0x002},
      {"super fast with the pre-search check",
       [](TfmSearch& f) {
         ClickButton(*f.cbSuper);
         ClickButton(*f.cbPreSearch);
         f.cbBasePrioritet->Pick(3);
         f.cbDeltaPrioritet->Pick(6);
       },
       SearchVariant::SuperFast, true, false, false, false, false, true, kAllMemory, 3, 6, 0x006},
      {"the pre-search mark left behind counts for nothing",
       [](TfmSearch& f) {
         ClickButton(*f.cbSuper);
         ClickButton(*f.cbPreSearch);
         ClickButton(*f.cbSuper);
       },
       SearchVariant::Plain, true, false, false, false, false, false, kAllMemory, 1, 1, 0x3FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fm = ui::CreateUnique<TfmSearch>(&TestApplication());
    ASSERT_EQ(Run([&] {
                TypeKeys(fm->edStartAddr->Handle(), "1000");
                TypeKeys(fm->edString->Handle(), "abc");
                c.fill(*fm);
                ClickButton(*fm->BitBtn1);
              }),
              mrOk);
    const SearchOptions o = fm->Options();
    EXPECT_EQ(o.request.StartAddress, 0x1000u);
    EXPECT_EQ(o.request.FinishAddress, kEditionAddress.digits == 8 ? 0x80000000u : 0x400000000000u);
    EXPECT_EQ(o.request.Value, c.isString ? "abc" : "616263");
    EXPECT_EQ(o.request.IsString, c.isString);
    EXPECT_EQ(o.request.CaseSensitive, c.caseSensitive);
    EXPECT_EQ(o.request.StopOnFirst, c.stopOnFirst);
    EXPECT_EQ(o.request.ShowDetails, c.showDetails);
    EXPECT_EQ(o.request.ModuleMode, c.moduleMode);
    EXPECT_EQ(o.variant, c.variant);
    EXPECT_EQ(o.ShowTime, c.showTime);
    EXPECT_EQ(o.PreSearch, c.preSearch);
    EXPECT_EQ(o.BasePriority, c.base);
    EXPECT_EQ(o.DeltaPriority, c.delta);
    EXPECT_EQ(o.protects.checked, c.protects);
    EXPECT_EQ(fm->Protects().checked, c.protects);
  }
}

TEST_F(SearchDialog, OptionsReadTheAddressesAtTheEditionsWidth) {
  const std::string top(kEditionAddress.digits, 'F');
  fm->cbFinish->SetText(top);
  fm->edString->SetText(" x ");
  std::string start(kEditionAddress.digits, '0');
  start[0] = '1';
  fm->edStartAddr->SetText(start);
  const SearchOptions o = fm->Options();
  EXPECT_EQ(o.request.StartAddress, uint64_t{1} << (kEditionAddress.bits - 4));
  EXPECT_EQ(o.request.FinishAddress, kEditionAddress.mask);
  EXPECT_EQ(o.request.Value, " x ") << "not trimmed";
  // A finish address pasted with other characters is no hex number.
  fm->cbFinish->SetText("12G4");
  try {
    fm->Options();
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'$12G4' is not a valid integer value");
  }
}

TEST_F(SearchDialog, ProtectionBoxesGiveTheirValues) {
  const struct {
    TCheckBox* TfmSearch::*box;
    uint32_t value;
  } boxes[] = {
      {&TfmSearch::chbPAGE_NOACCESS, 1},           {&TfmSearch::chbPAGE_READONLY, 2},
      {&TfmSearch::chbPAGE_READWRITE, 4},          {&TfmSearch::chbPAGE_WRITECOPY, 8},
      {&TfmSearch::chbPAGE_EXECUTE, 16},           {&TfmSearch::chbPAGE_EXECUTE_READ, 32},
      {&TfmSearch::chbPAGE_EXECUTE_READWRITE, 64}, {&TfmSearch::chbPAGE_EXECUTE_WRITECOPY, 128},
      {&TfmSearch::chbPAGE_GUARD, 256},            {&TfmSearch::chbPAGE_NOCACHE, 512},
  };
  Run([&] {
    ClickButton(*fm->chbCheck);
    EXPECT_EQ(fm->Protects().checked, 0u);
    for (const auto& b : boxes) {
      SCOPED_TRACE(((*fm).*b.box)->Caption());
      ClickButton(*((*fm).*b.box));
      EXPECT_EQ(fm->Protects().checked, b.value);
      EXPECT_TRUE(fm->Protects().IsProtectSelected(b.value));
      ClickButton(*((*fm).*b.box));
    }
    ClickButton(*fm->BitBtn2);
  });
}

// The viewer hands its start address to the dialog when it opens and on Go.
TEST_F(SearchDialog, TheViewerWritesItsStartAddressIntoTheDialog) {
  if (!search::fmProgress) search::fmProgress = TestApplication().CreateForm<search::TfmProgress>();
  FixtureProcess target;
  ASSERT_TRUE(target.ok()) << target.error();
  platform::ProcessEntry entry;
  entry.id = target.pid();
  search::fmSearch = fm.get();
  struct Reset {
    ~Reset() { search::fmSearch = nullptr; }
  } reset;
  {
    auto viewer = memory::OpenDumpMemory(entry, "ts_target.exe", 0, true, std::nullopt);
    ASSERT_GT(viewer->cbStart->ItemCount(), 0);
    EXPECT_EQ(fm->edStartAddr->Text(), viewer->cbStart->ItemText(0));
    // Go takes the address typed into the viewer.
    const std::string typed = IntToHex(target.plant_address(), kEditionAddress.digits);
    viewer->Show();
    viewer->cbStart->SetText("");
    TypeKeys(EditOf(*viewer->cbStart), typed);
    ClickButton(*viewer->btGo);
    EXPECT_EQ(fm->edStartAddr->Text(), typed);
    // An empty start box leaves the dialog's as it was.
    viewer->cbStart->SetText("");
    responder.ExpectMessageBox(IDOK);
    ClickButton(*viewer->btGo);
    EXPECT_EQ(fm->edStartAddr->Text(), typed);
  }
  {
    auto viewer = memory::OpenDumpMemory(entry, "ts_target.exe", target.plant_block_address(), false, std::nullopt);
    EXPECT_EQ(fm->edStartAddr->Text(), AddressText(target.plant_block_address()));
  }
  // Without the dialog the viewer opens all the same.
  search::fmSearch = nullptr;
  auto viewer = memory::OpenDumpMemory(entry, "ts_target.exe", 0, true, std::nullopt);
  EXPECT_GT(viewer->cbStart->ItemCount(), 0);
}

TEST_F(SearchDialog, ShownAndClosedManyTimesLeavesNothing) {
  bool byClose = false;
  // The dialog of the whole run, shown again and again: a key, a switch,
  // closed by Cancel or by the close box in turn.
  EXPECT_TRUE(LeavesNothing(
      [&] {
        responder.ExpectModal([&](TForm&) {
          TypeKeys(fm->edString->Handle(), "a");
          ClickButton(byClose ? *fm->rbString : *fm->rbHex);
          ClickButton(*fm->btMore);
          if (byClose)
            fm->Close();
          else
            ClickButton(*fm->BitBtn2);
        });
        EXPECT_EQ(fm->ShowModal(), mrCancel);
        byClose = !byClose;
      },
      200));
  // Dialogs made, shown and freed.
  fm.reset();
  EXPECT_TRUE(LeavesNothing(
      [&] {
        auto dialog = ui::CreateUnique<TfmSearch>(&TestApplication());
        responder.ExpectModal([&](TForm&) { ClickButton(*dialog->BitBtn2); });
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
      },
      200));
}

}  // namespace
}  // namespace ts::test
