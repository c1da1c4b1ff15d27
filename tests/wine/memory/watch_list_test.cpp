// The memory viewer's watch list on the fixture target under Wine: the timer
// writes, Refresh reads, a process that ended or was replaced, list files,
// and the list's commands driven as a person would.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/address_width.h"
#include "base/ansi_text.h"
#include "base/convert.h"
#include "base/hex_text.h"
#include "memory/UChange.h"
#include "memory/UDump.h"
#include "memory/UIns.h"
#include "memory/USpecific.h"
#include "memory/page_grid.h"
#include "memory/watch_file.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/process_identity.h"
#include "platform/system_error.h"
#include "search/UProgress.h"
#include "wine/support/fixture_process.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"
#include "wine/memory/viewer_on_target.h"
#include "wine/memory/watch_row.h"

namespace ts::test {
namespace {

using namespace std::string_literals;
using memory::TfmChange;
using memory::TfmDumpMem;
using memory::TfmSpecific;

std::string HexAddress(uint64_t v) { return IntToHex(v, kEditionAddress.digits); }
std::string Hex32(uint32_t v) { return StrToHexText(std::string(reinterpret_cast<const char*>(&v), 4)); }

std::string ReadTarget(HANDLE process, uintptr_t address, size_t size) {
  std::string bytes(size, '\0');
  if (!platform::ReadProcessMemory(process, address, bytes.data(), size)) return {};
  return bytes;
}

// The messages of the test program run for `ms`.
void RunFor(unsigned ms) { WaitFor([] { return false; }, ms); }

// A file in the temporary folder, removed with the object.
struct TempFile {
  explicit TempFile(const std::string& name) {
    char dir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, dir);
    path = std::string(dir) + "ts_watch_" + std::to_string(GetCurrentProcessId()) + "_" + name;
    DeleteFileA(path.c_str());
  }
  ~TempFile() { DeleteFileA(path.c_str()); }
  void Write(const std::string& bytes) const {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string path;
};

// The open or save dialog of the list files picks `file`, after checking
// what the dialog was set to.
ScriptedResponder::DialogAnswer PickList(const std::string& file, bool save) {
  return [file, save](ui::TCommonDialog& d) {
    auto& dialog = static_cast<ui::TOpenDialog&>(d);
    EXPECT_EQ(dialog.IsSave(), save);
    EXPECT_EQ(dialog.Filter(), "(Taskscope files *.tkd)|*.tkd|(All files *.*)|*.*");
    EXPECT_EQ(dialog.DefaultExt(), "tkd");
    EXPECT_FALSE(dialog.InitialDir().empty());
    if (save) {
      EXPECT_TRUE(dialog.OverwritePrompt());
    }
    dialog.SetFileName(file);
    return true;
  };
}

class WatchList : public ViewerOnTarget {
 protected:
  WatchList() : ViewerOnTarget({.churn = true}) {}
  static void SetUpTestSuite() {
    ViewerOnTarget::SetUpTestSuite();
    if (!memory::fmIns) memory::fmIns = ui::Create<memory::TfmIns>(&TestApplication());
  }

  WatchRow Row(int i) const { return WatchRow(*fm, i); }
  std::vector<std::string> Texts(int i) const {
    const WatchRow r = Row(i);
    return {r.Caption(), r.Text(1), r.Text(2), r.Text(3), r.Text(4)};
  }
  // The row's cells as the list control gives them.
  std::vector<std::string> Shown(int i) const {
    const WatchRow r = Row(i);
    return {r.Shown(0), r.Shown(1), r.Shown(2), r.Shown(3), r.Shown(4)};
  }
  std::vector<std::string> Addresses() const {
    std::vector<std::string> out;
    for (int i = 0; i < fm->LV->Count(); ++i) out.push_back(Row(i).Caption());
    return out;
  }
  void Add(uint64_t address, bool isString, const std::string& oldValue, const std::string& newValue,
           bool checked = false) {
    fm->AddWatch(address, isString, oldValue, newValue);
    if (checked) Row(fm->LV->Count() - 1).SetChecked(true);
    fm->UpdateCount();
  }
  // The up-down steps to `ms`, then the timer box is clicked on.
  void TimerOn(int ms) {
    while (fm->udTime->Position() > ms) fm->udTime->Step(-1);
    while (fm->udTime->Position() < ms) fm->udTime->Step(1);
    ASSERT_EQ(fm->tm->Interval(), ms);
    ASSERT_FALSE(fm->cbOnTimer->Checked());
    fm->cbOnTimer->Click();
    ASSERT_TRUE(fm->tm->Enabled());
  }
  void Go(uint64_t address) {
    fm->cbStart->SetText(HexAddress(address));
    fm->btGo->Click();
  }
  std::string Target(uintptr_t address, size_t size) const { return ReadTarget(target.handle(), address, size); }
  uintptr_t TextAddress() const { return target.plant_block_address() + fixture::kPlantTextOffset; }

