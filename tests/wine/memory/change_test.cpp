#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/address_width.h"
#include "memory/UChange.h"
#include "memory/UIns.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using memory::TfmChange;
using memory::TfmIns;

constexpr int kString = TfmChange::kTypeString;
constexpr int kHex = TfmChange::kTypeHex;

class ChangeDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestApplication();
    if (!memory::fmIns) memory::fmIns = ui::Create<TfmIns>(&TestApplication());
  }
  void SetUp() override { fm = ui::CreateUnique<TfmChange>(&TestApplication()); }
  // Shows the dialog modally while `work` acts in it; the modal result.
  int Run(const std::function<void()>& work) {
    responder.ExpectModal([&](TForm&) { work(); });
    return fm->ShowModal();
  }
  // The value entry dialog answers with an integer of a kind, or cancels.
  void InsAnswers(int intKind, const std::string& typed, bool ok = true) {
    responder.ExpectModal([=](TForm& f) {
      auto& ins = static_cast<TfmIns&>(f);
      ins.rbInt->Click();
      ins.cbIntType->Pick(intKind);
      ins.edValue->SetText("");
      TypeKeys(ins.edValue->Handle(), typed);
      ClickButton(ok ? *ins.BitBtn1 : *ins.BitBtn2);
    });
  }

  ScriptedResponder responder;
  std::unique_ptr<TfmChange> fm;
};

TEST_F(ChangeDialog, OkRefusesMissingValuesInOrderAndPutsTheFocusBack) {
  struct Case {
    const char* addr;  // set by the program, as a row's address is
    int type;
    const char* oldValue;  // typed
    const char* newValue;  // typed
    const char* message;   // nullptr: accepted
    TEdit* TfmChange::*box;
  };
  const std::string tooLong(kEditionAddress.digits + 1, '1');
  const Case cases[] = {
      {"", kString, "", "", "Input Address !", &TfmChange::edAddr},
      {"  ", kString, "ab", "cd", "Input Address !", &TfmChange::edAddr},
      {"12G4", kString, "ab", "cd", "Input Address !", &TfmChange::edAddr},  // a damaged list row
      {tooLong.c_str(), kString, "ab", "cd", "Input Address !", &TfmChange::edAddr},
      {"1A2B", kString, "", "", "Input Oldvalue !", &TfmChange::edOldValue},
      {"1A2B", kString, "   ", "   ", "Input Oldvalue !", &TfmChange::edOldValue},
      {"1A2B", kString, "abc", "ab", "Length of NewValue must be 3 !", &TfmChange::edNewValue},
      {"1A2B", kHex, "0A", "", "Length of NewValue must be 2 !", &TfmChange::edNewValue},
      {"1A2B", kHex, "0A0B", "F", "Length of NewValue must be 4 !", &TfmChange::edNewValue},
      {"1A2B", kHex, "0A0B", "ffff", nullptr, nullptr},
      {"1", kString, " a ", "xyzw", nullptr, nullptr},  // typing stops at three
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.addr) + " / " + c.oldValue + " / " + c.newValue);
    fm = ui::CreateUnique<TfmChange>(&TestApplication());
    fm->SetTypeIndex(c.type);
    fm->edAddr->SetText(c.addr);
    if (c.message) responder.ExpectMessageBox(IDOK);
    const size_t asked = responder.Boxes().size();
    const int result = Run([&] {
      TypeKeys(fm->edOldValue->Handle(), c.oldValue);
      TypeKeys(fm->edNewValue->Handle(), c.newValue);
      ClickButton(*fm->btOk);
      ASSERT_EQ(responder.Boxes().size(), asked + (c.message ? 1 : 0));
      if (!c.message) return;
      const AskedBox& box = responder.Boxes().back();
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.caption, "Taskscope");
      EXPECT_EQ(box.flags, static_cast<unsigned>(MB_OK)) << "a plain box";
      EXPECT_TRUE(((*fm).*c.box)->Focused());
      EXPECT_EQ(fm->ModalResult(), mrNone) << "the dialog stays";
    });
    EXPECT_EQ(result, c.message ? mrCancel : mrOk);
  }
}

TEST_F(ChangeDialog, AddressBoxTakesHexDigitsUpToTheAddressWidth) {
  EXPECT_EQ(fm->edAddr->MaxLength(), static_cast<int>(kEditionAddress.digits));
  Run([&] {
    TypeKeys(fm->edAddr->Handle(), "0x1a-G9fZ \b");
    EXPECT_EQ(fm->edAddr->Text(), "01A9");
    TypeKeys(fm->edAddr->Handle(), std::string(20, 'c'));
    EXPECT_EQ(fm->edAddr->Text(), "01A9" + std::string(kEditionAddress.digits - 4, 'C'));
    // Nothing is pasted: neither Shift+Insert nor Ctrl+V (a character the
    // filter drops), while the hint box takes both.
    SetClipboardText("BEEF");
    fm->edAddr->SetText("");
    {
      HeldKeys shift{VK_SHIFT};
      PressKey(fm->edAddr->Handle(), VK_INSERT);
    }
    TypeKeys(fm->edAddr->Handle(), "\x16");
    EXPECT_EQ(fm->edAddr->Text(), "");
    {
      HeldKeys shift{VK_SHIFT};
      PressKey(fm->edHint->Handle(), VK_INSERT);
    }
    TypeKeys(fm->edHint->Handle(), "\x16");
    EXPECT_EQ(fm->edHint->Text(), "BEEFBEEF");
  });
}

