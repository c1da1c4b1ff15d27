// The memory viewer on the fixture target under Wine: the page, its region,
// editing and writing, protection, recoding, saving, and its resources.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "base/address_width.h"
#include "base/hex_text.h"
#include "base/stop_search.h"
#include "memory/UDump.h"
#include "memory/page_grid.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "search/UProgress.h"
#include "wine/support/fixture_process.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/viewer_on_fixture.h"
#include "wine/support/wait.h"
#include "wine/memory/grid_keys.h"

namespace ts::test {
namespace {

using memory::TfmDumpMem;

std::string HexAddress(uint64_t v) { return IntToHex(v, kEditionAddress.digits); }

std::string ReadTarget(HANDLE process, uintptr_t address, size_t size) {
  std::string bytes(size, '\0');
  if (!platform::ReadProcessMemory(process, address, bytes.data(), size)) return {};
  return bytes;
}

void WriteTarget(HANDLE process, uintptr_t address, const std::string& bytes) {
  ASSERT_TRUE(platform::WriteProcessMemory(process, address, bytes.data(), bytes.size()));
}

class Viewer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.ok()) << target.error();
    fm = ShowViewerOn(target);
  }
  void TearDown() override {
    fm.reset();
    platform::ForceCreationTime(target.pid(), 0);
    platform::ForceCallFailure(platform::ForcedCall::WriteProcessMemory, 0);
  }

  // Types an address into the start box and presses Go.
  void Go(uint64_t address) {
    fm->cbStart->SetText(HexAddress(address));
    fm->btGo->Click();
  }
  std::string GridByte(uint64_t pageAddress, uint64_t address) const {
    const GridCell c = CellOfOffset(address - pageAddress);
    return fm->sg->Cell(c.col, c.row);
  }

  FixtureProcess target;
  std::unique_ptr<TfmDumpMem> fm;
};

TEST_F(Viewer, OpensOnTheLowestModule) {
  ASSERT_GT(fm->cbStart->ItemCount(), 0);
  EXPECT_EQ(fm->cbStart->Text(), fm->cbStart->ItemText(0));
  EXPECT_EQ(fm->FAddress, fm->FModules.front().Base);
  for (size_t i = 1; i < fm->FModules.size(); ++i) EXPECT_LT(fm->FModules[i - 1].Base, fm->FModules[i].Base);
  EXPECT_EQ(fm->lbState->Caption(), "MEM_COMMIT");
  EXPECT_EQ(fm->lbType_9->Caption(), "MEM_IMAGE");
  EXPECT_EQ(fm->sg->RowCount(), static_cast<int>(fm->FPageSize / 16) + 1);
  // The image starts with "MZ"; the address column has the edition's width.
  EXPECT_EQ(fm->sg->Cell(1, 1), "4D");
  EXPECT_EQ(fm->sg->Cell(2, 1), "5A");
  EXPECT_EQ(fm->sg->Cell(0, 1), HexAddress(fm->FAddress));
  EXPECT_EQ(fm->sg->Cell(0, 1).size(), kEditionAddress.digits);
}

TEST_F(Viewer, GoShowsThePlantedBytesTheirRegionAndPutsTheCursorOnTheByte) {
  const uint64_t planted = target.plant_address();
  Go(planted);
  const uint64_t page = GoPageAddress(planted);
  EXPECT_EQ(fm->FAddress, page);
  for (size_t i = 0; i < sizeof(fixture::kPlantBytes); ++i)
    EXPECT_EQ(GridByte(page, planted + i), IntToHex(fixture::kPlantBytes[i], 2)) << i;
  EXPECT_EQ(fm->lbBaseAddress->Caption(), HexAddress(page));
  EXPECT_EQ(fm->cbProtect->Text(), "READWRITE");
  EXPECT_EQ(fm->lbState->Caption(), "MEM_COMMIT");
  EXPECT_EQ(fm->lbType_9->Caption(), "MEM_PRIVATE");
  EXPECT_EQ(fm->lbModule->Caption(), "NONE");
  const GridCell want = CellOfOffset(planted - page);
  EXPECT_EQ(fm->sg->Row(), want.row);
  EXPECT_EQ(fm->sg->Col(), want.col);
  EXPECT_FALSE(fm->sg->InplaceEditor()->ReadOnly());
}