  ScriptedResponder unasked;  // a box no test expects fails it
};

std::string PlantHex() {
  return StrToHexText(std::string(reinterpret_cast<const char*>(fixture::kPlantBytes), sizeof(fixture::kPlantBytes)));
}

// ---- timer writes ------------------------------------------------------------------------

TEST_F(WatchList, TheTimerHoldsAHexValueWhileTheTargetKeepsChangingIt) {
  const uintptr_t at = target.counter_address();
  ASSERT_NE(at, 0u);
  const uint32_t held = 0x70000000;
  Add(at, false, "00000000", Hex32(held), true);
  // An unchecked row takes no part.
  Add(target.plant_address(), false, "0000", "FFFF");
  TimerOn(100);
  // The counter runs on from the held value and is put back at every tick.
  std::vector<uint32_t> seen;
  int resets = 0;
  const bool held_often = WaitFor([&] {
    uint32_t v = 0;
    std::memcpy(&v, Target(at, 4).data(), 4);
    if (v - held >= 0x100000) return false;  // not written yet
    if (!seen.empty() && v < seen.back()) ++resets;
    seen.push_back(v);
    return resets >= 3;
  });
  EXPECT_TRUE(held_often) << "writes seen: " << resets << " in " << seen.size() << " samples";
  EXPECT_EQ(Target(target.plant_address(), 2), "\xC0\xDE");
  // Unchecked, the timer stops and the counter leaves the held value behind.
  fm->cbOnTimer->Click();
  EXPECT_FALSE(fm->tm->Enabled());
  EXPECT_TRUE(WaitFor([&] {
    uint32_t v = 0;
    std::memcpy(&v, Target(at, 4).data(), 4);
    return v - held > 2000;
  }));
}

TEST_F(WatchList, CheckedStringAndHexRowsAreWrittenEachStep) {
  const uintptr_t text = TextAddress();
  Add(target.plant_address(), false, "0A0B", "FFFF", true);
  Add(text, true, "Watch", "Hello", true);
  Add(target.plant_address() + 4, false, "ABC", "123", true);  // odd digits: 01 23, as the list reads them
  fm->WriteCheckedValues();
  EXPECT_EQ(Target(target.plant_address(), 6), "\xFF\xFF\x5A\xA5\x01\x23"s);
  EXPECT_EQ(Target(text, 8), "Hello me");
}

TEST_F(WatchList, AnEmptyListStopsTheTimer) {
  TimerOn(100);
  EXPECT_TRUE(WaitFor([&] { return !fm->cbOnTimer->Checked(); }));
  EXPECT_FALSE(fm->tm->Enabled());
}

TEST_F(WatchList, TheTargetEndsTheTimerStopsWithProcessClosedOnce) {
  ScriptedResponder answers;
  Add(target.plant_address(), false, "0000", "1111", true);
  TimerOn(100);
  EXPECT_TRUE(WaitFor([&] { return Target(target.plant_address(), 2) == "\x11\x11"; }));
  answers.ExpectMessageBox(IDOK);
  target.Stop();
  ASSERT_TRUE(WaitFor([&] { return answers.Boxes().size() == 1; }));
  EXPECT_EQ(answers.Boxes()[0].text, "Process closed");
  EXPECT_EQ(answers.Boxes()[0].caption, "Warning");
  EXPECT_EQ(answers.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONWARNING));
  EXPECT_FALSE(fm->cbOnTimer->Checked());
  EXPECT_FALSE(fm->tm->Enabled());
  RunFor(400);
  EXPECT_EQ(answers.Boxes().size(), 1u);
}

// Wine hands out identifiers without reuse; the seam makes the process that
// holds the identifier another one.
TEST_F(WatchList, AProcessThatTookTheIdentifierIsNeverWritten) {
  ScriptedResponder answers;
  Add(target.plant_address(), false, "0000", "1111", true);
  Add(TextAddress(), true, "Watch", "zzzzz");
  platform::ForceCreationTime(target.pid(), fm->FIdentity.created + 1);
  answers.ExpectMessageBox(IDOK);
  TimerOn(100);
  ASSERT_TRUE(WaitFor([&] { return answers.Boxes().size() == 1; }));
  EXPECT_EQ(answers.Boxes()[0].text, "Process closed");
  EXPECT_FALSE(fm->tm->Enabled());
  EXPECT_FALSE(fm->cbOnTimer->Checked());
  // Refresh with reading says the same and keeps the values.
  fm->cbRef->SetChecked(true);
  answers.ExpectMessageBox(IDOK);
  answers.ExpectMessageBox(IDOK);
  fm->btrefresh->Click();
  EXPECT_EQ(answers.Boxes().size(), 3u);
  EXPECT_EQ(Texts(1)[3], "zzzzz");
  // The opening every write goes through is refused too.
  answers.ExpectMessageBox(IDOK);
  EXPECT_EQ(fm->OpenViewedProcess(), nullptr);
  RunFor(300);
  EXPECT_EQ(Target(target.plant_address(), 2), "\xC0\xDE");
}

// A write the system refuses (Wine writes over read-only pages, so an
// unmapped address) or a value that is not hexadecimal stops the timer with
// the error text, shown once; the row before it was written, the one after
// it is not.
TEST_F(WatchList, ARefusedWriteStopsTheTimerAndSaysWhyOnce) {
  const uintptr_t block = target.plant_block_address();
  const uintptr_t good = block + 0x1000;
  struct Case {
    const char* what;
    uintptr_t bad;
    const char* value;
  };
  const Case cases[] = {
      {"unmapped", 0x1000, "FFFF"},
      {"not hexadecimal", block + 0x10, "ZZ00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fm->miRemoveAllClick(nullptr);
    ASSERT_TRUE(platform::WriteProcessMemory(target.handle(), good, "\0\0\0\0", 4));
    Add(good, false, "0000", "1111", true);
    Add(c.bad, false, "0000", c.value, true);
    Add(good + 2, false, "0000", "2222", true);
    std::string want = "'$ZZ' is not a valid integer value.";
    if (std::string(c.value) != "ZZ00") {
      SetLastError(0);
      ASSERT_FALSE(platform::WriteProcessMemory(target.handle(), c.bad, "\xFF\xFF", 2));
      want = platform::SystemErrorText(GetLastError());
    }
    ScriptedResponder answers;
    answers.ExpectMessageBox(IDOK);
    TimerOn(100);
    ASSERT_TRUE(WaitFor([&] { return answers.Boxes().size() == 1; }));
    RunFor(400);
    EXPECT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, want);
    EXPECT_EQ(answers.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_FALSE(fm->tm->Enabled());
    EXPECT_FALSE(fm->cbOnTimer->Checked());
    EXPECT_EQ(Target(good, 4), "\x11\x11\0\0"s) << "the first row written, the third not";
  }
}

TEST_F(WatchList, TheUpDownSetsTheInterval) {
  EXPECT_EQ(fm->tm->Interval(), 500);
  fm->udTime->Step(1);
  EXPECT_EQ(fm->tm->Interval(), 600);
  EXPECT_EQ(fm->edTime->Text(), "600");
  for (int i = 0; i < 200; ++i) fm->udTime->Step(1);
  EXPECT_EQ(fm->tm->Interval(), 10000);
  EXPECT_EQ(fm->edTime->Text(), "10000");
  for (int i = 0; i < 200; ++i) fm->udTime->Step(-1);
  EXPECT_EQ(fm->tm->Interval(), 100);
}

// ---- Refresh reads -----------------------------------------------------------------------

TEST_F(WatchList, RefreshWithUpdateReadsEveryRowAndKeepsUnreadableOnes) {
  ScriptedResponder answers;
  answers.ExpectMessageBox(IDNO);  // the planted address again: a second row
  const uintptr_t text = TextAddress();
  Add(text, true, "12345678", "");                           // String: eight characters
  Add(text - 2, true, "1234", "");                           // zero bytes included
  Add(target.plant_address(), false, "0000000000000000", "");  // HEX: eight bytes
  Add(target.plant_address(), false, "ABC", "");             // odd digits: two bytes
  Add(0x1000, false, "00", "77");                            // unreadable: kept
  // Without the box Refresh reads nothing.
  fm->btrefresh->Click();
  EXPECT_EQ(Texts(0)[3], "");
  fm->cbRef->Click();
  fm->btrefresh->Click();
  EXPECT_EQ(Texts(0)[3], "Watch me");
  EXPECT_EQ(Texts(1)[3], "\0\0Wa"s);
  EXPECT_EQ(Texts(2)[3], PlantHex());
  EXPECT_EQ(Texts(3)[3], "C0DE");
  EXPECT_EQ(Texts(4)[3], "77");
  EXPECT_EQ(fm->lbCount->Caption(), "Count: 5");
}

TEST_F(WatchList, ANonHexAddressIsAConversionError) {
  Add(target.plant_address(), false, "00", "");
  Row(0).SetCaption("12G4");
  fm->cbRef->SetChecked(true);
  try {
    fm->ReadWatchValues();
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'$12G4' is not a valid integer value");
  }
}

// ---- list files --------------------------------------------------------------------------

TEST_F(WatchList, SaveAndLoadRoundTripEveryTextUnchecked) {
  ScriptedResponder answers;
  const TempFile file("round.tkd");
  // Saving an empty list asks nothing.
  fm->btSave->Click();
  const std::string hint(300, 'h');
  Add(0x7FFFFFFF, false, "0A0B", "FFFF", true);
  Add(0x12345678, true, "a\0b"s, "c\0d"s);
  Add(0x80000000, false, "90", "91");
  Row(2).SetSubItem(3, hint);
  answers.ExpectDialog(PickList(file.path, true));
  fm->btSave->Click();
  // The bytes spelled out: a text is tag 6 and a length byte (tag 12 and
  // four length bytes past 255 characters), the row count tag 2 and a byte.
  // Addresses have the edition's width: 8 or 16 digits.
  const std::string address = kEditionAddress.digits == 16 ? "\x06\x10" "00000000"s : "\x06\x08"s;
  const std::string want = "\x06\x0D" "ts_target.exe" "\x02\x03"s +
                           address + "7FFFFFFF" "\x06\x03" "HEX" "\x06\x04" "0A0B" "\x06\x04" "FFFF" "\x06\x00"s +
                           address + "12345678" "\x06\x06" "String" "\x06\x03" "a\0b" "\x06\x03" "c\0d" "\x06\x00"s +
                           address + "80000000" "\x06\x03" "HEX" "\x06\x02" "90" "\x06\x02" "91" "\x0C\x2C\x01\x00\x00"s +
                           hint;
  EXPECT_EQ(file.Read(), want);

  fm->miRemoveAllClick(nullptr);
  Add(0x1234, false, "00", "00");
  answers.ExpectDialog(PickList(file.path, false));
  fm->btLoad->Click();
  const std::vector<std::vector<std::string>> rows = {
      {HexAddress(0x7FFFFFFF), "HEX", "0A0B", "FFFF", ""},
      {HexAddress(0x12345678), "String", "a\0b"s, "c\0d"s, ""},
      {HexAddress(0x80000000), "HEX", "90", "91", hint},
  };
  ASSERT_EQ(fm->LV->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Texts(i), rows[static_cast<size_t>(i)]) << i;
    EXPECT_FALSE(Row(i).Checked()) << i;
  }
  EXPECT_EQ(fm->lbCount->Caption(), "Count: 3");
  // A loaded row is found by a later add.
  answers.ExpectMessageBox(IDNO);
  fm->AddWatch(0x80000000, false, "00", "00");
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, "Address " + HexAddress(0x80000000) + " already exists.\rRewrite ?");
}

