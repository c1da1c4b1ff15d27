// The value entry dialog "Insert" worked as a person works it: kinds picked,
// keys typed into the value box, OK pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/convert.h"
#include "memory/UIns.h"
#include "platform/locale.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using memory::TfmIns;

const char kSep = platform::SystemDecimalSeparator();

// `text` with every '.' as the system's decimal separator.
std::string Local(std::string text) {
  std::replace(text.begin(), text.end(), '.', kSep);
  return text;
}

class Ins : public testing::Test {
 protected:
  void SetUp() override { fm = ui::CreateUnique<TfmIns>(&TestApplication()); }

  void Click(TWinControl* c) { SendMessageA(c->Handle(), BM_CLICK, 0, 0); }
  // Picks the kind as a person does: the radio button, then the list item.
  void Choose(bool isFloat, int item) {
    Click(isFloat ? fm->rbFloat : fm->rbInt);
    (isFloat ? fm->cbFloatType : fm->cbIntType)->Pick(item);
  }
  void Type(const std::string& keys) { TypeKeys(fm->edValue->Handle(), keys); }
  void Clear() { fm->edValue->SetText(""); }

  std::unique_ptr<TfmIns> fm;
};

TEST_F(Ins, TheWindowHasItsControlsAndStartsOnTheFirstIntegerKind) {
  EXPECT_EQ(fm->Caption(), "Insert");
  EXPECT_EQ(fm->ClientWidth(), 298);
  EXPECT_EQ(fm->ClientHeight() - fm->pnButtons->Height(), 105);
  EXPECT_EQ(fm->GroupBox1->Caption(), "Selection");
  EXPECT_EQ(fm->rbInt->Caption(), "Integer value");
  EXPECT_EQ(fm->rbFloat->Caption(), "Float value");
  EXPECT_EQ(fm->lbValue->Caption(), "Value:");
  EXPECT_EQ(fm->BitBtn1->Caption(), "OK");
  EXPECT_TRUE(fm->BitBtn1->Default());
  EXPECT_TRUE(fm->BitBtn2->Cancel());
  for (TRadioButton* rb : {fm->rbInt, fm->rbFloat})
    EXPECT_TRUE(GetWindowLongA(rb->Handle(), GWL_STYLE) & BS_LEFTTEXT) << rb->Name();
  EXPECT_TRUE(fm->rbInt->Checked());
  EXPECT_FALSE(fm->rbFloat->Checked());
  ASSERT_EQ(fm->cbIntType->ItemCount(), 7);
  ASSERT_EQ(fm->cbFloatType->ItemCount(), 6);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fm->cbIntType->ItemText(i), kIntKindNames[i]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fm->cbFloatType->ItemText(i), kFloatKindNames[i]);
  EXPECT_EQ(fm->cbIntType->ItemIndex(), 0);
  EXPECT_EQ(fm->cbFloatType->ItemIndex(), 0);
  EXPECT_TRUE(fm->cbIntType->Enabled());
  EXPECT_FALSE(IsWindowEnabled(fm->cbFloatType->Handle()));
  EXPECT_EQ(fm->edValue->Text(), "");
  EXPECT_EQ(fm->edValue->MaxLength(), 20);
  for (const char* name : {"GroupBox1", "rbInt", "cbIntType", "rbFloat", "cbFloatType", "edValue", "BitBtn1",
                           "BitBtn2"})
    EXPECT_NE(fm->FindComponent(name), nullptr) << name;
  // The handlers tools list are the ones bound, both radios to one.
  std::vector<std::string> listed = fm->ClassType().MethodNames(), bound = fm->BoundHandlers();
  std::sort(listed.begin(), listed.end());
  std::sort(bound.begin(), bound.end());
  EXPECT_EQ(listed, bound);
  EXPECT_EQ(fm->HandlerName(&fm->rbFloat->OnClick), "rbIntClick");
  EXPECT_EQ(fm->HandlerName(&fm->rbInt->OnClick), "rbIntClick");
}