TEST_F(Viewer, ApplyWritesOnlyTheEditedBytes) {
  const uint64_t planted = target.plant_address();
  Go(planted);
  const uint64_t page = fm->FAddress;
  // The target changes the bytes around the planted ones after the read.
  WriteTarget(target.handle(), planted - 2, "\x11\x22");
  WriteTarget(target.handle(), planted + 2, "\x33\x44");
  // Two bytes typed over the planted ones.
  fm->sg->SetFocus();
  TypeIntoGrid(*fm->sg, "C3");
  PressGridKey(*fm->sg, VK_RIGHT);
  TypeIntoGrid(*fm->sg, "d4");
  PressGridKey(*fm->sg, VK_RIGHT);
  EXPECT_EQ(GridByte(page, planted), "C3");
  EXPECT_EQ(GridByte(page, planted + 1), "D4");
  ASSERT_TRUE(fm->btApply->Enabled());
  fm->btApply->Click();
  EXPECT_FALSE(fm->btApply->Enabled());
  EXPECT_EQ(ReadTarget(target.handle(), planted - 2, 6), std::string("\x11\x22\xC3\xD4\x33\x44", 6));
}

TEST_F(Viewer, DecliningTheQuestionWritesNothing) {
  ScriptedResponder answers;
  const uint64_t planted = target.plant_address();
  Go(planted);
  const std::string before = ReadTarget(target.handle(), planted, 4);
  fm->sg->SetFocus();
  TypeIntoGrid(*fm->sg, "EE");
  ASSERT_TRUE(fm->btApply->Enabled());
  answers.ExpectMessageBox(IDNO);
  fm->btNext->Click();
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, "Apply changes ?");
  EXPECT_EQ(answers.Boxes()[0].caption, "Confirm");
  EXPECT_FALSE(fm->btApply->Enabled());
  EXPECT_EQ(ReadTarget(target.handle(), planted, 4), before);
  EXPECT_EQ(fm->FAddress, GoPageAddress(planted) + fm->FPageSize);
}

TEST_F(Viewer, AFailedWriteKeepsTheEditsAndApplyEnabled) {
  ScriptedResponder answers;
  const uint64_t planted = target.plant_address();
  Go(planted);
  fm->sg->SetFocus();
  TypeIntoGrid(*fm->sg, "AB");
  // The system refuses the write (Wine writes even into read-only pages).
  platform::ForceCallFailure(platform::ForcedCall::WriteProcessMemory, ERROR_NOACCESS);
  answers.ExpectMessageBox(IDOK);
  fm->btApply->Click();
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, platform::SystemErrorText(ERROR_NOACCESS));
  EXPECT_EQ(answers.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_TRUE(fm->btApply->Enabled());
  EXPECT_EQ(GridByte(fm->FAddress, planted), "AB");
  // A navigation that asks stops at the failed write: the edits stay shown.
  const uint64_t page = fm->FAddress;
  answers.ExpectMessageBox(IDYES);
  answers.ExpectMessageBox(IDOK);
  fm->btNext->Click();
  EXPECT_EQ(fm->FAddress, page);
  EXPECT_EQ(GridByte(page, planted), "AB");
  platform::ForceCallFailure(platform::ForcedCall::WriteProcessMemory, 0);
  fm->btApply->Click();
  EXPECT_FALSE(fm->btApply->Enabled());
  EXPECT_EQ(static_cast<unsigned char>(ReadTarget(target.handle(), planted, 1)[0]), 0xAB);
}

