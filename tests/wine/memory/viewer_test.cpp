// The memory viewer on the fixture target under Wine: the page, its region,
// editing and writing, protection, recoding, saving, and its resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/address_width.h"
#include "base/ansi_text.h"
#include "base/hex_text.h"
#include "base/stop_search.h"
#include "memory/UDump.h"
#include "memory/USaveMem.h"
#include "memory/page_grid.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "search/UProgress.h"
#include "wine/support/fixture_process.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/viewer_on_fixture.h"
#include "wine/support/wait.h"
#include "wine/memory/grid_keys.h"
#include "wine/memory/sent_message_hook.h"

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

// The grid shows the page model: a typed digit stays as typed while the
// cursor is on its cell, the Text column follows the bytes at once, Escape
// takes the cell back, and typing in the Text cell rewrites the whole row.
TEST_F(Viewer, TypedCellsAndTheTextColumnKeepInStepWithThePage) {
  const uint64_t planted = target.plant_address();
  Go(planted);
  const uint64_t page = fm->FAddress;
  const GridCell at = CellOfOffset(planted - page);
  ASSERT_LT(at.col, kGridBytesPerRow) << "the planted byte and the next share a row";
  EXPECT_EQ(fm->sg->Cell(1, 0), "00");
  EXPECT_EQ(fm->sg->Cell(kGridBytesPerRow, 0), "0F");
  EXPECT_EQ(fm->sg->Cell(kGridTextCol, 0), "Text");
  const std::string rowRead = ReadTarget(target.handle(), static_cast<uintptr_t>(page + (at.row - 1) * kGridBytesPerRow), kGridBytesPerRow);
  EXPECT_EQ(Utf8ToAnsi(fm->sg->Cell(kGridTextCol, at.row)), rowRead);
  // The Text column shows the bytes as the ANSI code page reads them.
  auto textChar = [&](int col) {
    return Utf8ToAnsi(fm->sg->Cell(kGridTextCol, at.row)).at(static_cast<size_t>(col - 1));
  };

  fm->sg->SetFocus();
  TypeIntoGrid(*fm->sg, "7");
  EXPECT_EQ(fm->sg->Cell(at.col, at.row), "7");
  EXPECT_EQ(textChar(at.col), '\x07') << "the Text column follows the typed digit at once";
  PressGridKey(*fm->sg, VK_RIGHT);
  EXPECT_EQ(fm->sg->Cell(at.col, at.row), "07");

  // Escape takes the cell back to what it showed when the editor opened.
  const std::string before = fm->sg->Cell(at.col + 1, at.row);
  TypeIntoGrid(*fm->sg, "E");
  EXPECT_EQ(textChar(at.col + 1), '\x0E');
  PressGridKey(*fm->sg, VK_ESCAPE);
  EXPECT_EQ(fm->sg->Cell(at.col + 1, at.row), before);
  EXPECT_EQ(textChar(at.col + 1), rowRead[static_cast<size_t>(at.col)]);

  // The Text cell: two characters make the row 41 42 and fourteen spaces.
  fm->sg->FocusCell(kGridTextCol, at.row);
  TypeIntoGrid(*fm->sg, "AB");
  PressGridKey(*fm->sg, VK_DOWN);
  for (int c = 1; c <= kGridBytesPerRow; ++c)
    EXPECT_EQ(fm->sg->Cell(c, at.row), c == 1 ? "41" : c == 2 ? "42" : "20") << "column " << c;
  EXPECT_EQ(fm->sg->Cell(kGridTextCol, at.row), "AB" + std::string(14, ' '));

  ScriptedResponder answers;
  fm->btApply->Click();
  EXPECT_EQ(answers.Boxes().size(), 0u);
  EXPECT_EQ(ReadTarget(target.handle(), static_cast<uintptr_t>(page + (at.row - 1) * kGridBytesPerRow), kGridBytesPerRow),
            "AB" + std::string(14, ' '));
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
  auto shown = [&] { return Utf8ToAnsi(fm->re->Text()).substr(at, greeting.size()); };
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

// ---- Save Mem ------------------------------------------------------------------------------

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The offset of the first byte where `a` and `b` differ.
size_t FirstDifference(const std::string& a, const std::string& b) {
  return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// A file beside the test program, absent before the save and removed after.
struct SavedFile {
  explicit SavedFile(const std::string& name) : path(TestDirectory() + "\\" + name) { DeleteFileA(path.c_str()); }
  ~SavedFile() { DeleteFileA(path.c_str()); }
  bool Exists() const { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
  std::string path;
};

// What a person picks in the Save Mem dialog.
struct SaveChoice {
  int oper;                 // TfmSaveMem::kCurrentPage ...
  int module;               // the module picked (kModule)
  uint64_t start, finish;   // typed into the address boxes (kCustomMemory)
  const char* defaultName;  // the name the save dialog offers
};

// The Save Mem button as a person uses it: the case (and module) picked, the
// addresses typed when they are the person's, OK, the file named in the
// save dialog. The save runs when the button's click returns.
void SaveThroughTheButton(TfmDumpMem& fm, ScriptedResponder& answers, const SaveChoice& c, const std::string& path) {
  answers.ExpectModal([&, c](ui::TForm& f) {
    auto* d = ui::As<memory::TfmSaveMem>(&f);
    ASSERT_NE(d, nullptr);
    d->cbOper->Pick(c.oper);
    if (c.oper == memory::TfmSaveMem::kModule) d->cbModule->Pick(c.module);
    if (c.oper == memory::TfmSaveMem::kCustomMemory) {
      d->edStart->SelectAll();
      TypeKeys(d->edStart->Handle(), HexAddress(c.start));
      d->edFinish->SelectAll();
      TypeKeys(d->edFinish->Handle(), HexAddress(c.finish));
    }
    answers.ExpectDialog([&, c](ui::TCommonDialog& dialog) {
      auto* sd = ui::As<ui::TSaveDialog>(&dialog);
      EXPECT_NE(sd, nullptr);
      if (!sd) return false;
      EXPECT_EQ(sd->FileName(), c.defaultName);
      sd->SetFileName(path);
      return true;
    });
    ClickButton(*d->BitBtn1);
  });
  ClickButton(*fm.btSaveMem);
}

TEST_F(Viewer, SaveMemWritesTheTargetsBytesOfTheChosenRange) {
  // The module: the fixture DLL, picked by its place in the list.
  int dll = -1;
  for (size_t i = 0; i < fm->FModules.size(); ++i)
    if (fm->FModules[i].Base == target.dll_base()) dll = static_cast<int>(i);
  ASSERT_GE(dll, 0);
  const TInfoModules& m = fm->FModules[static_cast<size_t>(dll)];
  const uintptr_t block = target.plant_block_address();
  const size_t page = static_cast<size_t>(fm->FPageSize);
  ASSERT_EQ(page, 0x1000u);
  // Below 64 KB nothing is ever mapped.
  constexpr uintptr_t kUnmapped = 0x8000;
  ASSERT_EQ(ReadTarget(target.handle(), kUnmapped, 1), "");
  const std::string module = ReadTarget(target.handle(), static_cast<uintptr_t>(m.Base), static_cast<size_t>(m.Size));
  ASSERT_EQ(module.size(), m.Size);
  ASSERT_EQ(module.substr(0, 2), "MZ");
  const std::string first = ReadTarget(target.handle(), block, page);
  ASSERT_EQ(first.size(), page);
  ASSERT_EQ(first.substr(fixture::kPlantBytesOffset, sizeof fixture::kPlantBytes),
            std::string(std::begin(fixture::kPlantBytes), std::end(fixture::kPlantBytes)));
  // Off a page boundary: a whole chunk over the block's two pages, then a short one.
  const uintptr_t from = block + page - 0x80;
  const std::string across = ReadTarget(target.handle(), from, page + 0x80);
  ASSERT_EQ(across.size(), page + 0x80);

  struct Case {
    const char* name;
    SaveChoice choice;
    std::string bytes;  // what the file must hold
  };
  const std::string moduleFile = "Mem_" + m.Name;
  std::vector<Case> cases;
  cases.push_back({"module", {memory::TfmSaveMem::kModule, dll, 0, 0, moduleFile.c_str()}, module});
  cases.push_back({"current page", {memory::TfmSaveMem::kCurrentPage, 0, 0, 0, "Mem_.dat"}, first});
  cases.push_back({"custom, off a page boundary",
                   {memory::TfmSaveMem::kCustomMemory, 0, from, block + fixture::kPlantSize, "Mem_.dat"},
                   across});
  // Pages that cannot be read are saved as zeros.
  cases.push_back({"custom, unmapped",
                   {memory::TfmSaveMem::kCustomMemory, 0, kUnmapped, kUnmapped + 2 * page, "Mem_.dat"},
                   std::string(2 * page, '\0')});
  Go(target.plant_address());  // the current page: the block's first
  ASSERT_EQ(fm->FAddress, block);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedFile file("saved.dat");
    ScriptedResponder answers;  // no message box
    SaveThroughTheButton(*fm, answers, c.choice, file.path);
    ASSERT_TRUE(file.Exists());
    const std::string saved = ReadFileBytes(file.path);
    ASSERT_EQ(saved.size(), c.bytes.size());
    EXPECT_TRUE(saved == c.bytes) << "the file differs from the target's bytes at "
                                  << FirstDifference(saved, c.bytes);
    EXPECT_EQ(answers.Boxes().size(), 0u);
    EXPECT_EQ(search::fmProgress->Caption(), "Saving...");
    EXPECT_EQ(search::fmProgress->gag->Progress(), 100);
    EXPECT_EQ(search::fmProgress->btStop->Caption(), "Close");
    EXPECT_TRUE(IsWindowEnabled(fm->Handle()));
    search::fmProgress->Close();
  }
}

// A range whose finish is not above its start is refused with a message and
// no file: the current page at the top of the address space (its end wraps
// to 0), and typed finishes below or at the start.
TEST_F(Viewer, SaveMemRefusesAFinishNotAboveTheStartWithoutAFile) {
  const uintptr_t block = target.plant_block_address();
  const uint64_t top = kEditionAddress.mask & ~uint64_t{0xFFF};
  struct Case {
    const char* name;
    uint64_t page;  // the page shown when Save Mem is clicked
    SaveChoice choice;
  };
  const Case cases[] = {
      {"current page, the highest", top, {memory::TfmSaveMem::kCurrentPage, 0, 0, 0, "Mem_.dat"}},
      {"custom, finish below start", block,
       {memory::TfmSaveMem::kCustomMemory, 0, block + 0x1000, block, "Mem_.dat"}},
      {"custom, finish at start", block, {memory::TfmSaveMem::kCustomMemory, 0, block, block, "Mem_.dat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fm->ShowAddress(c.page);
    ASSERT_EQ(fm->FAddress, c.page);
    SavedFile file("refused.dat");
    ScriptedResponder answers;
    answers.ExpectMessageBox(IDOK);
    SaveThroughTheButton(*fm, answers, c.choice, file.path);
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, "The finish address must be above the start address.");
    EXPECT_EQ(answers.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(IsWindowEnabled(fm->Handle()));
  }
}

TEST_F(Viewer, StopDuringASaveKeepsExactlyTheChunksWrittenBeforeIt) {
  const uintptr_t block = target.plant_block_address();
  const size_t page = static_cast<size_t>(fm->FPageSize);
  const std::string planted = ReadTarget(target.handle(), block, fixture::kPlantSize);
  ASSERT_EQ(planted.size(), fixture::kPlantSize);
  // Three chunks: the block's two pages and the page after it. Stop
  // is clicked while the second is shown; the save takes the click before
  // the third.
  SavedFile file("stopped.dat");
  ScriptedResponder answers;  // no message box
  // The click as the mouse gives it: posted, taken when the save next looks
  // at its queue.
  const HWND shown = search::fmProgress->lbCurAddr->Handle();
  const std::string hex = HexAddress(block + page);
  const std::wstring second(hex.begin(), hex.end());
  OnSentMessage stop(
      [&](const CWPSTRUCT& m) {
        return m.hwnd == shown && m.message == WM_SETTEXT && m.lParam &&
               second == reinterpret_cast<const wchar_t*>(m.lParam);
      },
      [] { PostMessageA(search::fmProgress->btStop->Handle(), BM_CLICK, 0, 0); });
  ASSERT_TRUE(stop.hooked());
  SaveThroughTheButton(*fm, answers,
                       {memory::TfmSaveMem::kCustomMemory, 0, block, block + fixture::kPlantSize + page, "Mem_.dat"},
                       file.path);
  ASSERT_TRUE(stop.done()) << "the second chunk was never shown";
  EXPECT_TRUE(StopSearch);
  // The file stays, holding the first two chunks whole and nothing after.
  ASSERT_TRUE(file.Exists());
  const std::string saved = ReadFileBytes(file.path);
  ASSERT_EQ(saved.size(), 2 * page);
  EXPECT_TRUE(saved == planted) << "the file differs from the target's bytes at "
                                << FirstDifference(saved, planted);
  EXPECT_EQ(answers.Boxes().size(), 0u);
  // The window as after a whole save: full, offering "Close"; the viewer back.
  EXPECT_TRUE(IsWindowVisible(search::fmProgress->Handle()));
  EXPECT_EQ(search::fmProgress->gag->Progress(), 100);
  EXPECT_EQ(search::fmProgress->btStop->Caption(), "Close");
  EXPECT_TRUE(IsWindowEnabled(fm->Handle()));
  ClickButton(*search::fmProgress->btStop);
  EXPECT_FALSE(IsWindowVisible(search::fmProgress->Handle()));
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
