// The memory viewer's stored search results on the fixture target under
// Wine: the question after a super fast search, the "0" button, the
// insertion into the watch list with "Stop Fill", the pre-search check.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/address_width.h"
#include "base/ansi_case.h"
#include "base/hex_text.h"
#include "memory/UDump.h"
#include "platform/memory.h"
#include "platform/process_memory_source.h"
#include "search/UProgress.h"
#include "search/scanner.h"
#include "wine/support/fixture_process.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"
#include "wine/memory/viewer_on_target.h"
#include "wine/memory/watch_row.h"

namespace ts::test {
namespace {

using memory::TfmDumpMem;

std::string HexAddress(uint64_t v) { return IntToHex(v, kEditionAddress.digits); }

void WriteTarget(HANDLE process, uintptr_t address, const std::string& bytes) {
  ASSERT_TRUE(platform::WriteProcessMemory(process, address, bytes.data(), bytes.size()));
}

// Below 64 KB nothing is ever mapped.
constexpr uint64_t kUnreadable = 0x8000;

class Found : public ViewerOnTarget {
 protected:
  // The i-th place of a value planted by the test: in the zero part of the
  // planted block, between its text and its second page.
  uint64_t Place(int i) const { return target.plant_block_address() + 0x400 + 0x40 * static_cast<uint64_t>(i); }
  void Plant(int count, const std::string& bytes) {
    for (int i = 0; i < count; ++i) WriteTarget(target.handle(), static_cast<uintptr_t>(Place(i)), bytes);
  }

  // A super fast search of the planted block into the viewer's stored
  // results, then the viewer's question, as the search ends.
  uint32_t SuperFast(const std::string& value, bool isString, bool caseSensitive) {
    std::unique_ptr<platform::ProcessMemorySource> source = platform::ProcessMemorySource::Open(target.pid());
    EXPECT_NE(source, nullptr);
    if (!source) return 0;
    SearchRequest request;
    request.StartAddress = target.plant_block_address();
    request.FinishAddress = request.StartAddress + fixture::kPlantSize;
    request.Value = value;
    request.IsString = isString;
    request.CaseSensitive = caseSensitive;
    const ProtectSelection protects;
    SearchEnvironment env;
    env.modules = &fm->FModules;
    env.pageSize = fm->FPageSize;
    env.upper = &SystemUpper();
    env.protects = &protects;
    SearchFrame frame;
    const uint32_t hits = SearchSuperFast(*source, request, env, frame, fm->FFound);
    source.reset();
    fm->AskInsertFound();
    return hits;
  }

  std::vector<std::string> StoredAddresses() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < fm->FFound.Count(); ++i) out.push_back(HexAddress(fm->FFound.AddressAt(i)));
    return out;
  }
  std::vector<std::string> Row(int i) const {
    const WatchRow r(*fm, i);
    return {r.Caption(), r.Text(1), r.Text(2), r.Text(3), r.Text(4)};
  }
  // Nothing of an insertion is left holding the viewer.
  void ExpectInsertionReleased() const {
    EXPECT_FALSE(fm->FoundInUse());
    EXPECT_FALSE(fm->LV->Updating());
    EXPECT_EQ(ui::Screen->Cursor(), ui::crDefault);
  }
};

// ---- the question and the "0" button ----------------------------------------------------------

