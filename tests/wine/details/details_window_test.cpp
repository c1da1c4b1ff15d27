// The process details window on real processes under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>

#include "base/path_text.h"
#include "base/address_width.h"
#include "base/hex_text.h"
#include "base/text_compare.h"
#include "details/UPInfoSInfo.h"
#include "pe/UFileInfo.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/wide_text.h"
#include "wine/support/fixture_process.h"
#include "wine/support/list_text.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using details::TfmPISI;
using ui::TListItem;

std::string Hex8(uint64_t v) { return IntToHex(v, kIdDigits); }
std::string HexAddress(uint64_t v) { return IntToHex(v, kEditionAddress.digits); }
bool SameText(const std::string& a, const std::string& b) { return CompareTextAscii(a, b) == 0; }

// SizeOfImage from a PE file's optional header (same offset in PE32 and PE32+).
uint32_t FileSizeOfImage(const std::string& path) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes) || bytes.size() < 0x40) return 0;
  uint32_t peOffset = 0, size = 0;
  std::memcpy(&peOffset, bytes.data() + 0x3C, 4);
  const size_t at = size_t{peOffset} + 4 + 20 + 56;
  if (at + 4 > bytes.size()) return 0;
  std::memcpy(&size, bytes.data() + at, 4);
  return size;
}

std::vector<std::string> ColumnOf(const ui::TListView* lv, int key) {
  std::vector<std::string> out;
  for (int i = 0; i < lv->Count(); ++i) {
    TListItem* it = lv->Item(i);
    out.push_back(key < 0 ? it->Caption() : it->SubItem(key));
  }
  return out;
}

// Whether the process can be opened for the lists; `error` receives the
// error code when it cannot.
bool ProcessOpens(DWORD pid, DWORD* error) {
  SetLastError(0);
  platform::UniqueHandle h = platform::OpenProcess(platform::kProcessQueryAndRead, pid);
  if (!h && error) *error = GetLastError();
  return h.valid();
}

// Runs a fixture process (`whileRunning` sees its identifier), ends it and
// waits until it can no longer be opened; `error` receives the code of that
// failure. Answers the identifier, or 0 when the fixture did not start or
// stayed open.
DWORD EndedFixture(const std::function<void(DWORD)>& whileRunning, DWORD* error) {
  DWORD pid;
  {
    FixtureProcess target;
    if (!target.ok()) return 0;
    pid = target.pid();
    if (whileRunning) whileRunning(pid);
  }
  return WaitFor([&] { return !ProcessOpens(pid, error); }) ? pid : 0;
}

int ColumnAlignment(ui::TListView* lv, int index) {
  LVCOLUMNA c{};
  c.mask = LVCF_FMT;
  SendMessageA(lv->Handle(), LVM_GETCOLUMNA, index, reinterpret_cast<LPARAM>(&c));
  return c.fmt & LVCFMT_JUSTIFYMASK;
}

class DetailsWindow : public testing::Test {
 protected:
  void SetUp() override { TestApplication(); }
  void TearDown() override {
    fm.reset();
    platform::ForcePlatformFamily(platform::Family::NT);
    platform::ForceOpenThreadMissing(false);
    platform::ForceHeapWalk(std::nullopt);
    platform::ForceWorkingSet(std::nullopt);
    platform::ForceCallFailure(platform::ForcedCall::TerminateThread, 0);
    platform::ForceCallFailure(platform::ForcedCall::SetThreadPriority, 0);
  }

  // A window on `pid` filled as at opening, without the modal loop.
  void Open(DWORD pid) {
    fm = ui::CreateUnique<TfmPISI>(&TestApplication());
    fm->FProcessID = pid;
    fm->ShowProcessInfoNT();
    fm->ShowSystemInfo();
    fm->ShowPage();
  }

  // A window on `pid` showing its "Threads" page.
  void OpenThreads(DWORD pid) {
    Open(pid);
    fm->pc->SelectPage(fm->ts2);
  }
  TListItem* ThreadRow(DWORD id) const { return RowWhere(-1, Hex8(id)); }

  TListItem* RowWhere(int key, const std::string& text) const {
    for (int i = 0; i < fm->LV->Count(); ++i) {
      TListItem* it = fm->LV->Item(i);
      if (SameText(key < 0 ? it->Caption() : it->SubItem(key), text)) return it;
    }
    return nullptr;
  }
  std::vector<std::string> Column(int key) const { return ColumnOf(fm->LV, key); }
  void SelectOnly(std::initializer_list<TListItem*> rows) {
    fm->LV->ClearSelection();
    for (TListItem* r : rows) r->SetSelected(true);
  }

