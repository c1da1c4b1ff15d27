#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/address_width.h"
#include "base/hex_text.h"
#include "memory/USaveMem.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using memory::TfmSaveMem;

std::string Addr(uint64_t a) { return IntToHex(a, kEditionAddress.digits); }

RECT WindowRect(TWinControl& c) {
  RECT r;
  GetWindowRect(c.Handle(), &r);
  return r;
}

class SaveMemDialog : public ::testing::Test {
 protected:
  void SetUp() override { fm = Make(); }
  std::unique_ptr<TfmSaveMem> Make() {
    auto d = ui::CreateUnique<TfmSaveMem>(&TestApplication());
    d->FillModuleCombo(modules);
    d->FPageStart = 0x401000;
    d->FPageEnd = 0x402000;
    return d;
  }
  int Run(const std::function<void()>& work) {
    responder.ExpectModal([&](TForm&) { work(); });
    return fm->ShowModal();
  }
  // The next save dialog: checked, then answered with `chosen` (empty: Cancel).
  void SaveDialogAnswers(const std::string& defaultName, const std::string& chosen) {
    responder.ExpectDialog([=](TCommonDialog& d) {
      auto* sd = As<TSaveDialog>(&d);
      EXPECT_NE(sd, nullptr);
      if (!sd) return false;
      EXPECT_EQ(sd->FileName(), defaultName);
      EXPECT_EQ(sd->Filter(), "(All files *.*)|*.*");
      EXPECT_EQ(sd->InitialDir(), TestDirectory() + "\\");
      EXPECT_TRUE(sd->OverwritePrompt());
      if (chosen.empty()) return false;
      sd->SetFileName(chosen);
      return true;
    });
  }
  void ExpectCentred() {
    RECT work, r = WindowRect(*fm);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(r.left, work.left + (work.right - work.left - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2);
  }

  const ModuleList modules{{0x10000000, 0x5000, "KERNEL32.DLL"}, {0x20000000, 0x1000, "user32.dll"}};
  ScriptedResponder responder;
  std::unique_ptr<TfmSaveMem> fm;
};

TEST_F(SaveMemDialog, OpensOnTheFirstModuleCentred) {
  Run([&] {
    const RECT r = WindowRect(*fm);
    // Wider addresses widen it.
    EXPECT_EQ(r.right - r.left, 225 + (static_cast<int>(kEditionAddress.digits) - 8) * 8);
    EXPECT_EQ(r.bottom - r.top, 180);
    ExpectCentred();
    EXPECT_EQ(fm->Caption(), "Save memory");
    EXPECT_EQ(fm->cbOper->Text(), "Module");
    ASSERT_EQ(fm->cbModule->ItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(fm->cbModule->ItemText(i), modules[i].Name);
      EXPECT_EQ(fm->cbModule->ItemData(i), &modules[i]);
    }
    EXPECT_EQ(fm->cbModule->ItemIndex(), 0);
    EXPECT_EQ(fm->FModuleStart, 0x10000000u);
    EXPECT_EQ(fm->FModuleEnd, 0x10005000u);
    EXPECT_EQ(fm->edStart->Text(), Addr(0x10000000));
    EXPECT_EQ(fm->edFinish->Text(), Addr(0x10005000));
    EXPECT_TRUE(IsWindowVisible(fm->pnModule->Handle()));
    EXPECT_FALSE(fm->edStart->ReadOnly());
  });
}

TEST_F(SaveMemDialog, EachCaseSetsHeightRowsAndAddressBoxes) {
  struct Case {
    int index;
    int height;
    bool moduleRow, readOnly;
    TColor color;
    const char* start;  // nullptr: the texts stay
    const char* finish;
  };
  const std::string page = Addr(0x401000), pageEnd = Addr(0x402000);
  const std::string mod = Addr(0x20000000), modEnd = Addr(0x20001000);
  const Case cases[] = {
      {TfmSaveMem::kCurrentPage, 150, false, true, clBtnFace, page.c_str(), pageEnd.c_str()},
      {TfmSaveMem::kCustomMemory, 150, false, false, clWindow, nullptr, nullptr},
      {TfmSaveMem::kModule, 180, true, false, clWindow, mod.c_str(), modEnd.c_str()},
      {TfmSaveMem::kCurrentPage, 150, false, true, clBtnFace, page.c_str(), pageEnd.c_str()},
      {TfmSaveMem::kModule, 180, true, false, clWindow, mod.c_str(), modEnd.c_str()},
  };
  Run([&] {
    fm->cbModule->Pick(1);
    EXPECT_EQ(fm->FModuleStart, 0x20000000u);
    EXPECT_EQ(fm->FModuleEnd, 0x20001000u);
    for (const Case& c : cases) {
      SCOPED_TRACE(fm->cbOper->ItemText(c.index));
      const std::string before = fm->edStart->Text();
      fm->cbOper->Pick(c.index);
      const RECT r = WindowRect(*fm);
      EXPECT_EQ(r.bottom - r.top, c.height);
      ExpectCentred();
      EXPECT_EQ(IsWindowVisible(fm->pnModule->Handle()) != 0, c.moduleRow);
      // Top-down: the case, the module row when shown, the addresses.
      const int addrTop = fm->pnTop->Height() + (c.moduleRow ? fm->pnModule->Height() : 0);
      EXPECT_EQ(fm->pnAddr->Top(), addrTop);
      for (TEdit* box : {fm->edStart, fm->edFinish}) {
        EXPECT_EQ(box->ReadOnly(), c.readOnly);
        EXPECT_EQ(box->Color(), c.color);
      }
      EXPECT_EQ(fm->edStart->Text(), c.start ? std::string(c.start) : before);
      if (c.finish) {
        EXPECT_EQ(fm->edFinish->Text(), c.finish);
      }
      // A person types into the boxes only where they are editable.
      const std::string shown = fm->edFinish->Text();
      fm->edFinish->SelectAll();
      TypeKeys(fm->edFinish->Handle(), "7");
      EXPECT_EQ(fm->edFinish->Text(), c.readOnly ? shown : "7");
    }
  });
}

TEST_F(SaveMemDialog, AddressBoxesTakeHexDigitsUpToTheAddressWidth) {
  Run([&] {
    for (TEdit* box : {fm->edStart, fm->edFinish}) {
      EXPECT_EQ(box->MaxLength(), static_cast<int>(kEditionAddress.digits));
      box->SetText("");
      TypeKeys(box->Handle(), "x4g0a-1\b0" + std::string(20, 'f'));
      EXPECT_EQ(box->Text(), "40A0" + std::string(kEditionAddress.digits - 4, 'F'));
    }
  });
}

TEST_F(SaveMemDialog, OkOffersADefaultNameByCase) {
  struct Case {
    int index;
    int module;
    const char* name;
  };
  const Case cases[] = {
      {TfmSaveMem::kCurrentPage, 0, "Mem_.dat"},
      {TfmSaveMem::kModule, 0, "Mem_KERNEL32.DLL"},
      {TfmSaveMem::kModule, 1, "Mem_user32.dll"},
      {TfmSaveMem::kCustomMemory, 1, "Mem_.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fm = Make();
    SaveDialogAnswers(c.name, "C:\\dumps\\chosen.bin");
    const int result = Run([&] {
      fm->cbModule->Pick(c.module);
      fm->cbOper->Pick(c.index);
      ClickButton(*fm->BitBtn1);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(fm->FFileName, "C:\\dumps\\chosen.bin");
  }
}

TEST_F(SaveMemDialog, ModuleWithoutHexAddressesIsRefusedInPlace) {
  struct Case {
    const char* start;
    const char* finish;
  };
  for (const Case& c : {Case{"", "10005000"}, Case{"10000000", ""}, Case{"", ""}}) {
    SCOPED_TRACE(std::string(c.start) + "-" + c.finish);
    fm = Make();
    responder.ExpectMessageBox(IDOK);
    const size_t asked = responder.Boxes().size();
    const int result = Run([&] {
      fm->edStart->SetText(c.start);
      fm->edFinish->SetText(c.finish);
      ClickButton(*fm->BitBtn1);
      ASSERT_EQ(responder.Boxes().size(), asked + 1);
      EXPECT_EQ(responder.Boxes().back().text, "Invalid Start or Finish Address.");
      EXPECT_EQ(responder.Boxes().back().caption, "");
      EXPECT_EQ(responder.Boxes().back().flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));
      EXPECT_EQ(fm->ModalResult(), mrNone);
      // Mended, the same dialog goes on to the file.
      TypeKeys(fm->edStart->Handle(), c.start[0] ? "" : "10000000");
      TypeKeys(fm->edFinish->Handle(), c.finish[0] ? "" : "10005000");
      SaveDialogAnswers("Mem_KERNEL32.DLL", "C:\\m.dat");
      ClickButton(*fm->BitBtn1);
    });
    EXPECT_EQ(result, mrOk);
  }
}

TEST_F(SaveMemDialog, CancelInTheFileDialogKeepsTheDialogOpen) {
  const int result = Run([&] {
    fm->cbOper->Pick(TfmSaveMem::kCurrentPage);
    SaveDialogAnswers("Mem_.dat", "");
    ClickButton(*fm->BitBtn1);
    EXPECT_EQ(fm->ModalResult(), mrNone);
    EXPECT_TRUE(IsWindowVisible(fm->Handle()));
    EXPECT_EQ(fm->FFileName, "");
    SaveDialogAnswers("Mem_.dat", "C:\\page.dat");
    ClickButton(*fm->BitBtn1);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(fm->FFileName, "C:\\page.dat");
}

TEST_F(SaveMemDialog, OpenedAndClosedManyTimesLeavesNothing) {
  fm.reset();
  auto cycle = [&] {
    auto dialog = Make();
    responder.ExpectModal([&](TForm&) {
      dialog->cbOper->Pick(TfmSaveMem::kCurrentPage);
      dialog->cbOper->Pick(TfmSaveMem::kModule);
      dialog->cbModule->Pick(1);
      SaveDialogAnswers("Mem_user32.dll", "");
      ClickButton(*dialog->BitBtn1);
      ClickButton(*dialog->BitBtn2);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
  };
  EXPECT_TRUE(LeavesNothing(cycle, 200));
}

}  // namespace
}  // namespace ts::test