TEST_F(Found, TheQuestionCarriesTheCountAndTheButtonShowsItWhateverTheAnswer) {
  const std::string value = "Qv9#zz";
  Plant(12, value);
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    ScriptedResponder answers;
    answers.ExpectMessageBox(answer);
    fm->miRemoveAllClick(nullptr);
    // A row already at the first place: the insertion asks to rewrite it.
    fm->AddWatch(Place(0), false, "00", "11");
    if (answer == IDYES) answers.ExpectMessageBox(IDYES);
    EXPECT_EQ(SuperFast(value, true, true), 12u);
    ASSERT_GE(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, "Found is: 12\rInsert to ListView ?");
    EXPECT_EQ(answers.Boxes()[0].caption, "Question");
    EXPECT_EQ(answers.Boxes()[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
    // The records stay either way.
    ASSERT_EQ(fm->FFound.Count(), 12u);
    EXPECT_EQ(fm->btClearMem->Caption(), "12");
    ExpectInsertionReleased();
    if (answer == IDNO) {
      EXPECT_EQ(answers.Boxes().size(), 1u);
      EXPECT_EQ(fm->LV->Count(), 1);
      EXPECT_EQ(Row(0), (std::vector<std::string>{HexAddress(Place(0)), "HEX", "00", "11", ""}));
      continue;
    }
    ASSERT_EQ(answers.Boxes().size(), 2u);
    EXPECT_EQ(answers.Boxes()[1].text, "Address " + HexAddress(Place(0)) + " already exists.\rRewrite ?");
    // The listed row rewritten, the other eleven appended in the order found.
    ASSERT_EQ(fm->LV->Count(), 12);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(Row(i), (std::vector<std::string>{HexAddress(Place(i)), "String", value, "", ""})) << i;
    EXPECT_EQ(fm->lbCount->Caption(), "Count: 12");
  }
  // The "0" button clears them; the rows stay.
  ClickButton(*fm->btClearMem);
  EXPECT_EQ(fm->btClearMem->Caption(), "0");
  EXPECT_TRUE(fm->FFound.Empty());
  EXPECT_EQ(fm->LV->Count(), 12);
}

TEST_F(Found, ASearchThatFindsNothingAsksNothingAndShowsZero) {
  Plant(3, "Kx2@");
  ScriptedResponder answers;
  answers.ExpectMessageBox(IDNO);
  SuperFast("Kx2@", true, true);
  ASSERT_EQ(fm->btClearMem->Caption(), "3");
  // The next search finds nothing: no question, and the earlier count goes.
  EXPECT_EQ(SuperFast("Kx2@ not there", true, true), 0u);
  EXPECT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(fm->btClearMem->Caption(), "0");
  EXPECT_TRUE(fm->FFound.Empty());
  EXPECT_EQ(fm->LV->Count(), 0);
}

TEST_F(Found, EachKindOfSearchInsertsRowsOfItsKindWithTheValueItFoundWith) {
  const uint64_t text = target.plant_block_address() + fixture::kPlantTextOffset;
  struct Case {
    const char* value;
    bool isString, caseSensitive;
    uint64_t address;
    const char* type;
    const char* oldValue;
  };
  const Case cases[] = {
      {"Watch me", true, true, text, "String", "Watch me"},
      {"wATCH ME", true, false, text, "String", "WATCH ME"},  // upper-cased
      {"C0DE5AA5", false, false, target.plant_address(), "HEX", "C0DE5AA5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScriptedResponder answers;
    answers.ExpectMessageBox(IDYES);
    fm->miRemoveAllClick(nullptr);
    EXPECT_EQ(SuperFast(c.value, c.isString, c.caseSensitive), 1u);
    ASSERT_EQ(fm->LV->Count(), 1);
    EXPECT_EQ(Row(0), (std::vector<std::string>{HexAddress(c.address), c.type, c.oldValue, "", ""}));
    EXPECT_FALSE(WatchRow(*fm, 0).Checked());
    EXPECT_EQ(fm->lbCount->Caption(), "Count: 1");
    EXPECT_EQ(fm->btClearMem->Caption(), "1");
  }
}

// ---- the insertion --------------------------------------------------------------------------

// What a person does while a large insertion runs, driven by a thread timer
// the insertion's message pumping dispatches: once rows have appeared, the
// "0" button and the pre-search check (the Search button's check of the
// stored list); once more rows have, "Stop Fill".
struct DuringInsertion {
  TfmDumpMem* fm = nullptr;
  bool stop = true;
  int clearedAt = -1, stoppedAt = -1;
  size_t storedAtClear = 0;
  std::string captionAtClear;
};
DuringInsertion* during = nullptr;

void CALLBACK DuringInsertionTick(HWND, UINT, UINT_PTR, DWORD) {
  DuringInsertion& d = *during;
  const int rows = d.fm->LV->Count();
  if (rows == 0) return;
  if (d.clearedAt < 0) {
    d.clearedAt = rows;
    ClickButton(*d.fm->btClearMem);
    d.fm->CheckFound("no such value", true);
    d.storedAtClear = d.fm->FFound.Count();
    d.captionAtClear = d.fm->btClearMem->Caption();
  } else if (d.stop && d.stoppedAt < 0 && rows > d.clearedAt) {
    d.stoppedAt = rows;
    ClickButton(*d.fm->btStopFill);
  }
}

TEST_F(Found, StopFillEndsALargeInsertionKeepingTheRowsSoFarAndTheStoredListStaysMeanwhile) {
  constexpr int kRecords = 200000;  // many pump intervals long, however cheap a row is
  const uint64_t base = target.plant_block_address();
  // Two runs of values, a String one and a HEX one.
  const auto address = [&](int i) { return base + 3 * static_cast<uint64_t>(i); };
  const auto isHex = [](int i) { return i >= kRecords / 2; };
  for (int i = 0; i < kRecords; ++i) fm->FFound.AddFound(address(i), isHex(i) ? "0A0B" : "ab", isHex(i));
  fm->ShowFoundCount();
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "Stop Fill pressed" : "run to the end");
    fm->miRemoveAllClick(nullptr);
    ScriptedResponder answers;
    answers.ExpectMessageBox(IDYES);
    DuringInsertion d;
    d.fm = fm.get();
    d.stop = stop;
    during = &d;
    const UINT_PTR timer = SetTimer(nullptr, 0, 1, DuringInsertionTick);
    fm->AskInsertFound();
    KillTimer(nullptr, timer);
    during = nullptr;

    ASSERT_GT(d.clearedAt, 0) << "the insertion pumped no message while it ran";
    EXPECT_EQ(d.storedAtClear, static_cast<size_t>(kRecords));
    EXPECT_EQ(d.captionAtClear, std::to_string(kRecords));
    const int rows = fm->LV->Count();
    if (stop) {
      ASSERT_GT(d.stoppedAt, d.clearedAt);
      // Ended before the next record, the rows so far kept.
      EXPECT_EQ(rows, d.stoppedAt);
      EXPECT_TRUE(fm->FStop);
    } else {
      EXPECT_EQ(rows, kRecords);
    }
    // Every row is its record, also those inserted after the "0" click.
    for (int i = 0; i < rows; ++i) {
      const std::vector<std::string> want = {HexAddress(address(i)), isHex(i) ? "HEX" : "String",
                                             isHex(i) ? "0A0B" : "ab", "", ""};
      if (Row(i) != want) {
        ADD_FAILURE() << "row " << i << ": " << Row(i)[0] << " " << Row(i)[1] << " " << Row(i)[2];
        break;
      }
    }
    EXPECT_EQ(fm->lbCount->Caption(), "Count: " + std::to_string(rows));
    EXPECT_EQ(fm->FFound.Count(), static_cast<size_t>(kRecords));
    EXPECT_EQ(fm->btClearMem->Caption(), std::to_string(kRecords));
    ExpectInsertionReleased();
  }
  // Once the insertion is over, the button acts.
  ClickButton(*fm->btClearMem);
  EXPECT_EQ(fm->btClearMem->Caption(), "0");
  EXPECT_TRUE(fm->FFound.Empty());
}