TEST_F(WatchList, AListForAnotherPathAsksFirst) {
  struct Case {
    const char* path;
    bool asked;
    int answer;
    bool loaded;
  };
  const Case cases[] = {
      {"C:\\Other\\b.exe", true, IDNO, false},
      {"C:\\Other\\b.exe", true, IDYES, true},
      {"TS_TARGET.EXE", false, 0, true},  // only the letter case differs
  };
  const TempFile file("other.tkd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    file.Write(EncodeWatchList({c.path, {{"00401000", "HEX", "90", "91", "from file"}}}));
    fm->miRemoveAllClick(nullptr);
    Add(0x1234, false, "00", "00");
    ScriptedResponder answers;
    answers.ExpectDialog(PickList(file.path, false));
    if (c.asked) answers.ExpectMessageBox(c.answer);
    fm->btLoad->Click();
    ASSERT_EQ(answers.Boxes().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(answers.Boxes()[0].text, "Loading list for Process: \r"s + c.path);
      EXPECT_EQ(answers.Boxes()[0].caption, "Warning");
      EXPECT_EQ(answers.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONWARNING));
      EXPECT_EQ(answers.Boxes()[0].flags & 0xF, static_cast<unsigned>(MB_YESNO));
    }
    EXPECT_EQ(Addresses(), c.loaded ? std::vector<std::string>{"00401000"} : std::vector<std::string>{HexAddress(0x1234)});
  }
}

