// The value scan window on the fixture target, driven as a person drives it:
// keys and clicks to the controls' own windows, from the memory viewer that
// opens it to the viewer's watch list that holds a value found.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/hex_text.h"
#include "memory/UDump.h"
#include "platform/memory.h"
#include "scan/UValueScan.h"
#include "wine/support/fixture_process.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/viewer_on_fixture.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using scan::TfmValueScan;

constexpr size_t kFirstOffset = 0x400, kSecondOffset = 0x408;  // free places of the planted block
constexpr uint32_t kValue = 0x4D3C2B1A;

class ValueScanWindow : public testing::Test {
 protected:
  explicit ValueScanWindow(const FixtureOptions& options = {}) : target(options) {}
  void SetUp() override {
    ASSERT_TRUE(target.ok()) << target.error();
    viewer = ShowViewerOn(target);
    ASSERT_TRUE(viewer);
  }
  void TearDown() override {
    if (TfmValueScan* w = scan::FindValueScan(target.pid())) delete w;
    viewer.reset();
  }
  // The viewer's "Value scan" button; the window it shows.
  TfmValueScan* Open() {
    ClickButton(*viewer->btValueScan);
    return scan::FindValueScan(target.pid());
  }
  void Put(size_t offset, uint32_t v) {
    ASSERT_TRUE(platform::WriteProcessMemory(target.handle(), target.plant_block_address() + offset, &v, 4));
  }
  uint32_t Get(size_t offset) const {
    uint32_t v = 0;
    platform::ReadProcessMemory(target.handle(), target.plant_block_address() + offset, &v, 4);
    return v;
  }
  static std::string Cell(TfmValueScan& w, int row, int column) { return w.Model().Cell(row, column); }
  static void PickCompare(TfmValueScan& w, scan::Compare c) {
    for (int i = 0; i < w.cbCompare->ItemCount(); ++i)
      if (w.cbCompare->ItemText(i) == scan::CompareName(c)) w.cbCompare->Pick(i);
  }
  static bool Found(TfmValueScan& w, const std::string& text) {
    return WaitFor([&] { return !w.Scanning() && w.lbFound->Caption() == text; });
  }

  FixtureProcess target;
  std::unique_ptr<memory::TfmDumpMem> viewer;
  ScriptedResponder unasked;  // a box no test expects fails it
};

TEST_F(ValueScanWindow, FindNarrowUndoRedoAndHoldTheValueInTheWatchList) {
  Put(kFirstOffset, kValue);
  Put(kSecondOffset, kValue);
  TfmValueScan* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption().rfind("Value scan - ", 0), 0u) << w->Caption();
  EXPECT_EQ(Open(), w) << "one window per process";

  // Enter in the value runs the first scan.
  TypeKeys(w->edValue->Handle(), std::to_string(kValue));
  PressKey(w->edValue->Handle(), VK_RETURN);
  ASSERT_TRUE(Found(*w, "Found: 2")) << w->lbFound->Caption() << " " << w->lbMessage->Caption();
  EXPECT_EQ(w->LV->Count(), 2);
  EXPECT_EQ(Cell(*w, 0, 0), AddressText(target.plant_block_address() + kFirstOffset));

  // The target changes; "Decreased" by Enter in the list: the next scan.
  Put(kSecondOffset, kValue - 5);
  PickCompare(*w, scan::Compare::Decreased);
  PressKey(w->LV->Handle(), VK_RETURN);
  ASSERT_TRUE(Found(*w, "Found: 1")) << w->lbFound->Caption() << " " << w->lbMessage->Caption();
  EXPECT_EQ(w->LV->Count(), 1);
  EXPECT_EQ(Cell(*w, 0, 0), AddressText(target.plant_block_address() + kSecondOffset));
  EXPECT_EQ(Cell(*w, 0, 1), std::to_string(kValue - 5));
  EXPECT_EQ(Cell(*w, 0, 3), std::to_string(kValue));

  {
    HeldKeys ctrl{VK_CONTROL};
    PressKey(w->LV->Handle(), 'Z');
    EXPECT_EQ(w->lbFound->Caption(), "Found: 2");
    EXPECT_EQ(w->LV->Count(), 2);
    PressKey(w->LV->Handle(), 'Y');
    EXPECT_EQ(w->lbFound->Caption(), "Found: 1");
    EXPECT_EQ(w->LV->Count(), 1);
  }

  // The row into the viewer's watch list, with its type; checked and on the
  // timer, the value is held while the target changes it.
  w->LV->SetIndexSelected(0, true);
  ClickButton(*w->btAddWatch);
  ASSERT_EQ(viewer->FWatch.Count(), 1u);
  const WatchEntry& e = viewer->FWatch.Entry(0);
  EXPECT_EQ(e.AddressText(), AddressText(target.plant_block_address() + kSecondOffset));
  EXPECT_EQ(e.NewValue(), "152B3C4D");
  EXPECT_EQ(e.Hint(), "4-byte signed integer");
  viewer->FWatch.SetChecked(0, true);
  while (viewer->udTime->Position() > 100) viewer->udTime->Step(-1);
  viewer->cbOnTimer->Click();
  ASSERT_TRUE(viewer->tm->Enabled());
  Put(kSecondOffset, 7);
  EXPECT_TRUE(WaitFor([&] { return Get(kSecondOffset) == kValue - 5; }));
  viewer->cbOnTimer->Click();
}