  std::unique_ptr<TfmPISI> fm;
};

TEST_F(DetailsWindow, ModulesShowMainModuleAndDllWithBaseAndSize) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok()) << target.error();
  Open(target.pid());
  EXPECT_TRUE(fm->pc->Visible());
  EXPECT_TRUE(fm->pc->Enabled());
  EXPECT_EQ(fm->ActivePage(), details::DetailsPage::Modules);
  EXPECT_TRUE(fm->ts4->TabVisible());
  EXPECT_FALSE(fm->ts3->TabVisible());
  EXPECT_EQ(fm->LV->Parent(), fm->ts1);
  EXPECT_EQ(fm->LV->PopupMenu(), fm->pmModules);
  EXPECT_EQ(fm->LV->SmallImages(), fm->SmallIl);

  ASSERT_EQ(fm->LV->ColumnCount(), 10);
  EXPECT_EQ(fm->LV->ColumnCaption(2), "BaseSize in bytes");
  EXPECT_EQ(fm->LV->ColumnCaption(9), "ExePath");
  EXPECT_EQ(ColumnAlignment(fm->LV, 1), LVCFMT_RIGHT);
  EXPECT_EQ(ColumnAlignment(fm->LV, 3), LVCFMT_CENTER);
  EXPECT_EQ(ColumnAlignment(fm->LV, 9), LVCFMT_LEFT);

  TListItem* exe = RowWhere(-1, fixture::kTargetExe);
  TListItem* dll = RowWhere(-1, fixture::kDllName);
  ASSERT_TRUE(exe && dll) << testing::PrintToString(Column(-1));
  EXPECT_TRUE(SameText(exe->SubItem(8), FixtureProcess::TargetPath())) << exe->SubItem(8);
  EXPECT_EQ(FileSizeOfImage(exe->SubItem(8)), std::stoul(exe->SubItem(1)));
  EXPECT_EQ(exe->SubItem(0), HexAddress(std::stoull(exe->SubItem(7))));  // BaseAddr = hModule

  EXPECT_EQ(dll->SubItem(0), HexAddress(target.dll_base()));
  EXPECT_EQ(dll->SubItem(7), std::to_string(target.dll_base()));
  EXPECT_TRUE(SameText(FileNamePart(dll->SubItem(8)), fixture::kDllName));
  EXPECT_EQ(FileSizeOfImage(dll->SubItem(8)), std::stoul(dll->SubItem(1)));
  uint64_t entry = 0;
  ASSERT_TRUE(TryHexToUInt(dll->SubItem(2), entry));
  EXPECT_GT(entry, target.dll_base());
  EXPECT_LT(entry, target.dll_base() + std::stoul(dll->SubItem(1)));
  for (int i = 3; i <= 6; ++i) EXPECT_EQ(dll->SubItem(i), "0");

  EXPECT_EQ(fm->lbCount->Caption(), "Count Modules: " + std::to_string(fm->LV->Count()));
  EXPECT_EQ(fm->SmallIl->Count(), fm->LV->Count());
  for (int i = 0; i < fm->LV->Count(); ++i) EXPECT_EQ(fm->LV->Item(i)->ImageIndex(), i);
}

// A target whose path holds Chinese, Greek and an emoji: the module row and
// the list control show the path whole, and File Information opens the file.
TEST_F(DetailsWindow, ModulesShowAPathOfLettersBeyondTheCodePageWholeAndOpenIt) {
  FixtureProcess target({.unicodePath = true});
  ASSERT_TRUE(target.ok()) << target.error();
  Open(target.pid());
  TListItem* exe = RowWhere(-1, kUnicodeExeName);
  ASSERT_NE(exe, nullptr) << testing::PrintToString(Column(-1));
  EXPECT_TRUE(SameText(exe->SubItem(8), target.path())) << exe->SubItem(8);
  EXPECT_TRUE(SameText(ShownText(fm->LV->Handle(), exe->Index(), 9), target.path()))
      << ShownText(fm->LV->Handle(), exe->Index(), 9);
  EXPECT_EQ(ShownText(fm->LV->Handle(), exe->Index(), 0), kUnicodeExeName);
  EXPECT_EQ(FileSizeOfImage(exe->SubItem(8)), std::stoul(exe->SubItem(1)));
  SelectOnly({exe});
  ScriptedResponder responder;
  bool shown = false;
  responder.ExpectModal([&](ui::TForm& f) {
    auto& w = dynamic_cast<pe::TfmFileInfo&>(f);
    shown = true;
    EXPECT_TRUE(SameText(w.FileName(), target.path())) << w.FileName();
    ASSERT_GT(w.TV->Count(), 5);
    EXPECT_EQ(w.TV->NodeAt(0)->Text(), kUnicodeExeName);
    w.btClose->Click();
  });
  fm->miFileInfoClick(fm->miFileInfo);
  EXPECT_TRUE(shown);
}

