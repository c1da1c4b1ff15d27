// The send-message dialog and the message catalogue, worked as a person
// works them: keys typed into the fields, the notation switched, the
// catalogue opened and a row double-clicked, Send pressed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utf8.h"
#include "windows/UMessages.h"
#include "windows/USendMessage.h"
#include "windows/message_catalogue.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using windows::TfmMess;
using windows::TfmSendMes;

class SendMessageDialog : public testing::Test {
 protected:
  void SetUp() override {
    windows::fmMess = mess = ui::Create<TfmMess>(&TestApplication());
    windows::fmSendMes = fm = ui::Create<TfmSendMes>(&TestApplication());
  }
  void TearDown() override {
    delete fm;
    delete mess;
    windows::fmMess = nullptr;
    windows::fmSendMes = nullptr;
  }
  void Type(TEdit* e, const std::string& keys) { TypeKeys(e->Handle(), keys); }
  void Fill(const std::string& hwnd, const std::string& msg, const std::string& w, const std::string& l) {
    fm->edHWND->SetText(hwnd);
    fm->edMessage->SetText(msg);
    fm->edwParam->SetText(w);
    fm->edlParam->SetText(l);
  }
  // Double-clicks the catalogue's cell (col, row) as the mouse does.
  static void DoubleClickCell(TStringGrid* grid, int col, int row) {
    const RECT r = grid->CellRect(col, row);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(grid->Handle(), WM_LBUTTONUP, 0, at);
    SendMessageA(grid->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(grid->Handle(), WM_LBUTTONUP, 0, at);
  }
  TfmSendMes* fm;
  TfmMess* mess;
};

TEST_F(SendMessageDialog, StartsInHexWithEmptyFields) {
  EXPECT_EQ(fm->Caption(), "Send Message");
  EXPECT_EQ(fm->ClientWidth(), 234);
  EXPECT_EQ(fm->ClientHeight(), 167);
  EXPECT_TRUE(fm->rbHex->Checked());
  EXPECT_TRUE(fm->btSend->Default());
  for (TEdit* e : {fm->edHWND, fm->edMessage, fm->edwParam, fm->edlParam}) {
    EXPECT_EQ(e->Text(), "") << e->Name();
    EXPECT_EQ(e->MaxLength(), 8) << e->Name();
  }
  EXPECT_TRUE(fm->edHWND->ReadOnly());
  for (auto [label, caption] : {std::pair{fm->lbHWND, "Window handle"}, {fm->lbMessage, "Message"},
                                {fm->lbwParam, "wParam"}, {fm->lblParam, "lParam"}})
    EXPECT_EQ(label->Caption(), caption);
}

TEST_F(SendMessageDialog, KeyFiltersAndTheNotationSwitch) {
  Type(fm->edMessage, "1aG-z");
  EXPECT_EQ(fm->edMessage->Text(), "1A");
  Type(fm->edwParam, "ffffffff");
  Type(fm->edlParam, "fffffff0");
  ClickButton(*fm->rbDec);
  EXPECT_EQ(fm->edMessage->Text(), "26");
  EXPECT_EQ(fm->edwParam->Text(), "-1");
  EXPECT_EQ(fm->edlParam->Text(), "-16");
  EXPECT_EQ(fm->edHWND->Text(), "") << "a blank field stays blank";
  EXPECT_EQ(fm->edwParam->MaxLength(), 16);
  // DEC: digits, and "-" only into an empty field.
  SendMessageA(fm->edMessage->Handle(), EM_SETSEL, 2, 2);
  Type(fm->edMessage, "-4a");
  EXPECT_EQ(fm->edMessage->Text(), "264");
  fm->edMessage->SetText("");
  Type(fm->edMessage, "-5");
  EXPECT_EQ(fm->edMessage->Text(), "-5");
  ClickButton(*fm->rbDec);  // already checked: nothing converts again
  EXPECT_EQ(fm->edMessage->Text(), "-5");
  ClickButton(*fm->rbHex);
  EXPECT_EQ(fm->edMessage->Text(), "FFFFFFFB");
  EXPECT_EQ(fm->edwParam->Text(), "FFFFFFFF");
  EXPECT_EQ(fm->edlParam->Text(), "FFFFFFF0");
  EXPECT_EQ(fm->edwParam->MaxLength(), 8);
}

TEST_F(SendMessageDialog, ADecimalOutOfRangeKeepsTheFieldsAndTheMode) {
  ClickButton(*fm->rbDec);
  fm->edwParam->SetText("12");
  fm->edlParam->SetText("99999999999");
  ScriptedResponder responder;
  responder.ExpectMessageBox(IDOK);
  ClickButton(*fm->rbHex);
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, "'99999999999' is not a valid integer value");
  EXPECT_TRUE(fm->rbDec->Checked());
  EXPECT_FALSE(fm->rbHex->Checked());
  EXPECT_EQ(fm->edwParam->Text(), "12");
  EXPECT_EQ(fm->edlParam->Text(), "99999999999");
  Type(fm->edwParam, "a");  // still the DEC filter
  EXPECT_EQ(fm->edwParam->Text(), "12");
}