TEST_F(Viewer, ExecuteReadPagesAreReadOnlyAndProtectionChanges) {
  ScriptedResponder answers;
  const uint64_t exec = target.exec_address();
  Go(exec);
  EXPECT_EQ(fm->cbProtect->Text(), "EXECUTE_READ");
  EXPECT_TRUE(fm->sg->InplaceEditor()->ReadOnly());
  fm->sg->SetFocus();
  TypeIntoGrid(*fm->sg, "A");
  EXPECT_FALSE(fm->btApply->Enabled());

  fm->cbProtect->Pick(fm->cbProtect->IndexOf("READWRITE"));
  EXPECT_EQ(fm->cbProtect->Text(), "READWRITE");
  EXPECT_EQ(platform::VirtualQueryEx(target.handle(), static_cast<uintptr_t>(exec)).Protect,
            static_cast<DWORD>(PAGE_READWRITE));
  EXPECT_FALSE(fm->sg->InplaceEditor()->ReadOnly());

  // Protection 0 is refused: the system's text, and the combo comes back.
  answers.ExpectMessageBox(IDOK);
  fm->cbProtect->Pick(fm->cbProtect->IndexOf("None"));
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, platform::SystemErrorText(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(answers.Boxes()[0].caption, "");
  EXPECT_EQ(fm->cbProtect->Text(), "READWRITE");
}

TEST_F(Viewer, PagingWrapsAndKeysFlipPages) {
  Go(target.plant_address());
  const uint64_t page = fm->FAddress;
  fm->sg->SetFocus();
  fm->sg->FocusCell(3, fm->sg->RowCount() - 1);
  PressGridKey(*fm->sg, VK_DOWN);
  EXPECT_EQ(fm->FAddress, page + fm->FPageSize);
  EXPECT_EQ(fm->sg->Row(), 1);
  PressGridKey(*fm->sg, VK_UP);
  EXPECT_EQ(fm->FAddress, page);
  EXPECT_EQ(fm->sg->Row(), fm->sg->RowCount() - 1);

  // Below address 0 is the top of the address space.
  ScriptedResponder answers;
  Go(0);
  fm->btPrev->Click();
  EXPECT_EQ(fm->FAddress, kEditionAddress.Wrap(0 - fm->FPageSize));
  EXPECT_EQ(fm->sg->Cell(0, 1), HexAddress(fm->FAddress));
}

TEST_F(Viewer, GoChecksItsBox) {
  ScriptedResponder answers;
  answers.ExpectMessageBox(IDOK);
  fm->cbStart->SetText("");
  fm->btGo->Click();
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, "Input Start Address !");
}

