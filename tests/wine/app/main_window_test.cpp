// The main window on real processes under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/UAbout.h"
#include "app/UMain.h"
#include "base/text_compare.h"
#include "platform/family.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/wide_text.h"
#include "wine/app/main_window_fixture.h"
#include "wine/support/fixture_process.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {


TEST_F(MainWindow, FixtureAppearsWithItsPathAndGoesWhenItExits) {
  DWORD pid;
  {
    FixtureProcess target;
    ASSERT_TRUE(target.ok()) << target.error();
    pid = target.pid();
    fm->btRefreshClick(fm.get());
    TListItem* row = RowOf(pid);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(SamePath(row->Caption(), fixture::kTargetExe)) << row->Caption();
    EXPECT_TRUE(SamePath(row->SubItem(0), FixtureProcess::TargetPath())) << row->SubItem(0);
    // One image per file, at the same index in both lists.
    EXPECT_GE(row->ImageIndex(), 0);
    EXPECT_LT(row->ImageIndex(), fm->ilSmall->Count());
    EXPECT_LE(fm->ilSmall->Count(), fm->LV->Count());
    EXPECT_EQ(fm->ilLarge->Count(), fm->ilSmall->Count());
    EXPECT_EQ(fm->lbCount->Caption(), "Count: " + std::to_string(fm->LV->Count()));
    // Our own process is listed too, and the idle process never is.
    EXPECT_NE(RowOf(platform::GetCurrentProcessId()), nullptr);
    EXPECT_EQ(RowOf(0), nullptr);
    EXPECT_EQ(fm->LV->ColumnCaption(0), "Process name");
    EXPECT_EQ(fm->LV->ColumnCaption(1), "Path");
    EXPECT_EQ(fm->LV->ColumnCount(), 2);
    ExpectProcessButtons(true);
    EXPECT_EQ(fm->LV->PopupMenu(), fm->pm);
  }
  fm->btRefreshClick(fm.get());
  EXPECT_EQ(RowOf(pid), nullptr);
}

// The count stands at the right end of the bottom panel, over its whole height.
TEST_F(MainWindow, CountLabelStandsAtTheRightOfTheBottomPanel) {
  fm->Show();
  PumpMessages();
  EXPECT_EQ(fm->lbCount->Parent(), fm->pnBottom);
  EXPECT_EQ(fm->lbCount->Left() + fm->lbCount->Width(), fm->pnBottom->Width());
  EXPECT_GT(fm->lbCount->Left(), fm->chbStayOnTop->Left() + fm->chbStayOnTop->Width());
  EXPECT_EQ(fm->lbCount->Top(), 0);
  EXPECT_EQ(fm->lbCount->Height(), fm->pnBottom->Height());
}

TEST_F(MainWindow, KillReportsBottomToTopAndRemovesRows) {
  FixtureProcess first, second;
  ASSERT_TRUE(first.ok() && second.ok());
  fm->btRefreshClick(fm.get());
  TListItem* a = RowOf(first.pid());
  TListItem* b = RowOf(second.pid());
  ASSERT_TRUE(a && b);
  const int countBefore = fm->LV->Count();
  fm->LV->ClearSelection();
  a->SetSelected(true);
  b->SetSelected(true);
  const std::string lower = a->Index() > b->Index() ? a->Caption() : b->Caption();
  const std::string upper = a->Index() > b->Index() ? b->Caption() : a->Caption();

  ScriptedResponder responder;
  responder.ExpectMessageBox();
  fm->btKillClick(fm.get());
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].caption, "Information");
  EXPECT_EQ(responder.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
  EXPECT_EQ(responder.Boxes()[0].text, lower + " - killed\r" + upper + " - killed\r");
  // The rows go at once, without a refresh.
  EXPECT_EQ(fm->LV->Count(), countBefore - 2);
  EXPECT_EQ(RowOf(first.pid()), nullptr);
  EXPECT_EQ(RowOf(second.pid()), nullptr);
  EXPECT_EQ(fm->lbCount->Caption(), "Count: " + std::to_string(countBefore - 2));
  EXPECT_TRUE(WaitFor([&] { return first.exited() && second.exited(); }));
  // A refresh agrees: both are gone.
  fm->btRefreshClick(fm.get());
  EXPECT_EQ(RowOf(first.pid()), nullptr);
  EXPECT_EQ(RowOf(second.pid()), nullptr);
}

TEST_F(MainWindow, KillWithoutSelectionOnlyCounts) {
  fm->LV->ClearSelection();
  ScriptedResponder responder;  // no box expected
  fm->btKillClick(fm.get());
  EXPECT_EQ(fm->lbCount->Caption(), "Count: " + std::to_string(fm->LV->Count()));
}