TEST_F(Ins, ValuesTypedInGiveTheBytesOfTheirKind) {
  struct Case {
    bool isFloat;
    int item;
    const char* typed;  // '.' stands for the system's separator
    const char* hex;
  } cases[] = {
      {false, 2, "1000", "E8030000"},
      {false, 1, "1000", "E803"},
      {false, 3, "1000", "E803000000000000"},
      {false, 4, "-1", "FF"},
      {false, 0, "300", "2C"},
      {false, 6, "-1", "FFFFFFFF"},
      {false, 0, "256", "00"},
      {true, 2, "1", "000000000000F03F"},
      {true, 4, "2.5", "0200000000000000"},
      {true, 5, "1.5", "983A000000000000"},
      {true, 0, "0", "000000000000"},
      {true, 0, "1", "810000000000"},
      {true, 1, "1", "0000803F"},
      {true, 3, "-2", "0000000000000080"
                       "00C0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.isFloat ? kFloatKindNames[c.item] : kIntKindNames[c.item]) << " "
                                    << c.typed);
    Choose(c.isFloat, c.item);
    Clear();
    Type(Local(c.typed));
    EXPECT_EQ(fm->edValue->Text(), Local(c.typed));
    fm->SetModalResult(mrNone);
    Click(fm->BitBtn1);
    EXPECT_EQ(fm->ModalResult(), mrOk);
    EXPECT_EQ(fm->ValueToHex(), c.hex);
  }
}

TEST_F(Ins, KeyFiltersKeepNumbersOfTheKind) {
  const char other = kSep == '.' ? ',' : '.';
  struct Case {
    bool isFloat;
    std::string typed, shown;
  } cases[] = {
      {false, "-12a3-4", "-1234"},
      {false, "5-", "5"},
      {false, Local("1.5"), "15"},
      {false, "12\b3", "13"},
      {false, "-\b-7", "-7"},
      {false, "1e5+", "15"},
      {true, Local("-1.2.3-5"), Local("-1.235")},
      {true, Local(".5"), Local(".5")},
      {true, "1e5", "15"},
      {true, std::string("2") + other + "5", "25"},
      {true, Local("1.\b.5"), Local("1.5")},
      {true, "\x16", ""},  // Ctrl+V
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.isFloat ? "float " : "integer ") << c.typed);
    Click(c.isFloat ? fm->rbFloat : fm->rbInt);
    Type(c.typed);
    EXPECT_EQ(fm->edValue->Text(), c.shown);
  }
}

TEST_F(Ins, TheValueBoxTakesTwentyDigitsOfAnIntegerAndMoreOfAFloat) {
  Type(std::string(25, '7'));
  EXPECT_EQ(fm->edValue->Text(), std::string(20, '7'));
  Click(fm->rbFloat);
  Type(std::string(130, '7'));
  EXPECT_EQ(fm->edValue->Text(), std::string(120, '7'));
}

TEST_F(Ins, ShiftInsertPastesNothing) {
  const std::string number = "4321";
  ASSERT_TRUE(OpenClipboard(fm->Handle()));
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, number.size() + 1);
  memcpy(GlobalLock(mem), number.c_str(), number.size() + 1);
  GlobalUnlock(mem);
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
  {
    HeldKeys shift{VK_SHIFT};
    PressKey(fm->edValue->Handle(), VK_INSERT);
  }
  EXPECT_EQ(fm->edValue->Text(), "");
  // The clipboard does hold a number the box would paste.
  {
    HeldKeys shift{VK_SHIFT};
    fm->edValue->OnKeyDown = nullptr;
    PressKey(fm->edValue->Handle(), VK_INSERT);
  }
  EXPECT_EQ(fm->edValue->Text(), number);
}

TEST_F(Ins, SwitchingBetweenIntegerAndFloatEmptiesTheValue) {
  Type("12");
  Click(fm->rbFloat);
  EXPECT_TRUE(fm->rbFloat->Checked());
  EXPECT_FALSE(fm->rbInt->Checked());
  EXPECT_EQ(fm->edValue->Text(), "");
  EXPECT_EQ(fm->edValue->MaxLength(), 120);
  EXPECT_TRUE(IsWindowEnabled(fm->cbFloatType->Handle()));
  EXPECT_FALSE(IsWindowEnabled(fm->cbIntType->Handle()));
  Type(Local("3.5"));
  EXPECT_EQ(fm->edValue->Text(), Local("3.5"));
  Click(fm->rbInt);
  EXPECT_EQ(fm->edValue->Text(), "");
  EXPECT_EQ(fm->edValue->MaxLength(), 20);
  EXPECT_FALSE(IsWindowEnabled(fm->cbFloatType->Handle()));
  EXPECT_TRUE(IsWindowEnabled(fm->cbIntType->Handle()));
  // The kinds picked stay as they were.
  fm->cbIntType->Pick(5);
  Click(fm->rbFloat);
  Click(fm->rbInt);
  EXPECT_EQ(fm->cbIntType->ItemIndex(), 5);
}