TEST_F(WatchList, ADamagedFileSaysSoAndKeepsTheRowsReadBeforeIt) {
  WatchListFile list{"ts_target.exe", {}};
  for (int i = 0; i < 3; ++i) list.rows.push_back({IntToHex(0x401000 + i, 8), "HEX", "90", "91", "row"});
  const std::string whole = EncodeWatchList(list);
  const std::string two = EncodeWatchList({list.process_path, {list.rows[0], list.rows[1]}});
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;  // empty: the row that was there stays
  };
  std::string badTag = two;
  badTag[two.size() - 28] = '\x07';  // the second row's first tag (its five texts are 28 bytes)
  const Case cases[] = {
      {"cut in the third row", whole.substr(0, two.size() + 12), {"00401000", "00401001"}},
      {"unknown tag in the second row", badTag, {"00401000"}},
      {"cut in the path", whole.substr(0, 5), {}},
  };
  const TempFile file("damaged.tkd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    file.Write(c.bytes);
    fm->miRemoveAllClick(nullptr);
    Add(0x1234, false, "00", "00");
    ScriptedResponder answers;
    answers.ExpectDialog(PickList(file.path, false));
    answers.ExpectMessageBox(IDOK);
    fm->btLoad->Click();
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, "Bad format file: " + file.path.substr(file.path.rfind('\\') + 1));
    EXPECT_EQ(answers.Boxes()[0].caption, "");
    EXPECT_EQ(answers.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_EQ(Addresses(), c.rows.empty() ? std::vector<std::string>{HexAddress(0x1234)} : c.rows);
    EXPECT_EQ(fm->lbCount->Caption(), "Count: " + std::to_string(fm->LV->Count()));
  }
  // A file that is not there.
  const TempFile missing("missing.tkd");
  ScriptedResponder answers;
  answers.ExpectDialog(PickList(missing.path, false));
  answers.ExpectMessageBox(IDOK);
  fm->btLoad->Click();
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, "Cannot open file " + missing.path + ".");
}