TEST_F(MainWindow, DriversModeListsWhatTheSystemReports) {
  fm->rbDriv->Click();
  EXPECT_TRUE(fm->DriversMode());
  EXPECT_EQ(fm->LV->ColumnCount(), 3);
  EXPECT_EQ(fm->LV->ColumnCaption(0), "Driver name");
  EXPECT_EQ(fm->LV->ColumnCaption(2), "Base address");
  EXPECT_EQ(fm->lbCount->Caption(), "Count: " + std::to_string(fm->LV->Count()));
  EXPECT_EQ(fm->LV->PopupMenu(), nullptr);
  ExpectProcessButtons(false);
  // "Base address" sorts nothing.
  const auto before = Column(-1);
  fm->LVColumnClick(fm.get(), 2);
  EXPECT_EQ(Column(-1), before);
  fm->rbProc->Click();
  EXPECT_EQ(fm->LV->ColumnCount(), 2);
  ExpectProcessButtons(true);
}

TEST_F(MainWindow, NineXFamilyUsesToolhelpAndListsNoDrivers) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok()) << target.error();
  platform::ForcePlatformFamily(platform::Family::Win9x);
  fm->btRefreshClick(fm.get());
  TListItem* row = RowOf(target.pid());
  ASSERT_NE(row, nullptr);
  const platform::ProcessEntry* entry = fm->RowEntry(row);
  ASSERT_NE(entry->record, nullptr);
  EXPECT_EQ(entry->record->th32ProcessID, target.pid());
  EXPECT_EQ(row->SubItem(0), platform::FromWide(entry->record->szExeFile));
  EXPECT_TRUE(SamePath(row->Caption(), fixture::kTargetExe)) << row->Caption();

  fm->rbDriv->Click();
  EXPECT_EQ(fm->LV->Count(), 0);
  EXPECT_EQ(fm->lbCount->Caption(), "Count: 0");
  ExpectProcessButtons(false);
}

TEST_F(MainWindow, ColumnClicksSortAndFlip) {
  FixtureProcess a, b;
  ASSERT_TRUE(a.ok() && b.ok());
  fm->btRefreshClick(fm.get());
  ASSERT_GE(fm->LV->Count(), 3);
  auto sorted = [](std::vector<std::string> v, bool ascending) {
    std::stable_sort(v.begin(), v.end(), [&](const std::string& x, const std::string& y) {
      return ascending ? CompareTextAscii(x, y) < 0 : CompareTextAscii(x, y) > 0;
    });
    return v;
  };
  auto isSorted = [&](int key, bool ascending) {
    const auto col = Column(key);
    for (size_t i = 1; i < col.size(); ++i) {
      const int c = CompareTextAscii(col[i - 1], col[i]);
      if (ascending ? c > 0 : c < 0) return false;
    }
    return true;
  };
  fm->LVColumnClick(fm.get(), 0);
  EXPECT_TRUE(isSorted(-1, true)) << testing::PrintToString(Column(-1));
  fm->LVColumnClick(fm.get(), 0);
  EXPECT_TRUE(isSorted(-1, false)) << testing::PrintToString(Column(-1));
  EXPECT_EQ(Column(-1), sorted(Column(-1), false));
  fm->LVColumnClick(fm.get(), 1);
  EXPECT_TRUE(isSorted(0, true)) << testing::PrintToString(Column(0));
  // The rows carry their data through the sort.
  ASSERT_NE(RowOf(a.pid()), nullptr);
  EXPECT_TRUE(SamePath(RowOf(a.pid())->SubItem(0), FixtureProcess::TargetPath()));
}

