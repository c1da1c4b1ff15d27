#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/UMain.h"
#include "base/hex_text.h"
#include "base/stop_search.h"
#include "search/UProgress.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using search::ProgressLayout;
using search::TfmProgress;

bool Shown(TWinControl& c) { return c.HandleAllocated() && IsWindowVisible(c.Handle()); }
LONG Style(TWinControl& c) { return GetWindowLongA(c.Handle(), GWL_STYLE); }
int ClientHeightOf(TWinControl& c) {
  RECT r;
  GetClientRect(c.Handle(), &r);
  return r.bottom;
}
// A control's rectangle in the client coordinates of `in`.
RECT RectIn(TWinControl& c, TWinControl& in) {
  RECT r;
  GetWindowRect(c.Handle(), &r);
  MapWindowPoints(nullptr, in.Handle(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The program's main window and its progress window, made once before any
// test as the program makes them, so that the application's restore handler
// is the main window's.
class ProgramForms : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!TestApplication().MainForm()) TestApplication().CreateForm<app::TfmProcess>();
    if (!search::fmProgress) search::fmProgress = TestApplication().CreateForm<TfmProgress>();
  }
};
const auto* const kProgramForms = ::testing::AddGlobalTestEnvironment(new ProgramForms);

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    fm = ui::CreateUnique<TfmProgress>(&TestApplication());
    StopSearch = false;
  }
  void TearDown() override {
    fm.reset();
    PumpMessages();
  }
  std::unique_ptr<TfmProgress> fm;
};

TEST_F(Progress, EachLayoutShowsItsPartsCentredVertically) {
  struct Case {
    ProgressLayout layout;
    bool founded;
    const char* caption;
    int clientHeight;
    bool details, foundedShown, stop, border;
    TBevelCut bevel;
  };
  // One window through every layout: nothing of one layout stays for the
  // next (a detailed search after a save shows "Founded:" again).
  const Case cases[] = {
      {ProgressLayout::Detailed, false, "Saving...", 203, true, false, true, true, bvNone},
      {ProgressLayout::Detailed, true, "Searching...", 203, true, true, true, true, bvNone},
      {ProgressLayout::Fast, true, "Searching...", 69, false, false, false, false, bvRaised},
      {ProgressLayout::Compact, true, "Searching...", 69, false, false, true, true, bvNone},
      {ProgressLayout::Detailed, true, "Searching...", 203, true, true, true, true, bvNone},
  };
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption + std::string(" ") + std::to_string(static_cast<int>(c.layout)));
    fm->SetGauge(55);
    fm->Prepare(c.layout, c.founded, c.caption);
    ASSERT_TRUE(Shown(*fm));
    EXPECT_FALSE(fm->Modal());
    EXPECT_EQ(fm->Caption(), c.caption);
    EXPECT_EQ(ClientHeightOf(*fm), c.clientHeight);
    EXPECT_EQ(Shown(*fm->pnSlow), c.details);
    EXPECT_EQ(Shown(*fm->lbF), c.foundedShown);
    EXPECT_EQ(fm->btStop->Enabled(), c.stop);
    EXPECT_EQ(fm->btStop->Caption(), "Stop");
    EXPECT_EQ((Style(*fm) & WS_CAPTION) == WS_CAPTION, c.border);
    EXPECT_EQ((Style(*fm) & WS_MINIMIZEBOX) != 0, c.border);
    EXPECT_EQ((Style(*fm) & WS_MAXIMIZEBOX), 0);
    EXPECT_NE(GetWindowLongA(fm->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(fm->pnProg->BevelOuter(), c.bevel);
    EXPECT_EQ(fm->pnProg->BevelInner(), c.bevel);
    EXPECT_EQ(fm->gag->Progress(), 0);
    RECT r;
    GetWindowRect(fm->Handle(), &r);
    EXPECT_EQ(r.top, screenHeight / 2 - (r.bottom - r.top) / 2);
    // The gauge's frame and the button stay inside the bottom panel.
    RECT gauge, stop;
    GetWindowRect(fm->gag->Handle(), &gauge);
    GetWindowRect(fm->btStop->Handle(), &stop);
    EXPECT_LE(stop.bottom, r.bottom);
    EXPECT_LT(gauge.bottom, stop.top);
    // Client coordinates: the bottom panel 69 high at the bottom, the details
    // above it; a sunken 244 x 21 frame round the gauge and the button,
    // both centred; a window without border is its client area.
    RECT client;
    GetClientRect(fm->Handle(), &client);
    EXPECT_GE(client.right, 259);
    const RECT prog = RectIn(*fm->pnProg, *fm);
    EXPECT_EQ(prog.top, client.bottom - 69);
    EXPECT_EQ(prog.bottom, client.bottom);
    EXPECT_EQ(prog.right - prog.left, client.right);
    if (c.details) {
      const RECT slow = RectIn(*fm->pnSlow, *fm);
      EXPECT_EQ(slow.top, 0);
      EXPECT_EQ(slow.bottom, prog.top);
    }
    const RECT frame = RectIn(*fm->pnFrame, *fm->pnProg);
    EXPECT_EQ(frame.right - frame.left, 244);
    EXPECT_EQ(frame.bottom - frame.top, 21);
    EXPECT_EQ(fm->pnFrame->BevelOuter(), bvLowered);
    EXPECT_LE(std::abs(frame.left - (client.right - frame.right)), 1);
    const RECT inFrame = RectIn(*fm->gag, *fm->pnFrame);
    EXPECT_GE(inFrame.left, 0);
    EXPECT_LE(inFrame.right, 244);
    EXPECT_GE(inFrame.top, 0);
    EXPECT_LE(inFrame.bottom, 21);
    const RECT button = RectIn(*fm->btStop, *fm->pnProg);
    EXPECT_GE(button.top, frame.bottom);
    EXPECT_LE(button.bottom, 69);
    EXPECT_LE(std::abs(button.left - (client.right - button.right)), 1);
    EXPECT_EQ(r.right - r.left == client.right && r.bottom - r.top == client.bottom, !c.border);
  }
}