// ---- the list's commands -----------------------------------------------------------------

TEST_F(WatchList, MenuStateFollowsTheSelectionAndTheRows) {
  struct Case {
    int rows;
    bool selected;
    bool gotoAddr, change, remove, spec, removeAll;
  };
  const Case cases[] = {
      {0, false, false, false, false, false, false},
      {2, false, false, false, false, true, true},
      {2, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    fm->miRemoveAllClick(nullptr);
    for (int i = 0; i < c.rows; ++i) Add(0x1000 + i, false, "00", "00");
    if (c.selected) Row(1).SetSelected(true);
    fm->pm->DoPopup(fm->LV);
    EXPECT_EQ(fm->miGotoAddr->Enabled(), c.gotoAddr) << c.rows << c.selected;
    EXPECT_TRUE(fm->miAdd->Enabled());
    EXPECT_EQ(fm->miChange->Enabled(), c.change);
    EXPECT_EQ(fm->miRemove->Enabled(), c.remove);
    EXPECT_EQ(fm->miSpec->Enabled(), c.spec);
    EXPECT_EQ(fm->miRemoveAll->Enabled(), c.removeAll);
  }
}

TEST_F(WatchList, AddAsksBeforeRewritingAnAddress) {
  ScriptedResponder answers;
  const auto addRow = [&](const std::string& addr, const std::string& oldValue, const std::string& newValue,
                          const std::string& hint) {
    answers.ExpectModal([=](ui::TForm& f) {
      auto& d = static_cast<TfmChange&>(f);
      EXPECT_EQ(d.Caption(), "Add");
      EXPECT_EQ(d.cbType->Text(), "String");
      TypeKeys(d.edAddr->Handle(), addr);
      d.cbType->Pick(TfmChange::kTypeHex);
      TypeKeys(d.edOldValue->Handle(), oldValue);
      TypeKeys(d.edNewValue->Handle(), newValue);
      TypeKeys(d.edHint->Handle(), hint);
      ClickButton(*d.btOk);
    });
    fm->miAdd->Click();
  };
  addRow("401000", "0A0B", "ffff", "first");
  ASSERT_EQ(fm->LV->Count(), 1);
  EXPECT_EQ(Texts(0), (std::vector<std::string>{HexAddress(0x401000), "HEX", "0A0B", "FFFF", "first"}));
  EXPECT_EQ(fm->lbCount->Caption(), "Count: 1");
  // No: a second row with the same address.
  answers.ExpectMessageBox(IDNO);
  addRow("401000", "01", "02", "second");
  ASSERT_EQ(fm->LV->Count(), 2);
  EXPECT_EQ(Texts(1)[4], "second");
  // Yes: the first row takes the new kind, values and hint.
  answers.ExpectMessageBox(IDYES);
  addRow("401000", "03", "04", "third");
  ASSERT_EQ(fm->LV->Count(), 2);
  EXPECT_EQ(Texts(0), (std::vector<std::string>{HexAddress(0x401000), "HEX", "03", "04", "third"}));
  EXPECT_EQ(Shown(0), Texts(0)) << "the list shows the rewritten row";
  EXPECT_EQ(Shown(1), Texts(1));
  EXPECT_EQ(Texts(1)[2], "01");
  ASSERT_EQ(answers.Boxes().size(), 2u);
  EXPECT_EQ(answers.Boxes()[1].text, "Address " + HexAddress(0x401000) + " already exists.\rRewrite ?");
  EXPECT_EQ(answers.Boxes()[1].flags & 0xF, static_cast<unsigned>(MB_YESNO));
  // Cancel adds nothing.
  answers.ExpectModal([](ui::TForm& f) { ClickButton(*static_cast<TfmChange&>(f).btCancel); });
  fm->miAdd->Click();
  EXPECT_EQ(fm->LV->Count(), 2);
}

TEST_F(WatchList, ChangeEditsTheFirstSelectedRow) {
  ScriptedResponder answers;
  Add(0x401000, false, "0A0B", "", false);
  Add(0x402000, true, "abc", "xyz", false);
  Row(1).SetSubItem(3, "hint");
  Row(0).SetSelected(true);
  Row(1).SetSelected(true);
  Row(0).SetChecked(true);
  answers.ExpectModal([&](ui::TForm& f) {
    auto& d = static_cast<TfmChange&>(f);
    EXPECT_EQ(d.Caption(), "Change");
    EXPECT_EQ(d.edAddr->Text(), HexAddress(0x401000));
    EXPECT_EQ(d.cbType->Text(), "HEX");
    EXPECT_EQ(d.edOldValue->Text(), "0A0B");
    EXPECT_TRUE(d.btOldIns->Enabled());
    // The new value must be as long as the old.
    answers.ExpectMessageBox(IDOK);
    ClickButton(*d.btOk);
    TypeKeys(d.edNewValue->Handle(), "c0de");
    TypeKeys(d.edHint->Handle(), "changed");
    ClickButton(*d.btOk);
  });
  fm->miChange->Click();
  ASSERT_GE(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, "Length of NewValue must be 4 !");
  EXPECT_EQ(Texts(0), (std::vector<std::string>{HexAddress(0x401000), "HEX", "0A0B", "C0DE", "changed"}));
  EXPECT_TRUE(Row(0).Checked());
  EXPECT_EQ(Texts(1)[3], "xyz");
  // A changed address is found by a later add.
  answers.ExpectModal([&](ui::TForm& f) {
    auto& d = static_cast<TfmChange&>(f);
    d.edAddr->SetText("");
    TypeKeys(d.edAddr->Handle(), HexAddress(0x403000));
    ClickButton(*d.btOk);
  });
  fm->miChange->Click();
  EXPECT_EQ(Texts(0)[0], HexAddress(0x403000));
  answers.ExpectMessageBox(IDNO);
  fm->AddWatch(0x403000, false, "00", "00");
  EXPECT_EQ(answers.Boxes().back().text, "Address " + HexAddress(0x403000) + " already exists.\rRewrite ?");
  EXPECT_EQ(fm->LV->Count(), 3);
}

TEST_F(WatchList, RemoveTakesEverySelectedRowAndDeleteKeyDoesTheSame) {
  for (int i = 0; i < 5; ++i) Add(0x1000 + i, false, "00", "00");
  Row(1).SetSelected(true);
  Row(3).SetSelected(true);
  fm->miRemove->Click();
  EXPECT_EQ(Addresses(), (std::vector<std::string>{HexAddress(0x1000), HexAddress(0x1002), HexAddress(0x1004)}));
  EXPECT_EQ(fm->lbCount->Caption(), "Count: 3");
  Row(0).SetSelected(true);
  fm->LV->SetFocus();
  PressKey(fm->LV->Handle(), VK_DELETE);
  EXPECT_TRUE(WaitFor([&] { return fm->LV->Count() == 2; }));
  EXPECT_EQ(Addresses(), (std::vector<std::string>{HexAddress(0x1002), HexAddress(0x1004)}));
  fm->miRemoveAll->Click();
  EXPECT_EQ(fm->LV->Count(), 0);
  EXPECT_EQ(fm->lbCount->Caption(), "Count: 0");
}

TEST_F(WatchList, SpecificActsOnTheRowsThatEqualTheValue) {
  struct Case {
    ui::TRadioButton* TfmSpecific::*column;
    const char* value;
    ui::TRadioButton* TfmSpecific::*operation;
    std::vector<std::string> rows;  // left
    std::vector<bool> checked;
    std::vector<bool> selected;
  };
  const std::string a = HexAddress(0x1000), b = HexAddress(0x1001), c = HexAddress(0x1002);
  const Case cases[] = {
      {&TfmSpecific::rbType, "HEX", &TfmSpecific::rbCheck, {a, b, c}, {true, false, true}, {false, false, false}},
      {&TfmSpecific::rbNewValue, "90", &TfmSpecific::rbRemove, {b}, {false}, {false}},
      // Select adds to the selection: the first row stays selected.
      {&TfmSpecific::rbHint, "h", &TfmSpecific::rbSelect, {a, b, c}, {false, false, false}, {true, true, false}},
      {&TfmSpecific::rbAddress, "1001", &TfmSpecific::rbRemove, {a, b, c}, {false, false, false},
       {false, false, false}},  // texts, not numbers
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    fm->miRemoveAllClick(nullptr);
    Add(0x1000, false, "90", "90");
    Add(0x1001, true, "ab", "ab");
    Add(0x1002, false, "90", "90");
    Row(1).SetSubItem(3, "h");
    Row(2).SetSubItem(3, "H");
    Row(0).SetSelected(true);
    ScriptedResponder answers;
    answers.ExpectModal([&](ui::TForm& f) {
      auto& d = static_cast<TfmSpecific&>(f);
      EXPECT_EQ(d.edValue->Text(), "90") << "the first selected row's NewValue";
      ClickButton(*(d.*k.column));
      ClickButton(*(d.*k.operation));
      d.edValue->SetText("");
      TypeKeys(d.edValue->Handle(), k.value);
      ClickButton(*d.btOk);
    });
    fm->miSpec->Click();
    EXPECT_EQ(Addresses(), k.rows);
    for (int i = 0; i < fm->LV->Count(); ++i) {
      EXPECT_EQ(Row(i).Checked(), k.checked[static_cast<size_t>(i)]) << i;
      if (k.operation == &TfmSpecific::rbSelect) {
        EXPECT_EQ(Row(i).Selected(), k.selected[static_cast<size_t>(i)]) << i;
      }
    }
    EXPECT_EQ(fm->lbCount->Caption(), "Count: " + std::to_string(k.rows.size()));
  }
}

TEST_F(WatchList, ColumnClicksSortAscendingThenDescending) {
  Add(0x80000000, false, "02", "b");
  Add(0x7FFFFFFF, true, "1", "A");
  Add(0x00000010, false, "03", "c");
  const std::string lo = HexAddress(0x10), mid = HexAddress(0x7FFFFFFF), hi = HexAddress(0x80000000);
  fm->LV->OnColumnClick(fm->LV, 0);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{lo, mid, hi}));
  fm->LV->OnColumnClick(fm->LV, 0);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{hi, mid, lo}));
  // NewValue, case-insensitive; a new column starts ascending.
  fm->LV->OnColumnClick(fm->LV, 3);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{mid, hi, lo}));
  fm->LV->OnColumnClick(fm->LV, 3);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{lo, hi, mid}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(i), Texts(i)) << "the list shows the sorted rows " << i;
  // A damaged address stops the sort with the conversion error, the order kept.
  Row(0).SetCaption("XYZ");
  EXPECT_THROW(fm->LV->OnColumnClick(fm->LV, 0), EConvertError);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{"XYZ", hi, mid}));
}

