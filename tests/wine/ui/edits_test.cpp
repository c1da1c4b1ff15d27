// The edit, the memo and the rich edit with real windows under Wine: keys
// sent to the window as typing sends them, through the key events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/edits.h"
#include "ui/forms.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

std::string WindowText(HWND h) {
  const int n = GetWindowTextLengthA(h);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(h, s.data(), n + 1)));
  return s;
}

// The three edits share one behaviour; each case names how to make one.
struct EditKind {
  const char* name;
  std::function<TEdit*(TComponent*)> make;
};

void PrintTo(const EditKind& k, std::ostream* out) { *out << k.name; }

const EditKind kEditKinds[] = {
    {"edit", [](TComponent* o) { return new TEdit(o); }},
    {"memo", [](TComponent* o) -> TEdit* { return new TMemo(o); }},
    {"rich edit", [](TComponent* o) -> TEdit* { return new TRichEdit(o); }},
};

class Edits : public testing::TestWithParam<EditKind> {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 300, 200);
    edit = GetParam().make(form.get());
    edit->SetName("edValue");
    edit->SetParent(form.get());
    edit->OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, edit);
      changes.push_back(edit->Text());
    };
  }
  HWND H() { return edit->Handle(); }
  std::unique_ptr<TForm> form;
  TEdit* edit = nullptr;
  std::vector<std::string> changes;  // the text at each OnChange
};

INSTANTIATE_TEST_SUITE_P(Kinds, Edits, testing::ValuesIn(kEditKinds),
                         [](const testing::TestParamInfo<EditKind>& i) {
                           std::string n = i.param.name;
                           std::erase(n, ' ');
                           return n;
                         });

TEST_P(Edits, KeyPressHandlersDropAndChangeTypedKeys) {
  struct Case {
    const char* name;
    TKeyPressEvent filter;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"no handler", nullptr, "a1-b2", "a1-b2"},
      {"digits only", [](TObject*, char& k) { if (k < '0' || k > '9') k = 0; }, "a1-b2", "12"},
      {"upper case", [](TObject*, char& k) { if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 32); }, "a1-b2",
       "A1-B2"},
      {"minus becomes plus", [](TObject*, char& k) { if (k == '-') k = '+'; }, "-5-", "+5+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetText("");
    edit->OnKeyPress = c.filter;
    TypeKeys(H(), c.typed);
    EXPECT_EQ(WindowText(H()), c.shown);
    EXPECT_EQ(edit->Text(), c.shown);
  }
}

TEST_P(Edits, KeyDownHandlersSeeShiftAndDropOrChangeKeys) {
  edit->SetText("abc");
  std::vector<std::pair<WORD, TShiftState>> seen;
  edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
    seen.emplace_back(key, shift);
    if (key == VK_DELETE && (shift & ssShift)) key = 0;  // Shift+Delete would cut
    if (key == VK_HOME) key = VK_END;
  };
  edit->SetSelStart(0);
  {
    HeldKeys shift{VK_SHIFT};
    PressKey(H(), VK_DELETE);
  }
  EXPECT_EQ(WindowText(H()), "abc");
  PressKey(H(), VK_DELETE);
  EXPECT_EQ(WindowText(H()), "bc");
  PressKey(H(), VK_HOME);
  EXPECT_EQ(edit->SelStart(), 2);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(WORD{VK_DELETE}, TShiftState{ssShift}));
  EXPECT_EQ(seen[1], std::make_pair(WORD{VK_DELETE}, TShiftState{0}));
  EXPECT_EQ(seen[2].first, VK_HOME);
}

TEST_P(Edits, MaxLengthStopsTypingButNotTheProgram) {
  edit->SetMaxLength(3);
  TypeKeys(H(), "abcde");
  EXPECT_EQ(edit->Text(), "abc");
  edit->SetText("a longer text");
  EXPECT_EQ(WindowText(H()), "a longer text");
  // The limit set before the window is made holds for the window.
  edit->SetText("");
  TEdit* late = GetParam().make(form.get());
  late->SetMaxLength(2);
  late->SetParent(form.get());
  TypeKeys(late->Handle(), "xyz");
  EXPECT_EQ(late->Text(), "xy");
  late->SetMaxLength(0);
  TypeKeys(late->Handle(), "xyz");
  EXPECT_EQ(late->Text(), "xyxyz");
}