TEST_F(DetailsWindow, ModulesPopupFollowsSelection) {
  Open(platform::GetCurrentProcessId());
  ASSERT_GT(fm->LV->Count(), 0);
  fm->LV->ClearSelection();
  fm->pmModules->DoPopup(fm->LV);
  EXPECT_FALSE(fm->miFileInfo->Enabled());
  fm->LV->Item(0)->SetSelected(true);
  fm->pmModules->DoPopup(fm->LV);
  EXPECT_TRUE(fm->miFileInfo->Enabled());
  EXPECT_FALSE(fm->miModuleUnload->Visible());
}

TEST_F(DetailsWindow, EscPressesStopFillAndCloseStopsAndCloses) {
  Open(platform::GetCurrentProcessId());
  EXPECT_FALSE(fm->btFileInfo->Visible());
  // Esc reaches the form as IDCANCEL.
  SendMessageA(fm->Handle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(fm->FStop);
  EXPECT_EQ(fm->ModalResult(), 0);
  // The next fill clears the request.
  fm->ShowPage();
  EXPECT_FALSE(fm->FStop);

  ScriptedResponder responder;
  bool closed = false;
  responder.ExpectModal([&](ui::TForm& form) {
    auto& w = dynamic_cast<TfmPISI&>(form);
    w.BitBtn1->Click();
    closed = w.FStop;
  });
  fm->ShowModal();
  EXPECT_TRUE(closed);
}

TEST_F(DetailsWindow, RepeatedFillsLeakNothing) {
  FixtureProcess target(FixtureOptions{2});
  ASSERT_TRUE(target.ok()) << target.error();
  Open(target.pid());
  const LiveCounts before = CurrentLiveCounts();
  const std::vector<uintptr_t> slots = ProbeHandleSlots();
  for (int i = 0; i < 20; ++i)
    for (ui::TTabSheet* page : {fm->ts2, fm->ts4, fm->ts1}) fm->pc->SelectPage(page);
  EXPECT_EQ(CurrentLiveCounts(), before);
  EXPECT_EQ(ProbeHandleSlots(), slots);
  EXPECT_EQ(fm->SmallIl->Count(), fm->LV->Count());
}

TEST_F(DetailsWindow, SortingBaseSizeIsNumericAndModulesIsText) {
  Open(platform::GetCurrentProcessId());
  ASSERT_GE(fm->LV->Count(), 3);
  auto sizes = [&] {
    std::vector<uint64_t> v;
    for (const std::string& s : Column(1)) v.push_back(std::stoull(s));
    return v;
  };
  // Module sizes differ in their number of digits, so a text order would
  // show here.
  std::set<size_t> digits;
  for (const std::string& s : Column(1)) digits.insert(s.size());
  ASSERT_GT(digits.size(), 1u);

  fm->LVColumnClick(fm.get(), 2);
  auto v = sizes();
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << testing::PrintToString(v);
  fm->LVColumnClick(fm.get(), 2);
  v = sizes();
  EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend())) << testing::PrintToString(v);

  fm->LVColumnClick(fm.get(), 0);
  const auto names = Column(-1);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                             [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; }))
      << testing::PrintToString(names);
  // The rows keep their cells through the sort.
  TListItem* self = RowWhere(8, platform::ModuleFileName());
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(SameText(self->Caption(), FileNamePart(platform::ModuleFileName())));
}