TEST_F(WatchList, GoToAddressShowsThePageWithTheCursorOnTheByte) {
  const uint64_t planted = target.plant_address();
  Add(0x1000, false, "00", "00");
  Add(planted, false, "00", "00");
  Row(1).SetSelected(true);
  const std::string startBox = fm->cbStart->Text();
  // Enter typed into the list, through the form's dialog keys.
  fm->LV->SetFocus();
  PressDialogKey(*fm->LV, VK_RETURN);
  ASSERT_EQ(fm->FAddress, GoPageAddress(planted));
  const GridCell cell = CellOfOffset(planted - GoPageAddress(planted));
  EXPECT_EQ(fm->sg->Row(), cell.row);
  EXPECT_EQ(fm->sg->Col(), cell.col);
  EXPECT_EQ(fm->sg->Cell(cell.col, cell.row), IntToHex(fixture::kPlantBytes[0], 2));
  EXPECT_EQ(fm->cbStart->Text(), startBox);
  // The double click does the same for the selected row.
  Go(target.exec_address());
  fm->LV->OnDblClick(fm->LV);
  EXPECT_EQ(fm->FAddress, GoPageAddress(planted));
}

TEST_F(WatchList, AddToListViewTakesTheSelectionColumnByColumn) {
  const uint64_t planted = target.plant_address();
  Go(planted);
  const uint64_t page = fm->FAddress;
  const GridCell first = CellOfOffset(planted - page);
  const std::string rowAddress = HexAddress(page + (first.row - 1) * 16);
  ASSERT_LE(first.col, 13);
  // Editing mode: the current cell only.
  fm->sg->SetCol(first.col);
  fm->sg->SetRow(first.row);
  fm->miAddToLV->Click();
  ASSERT_EQ(fm->LV->Count(), 1);
  EXPECT_EQ(Texts(0), (std::vector<std::string>{HexAddress(planted), "HEX", "C0", "", ""}));
  fm->miRemoveAllClick(nullptr);
  // Multiselect: two columns of two rows, then the Text column.
  fm->cbMulti->Click();
  fm->sg->SetSelection({first.col, first.row, first.col + 1, first.row + 1});
  fm->miAddToLV->Click();
  const std::vector<std::string> want = {HexAddress(planted), HexAddress(planted + 16), HexAddress(planted + 1),
                                         HexAddress(planted + 17)};
  EXPECT_EQ(Addresses(), want);
  EXPECT_EQ(Texts(2)[2], "DE");
  EXPECT_EQ(fm->lbCount->Caption(), "Count: 4");
  fm->sg->SetSelection({17, first.row, 17, first.row});
  fm->miAddToLV->Click();
  ASSERT_EQ(fm->LV->Count(), 5);
  EXPECT_EQ(Texts(4)[0], rowAddress);
  EXPECT_EQ(Texts(4)[1], "String");
  EXPECT_EQ(Texts(4)[2], Utf8ToAnsi(fm->sg->Cell(17, first.row))) << "the row holds the bytes the cell shows";
  EXPECT_EQ(Texts(4)[2].size(), 16u);
  // A click on Stop Fill waiting in the queue ends the loop before a cell.
  fm->miRemoveAllClick(nullptr);
  fm->sg->SetSelection({1, 1, 16, 16});
  PostMessageA(fm->btStopFill->Handle(), BM_CLICK, 0, 0);
  fm->miAddToLV->Click();
  EXPECT_TRUE(fm->FStop);
  EXPECT_EQ(fm->LV->Count(), 0);
  // A click before it does not count: the flag is cleared first.
  fm->miAddToLV->Click();
  EXPECT_EQ(fm->LV->Count(), 256);
}