TEST_P(Edits, ReadOnlyRefusesTyping) {
  edit->SetText("fixed");
  edit->SetReadOnly(true);
  EXPECT_TRUE(GetWindowLongA(H(), GWL_STYLE) & ES_READONLY);
  edit->SetSelStart(5);
  TypeKeys(H(), "x");
  PressKey(H(), VK_DELETE);
  TypeKeys(H(), "\b");
  EXPECT_EQ(WindowText(H()), "fixed");
  edit->SetReadOnly(false);
  TypeKeys(H(), "!");
  EXPECT_EQ(edit->Text(), "fixed!");
}

TEST_P(Edits, OnChangeRunsForEveryTextChange) {
  TypeKeys(H(), "ab");
  edit->SetText("xyz");
  edit->SetText("xyz");  // the same text is no change
  edit->SetSelStart(3);
  TypeKeys(H(), "\b");
  SetWindowTextA(H(), "set from outside");
  ASSERT_GE(changes.size(), 5u) << testing::PrintToString(changes);
  const std::vector<std::string> first{"a", "ab", "xyz", "xy", "set from outside"};
  EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + 5), first);
  EXPECT_EQ(edit->Text(), "set from outside");
}

TEST_P(Edits, TextSetBeforeTheWindowComesWithIt) {
  TEdit* e = GetParam().make(form.get());
  int changed = 0;
  e->OnChange = [&](TObject*) { ++changed; };
  e->SetText("early");
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(e->HandleAllocated());
  e->SetParent(form.get());
  EXPECT_EQ(WindowText(e->Handle()), "early");
  EXPECT_EQ(e->Text(), "early");
  EXPECT_EQ(changed, 1);
}

TEST_P(Edits, SelectionPicksWhatTypingReplaces) {
  edit->SetText("hello world");
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  EXPECT_EQ(edit->SelStart(), 6);
  EXPECT_EQ(edit->SelLength(), 5);
  TypeKeys(H(), "X");
  EXPECT_EQ(edit->Text(), "hello X");
  edit->SelectAll();
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 7);
  TypeKeys(H(), "new");
  EXPECT_EQ(edit->Text(), "new");
}

TEST_P(Edits, PublishedPropertiesReachTheWindow) {
  const TClassInfo& info = edit->ClassType();
  const TPropInfo* text = info.FindProperty("Text");
  const TPropInfo* maxLength = info.FindProperty("MaxLength");
  const TPropInfo* readOnly = info.FindProperty("ReadOnly");
  ASSERT_TRUE(text && maxLength && readOnly);
  text->set(*edit, TPropValue{0, "from the inspector", nullptr});
  EXPECT_EQ(WindowText(H()), "from the inspector");
  EXPECT_EQ(text->get(*edit).text, "from the inspector");
  maxLength->set(*edit, TPropValue{2, {}, nullptr});
  edit->SetText("");
  TypeKeys(H(), "abc");
  EXPECT_EQ(maxLength->get(*edit).ordinal, 2);
  EXPECT_EQ(edit->Text(), "ab");
  readOnly->set(*edit, TPropValue{1, {}, nullptr});
  EXPECT_EQ(readOnly->get(*edit).ordinal, 1);
  EXPECT_TRUE(GetWindowLongA(H(), GWL_STYLE) & ES_READONLY);
}

class Memos : public testing::Test {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 300, 200);
  }
  std::unique_ptr<TForm> form;
};

TEST_F(Memos, ScrollBarsRemakeTheWindowKeepingTheText) {
  auto* memo = Make<TMemo>(form.get(), "meText");
  memo->SetParent(form.get());
  memo->SetText("one\r\ntwo\r\nthree");
  EXPECT_EQ(SendMessageA(memo->Handle(), EM_GETLINECOUNT, 0, 0), 3);
  struct Case {
    TScrollStyle bars;
    bool horizontal, vertical;
  } cases[] = {{ssVertical, false, true}, {ssBoth, true, true}, {ssHorizontal, true, false}, {ssNone, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bars);
    memo->SetScrollBars(c.bars);
    const LONG style = GetWindowLongA(memo->Handle(), GWL_STYLE);
    EXPECT_EQ((style & WS_HSCROLL) != 0, c.horizontal);
    EXPECT_EQ((style & WS_VSCROLL) != 0, c.vertical);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_EQ(WindowText(memo->Handle()), "one\r\ntwo\r\nthree");
    EXPECT_EQ(GetParent(memo->Handle()), form->Handle());
  }
}