TEST_F(DetailsWindow, ThreadsListTheFixtureThreadsWithUsageZero) {
  FixtureProcess target(FixtureOptions{3});
  ASSERT_TRUE(target.ok()) << target.error();
  OpenThreads(target.pid());
  EXPECT_EQ(fm->ActivePage(), details::DetailsPage::Threads);
  EXPECT_EQ(fm->LV->Parent(), fm->ts2);
  // The list's window moved onto the page and fills it.
  EXPECT_EQ(GetParent(fm->LV->Handle()), fm->ts2->Handle());
  RECT page{}, list{};
  GetClientRect(fm->ts2->Handle(), &page);
  GetWindowRect(fm->LV->Handle(), &list);
  EXPECT_EQ(list.right - list.left, page.right);
  EXPECT_EQ(list.bottom - list.top, page.bottom);
  EXPECT_EQ(fm->LV->PopupMenu(), fm->pmThreads);
  EXPECT_EQ(fm->LV->SmallImages(), fm->ilThread);
  ASSERT_EQ(fm->LV->ColumnCount(), 5);
  EXPECT_EQ(fm->LV->ColumnCaption(4), "OwnerProcessID");

  std::vector<DWORD> ids = target.thread_ids();
  ASSERT_EQ(ids.size(), 3u);
  ids.push_back(target.main_thread_id());
  for (DWORD id : ids) {
    TListItem* row = ThreadRow(id);
    ASSERT_NE(row, nullptr) << Hex8(id) << " in " << testing::PrintToString(Column(-1));
    EXPECT_EQ(row->SubItem(2), "0");
    EXPECT_EQ(row->SubItem(3), Hex8(target.pid()));
    EXPECT_EQ(row->ImageIndex(), 0);
    EXPECT_NE(row->SubItem(0).find(" ("), std::string::npos) << row->SubItem(0);
  }
  EXPECT_EQ(fm->lbCount->Caption(), "Count Threads: " + std::to_string(fm->LV->Count()));
  EXPECT_EQ(fm->lbCountThreads->Caption(), std::to_string(fm->LV->Count()));
  EXPECT_EQ(fm->lbProcessID->Caption(), Hex8(target.pid()));
  EXPECT_EQ(fm->lbSize->Caption(), "0");
  EXPECT_EQ(fm->lbPageSize->Caption(), std::to_string(platform::PageSize()) + " byte");
}

TEST_F(DetailsWindow, TerminateReportsBottomToTopAndTheThreadsGo) {
  FixtureProcess target(FixtureOptions{3});
  ASSERT_TRUE(target.ok()) << target.error();
  OpenThreads(target.pid());
  const std::vector<DWORD> ids = target.thread_ids();
  TListItem* a = ThreadRow(ids[0]);
  TListItem* b = ThreadRow(ids[1]);
  ASSERT_TRUE(a && b);
  SelectOnly({a, b});
  const bool aLower = a->Index() > b->Index();
  const std::string expected = aLower ? Hex8(ids[0]) + " - terminated\r" + Hex8(ids[1]) + " - terminated\r"
                                      : Hex8(ids[1]) + " - terminated\r" + Hex8(ids[0]) + " - terminated\r";
  const int before = fm->LV->Count();
  {
    ScriptedResponder responder;
    responder.ExpectMessageBox();
    fm->miThreadTerminate->Click();
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, expected);
    EXPECT_EQ(responder.Boxes()[0].caption, "Information");
    EXPECT_EQ(responder.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
  }
  EXPECT_EQ(fm->LV->Count(), before - 2);
  EXPECT_EQ(ThreadRow(ids[0]), nullptr);
  EXPECT_NE(ThreadRow(ids[2]), nullptr);
  // The count label is left as it was.
  EXPECT_EQ(fm->lbCount->Caption(), "Count Threads: " + std::to_string(before));

  auto gone = [](DWORD id) {
    platform::UniqueHandle h = platform::OpenThread(id);
    DWORD code = 0;
    return !h || (GetExitCodeThread(h.get(), &code) && code != STILL_ACTIVE);
  };
  EXPECT_TRUE(WaitFor([&] { return gone(ids[0]) && gone(ids[1]); }));
  EXPECT_FALSE(gone(ids[2]));
  EXPECT_TRUE(WaitFor([&] {
    fm->ShowPage();
    return ThreadRow(ids[0]) == nullptr && ThreadRow(ids[1]) == nullptr;
  }));
}