TEST_F(ChangeDialog, TypeSwitchConvertsBothValuesAndTheirFilter) {
  Run([&] {
    EXPECT_FALSE(fm->btOldIns->Enabled());
    EXPECT_FALSE(fm->btNewIns->Enabled());
    TypeKeys(fm->edOldValue->Handle(), "AB");
    TypeKeys(fm->edNewValue->Handle(), "xy");
    fm->cbType->Pick(kHex);
    EXPECT_EQ(fm->edOldValue->Text(), "4142");
    EXPECT_EQ(fm->edNewValue->Text(), "7879");
    EXPECT_EQ(fm->edNewValue->MaxLength(), 4);
    EXPECT_TRUE(fm->btOldIns->Enabled());
    EXPECT_TRUE(fm->btNewIns->Enabled());
    EXPECT_EQ(fm->FLastType, kHex);
    fm->edNewValue->SetText("");
    TypeKeys(fm->edNewValue->Handle(), "4g1z4a");
    EXPECT_EQ(fm->edNewValue->Text(), "414A");
    fm->cbType->Pick(kHex);  // the same kind again converts nothing
    EXPECT_EQ(fm->edOldValue->Text(), "4142");
    fm->cbType->Pick(kString);
    EXPECT_EQ(fm->edOldValue->Text(), "AB");
    EXPECT_EQ(fm->edNewValue->Text(), "AJ");
    EXPECT_FALSE(fm->btOldIns->Enabled());
    fm->edNewValue->SetText("");
    TypeKeys(fm->edNewValue->Handle(), "g!");
    EXPECT_EQ(fm->edNewValue->Text(), "g!") << "no filter in String mode";
  });
}

TEST_F(ChangeDialog, AHexRowShownKeepsItsTextsAndFiltersItsValues) {
  fm->SetTypeIndex(kHex);
  fm->edOldValue->SetText("0a0b");  // from a list file, as it was saved
  Run([&] {
    EXPECT_EQ(fm->cbType->Text(), "HEX");
    EXPECT_EQ(fm->edOldValue->Text(), "0a0b");
    EXPECT_TRUE(fm->btOldIns->Enabled());
    TypeKeys(fm->edNewValue->Handle(), "zz0c0d");
    EXPECT_EQ(fm->edNewValue->Text(), "0C0D");
  });
}

TEST_F(ChangeDialog, OldValueSetsTheLengthOfNewValue) {
  struct Case {
    const char* oldValue;
    int maxLength;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {{"12345", 5, "abcdefg", "abcde"}, {"1", 1, "xy", "x"}, {"", 0, "long text", "long text"}};
  Run([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.oldValue);
      fm->edOldValue->SetText(c.oldValue);  // set by the program
      EXPECT_EQ(fm->edNewValue->MaxLength(), c.maxLength);
      fm->edNewValue->SetText("");
      TypeKeys(fm->edNewValue->Handle(), c.typed);
      EXPECT_EQ(fm->edNewValue->Text(), c.kept);
    }
    fm->edOldValue->SetText("");
    TypeKeys(fm->edOldValue->Handle(), "abc");  // typed
    EXPECT_EQ(fm->edNewValue->MaxLength(), 3);
  });
}

TEST_F(ChangeDialog, DotButtonsFillTheirBoxThroughTheValueEntry) {
  fm->SetTypeIndex(kHex);
  fm->edOldValue->SetText("0000");
  fm->edNewValue->SetText("1111");
  Run([&] {
    InsAnswers(5, "258");  // unsigned 16-bit
    ClickButton(*fm->btOldIns);
    EXPECT_EQ(fm->edOldValue->Text(), "0201");
    EXPECT_EQ(fm->edNewValue->Text(), "1111");
    InsAnswers(2, "-2");  // signed 32-bit
    ClickButton(*fm->btNewIns);
    EXPECT_EQ(fm->edNewValue->Text(), "FEFFFFFF");
    InsAnswers(5, "7", false);
    ClickButton(*fm->btOldIns);
    EXPECT_EQ(fm->edOldValue->Text(), "0201") << "cancelled: the box stays";
  });
}

TEST_F(ChangeDialog, AConversionErrorOfTheValueEntryIsShownAndTheBoxStays) {
  fm->SetTypeIndex(kHex);
  fm->edOldValue->SetText("00");
  responder.ExpectMessageBox(IDOK);
  Run([&] {
    responder.ExpectModal([](TForm& f) {
      auto& ins = static_cast<TfmIns&>(f);
      ins.rbFloat->Click();
      ins.cbFloatType->Pick(1);  // Single
      ins.edValue->SetText("1E300");  // a number, too large for its kind
      ClickButton(*ins.BitBtn1);
    });
    ClickButton(*fm->btOldIns);
    EXPECT_EQ(fm->edOldValue->Text(), "00");
  });
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, "Floating point overflow.");
  EXPECT_NE(responder.Boxes()[0].flags & MB_ICONERROR, 0u);
}

TEST_F(ChangeDialog, OpenedAndClosedManyTimesLeavesNothing) {
  fm.reset();
  auto cycle = [&] {
    auto dialog = ui::CreateUnique<TfmChange>(&TestApplication());
    responder.ExpectModal([&](TForm&) {
      TypeKeys(dialog->edAddr->Handle(), "401000");
      TypeKeys(dialog->edOldValue->Handle(), "ab");
      dialog->cbType->Pick(kHex);
      ClickButton(*dialog->btCancel);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
  };
  EXPECT_TRUE(LeavesNothing(cycle, 200));
}

}  // namespace
}  // namespace ts::test
