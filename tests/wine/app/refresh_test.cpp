// What a refresh of the main window keeps and drops, on real processes under
// Wine: icons, image slots, selection, sort state, the row in view; and the
// list's double click.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "platform/psapi.h"
#include "wine/app/main_window_fixture.h"
#include "wine/support/fixture_process.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

// Moves a file's write time a second on, and back when it goes.
class MovedWriteTime {
 public:
  explicit MovedWriteTime(std::string path) : path_(std::move(path)) {
    ok_ = Get(&original_);
    if (!ok_) return;
    ULARGE_INTEGER t{{original_.dwLowDateTime, original_.dwHighDateTime}};
    t.QuadPart += 10'000'000;
    ok_ = Set({t.LowPart, t.HighPart});
  }
  ~MovedWriteTime() {
    if (ok_) Set(original_);
  }
  bool ok() const { return ok_; }

 private:
  bool Get(FILETIME* t) const {
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &d)) return false;
    *t = d.ftLastWriteTime;
    return true;
  }
  bool Set(const FILETIME& t) const {
    const platform::UniqueHandle h(CreateFileA(path_.c_str(), FILE_WRITE_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
    return h && SetFileTime(h.get(), nullptr, nullptr, &t);
  }
  std::string path_;
  FILETIME original_{};
  bool ok_ = false;
};

// Drivers stand in for the system's (Wine lists none) while it lives.
struct ForcedDrivers {
  explicit ForcedDrivers(std::vector<std::pair<uintptr_t, std::string>> drivers) {
    platform::ForceDeviceDrivers(std::move(drivers));
  }
  ~ForcedDrivers() { platform::ForceDeviceDrivers(std::nullopt); }
};

class Refresh : public MainWindow {
 protected:
  void ExpectImagesMatchRows() const {
    EXPECT_EQ(fm->ilLarge->Count(), fm->ilSmall->Count());
    for (int i = 0; i < fm->LV->Count(); ++i) {
      EXPECT_GE(fm->LV->Item(i)->ImageIndex(), 0);
      EXPECT_LT(fm->LV->Item(i)->ImageIndex(), fm->ilSmall->Count());
    }
  }
  // A double click on the row, as the mouse gives it.
  void DoubleClick(TListItem* row) const {
    SendMessageA(fm->LV->Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row->Index()), FALSE);
    const RECT r = row->DisplayRect(LVIR_LABEL);
    SendMessageA(fm->LV->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
};

TEST_F(Refresh, ExtractsIconsOnlyOfNewOrChangedFiles) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok()) << target.error();
  fm->btRefreshClick(fm.get());
  const ui::TIconCache& icons = *fm->RowIcons();
  const int extracted = icons.Extractions();
  TListItem* row = RowOf(target.pid());
  ASSERT_NE(row, nullptr);
  const int image = row->ImageIndex();

  fm->btRefreshClick(fm.get());
  EXPECT_EQ(icons.Extractions(), extracted);
  EXPECT_EQ(RowOf(target.pid()), row);
  EXPECT_EQ(row->ImageIndex(), image);
  ExpectImagesMatchRows();

  // The program's file changes: its icon alone is extracted again, into the
  // same image, and given back.
  {
    MovedWriteTime moved(FixtureProcess::TargetPath());
    ASSERT_TRUE(moved.ok());
    const LiveCounts before = CurrentLiveCounts();
    fm->btRefreshClick(fm.get());
    EXPECT_EQ(icons.Extractions(), extracted + 1);
    EXPECT_EQ(row->ImageIndex(), image);
    EXPECT_EQ(CurrentLiveCounts(), before);
  }
}

TEST_F(Refresh, ImagesOfProcessesGoneAreDroppedOrReused) {
  fm->btRefreshClick(fm.get());
  const int without = fm->ilSmall->Count();
  for (int round = 0; round < 3; ++round) {
    DWORD pid;
    {
      FixtureProcess target;
      ASSERT_TRUE(target.ok()) << target.error();
      pid = target.pid();
      fm->btRefreshClick(fm.get());
      ASSERT_NE(RowOf(pid), nullptr);
      EXPECT_LE(fm->ilSmall->Count(), without + 1);
      ExpectImagesMatchRows();
    }
    fm->btRefreshClick(fm.get());
    EXPECT_EQ(RowOf(pid), nullptr);
    EXPECT_LE(fm->ilSmall->Count(), without) << "round " << round;
    ExpectImagesMatchRows();
  }
}