// Shown once, the dialog answers every text that is no number with the
// conversion's error, without a caption, and stays open.
TEST_F(Ins, TextsThatAreNoNumberAreRefusedAtOkAndTheDialogStaysOpen) {
  struct Case {
    bool isFloat;
    std::string text;  // put in the box as a paste would
    std::string error;
  } cases[] = {
      {false, "", "'' is not a valid integer value"},
      {false, "-", "'-' is not a valid integer value"},
      {false, "9223372036854775808", "'9223372036854775808' is not a valid integer value"},
      {true, "", "'' is not a valid floating point value"},
      {true, "-", "'-' is not a valid floating point value"},
      {true, Local("1.2.3"), "'" + Local("1.2.3") + "' is not a valid floating point value"},
  };
  ScriptedResponder responder;
  responder.ExpectModal([&](TForm& f) {
    ASSERT_EQ(&f, fm.get());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.error);
      Click(c.isFloat ? fm->rbFloat : fm->rbInt);
      fm->edValue->SetText(c.text);
      responder.ExpectMessageBox(IDOK);
      Click(fm->BitBtn1);
      ASSERT_FALSE(responder.Boxes().empty());
      EXPECT_EQ(responder.Boxes().back().text, c.error);
      EXPECT_EQ(responder.Boxes().back().caption, "");
      EXPECT_EQ(responder.Boxes().back().flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
      EXPECT_EQ(f.ModalResult(), mrNone);
      EXPECT_TRUE(IsWindowVisible(f.Handle()));
    }
    EXPECT_EQ(responder.Boxes().size(), std::size(cases));
    // Enter presses OK once the text is a number.
    Click(fm->rbInt);
    Type("42");
    SendMessageA(f.Handle(), WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(fm->ShowModal(), mrOk);
  EXPECT_EQ(fm->ValueToHex(), "2A");
}

TEST_F(Ins, ValuesBeyondTheirKindFailOnlyWhenTheBytesAreMade) {
  struct Case {
    int item;
    std::string typed;
    std::string error;
  } cases[] = {
      {1, "1" + std::string(40, '0'), "Floating point overflow"},
      {0, "1" + std::string(40, '0'), "Floating point overflow"},
      {4, "1" + std::string(20, '0'), "Invalid floating point operation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kFloatKindNames[c.item]);
    Choose(true, c.item);
    Clear();
    Type(c.typed);
    fm->SetModalResult(mrNone);
    Click(fm->BitBtn1);
    EXPECT_EQ(fm->ModalResult(), mrOk);  // accepted at OK
    try {
      fm->ValueToHex();
      ADD_FAILURE() << "no error";
    } catch (const EMathError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // A Currency beyond its range is a conversion error.
  Choose(true, 5);
  Clear();
  Type("1" + std::string(20, '0'));
  EXPECT_THROW(fm->ValueToHex(), EConvertError);
}

TEST_F(Ins, TheChoiceAndTheTextStayFromOneShowToTheNext) {
  ScriptedResponder responder;
  responder.ExpectModal([&](TForm&) {
    Choose(true, 2);
    Type(Local("0.5"));
    Click(fm->BitBtn1);
  });
  ASSERT_EQ(fm->ShowModal(), mrOk);
  responder.ExpectModal([&](TForm& f) {
    EXPECT_TRUE(fm->rbFloat->Checked());
    EXPECT_EQ(fm->cbFloatType->ItemIndex(), 2);
    EXPECT_EQ(fm->edValue->Text(), Local("0.5"));
    Click(fm->BitBtn2);
    EXPECT_EQ(f.ModalResult(), mrCancel);
  });
  EXPECT_EQ(fm->ShowModal(), mrCancel);
  EXPECT_EQ(fm->ValueToHex(), "000000000000E03F");
}

// Worked through its windows without showing them (a shown window costs Wine
// seconds), and a few times shown.
TEST(InsLifetime, OpenedAndClosedManyTimesLeavesNothing) {
  auto work = [](TfmIns& fm) {
    SendMessageA(fm.rbFloat->Handle(), BM_CLICK, 0, 0);
    TypeKeys(fm.edValue->Handle(), "1");
    SendMessageA(fm.BitBtn1->Handle(), BM_CLICK, 0, 0);
  };
  EXPECT_TRUE(LeavesNothing(
      [&] {
        auto fm = ui::CreateUnique<TfmIns>(&TestApplication());
        work(*fm);
        EXPECT_EQ(fm->ModalResult(), mrOk);
        EXPECT_EQ(fm->ValueToHex(), "810000000000");
        PumpMessages();
      },
      200));
  ScriptedResponder responder;
  EXPECT_TRUE(LeavesNothing(
      [&] {
        auto fm = ui::CreateUnique<TfmIns>(&TestApplication());
        responder.ExpectModal([&](TForm&) { work(*fm); });
        EXPECT_EQ(fm->ShowModal(), mrOk);
        PumpMessages();
      },
      3));
}

}  // namespace
}  // namespace ts::test