TEST_F(SendMessageDialog, SendChecksEveryFieldInOrder) {
  struct Case {
    const char *hwnd, *msg, *w, *l;
    const char* caption;  // the field said to be empty; null: OK
  } cases[] = {
      {"", "", "", "", "Window handle"}, {"0001", "", "", "", "Message"},
      {"0001", "0010", " ", "", "wParam"}, {"0001", "0010", "0", "", "lParam"},
      {"0001", "0010", "0", "FFFFFFFF", nullptr},
  };
  for (const auto& c : cases) {
    Fill(c.hwnd, c.msg, c.w, c.l);
    fm->SetModalResult(mrNone);
    ScriptedResponder responder;
    if (c.caption) responder.ExpectMessageBox(IDOK);
    fm->Show();
    ClickButton(*fm->btSend);
    if (!c.caption) {
      EXPECT_EQ(fm->ModalResult(), mrOk);
      const TfmSendMes::Values v = fm->Read();
      EXPECT_EQ(v.window, 1);
      EXPECT_EQ(v.message, 0x10);
      EXPECT_EQ(v.lParam, -1);
      continue;
    }
    EXPECT_EQ(fm->ModalResult(), mrNone) << c.caption;
    ASSERT_EQ(responder.Boxes().size(), 1u) << c.caption;
    EXPECT_EQ(responder.Boxes()[0].text, std::string("Field <") + c.caption + "> is empty.");
    EXPECT_EQ(responder.Boxes()[0].caption, Utf16ToUtf8(u"Ошибка"));
    EXPECT_TRUE(responder.Boxes()[0].flags & MB_ICONERROR);
    // The focus goes to the field; for the message to its "..." button.
    HWND want = std::string(c.caption) == "Message" ? fm->btMess->Handle()
                : std::string(c.caption) == "Window handle" ? fm->edHWND->Handle()
                : std::string(c.caption) == "wParam" ? fm->edwParam->Handle()
                                                     : fm->edlParam->Handle();
    EXPECT_EQ(GetFocus(), want) << c.caption;
  }
  fm->Hide();
}

TEST_F(SendMessageDialog, TheCatalogueSelectsByNumberAndADoubleClickTakesARow) {
  ScriptedResponder responder;
  int picked = 0;
  Type(fm->edMessage, "1a");
  responder.ExpectModal([&](TForm& f) {
    EXPECT_EQ(&f, mess);
    EXPECT_EQ(mess->Caption(), "Messages");
    EXPECT_EQ(mess->sgMess->RowCount(), 218);
    EXPECT_EQ(mess->sgMess->Cell(0, 0), "Message Name");
    EXPECT_EQ(mess->sgMess->Cell(1, 0), "Message Id");
    EXPECT_EQ(mess->sgMess->Cell(0, mess->sgMess->Row()), "WM_WININICHANGE") << "the first row of 0x1A";
    picked = mess->sgMess->TopRow() + 1;  // in view, not the current row
    ASSERT_NE(picked, mess->sgMess->Row());
    DoubleClickCell(mess->sgMess, 0, picked);
  });
  ClickButton(*fm->btMess);
  const auto catalogue = MessageCatalogue();
  EXPECT_EQ(fm->edMessage->Text(), MessageIdText(catalogue[static_cast<size_t>(picked) - 1].id));

  // In DEC, the number comes back in decimal; an empty field opens the
  // catalogue where it was left.
  ClickButton(*fm->rbDec);
  fm->edMessage->SetText("");
  responder.ExpectModal([&](TForm&) {
    EXPECT_EQ(mess->sgMess->Row(), picked);
    mess->sgMess->SetRow(mess->sgMess->RowCount() - 2);  // WM_APP
    ClickButton(*mess->BitBtn1);
  });
  ClickButton(*fm->btMess);
  EXPECT_EQ(fm->edMessage->Text(), "32768");

  // Cancel leaves the field.
  responder.ExpectModal([&](TForm&) { ClickButton(*mess->BitBtn2); });
  ClickButton(*fm->btMess);
  EXPECT_EQ(fm->edMessage->Text(), "32768");
  EXPECT_FALSE(mess->sgMess->InplaceEditor()->HandleAllocated() &&
               !mess->sgMess->InplaceEditor()->ReadOnly());
}

TEST(SendMessageLifetime, MakingAndFreeingBothDialogsLeavesNothing) {
  EXPECT_TRUE(LeavesNothing(
      [] {
        auto mess = ui::CreateUnique<TfmMess>(&TestApplication());
        auto send = ui::CreateUnique<TfmSendMes>(&TestApplication());
        windows::fmMess = mess.get();
        ScriptedResponder responder;
        responder.ExpectModal([&](TForm&) { ClickButton(*mess->BitBtn2); });
        ClickButton(*send->btMess);
        windows::fmMess = nullptr;
      },
      50));
}

}  // namespace
}  // namespace ts::test