TEST_F(Found, AnErrorInTheInsertionReleasesTheListTheCursorAndTheStoredResults) {
  for (int i = 0; i < 5; ++i) fm->FFound.AddFound(Place(i), "ab", false);
  fm->AddWatch(Place(2), true, "zz", "");
  {
    ScriptedResponder answers;
    answers.ExpectMessageBox(IDYES);
    // The "Rewrite ?" question fails, as a message box can.
    answers.ExpectMessageBox([](const AskedBox&) -> int { throw std::runtime_error("no message box"); });
    EXPECT_THROW(fm->AskInsertFound(), std::runtime_error);
  }
  ExpectInsertionReleased();
  EXPECT_EQ(fm->LV->Count(), 3) << "the row there and the two inserted before the error";
  // The viewer goes on: another insertion, then the "0" button.
  {
    ScriptedResponder answers;
    answers.ExpectMessageBox(IDYES);
    // Places 0 to 2 are listed: each gets a second row.
    for (int i = 0; i < 3; ++i) answers.ExpectMessageBox(IDNO);
    fm->AskInsertFound();
  }
  EXPECT_EQ(fm->LV->Count(), 8);
  EXPECT_EQ(fm->btClearMem->Caption(), "5");
  ClickButton(*fm->btClearMem);
  EXPECT_EQ(fm->btClearMem->Caption(), "0");
  EXPECT_TRUE(fm->FFound.Empty());
}

// ---- the pre-search check -------------------------------------------------------------------