// More rows than the watch list takes without asking: the question, and No
// adds none; a double click on a row shows its address in the viewer.
TEST_F(ValueScanWindow, ManyRowsAskBeforeTheWatchListAndADoubleClickGoesToTheViewer) {
  TfmValueScan* w = Open();
  ASSERT_NE(w, nullptr);
  TypeKeys(w->edValue->Handle(), "0");
  PressKey(w->edValue->Handle(), VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !w->Scanning() && !w->lbFound->Caption().empty(); }));
  ASSERT_GT(w->Model().RowCount(), scan::kWatchAskRows) << "the target holds that many zero words";

  // One row more than it takes without asking, row by row (selecting all of
  // a long list is slow in the emulated control).
  const int many = static_cast<int>(scan::kWatchAskRows) + 1;
  auto select = [&](bool on) {
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = on ? LVIS_SELECTED : 0;
    for (int i = 0; i < many; ++i)
      SendMessageA(w->LV->Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  };
  select(true);
  ScriptedResponder answers;
  answers.ExpectMessageBox(IDNO);
  ClickButton(*w->btAddWatch);
  ASSERT_EQ(answers.Boxes().size(), 1u);
  EXPECT_EQ(answers.Boxes()[0].text, "Add " + std::to_string(many) + " rows to the watch list?");
  EXPECT_EQ(viewer->FWatch.Count(), 0u) << "No adds none";
  select(false);
  const int row = 3;
  RECT r{};
  r.left = LVIR_LABEL;
  SendMessageA(w->LV->Handle(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(w->LV->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(w->LV->Handle(), WM_LBUTTONUP, 0, at);
  SendMessageA(w->LV->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(w->LV->Handle(), WM_LBUTTONUP, 0, at);
  PumpMessages();
  EXPECT_EQ(viewer->cbStart->Text(), AddressText(w->Model().RowAddress(row)));
}

TEST_F(ValueScanWindow, OpenAndCloseLeavesNothing) {
  auto once = [&] {
    TfmValueScan* w = Open();
    ASSERT_NE(w, nullptr);
    w->Close();
    // The closed window is freed from its queue.
    ASSERT_TRUE(WaitFor([&] { return scan::FindValueScan(target.pid()) == nullptr && ThreadWindows() > 0; }));
    PumpMessages();
  };
  EXPECT_TRUE(LeavesNothing(once, 20));
}

class ValueScanBigTarget : public ValueScanWindow {
 protected:
  ValueScanBigTarget() : ValueScanWindow(FixtureOptions{.big = true}) {}
};

// An unknown initial value over the big target runs long enough to stop: Stop
// and Escape are answered at once, the progress shows meanwhile, and the
// window keeps no result.
TEST_F(ValueScanBigTarget, StopAndEscapeAnswerWithinATenthOfASecond) {
  TfmValueScan* w = Open();
  ASSERT_NE(w, nullptr);
  PickCompare(*w, scan::Compare::Unknown);
  w->chbAligned->SetChecked(false);  // every offset: the slowest scan
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "Escape" : "Stop");
    ClickButton(*w->btFirst);
    ASSERT_TRUE(w->Scanning());
    ASSERT_TRUE(WaitFor([&] { return !w->lbProgress->Caption().empty(); }, 2000));
    ASSERT_TRUE(w->Scanning()) << "the scan ended before it could be stopped";
    const ULONGLONG t0 = GetTickCount64();
    if (round == 0)
      ClickButton(*w->btStop);
    else
      PressKey(w->LV->Handle(), VK_ESCAPE);
    const ULONGLONG took = GetTickCount64() - t0;
    EXPECT_FALSE(w->Scanning());
    EXPECT_LE(took, ScaledMs(100));
    EXPECT_EQ(w->lbMessage->Caption(), "Stopped");
    EXPECT_EQ(w->lbFound->Caption(), "");
    EXPECT_TRUE(w->btFirst->Enabled());
    EXPECT_FALSE(w->btStop->Enabled());
  }
}

}  // namespace
}  // namespace ts::test