TEST_F(Refresh, KeepsSelectionSortStateAndTheRowInView) {
  FixtureProcess a, b;
  ASSERT_TRUE(a.ok() && b.ok());
  fm->Show();
  fm->btRefreshClick(fm.get());
  fm->LV->ClearSelection();
  ASSERT_NE(RowOf(a.pid()), nullptr);
  RowOf(a.pid())->SetSelected(true);
  fm->btRefreshClick(fm.get());
  EXPECT_TRUE(RowOf(a.pid())->Selected());
  EXPECT_EQ(fm->LV->SelCount(), 1);

  // A sort by path is kept as the window's state; the rows stand in the
  // order built, the order the system lists the processes in.
  fm->LVColumnClick(fm.get(), 1);
  const std::vector<std::string> sortedPaths = Column(0);
  fm->btRefreshClick(fm.get());
  EXPECT_EQ(fm->FSort.column, 0);
  EXPECT_TRUE(fm->FSort.ascending);
  std::vector<size_t> places;
  for (int i = 0; i < fm->LV->Count(); ++i) {
    const DWORD pid = fm->RowProcessId(fm->LV->Item(i));
    places.push_back(std::find(fm->FProcessIds.begin(), fm->FProcessIds.end(), pid) - fm->FProcessIds.begin());
  }
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << testing::PrintToString(places);
  EXPECT_TRUE(RowOf(a.pid())->Selected());
  EXPECT_EQ(fm->LV->SelCount(), 1);
  // The next click on the column goes on from the kept state.
  fm->LVColumnClick(fm.get(), 1);
  EXPECT_FALSE(fm->FSort.ascending);
  std::vector<std::string> descending = sortedPaths;
  std::reverse(descending.begin(), descending.end());
  const std::vector<std::string> now = Column(0);
  EXPECT_TRUE(std::equal(descending.begin(), descending.end(), now.begin(), now.end(),
                         [](const std::string& x, const std::string& y) { return SamePath(x, y); }));

  // One row in view: the lower fixture row at the top stays there when the
  // upper one's process ends.
  const HWND lv = fm->LV->Handle();
  const RECT rowRect = fm->LV->Item(0)->DisplayRect(LVIR_BOUNDS);
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessageA(lv, LVM_GETHEADER, 0, 0)), &header);
  SetWindowPos(lv, nullptr, 0, 0, 400, header.bottom - header.top + (rowRect.bottom - rowRect.top) * 3 / 2 + 4,
               SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(SendMessageA(lv, LVM_GETCOUNTPERPAGE, 0, 0), 1);
  TListItem* ra = RowOf(a.pid());
  TListItem* rb = RowOf(b.pid());
  TListItem* lower = ra->Index() > rb->Index() ? ra : rb;
  FixtureProcess& upper = lower == ra ? b : a;
  const DWORD kept = fm->RowProcessId(lower);
  fm->LV->ScrollToTop(lower->Index());
  ASSERT_EQ(fm->LV->TopIndex(), lower->Index());
  upper.Stop();
  fm->btRefreshClick(fm.get());
  ASSERT_EQ(RowOf(upper.pid()), nullptr);
  EXPECT_EQ(fm->RowProcessId(fm->LV->Item(fm->LV->TopIndex())), kept);
}

TEST_F(Refresh, DoubleClickDoesWhatTheProcessButtonDoes) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok());
  fm->Show();
  fm->btRefreshClick(fm.get());
  TListItem* row = RowOf(target.pid());
  ASSERT_NE(row, nullptr);
  fm->LV->ClearSelection();
  row->SetSelected(true);
  {
    ScriptedResponder responder;
    responder.ExpectModal([](ui::TForm& form) {
      EXPECT_EQ(form.ClassName(), "TfmPISI");
      form.SetModalResult(ui::mrCancel);
    });
    DoubleClick(row);
  }

  // Drivers have no details: the button is disabled and a double click on a
  // driver row opens nothing and asks nothing.
  ForcedDrivers drivers({{0x10000, "\\SystemRoot\\System32\\drivers\\one.sys"},
                         {0x20000, "\\SystemRoot\\System32\\drivers\\two.sys"}});
  fm->rbDriv->Click();
  ASSERT_EQ(fm->LV->Count(), 2);
  EXPECT_FALSE(fm->btProcInfo->Enabled());
  fm->LV->Item(1)->SetSelected(true);
  {
    ScriptedResponder responder;  // nothing expected
    DoubleClick(fm->LV->Item(1));
  }
  fm->rbProc->Click();
}

}  // namespace
}  // namespace ts::test