// The thread actions report each row that fails with the system's text of
// its failing step: the opening of a thread that has ended, or the call
// itself refused after the opening (forced: Wine ends and changes what
// Windows refuses). The rows stay.
TEST_F(DetailsWindow, ThreadActionsReportTheSystemErrorOfEachFailingRow) {
  FixtureProcess target(FixtureOptions{2});
  ASSERT_TRUE(target.ok()) << target.error();
  OpenThreads(target.pid());
  const std::vector<DWORD> ids = target.thread_ids();
  TListItem* ended = ThreadRow(ids[0]);
  TListItem* live = ThreadRow(ids[1]);
  ASSERT_TRUE(ended && live);
  {
    platform::UniqueHandle h = platform::OpenThread(ids[0]);
    ASSERT_TRUE(h);
    ASSERT_TRUE(platform::TerminateThread(h.get()));
    WaitForSingleObject(h.get(), ScaledMs(5000));
  }
  ASSERT_TRUE(WaitFor([&] { return !platform::OpenThread(ids[0]); }));
  SetLastError(0);
  platform::OpenThread(ids[0]);
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The system's texts, as the box shows them.
  const std::string endedText = "Invalid parameter";
  const std::string deniedText = "Access denied";
  auto liveLevel = [&] {
    platform::UniqueHandle h = platform::OpenThread(ids[1]);
    return h ? platform::GetThreadPriority(h.get()) : THREAD_PRIORITY_ERROR_RETURN;
  };

  ScriptedResponder responder;
  SelectOnly({ended});
  responder.ExpectMessageBox();
  fm->miThreadTerminate->Click();
  SelectOnly({ended, live});
  responder.ExpectMessageBox();
  fm->miThHighest->Click();
  EXPECT_EQ(liveLevel(), THREAD_PRIORITY_HIGHEST);

  platform::ForceCallFailure(platform::ForcedCall::TerminateThread, ERROR_ACCESS_DENIED);
  platform::ForceCallFailure(platform::ForcedCall::SetThreadPriority, ERROR_ACCESS_DENIED);
  SelectOnly({live});
  responder.ExpectMessageBox();
  fm->miThreadTerminate->Click();
  responder.ExpectMessageBox();
  fm->miThLowest->Click();
  platform::ForceCallFailure(platform::ForcedCall::TerminateThread, 0);
  platform::ForceCallFailure(platform::ForcedCall::SetThreadPriority, 0);

  const std::string endedRow = Hex8(ids[0]) + " - " + endedText + "\r";
  const std::string deniedRow = Hex8(ids[1]) + " - " + deniedText + "\r";
  const struct {
    std::string text, caption;
    unsigned icon;
  } boxes[] = {{endedRow, "Information", MB_ICONINFORMATION},
               {endedRow, "", MB_ICONERROR},
               {deniedRow, "Information", MB_ICONINFORMATION},
               {deniedRow, "", MB_ICONERROR}};
  ASSERT_EQ(responder.Boxes().size(), std::size(boxes));
  for (size_t i = 0; i < std::size(boxes); ++i) {
    EXPECT_EQ(responder.Boxes()[i].text, boxes[i].text) << i;
    EXPECT_EQ(responder.Boxes()[i].caption, boxes[i].caption) << i;
    EXPECT_EQ(responder.Boxes()[i].flags & MB_ICONMASK, boxes[i].icon) << i;
  }
  EXPECT_EQ(ThreadRow(ids[0]), ended);
  EXPECT_EQ(ThreadRow(ids[1]), live);
  EXPECT_EQ(liveLevel(), THREAD_PRIORITY_HIGHEST);
}

TEST_F(DetailsWindow, WithoutOpenThreadTerminateReportsNothingAndPrioritiesDoNothing) {
  FixtureProcess target(FixtureOptions{1});
  ASSERT_TRUE(target.ok()) << target.error();
  OpenThreads(target.pid());
  const DWORD id = target.thread_ids()[0];
  TListItem* row = ThreadRow(id);
  ASSERT_NE(row, nullptr);
  SelectOnly({row});
  platform::ForceOpenThreadMissing(true);
  {
    ScriptedResponder responder;
    responder.ExpectMessageBox();
    fm->miThreadTerminate->Click();
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, "");
    EXPECT_EQ(responder.Boxes()[0].caption, "Information");
  }
  fm->miThHighest->Click();
  platform::ForceOpenThreadMissing(false);
  EXPECT_NE(ThreadRow(id), nullptr);
  platform::UniqueHandle h = platform::OpenThread(id);
  ASSERT_TRUE(h);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h.get(), &code) && code == STILL_ACTIVE);
  EXPECT_EQ(platform::GetThreadPriority(h.get()), THREAD_PRIORITY_NORMAL);
}