TEST_F(Memos, LongLinesWrapOnlyWithoutAHorizontalBar) {
  auto* memo = Make<TMemo>(form.get(), "meText");
  memo->SetBounds(0, 0, 80, 100);
  memo->SetParent(form.get());
  memo->SetText(std::string(60, 'w') + " " + std::string(60, 'w'));
  EXPECT_GT(SendMessageA(memo->Handle(), EM_GETLINECOUNT, 0, 0), 1);
  memo->SetScrollBars(ssHorizontal);
  EXPECT_EQ(SendMessageA(memo->Handle(), EM_GETLINECOUNT, 0, 0), 1);
}

// The pixels of the window's client area darker than mid grey, as the
// window shows them.
int InkPixels(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  const HDC window = GetDC(h);
  const HDC mem = CreateCompatibleDC(window);
  const HBITMAP bitmap = CreateCompatibleBitmap(window, r.right, r.bottom);
  const HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, r.right, r.bottom, window, 0, 0, SRCCOPY);
  int ink = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) {
      const COLORREF c = GetPixel(mem, x, y);
      ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 384;
    }
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(h, window);
  return ink;
}

TEST_F(Memos, UpdatesHoldTheDrawingUntilTheLastEnd) {
  auto* memo = Make<TMemo>(form.get(), "meLog");
  memo->SetBounds(0, 0, 200, 120);
  memo->SetParent(form.get());
  form->Show();
  auto settled = [] {
    for (int i = 0; i < 5; ++i) {
      PumpMessages();
      Sleep(ScaledMs(20));
    }
  };
  settled();
  const int blank = InkPixels(memo->Handle());
  memo->BeginUpdate();
  memo->BeginUpdate();
  for (int i = 0; i < 5; ++i) memo->SetText(memo->Text() + "WWWWWWWWWW\r\n");
  settled();
  EXPECT_EQ(InkPixels(memo->Handle()), blank);
  memo->EndUpdate();
  settled();
  EXPECT_EQ(InkPixels(memo->Handle()), blank);
  memo->EndUpdate();
  EXPECT_TRUE(WaitFor([&] { return InkPixels(memo->Handle()) > blank + 100; }, 3000));
  EXPECT_EQ(SendMessageA(memo->Handle(), EM_GETLINECOUNT, 0, 0), 6);
  memo->EndUpdate();  // one end too many changes nothing
  memo->SetText("");
  EXPECT_TRUE(WaitFor([&] { return InkPixels(memo->Handle()) == blank; }, 3000));
  form->Hide();
}

TEST_F(Memos, RichEditUsesTheRichEditControl) {
  auto* rich = Make<TRichEdit>(form.get(), "reText");
  rich->SetParent(form.get());
  char cls[64] = {};
  GetClassNameA(rich->Handle(), cls, sizeof cls);
  EXPECT_STREQ(cls, "RichEdit20W");
  rich->SetText("first\r\nsecond");
  EXPECT_EQ(SendMessageA(rich->Handle(), EM_GETLINECOUNT, 0, 0), 2);
}

TEST(EditsLifetime, OpenedAndClosedManyTimesLeavesNothing) {
  auto cycle = [] {
    auto form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 300, 200);
    for (const EditKind& k : kEditKinds) {
      TEdit* e = k.make(form.get());
      e->SetParent(form.get());
      e->SetMaxLength(10);
      e->OnKeyPress = [](TObject*, char& key) { if (key == 'x') key = 0; };
      TypeKeys(e->Handle(), "abxc");
      e->SetReadOnly(true);
      e->SetText("done");
    }
    PumpMessages();
  };
  EXPECT_TRUE(LeavesNothing(cycle, 200));
}

}  // namespace
}  // namespace ts::test