TEST_F(WatchList, AddToListViewOfAnAddressThereAsks) {
  ScriptedResponder answers;
  const uint64_t planted = target.plant_address();
  Go(planted);
  const GridCell cell = CellOfOffset(planted - fm->FAddress);
  Add(planted, false, "FF", "FF");
  fm->sg->SetCol(cell.col);
  fm->sg->SetRow(cell.row);
  answers.ExpectMessageBox(IDYES);
  fm->miAddToLV->Click();
  ASSERT_EQ(fm->LV->Count(), 1);
  EXPECT_EQ(Texts(0), (std::vector<std::string>{HexAddress(planted), "HEX", "C0", "", ""}));
}

// ---- resources ---------------------------------------------------------------------------

TEST_F(WatchList, ViewersWithWatchRowsAndTheTimerGiveBackWhatTheyTake) {
  fm.reset();
  const auto cycle = [&] {
    ScriptedResponder answers;
    auto viewer = Open();
    for (int i = 0; i < 40; ++i) viewer->AddWatch(target.plant_address() + i, i % 2 == 0, "00", "00");
    viewer->UpdateCount();
    answers.ExpectModal([](ui::TForm& f) { ClickButton(*static_cast<TfmChange&>(f).btCancel); });
    viewer->miAdd->Click();
    answers.ExpectModal([](ui::TForm& f) { ClickButton(*static_cast<TfmSpecific&>(f).btCancel); });
    viewer->miSpec->Click();
    viewer->cbOnTimer->Click();
    viewer->WriteCheckedValues();
  };
  EXPECT_TRUE(LeavesNothing(cycle, 6));
}

}  // namespace
}  // namespace ts::test