TEST_F(DetailsWindow, PriorityItemsSetTheThreadPriorityAndThePopupReadsItBack) {
  FixtureProcess target(FixtureOptions{2});
  ASSERT_TRUE(target.ok()) << target.error();
  OpenThreads(target.pid());
  const std::vector<DWORD> ids = target.thread_ids();
  TListItem* a = ThreadRow(ids[0]);
  TListItem* b = ThreadRow(ids[1]);
  ASSERT_TRUE(a && b);

  const struct {
    ui::TMenuItem* item;
    int level;
  } cases[] = {
      {fm->miThHighest, THREAD_PRIORITY_HIGHEST},   {fm->miThIdle, THREAD_PRIORITY_IDLE},
      {fm->miThLowest, THREAD_PRIORITY_LOWEST},     {fm->miThBelowNormal, THREAD_PRIORITY_BELOW_NORMAL},
      {fm->miThAboveNormal, THREAD_PRIORITY_ABOVE_NORMAL}, {fm->miThTimeCritical, THREAD_PRIORITY_TIME_CRITICAL},
      {fm->miThNormal, THREAD_PRIORITY_NORMAL},
  };
  for (const auto& c : cases) {
    SelectOnly({a, b});
    c.item->Click();
    for (DWORD id : {ids[0], ids[1]}) {
      platform::UniqueHandle h = platform::OpenThread(id);
      ASSERT_TRUE(h);
      EXPECT_EQ(platform::GetThreadPriority(h.get()), c.level) << c.item->Caption();
    }
    // The popup checks the level of the selected row.
    for (ui::TMenuItem* other : fm->miThreadPri->Items()) other->SetChecked(false);
    SelectOnly({b});
    fm->pmThreads->DoPopup(fm->LV);
    for (ui::TMenuItem* other : fm->miThreadPri->Items())
      EXPECT_EQ(other->Checked(), other == c.item) << c.item->Caption() << " / " << other->Caption();
  }
}

TEST_F(DetailsWindow, ThreadsPopupEnablesBySelection) {
  FixtureProcess target(FixtureOptions{1});
  ASSERT_TRUE(target.ok()) << target.error();
  OpenThreads(target.pid());
  ASSERT_GE(fm->LV->Count(), 2);
  const struct {
    int selected;
    bool terminate, prioritet, windows;
  } cases[] = {{0, false, false, false}, {1, true, true, true}, {2, true, true, false}};
  for (const auto& c : cases) {
    fm->LV->ClearSelection();
    for (int i = 0; i < c.selected; ++i) fm->LV->Item(i)->SetSelected(true);
    fm->pmThreads->DoPopup(fm->LV);
    EXPECT_EQ(fm->miThreadTerminate->Enabled(), c.terminate) << c.selected;
    EXPECT_EQ(fm->miThreadPri->Enabled(), c.prioritet) << c.selected;
    EXPECT_EQ(fm->miThreadWindows->Enabled(), c.windows) << c.selected;
  }
}

TEST_F(DetailsWindow, OpeningShowsTheWindowModallyWithCaptionStyleAndFigures) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok()) << target.error();
  platform::ProcessEntry entry;
  entry.id = target.pid();
  const int formsBefore = ui::Screen->FormCount();
  ScriptedResponder responder;
  bool shown = false;
  responder.ExpectModal([&](ui::TForm& form) {
    auto& w = dynamic_cast<TfmPISI&>(form);
    shown = true;
    EXPECT_EQ(w.Caption(), "Process Info and System Info - " + FixtureProcess::TargetPath());
    EXPECT_EQ(w.FormStyle(), ui::fsStayOnTop);
    EXPECT_EQ(w.ActivePage(), details::DetailsPage::Modules);
    EXPECT_NE(w.LV->Count(), 0);
    EXPECT_EQ(w.lbProcessID->Caption(), Hex8(target.pid()));
    EXPECT_EQ(w.lbProcessPID->Caption(), Hex8(platform::GetCurrentProcessId()));
    EXPECT_EQ(w.lbAvailPhys->Caption().substr(w.lbAvailPhys->Caption().size() - 5), " byte");
    EXPECT_EQ(w.lbTotalPhys->Caption().substr(w.lbTotalPhys->Caption().size() - 6), " Mbyte");
    // The information page fills nothing and leaves the list alone.
    const int rows = w.LV->Count();
    w.pc->SelectPage(w.tbsInfo);
    EXPECT_EQ(w.LV->Count(), rows);
    w.BitBtn1->Click();
    EXPECT_TRUE(w.FStop);
  });
  details::ExecuteProcessDetails(entry, FixtureProcess::TargetPath(), ui::fsStayOnTop);
  EXPECT_TRUE(shown);
  EXPECT_EQ(ui::Screen->FormCount(), formsBefore);
}