TEST_F(Found, ThePreSearchCheckKeepsWhatStillHoldsTheValueAndWhatCannotBeRead) {
  const std::string value = "Pq3$";
  struct Case {
    const char* name;
    const char* search;  // the value searched for
    bool isString;
    const char* check;  // the value checked
    bool caseSensitive;
    bool unreadable;  // a stored record no read reaches
    std::vector<int> kept;  // places kept
  };
  // The target then changes places 1, 4 and 7 and the case of place 5.
  const Case cases[] = {
      {"case-sensitive", "Pq3$", true, "Pq3$", true, true, {0, 2, 3, 6, 8, 9}},
      {"case-insensitive", "Pq3$", true, "pQ3$", false, true, {0, 2, 3, 5, 6, 8, 9}},
      {"hex records", "50713324", false, "50713324", false, true, {0, 2, 3, 6, 8, 9}},
      {"hex records by their kind", "50713324", false, "Pq3$", true, true, {}},
      {"string records by their kind", "Pq3$", true, "50713324", false, true, {}},
      {"a longer value", "Pq3$", true, "Pq3$x", true, true, {}},
      {"a shorter value", "Pq3$", true, "Pq3", true, true, {}},
      {"nothing left", "Pq3$", true, "Pq3$x", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plant(10, value);
    ScriptedResponder answers;
    answers.ExpectMessageBox(IDNO);
    ASSERT_EQ(SuperFast(c.search, c.isString, true), 10u);
    if (c.unreadable) fm->FFound.AddFound(kUnreadable, c.search, !c.isString);
    for (int i : {1, 4, 7}) WriteTarget(target.handle(), static_cast<uintptr_t>(Place(i)), "Pq3%");
    WriteTarget(target.handle(), static_cast<uintptr_t>(Place(5)), "pQ3$");

    std::vector<std::string> want;
    for (int i : c.kept) want.push_back(HexAddress(Place(i)));
    if (c.unreadable) want.push_back(HexAddress(kUnreadable));
    if (!want.empty()) answers.ExpectMessageBox(IDNO);
    fm->CheckFound(c.check, c.caseSensitive);
    EXPECT_EQ(StoredAddresses(), want);
    if (!want.empty())
      EXPECT_EQ(answers.Boxes().back().text, "Found is: " + std::to_string(want.size()) + "\rInsert to ListView ?");
    else
      EXPECT_EQ(answers.Boxes().size(), 1u) << "no question when nothing is left";
    EXPECT_EQ(fm->btClearMem->Caption(), std::to_string(want.size()));
    EXPECT_EQ(fm->LV->Count(), 0);
  }
}

TEST_F(Found, ThePreSearchCheckInsertsWhatIsLeftOnYes) {
  Plant(4, "Zr5&");
  ScriptedResponder answers;
  answers.ExpectMessageBox(IDNO);
  SuperFast("Zr5&", true, true);
  WriteTarget(target.handle(), static_cast<uintptr_t>(Place(0)), "Zr5*");
  answers.ExpectMessageBox(IDYES);
  fm->CheckFound("Zr5&", true);
  ASSERT_EQ(fm->LV->Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Row(i), (std::vector<std::string>{HexAddress(Place(i + 1)), "String", "Zr5&", "", ""}));
  EXPECT_EQ(fm->btClearMem->Caption(), "3");
}

TEST_F(Found, ThePreSearchCheckOfAProcessGoneSaysProcessClosedAndKeepsTheResults) {
  Plant(3, "Mm8!");
  ScriptedResponder answers;
  answers.ExpectMessageBox(IDNO);
  SuperFast("Mm8!", true, true);
  const std::vector<std::string> stored = StoredAddresses();
  ASSERT_EQ(stored.size(), 3u);
  struct Case {
    const char* name;
    bool ended;  // else another process took the identifier
  };
  for (const Case c : {Case{"another process took the identifier", false}, Case{"ended", true}}) {
    SCOPED_TRACE(c.name);
    if (c.ended)
      target.Stop();
    else
      platform::ForceCreationTime(target.pid(), fm->FIdentity.created + 1);
    answers.ExpectMessageBox(IDOK);
    fm->CheckFound("changed", true);
    EXPECT_EQ(answers.Boxes().back().text, "Process closed");
    EXPECT_EQ(answers.Boxes().back().caption, "Warning");
    EXPECT_EQ(answers.Boxes().back().flags, static_cast<unsigned>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(StoredAddresses(), stored);
    EXPECT_EQ(fm->btClearMem->Caption(), "3");
    platform::ForceCreationTime(target.pid(), 0);
  }
}

// ---- resources ------------------------------------------------------------------------------

TEST_F(Found, ViewersWithStoredResultsInsertedGiveBackWhatTheyTake) {
  fm.reset();
  Plant(20, "Lk4%");
  const auto cycle = [&] {
    ScriptedResponder answers;
    fm = Open();
    answers.ExpectMessageBox(IDYES);
    SuperFast("Lk4%", true, false);
    answers.ExpectMessageBox(IDNO);
    fm->CheckFound("lk4%", false);
    ClickButton(*fm->btClearMem);
    fm.reset();
  };
  EXPECT_TRUE(LeavesNothing(cycle, 20));
}

}  // namespace
}  // namespace ts::test