TEST_F(Viewer, RecodingChainOverCp866Text) {
  // A Russian greeting in CP866, planted by the target.
  const uint64_t text = target.plant_block_address() + fixture::kPlantCp866Offset;
  const std::string greeting(std::begin(fixture::kPlantCp866), std::end(fixture::kPlantCp866));
  Go(text);
  fm->miViewString->Click();
  EXPECT_TRUE(fm->pnMemo->Visible());
  EXPECT_FALSE(fm->cbMulti->Enabled());
  const size_t at = static_cast<size_t>(text - fm->FAddress);
  auto shown = [&] { return fm->re->Text().substr(at, greeting.size()); };
  fm->chbCodingClear->SetChecked(false);
  fm->cmbCoding->Pick(7);  // ALT --> WIN
  EXPECT_EQ(shown(), "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(fm->bibCodingBack->Caption(), "Back 1");
  fm->cmbCoding->Pick(0);  // WIN --> ALT: back to the page's own bytes
  EXPECT_EQ(fm->bibCodingBack->Caption(), "Back 2");
  fm->bibCodingBack->Click();
  EXPECT_EQ(shown(), "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(fm->cmbCoding->ItemIndex(), 7);
  // The chain stays for the next page read.
  fm->btrefresh->Click();
  EXPECT_EQ(shown(), "\xCF\xF0\xE8\xE2\xE5\xF2");
  fm->bibCodingDefault->Click();
  EXPECT_EQ(fm->cmbCoding->ItemIndex(), -1);
  EXPECT_FALSE(fm->bibCodingBack->Enabled());
  EXPECT_EQ(fm->bibCodingBack->Caption(), "Back");
  // The page's own bytes: only the bytes from C0 up are kept as letters.
  EXPECT_EQ(shown(), ".\xE0...\xE2");
}

TEST_F(Viewer, TheCursorThatCannotBePlacedSaysPageNoAccess) {
  ScriptedResponder answers;
  // The String view of an unreadable page is empty: the byte has no place.
  fm->miViewString->Click();
  answers.ExpectMessageBox(IDOK);
  Go(0x123);  // the first page is never mapped
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, "Page no access !");
  EXPECT_EQ(answers.Boxes()[0].caption, "");
  EXPECT_EQ(answers.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
  // A readable page places the text cursor on the byte.
  Go(target.plant_address());
  EXPECT_EQ(static_cast<uint64_t>(fm->re->SelStart()), target.plant_address() - fm->FAddress);
  EXPECT_EQ(fm->re->SelLength(), 1);
}

TEST_F(Viewer, TheChosenFontGoesToTheGridAndTheTextView) {
  ScriptedResponder answers;
  answers.ExpectDialog([](ui::TCommonDialog& d) {
    auto& fd = static_cast<ui::TFontDialog&>(d);
    EXPECT_EQ(fd.Font().Size(), 8);
    fd.Font().SetName("Courier New");
    fd.Font().SetSize(12);
    return true;
  });
  fm->miFont->Click();
  EXPECT_EQ(fm->sg->Font().Name(), "Courier New");
  EXPECT_EQ(fm->sg->Font().Size(), 12);
  EXPECT_EQ(fm->re->Font().Name(), "Courier New");
  // Cancel changes nothing.
  answers.ExpectDialog([](ui::TCommonDialog& d) {
    static_cast<ui::TFontDialog&>(d).Font().SetSize(20);
    return false;
  });
  fm->miFont->Click();
  EXPECT_EQ(fm->sg->Font().Size(), 12);
}

TEST_F(Viewer, AnotherProcessWithTheSameIdentifierIsClosed) {
  ScriptedResponder answers;
  platform::ForceCreationTime(target.pid(), 1);
  answers.ExpectMessageBox(IDOK);
  fm->btrefresh->Click();
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, "Process closed");
  EXPECT_EQ(answers.Boxes()[0].caption, "Warning");
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Viewer, SaveMemoryOfAModuleWritesItsBytesWithZerosForUnreadablePages) {
  const TInfoModules& m = fm->FModules.front();
  const std::string file = TestDirectory() + "\\module.dat";
  fm->SaveMemory(file, m.Base, m.Base + m.Size);
  const std::string saved = ReadFileBytes(file);
  ASSERT_EQ(saved.size(), m.Size);
  EXPECT_EQ(saved.substr(0, 2), "MZ");
  EXPECT_EQ(saved.substr(0, 4096), ReadTarget(target.handle(), static_cast<uintptr_t>(m.Base), 4096));
  EXPECT_EQ(search::fmProgress->gag->Progress(), 100);
  EXPECT_EQ(search::fmProgress->btStop->Caption(), "Close");
  EXPECT_TRUE(IsWindowEnabled(fm->Handle()));
  search::fmProgress->Close();

  // A range over the unreadable page below the planted block gives zeros.
  const uint64_t start = GoPageAddress(target.plant_address()) - fm->FPageSize;
  fm->SaveMemory(file, start, start + 2 * fm->FPageSize);
  const std::string mixed = ReadFileBytes(file);
  ASSERT_EQ(mixed.size(), 2 * fm->FPageSize);
  EXPECT_EQ(mixed.substr(0, static_cast<size_t>(fm->FPageSize)), std::string(static_cast<size_t>(fm->FPageSize), '\0'));
  search::fmProgress->Close();
}

TEST_F(Viewer, StoppingASaveEndsAtAChunkBoundary) {
  const TInfoModules& m = fm->FModules.front();
  const std::string file = TestDirectory() + "\\stopped.dat";
  // Stop is pressed before the first chunk is read.
  PostMessageA(search::fmProgress->btStop->Handle(), BM_CLICK, 0, 0);
  fm->SaveMemory(file, m.Base, m.Base + m.Size);
  const std::string saved = ReadFileBytes(file);
  EXPECT_LT(saved.size(), m.Size);
  EXPECT_EQ(saved.size() % fm->FPageSize, 0u);
  EXPECT_TRUE(StopSearch);
  search::fmProgress->Close();
}

TEST(ViewerResources, OpeningAndClosingLeavesNoHandles) {
  TestApplication();
  FixtureProcess target;
  ASSERT_TRUE(target.ok()) << target.error();
  platform::ProcessEntry entry;
  entry.id = target.pid();
  auto once = [&] {
    std::unique_ptr<TfmDumpMem> fm = memory::OpenDumpMemory(entry, "ts_target.exe", 0, true, std::nullopt);
    fm->Show();
    TestApplication().ProcessMessages();
  };
  EXPECT_TRUE(LeavesNothing(once, 200));
}

}  // namespace
}  // namespace ts::test