TEST_F(DetailsWindow, ProcessGoneBeforeOpeningShowsTheErrorAndNoWindow) {
  DWORD code = 0;
  const DWORD pid = EndedFixture(nullptr, &code);
  ASSERT_NE(pid, 0u);
  const std::string error = platform::SystemErrorText(code);
  ASSERT_FALSE(error.empty());

  platform::ProcessEntry entry;
  entry.id = pid;
  const int formsBefore = ui::Screen->FormCount();
  ScriptedResponder responder;  // no modal window expected
  responder.ExpectMessageBox();
  // What the opener's handler does with the error: the application's box.
  try {
    details::ExecuteProcessDetails(entry, "gone", std::nullopt);
    ADD_FAILURE() << "the opening did not fail";
  } catch (const std::exception& e) {
    TestApplication().HandleException(e);
  }
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, error + ".");
  EXPECT_EQ(responder.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(ui::Screen->FormCount(), formsBefore);
}

TEST_F(DetailsWindow, FailedPageFillLeavesNoRowsAndThePageControlEnabled) {
  int rows = 0;
  ASSERT_NE(EndedFixture(
                [&](DWORD pid) {
                  Open(pid);
                  rows = fm->LV->Count();
                },
                nullptr),
            0u);
  ASSERT_GT(rows, 0);
  EXPECT_THROW(fm->ShowPage(), std::runtime_error);
  EXPECT_EQ(fm->LV->Count(), 0);
  EXPECT_TRUE(fm->pc->Enabled());
}

TEST_F(DetailsWindow, NineXFamilyShowsHeapsAndToolhelpRows) {
  FixtureProcess target(FixtureOptions{2});
  ASSERT_TRUE(target.ok()) << target.error();
  platform::ForcePlatformFamily(platform::Family::Win9x);
  platform::ProcessEntry entry;
  for (const PROCESSENTRY32W& p : platform::SnapshotProcesses())
    if (p.th32ProcessID == target.pid()) entry.record = std::make_unique<PROCESSENTRY32W>(p);
  ASSERT_NE(entry.record, nullptr);
  entry.id = target.pid();

  // The heap walk stood in (Wine walks no heaps): three heaps, one without blocks.
  std::vector<platform::HeapRows> heaps(3);
  std::vector<std::vector<std::string>> expectedHeapRows;
  struct BlockRow { ULONG_PTR address; SIZE_T size; DWORD flags, locks; uintptr_t handle; };
  const BlockRow blocks[3][2] = {{{0x10010, 32, 1, 0, 0x51}, {0x10040, 64, 2, 3, 0x52}},
                                 {},
                                 {{0x30020, 16, 4, 1, 0x53}, {0x30100, 4096, 0, 0, 0}}};
  for (size_t h = 0; h < heaps.size(); ++h) {
    heaps[h].list.dwSize = sizeof(HEAPLIST32);
    heaps[h].list.th32ProcessID = target.pid();
    heaps[h].list.th32HeapID = 0x10000 * (h + 1);
    for (const BlockRow& b : blocks[h]) {
      if (b.size == 0) continue;
      HEAPENTRY32 e{};
      e.dwSize = sizeof(e);
      e.th32HeapID = heaps[h].list.th32HeapID;
      e.th32ProcessID = target.pid();
      e.dwAddress = b.address;
      e.dwBlockSize = b.size;
      e.dwFlags = b.flags;
      e.dwLockCount = b.locks;
      e.hHandle = reinterpret_cast<HANDLE>(b.handle);
      heaps[h].blocks.push_back(e);
      expectedHeapRows.push_back({HexAddress(e.th32HeapID), HexAddress(b.address), std::to_string(b.size),
                                  details::HeapFlagsText(b.flags), std::to_string(b.locks),
                                  std::to_string(b.handle)});
    }
  }
  platform::ForceHeapWalk(heaps);

  ScriptedResponder responder;
  responder.ExpectModal([&](ui::TForm& form) {
    auto& w = dynamic_cast<TfmPISI&>(form);
    EXPECT_TRUE(w.ts1->TabVisible() && w.ts2->TabVisible() && w.ts3->TabVisible() && w.tbsInfo->TabVisible());
    EXPECT_FALSE(w.ts4->TabVisible());
    EXPECT_EQ(w.ts3->PageIndex(), 2);
    EXPECT_EQ(w.tbsInfo->PageIndex(), 4);
    // Modules: the rows of a ToolHelp32 module walk.
    EXPECT_EQ(w.LV->ColumnCount(), 9);
    std::set<std::string> expected, shown;
    for (const MODULEENTRY32W& m : platform::SnapshotModules(target.pid())) expected.insert(platform::FromWide(m.szModule));
    for (int i = 0; i < w.LV->Count(); ++i) {
      shown.insert(w.LV->Item(i)->Caption());
      EXPECT_EQ(w.LV->Item(i)->SubItem(5), Hex8(target.pid()));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(expected.count(fixture::kDllName) || expected.count("TS_FIXTURE_DLL.DLL"))
        << testing::PrintToString(expected);
    // Threads: the snapshot's threads of the process.
    w.pc->SelectPage(w.ts2);
    EXPECT_FALSE(w.LV->OwnerData());
    std::set<std::string> threads;
    for (const THREADENTRY32& t : platform::SnapshotThreads(target.pid())) threads.insert(Hex8(t.th32ThreadID));
    const auto rows = ColumnOf(w.LV, -1);
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), threads);
    EXPECT_TRUE(threads.count(Hex8(target.thread_ids()[1])));
    // Heaps: one row per block of every heap of the walk.
    w.pc->SelectPage(w.ts3);
    // The long lists keep their texts out of the control.
    EXPECT_TRUE(w.LV->OwnerData());
    std::vector<std::vector<std::string>> heapRows;
    for (int i = 0; i < w.LV->Count(); ++i) {
      std::vector<std::string> cells{w.LV->Item(i)->Caption()};
      for (int k = 0; k < 5; ++k) cells.push_back(w.LV->Item(i)->SubItem(k));
      heapRows.push_back(cells);
    }
    EXPECT_EQ(heapRows, expectedHeapRows);
    EXPECT_EQ(w.lbCount->Caption(), "Count Heaps: " + std::to_string(expectedHeapRows.size()));
    EXPECT_TRUE(w.pc->Enabled());
    EXPECT_EQ(w.LV->ColumnCount(), 6);
    EXPECT_EQ(w.LV->ColumnCaption(3), "Flags");
    EXPECT_EQ(w.LV->PopupMenu(), nullptr);
    // Information from the process record.
    EXPECT_EQ(w.lbProcessID->Caption(), Hex8(target.pid()));
    EXPECT_EQ(w.lbSize->Caption(), std::to_string(entry.record->dwSize));
    EXPECT_EQ(w.lbCountThreads->Caption(), std::to_string(entry.record->cntThreads));
    EXPECT_EQ(w.lbProcessPID->Caption(), Hex8(entry.record->th32ParentProcessID));
    w.BitBtn1->Click();
  });
  details::ExecuteProcessDetails(entry, "9x", std::nullopt);
}