TEST_F(Progress, DetailCaptionsAreBoldOnTheirRows) {
  fm->Prepare(ProgressLayout::Detailed, true, "Searching...");
  fm->ShowLabels(ResetLabels(0, kEditionAddress));
  struct Row {
    TLabel* caption;
    const char* text;
    TLabel* value;
    int top;
  };
  const Row rows[] = {
      {fm->lbCurAddrTitle, "Current Address:", fm->lbCurAddr, 7},
      {fm->lbF, "Founded:", fm->lbFounded, 7},
      {fm->lbSizeTitle, "Size from Start address in MBytes:", fm->lbSize, 22},
      {fm->lbCurModTitle, "Current Module:", fm->lbCurMod, 37},
      {fm->lbModSizeTitle, "Module Size in MBytes:", fm->lbModSize, 53},
      {fm->lbSizeFromRegTitle, "Size from Region in bytes:", fm->LbSizeFromReg, 69},
      {fm->lbRegSizeTitle, "Region Size in bytes:", fm->lbRegSize, 85},
      {fm->lbPageStateTitle, "Page State:", fm->lbPageState, 101},
      {fm->lbPageProtTitle, "Page Protect:", fm->lbPageProt, 117},
  };
  RECT client;
  GetClientRect(fm->Handle(), &client);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.caption->Caption(), row.text);
    EXPECT_NE(row.caption->Font().StyleBits() & fsBold, 0);
    EXPECT_EQ(row.value->Font().StyleBits() & fsBold, 0);
    for (TLabel* l : {row.caption, row.value}) {
      POINT p{0, 0};
      MapWindowPoints(l->Handle(), fm->Handle(), &p, 1);
      EXPECT_EQ(p.y, row.top);
      EXPECT_LE(p.x + l->Width(), client.right);
    }
    // The caption is shown whole and its value stands right of it.
    EXPECT_GE(row.caption->Width(), TextWidth(row.caption->Font(), row.text));
    EXPECT_GE(row.value->Left(), row.caption->Left() + row.caption->Width());
    EXPECT_GE(row.value->Width(), TextWidth(row.value->Font(), row.value->Caption()));
  }
}