TEST_F(MainWindow, PopupReflectsSelectionAndPriority) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok());
  fm->btRefreshClick(fm.get());
  fm->LV->ClearSelection();
  fm->pm->DoPopup(fm->LV);
  for (ui::TMenuItem* i : {fm->miKill, fm->miExtractIcon, fm->miDump, fm->miInfo, fm->miCopyPath, fm->miWindows,
                           fm->miObjectTree, fm->miPrioritet})
    EXPECT_FALSE(i->Enabled()) << i->Name();
  EXPECT_TRUE(fm->miNew->Enabled() && fm->miPEInfo->Enabled() && fm->miRefresh->Enabled());

  TListItem* row = RowOf(target.pid());
  ASSERT_NE(row, nullptr);
  row->SetSelected(true);
  fm->miHigh->Click();
  {
    auto h = platform::OpenProcess(platform::kProcessQueryInformation, target.pid());
    EXPECT_EQ(platform::GetPriorityClass(h.get()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
  }
  fm->miNormal->SetChecked(true);
  fm->pm->DoPopup(fm->LV);
  EXPECT_TRUE(fm->miHigh->Checked());
  EXPECT_FALSE(fm->miNormal->Checked());
  for (ui::TMenuItem* i : {fm->miKill, fm->miExtractIcon, fm->miDump, fm->miInfo, fm->miCopyPath, fm->miWindows,
                           fm->miObjectTree, fm->miPrioritet})
    EXPECT_TRUE(i->Enabled()) << i->Name();

  fm->miIdle->Click();
  fm->pm->DoPopup(fm->LV);
  EXPECT_TRUE(fm->miIdle->Checked());
  EXPECT_FALSE(fm->miHigh->Checked());

  // Two rows: the single-row commands are disabled.
  ASSERT_GE(fm->LV->Count(), 2);
  fm->LV->Item(row->Index() == 0 ? 1 : 0)->SetSelected(true);
  fm->pm->DoPopup(fm->LV);
  EXPECT_TRUE(fm->miKill->Enabled());
  EXPECT_FALSE(fm->miDump->Enabled() || fm->miCopyPath->Enabled() || fm->miExtractIcon->Enabled());
}

TEST_F(MainWindow, ViewStylesStayOnTopAndAutoRefresh) {
  fm->miViewIcon->Click();
  EXPECT_EQ(fm->LV->ViewStyle(), ui::vsIcon);
  EXPECT_TRUE(fm->miViewIcon->Checked());
  EXPECT_FALSE(fm->miViewReport->Checked());
  fm->miViewList->Click();
  EXPECT_EQ(fm->LV->ViewStyle(), ui::vsList);
  fm->miViewReport->Click();
  EXPECT_EQ(fm->LV->ViewStyle(), ui::vsReport);

  fm->Show();
  fm->chbStayOnTop->Click();
  EXPECT_TRUE(fm->chbStayOnTop->Checked());
  EXPECT_EQ(fm->FormStyle(), ui::fsStayOnTop);
  EXPECT_TRUE(GetWindowLongA(fm->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  fm->chbStayOnTop->Click();
  EXPECT_FALSE(GetWindowLongA(fm->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);

  EXPECT_FALSE(fm->tm->Enabled());
  fm->miAutoRefresh->Click();
  EXPECT_TRUE(fm->miAutoRefresh->Checked());
  EXPECT_TRUE(fm->tm->Enabled());
  EXPECT_EQ(fm->tm->Interval(), 5000);
  fm->miAutoRefresh->Click();
  EXPECT_FALSE(fm->tm->Enabled());
}

TEST_F(MainWindow, ThousandRefreshesLeakNothing) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok());
  fm->btRefreshClick(fm.get());
  const LiveCounts before = CurrentLiveCounts();
  const uintptr_t probe = ProbeHandleValue();
  const std::vector<uintptr_t> slots = ProbeHandleSlots();
  const int images = fm->ilSmall->Count();
  for (int i = 0; i < 1000; ++i) fm->btRefreshClick(fm.get());
  EXPECT_EQ(CurrentLiveCounts(), before);
  EXPECT_EQ(ProbeHandleValue(), probe);
  EXPECT_EQ(ProbeHandleSlots(), slots);
  EXPECT_EQ(fm->ilSmall->Count(), images);
  EXPECT_EQ(fm->ilLarge->Count(), images);
  EXPECT_NE(RowOf(target.pid()), nullptr);
}

TEST_F(MainWindow, AboutShowsVersionAndMemory) {
  ScriptedResponder responder;
  std::string version, total, load, title;
  responder.ExpectModal([&](ui::TForm& form) {
    auto& about = dynamic_cast<app::TfmAbout&>(form);
    title = about.Caption();
    version = about.lbVer->Caption();
    total = about.lbTotalPhys->Caption();
    load = about.lbMemLoad->Caption();
    EXPECT_FALSE(about.lbAuthor->Visible());
    ASSERT_NE(about.hlAuthor, nullptr);
    EXPECT_EQ(about.hlAuthor->Caption(), about.lbAuthor->Caption());
    about.BitBtn1->Click();
  });
  fm->btAboutClick(fm.get());
  EXPECT_EQ(title, "About");
  EXPECT_EQ(version, "Version " TS_VERSION_TEXT);
  const platform::MemoryFigures m = platform::GlobalMemoryStatus();
  EXPECT_EQ(total, app::TotalPhysText(m.total_phys));
  EXPECT_EQ(load.rfind("Memory load: ", 0), 0u) << load;
  EXPECT_EQ(load.back(), '%');
}

}  // namespace
}  // namespace ts::test