// The working set stood in (Wine lists few pages): pages of this program's
// image with every kind of flags.
TEST_F(DetailsWindow, WorkingSetFillStopsWhenAskedBetweenRows) {
  const auto image = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr));
  const int total = 3 * TfmPISI::kPumpRows + 7;
  const uintptr_t flags[] = {1, 2, 4, 5, 0x101, 0};
  std::vector<uintptr_t> entries;
  for (int i = 0; i < total; ++i) entries.push_back((image + i * 0x1000) | flags[i % std::size(flags)]);
  platform::ForceWorkingSet(entries);

  Open(platform::GetCurrentProcessId());
  fm->pc->SelectPage(fm->ts4);
  ASSERT_EQ(fm->ActivePage(), details::DetailsPage::Memory);
  EXPECT_TRUE(fm->LV->OwnerData());
  EXPECT_EQ(fm->LV->PopupMenu(), nullptr);
  ASSERT_EQ(fm->LV->Count(), total);
  EXPECT_EQ(fm->lbCount->Caption(), "Count Page Addr: " + std::to_string(total));
  for (int i = 0; i < total; ++i) {
    EXPECT_EQ(fm->LV->Item(i)->Caption(), HexAddress(image + i * 0x1000)) << i;
    EXPECT_EQ(fm->LV->Item(i)->SubItem(0), details::WorkingSetFlagsText(entries[i])) << i;
  }
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  EXPECT_TRUE(SameText(FileNamePart(fm->LV->Item(0)->SubItem(1)), FileNamePart(self)))
      << fm->LV->Item(0)->SubItem(1);

  // A click on "Stop Fill" waiting in the queue is seen at the first turn
  // the fill gives the interface, after kPumpRows rows.
  PostMessageA(fm->pnBottom->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(fm->btStopFill->Handle()));
  fm->ShowPage();
  EXPECT_EQ(fm->LV->Count(), TfmPISI::kPumpRows);
  EXPECT_EQ(fm->lbCount->Caption(), "Count Page Addr: " + std::to_string(TfmPISI::kPumpRows));
  EXPECT_FALSE(fm->FStop);
  fm->ShowPage();
  EXPECT_EQ(fm->LV->Count(), total);
}

}  // namespace
}  // namespace ts::test