TEST_F(Progress, StopTurnsIntoCloseAndTheNextClickCloses) {
  for (bool endOfLoop : {false, true}) {
    SCOPED_TRACE(endOfLoop ? "the loop's end calls the Stop action" : "the person presses Stop");
    fm->Prepare(ProgressLayout::Detailed, true, "Searching...");
    StopSearch = false;
    if (endOfLoop)
      fm->btStopClick(fm.get());
    else
      ClickButton(*fm->btStop);
    EXPECT_TRUE(StopSearch);
    EXPECT_EQ(fm->btStop->Caption(), "Close");
    EXPECT_TRUE(Shown(*fm));
    StopSearch = false;
    ClickButton(*fm->btStop);
    EXPECT_FALSE(Shown(*fm));
    EXPECT_TRUE(StopSearch) << "closing sets the flag too";
  }
  // Prepared again, the button stops before it closes.
  fm->Prepare(ProgressLayout::Compact, true, "Searching...");
  StopSearch = false;
  ClickButton(*fm->btStop);
  EXPECT_TRUE(StopSearch);
  EXPECT_TRUE(Shown(*fm));
}

TEST_F(Progress, ClosingTheWindowStopsTheLoop) {
  fm->Prepare(ProgressLayout::Detailed, true, "Searching...");
  StopSearch = false;
  SendMessageA(fm->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpMessages();
  EXPECT_TRUE(StopSearch);
  EXPECT_FALSE(Shown(*fm));
}

TEST_F(Progress, EscapePressesStopWhileItIsEnabled) {
  struct Case {
    ProgressLayout layout;
    bool stops;
  };
  for (const Case c : {Case{ProgressLayout::Compact, true}, Case{ProgressLayout::Detailed, true},
                       Case{ProgressLayout::Fast, false}}) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    fm->Prepare(c.layout, true, "Searching...");
    ASSERT_TRUE(WaitFor([&] { return GetActiveWindow() == fm->Handle(); }));
    StopSearch = false;
    PressDialogKey(c.stops ? *fm->btStop : static_cast<TWinControl&>(*fm), VK_ESCAPE);
    EXPECT_EQ(StopSearch, c.stops);
    EXPECT_EQ(fm->btStop->Caption(), c.stops ? "Close" : "Stop");
    EXPECT_TRUE(Shown(*fm)) << "Escape stops; it does not close";
  }
}

TEST_F(Progress, LabelsShowTheFiguresGiven) {
  fm->Prepare(ProgressLayout::Detailed, true, "Searching...");
  const ModuleList modules{{0x10000000, 0x5000, "KERNEL32.DLL"}};
  RegionInfo region{};
  region.Protect = kPageReadWrite;
  region.State = kMemCommit;
  region.RegionSize = 0x3000;
  fm->ShowLabels(ChunkLabels(0x10002000, 0x10000000, region, modules, 12, kEditionAddress));
  const std::string addr = IntToHex(0x10002000, kEditionAddress.digits);
  EXPECT_EQ(fm->lbCurAddr->Caption(), addr);
  EXPECT_EQ(fm->lbSize->Caption(), "0.008");
  EXPECT_EQ(fm->lbFounded->Caption(), "12");
  EXPECT_EQ(fm->lbCurMod->Caption(), "KERNEL32.DLL");
  EXPECT_EQ(fm->lbModSize->Caption(), "0.020");
  EXPECT_EQ(fm->LbSizeFromReg->Caption(), "0");
  EXPECT_EQ(fm->lbRegSize->Caption(), "12288");
  EXPECT_EQ(fm->lbPageState->Caption(), "MEM_COMMIT");
  EXPECT_EQ(fm->lbPageProt->Caption(), "READWRITE");
  // A candidate rewrites its four labels and leaves the region's.
  fm->ShowCandidateLabels(CandidateLabels(0x10002010, 0x10000000, 13, 0x10, kEditionAddress));
  EXPECT_EQ(fm->lbCurAddr->Caption(), IntToHex(0x10002010, kEditionAddress.digits));
  EXPECT_EQ(fm->lbFounded->Caption(), "13");
  EXPECT_EQ(fm->LbSizeFromReg->Caption(), "16");
  EXPECT_EQ(fm->lbCurMod->Caption(), "KERNEL32.DLL");
  EXPECT_EQ(fm->lbRegSize->Caption(), "12288");
  fm->SetGauge(GaugePercent(0x10002000, 0x10000000, 0x10005000, kEditionAddress));
  EXPECT_EQ(fm->gag->Progress(), 40);
}

// The program's progress window through the application's minimize and
// restore, as a person uses them: its minimize box, then a taskbar button
// (the restore command to the minimized main window or to the progress
// window itself).
TEST_F(Progress, MinimizingItMinimizesTheApplicationAndRestoringBringsItBack) {
  TForm* main = TestApplication().MainForm();
  ASSERT_NE(dynamic_cast<app::TfmProcess*>(main), nullptr) << "the main window is the program's";
  TfmProgress& progress = *search::fmProgress;
  // Another window of the program (the memory viewer that runs the search).
  auto other = ui::CreateUnique<TForm>(&TestApplication());
  other->SetBorderStyle(bsSingle);
  other->SetBounds(100, 100, 300, 200);
  struct Case {
    const char* name;
    ProgressLayout layout;
    bool closedMeanwhile;  // the window closed while the application was minimized
    bool restoreProgress;  // restored from the progress window's button, else the main window's
  };
  // A window closed while minimized opens whole at the next search.
  const Case cases[] = {
      {"closed while minimized", ProgressLayout::Detailed, true, false},
      {"detailed", ProgressLayout::Detailed, false, false},
      {"compact", ProgressLayout::Compact, false, false},
      {"restored from its own button", ProgressLayout::Detailed, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->Show();
    other->Show();
    progress.Prepare(c.layout, true, "Searching...");
    PumpMessages();
    ASSERT_FALSE(IsIconic(main->Handle()));
    ASSERT_FALSE(IsIconic(progress.Handle()));
    ASSERT_EQ(ClientHeightOf(progress), c.layout == ProgressLayout::Detailed ? 203 : 69);
    StopSearch = false;

    SendMessageA(progress.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpMessages();
    EXPECT_TRUE(IsIconic(main->Handle()));
    EXPECT_TRUE(IsWindowVisible(main->Handle())) << "the taskbar button stays";
    EXPECT_TRUE(IsIconic(progress.Handle()) || !IsWindowVisible(progress.Handle()));
    EXPECT_FALSE(IsWindowVisible(other->Handle()));
    EXPECT_FALSE(StopSearch) << "minimizing does not stop the loop";
    EXPECT_TRUE(progress.Visible());

    if (c.closedMeanwhile) progress.Close();
    SendMessageA(c.restoreProgress ? progress.Handle() : main->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpMessages();
    EXPECT_FALSE(IsIconic(main->Handle()));
    EXPECT_TRUE(IsWindowVisible(main->Handle()));
    EXPECT_TRUE(IsWindowVisible(other->Handle()));
    EXPECT_FALSE(IsIconic(other->Handle()));
    EXPECT_EQ(Shown(progress), !c.closedMeanwhile);
    EXPECT_FALSE(IsIconic(progress.Handle()) && IsWindowVisible(progress.Handle()));
    if (!c.closedMeanwhile) {
      // Restored whole: its size is the layout's again.
      EXPECT_EQ(ClientHeightOf(progress), c.layout == ProgressLayout::Detailed ? 203 : 69);
      EXPECT_EQ(progress.btStop->Caption(), "Stop");
    }
    progress.Close();
    other->Hide();
  }
  main->Hide();
}

TEST_F(Progress, OpenedAndClosedManyTimesLeavesNothing) {
  // One window prepared in every layout and closed, as the program's is.
  int n = 0;
  EXPECT_TRUE(LeavesNothing([&] {
    const ProgressLayout layouts[] = {ProgressLayout::Detailed, ProgressLayout::Fast, ProgressLayout::Compact};
    fm->Prepare(layouts[n % 3], n % 2 == 0, "Searching...");
    ++n;
    fm->SetGauge(30);
    fm->Close();
  }, 200));
  // Made and freed each time.
  fm.reset();
  int i = 0;
  EXPECT_TRUE(LeavesNothing([&] {
    auto window = ui::CreateUnique<TfmProgress>(&TestApplication());
    const ProgressLayout layouts[] = {ProgressLayout::Detailed, ProgressLayout::Compact, ProgressLayout::Fast};
    window->Prepare(layouts[i % 3], i % 2 == 0, "Saving...");
    ++i;
    window->SetGauge(50);
    window->btStopClick(window.get());
    window->Close();
  }, 200));
}

}  // namespace
}  // namespace ts::test
