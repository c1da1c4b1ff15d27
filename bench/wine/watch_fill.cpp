// Times the memory viewer's two long fills of the watch list, in ms per
// 1,000 rows at the start and at the end of the list:
// - Add to ListView of a whole page in multiselect mode (4,096 cells) in four
//   quarters of 1,024 cells, so the last quarter goes into a list of 3,072;
// - Load List of a 1,000-row and of a 10,000-row file.
// Beside them a bare list-view control takes the same numbers of rows with
// the system's calls alone (the baseline). Each command ends by sizing the
// columns to their widest text, a walk of the whole list shown apart. Fails
// when the list does not hold the rows it was given, or a row at the end
// costs more than 2x a row at the start (widened by the machine's noise, see
// goals.h).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/address_width.h"
#include "base/hex_text.h"
#include "clock.h"
#include "goals.h"
#include "viewer_on_fixture.h"
#include "memory/UDump.h"
#include "memory/watch_file.h"
#include "platform/memory.h"
#include "search/UProgress.h"
#include "wine/support/fixture_process.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace {

using ts::bench::NowMs;

constexpr int kColumns = 5;
// The best of kRuns (short run: kShortRuns) timings of each.
constexpr int kRuns = 3, kShortRuns = 2;
constexpr double kFlatGoal = 2.0;  // the end's time a row against the start's
// Over short runs on a busy machine the ratio moved 0.41-0.71x (Add to
// ListView) and 0.14-0.18x (Load List).
constexpr double kFlatNoise = 1.75;

std::string HexAddress(uint64_t v) { return ts::IntToHex(v, ts::kEditionAddress.digits); }

// A bare report list view on a hidden parent; rows go in with
// LVM_INSERTITEMA and LVM_SETITEMTEXTA.
class BareList {
 public:
  BareList() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION, 0, 0, 700, 500, nullptr, nullptr, instance,
                              nullptr);
    lv_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 690, 470,
                          parent_, nullptr, instance, nullptr);
    for (int c = 0; c < kColumns; ++c) {
      char caption[] = "Column";
      LVCOLUMNA col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH;
      col.cx = 100;
      col.pszText = caption;
      SendMessageA(lv_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    ShowWindow(parent_, SW_SHOWNA);
  }
  ~BareList() { DestroyWindow(parent_); }
  // Milliseconds to append `rows` rows.
  double Append(int rows) {
    const double t0 = NowMs();
    SendMessageA(lv_, WM_SETREDRAW, FALSE, 0);
    const int first = Count();
    for (int r = first; r < first + rows; ++r) {
      std::string text = HexAddress(static_cast<uint64_t>(r));
      LVITEMA it{};
      it.mask = LVIF_TEXT;
      it.iItem = r;
      it.pszText = text.data();
      SendMessageA(lv_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
      for (int c = 1; c < kColumns; ++c) {
        text = c == 1 ? "HEX" : "00";
        it.iSubItem = c;
        it.pszText = text.data();
        SendMessageA(lv_, LVM_SETITEMTEXTA, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&it));
      }
    }
    SendMessageA(lv_, WM_SETREDRAW, TRUE, 0);
    UpdateWindow(parent_);
    return NowMs() - t0;
  }
  int Count() const { return static_cast<int>(SendMessageA(lv_, LVM_GETITEMCOUNT, 0, 0)); }

 private:
  HWND parent_ = nullptr, lv_ = nullptr;
};

double PerThousand(double ms, int rows) { return ms * 1000.0 / rows; }

void Report(const char* what, double startMs, double endMs, double bareStart, double bareEnd, bool& missed) {
  const double ratio = endMs / startMs;
  std::printf("%s: %.1f ms per 1,000 rows at the start, %.1f at the end (%.2fx); bare control %.1f and %.1f "
              "(%.2fx); against the bare control %.1fx and %.1fx\n",
              what, startMs, endMs, ratio, bareStart, bareEnd, bareEnd / bareStart, startMs / bareStart,
              endMs / bareEnd);
  if (!ts::bench::Meets({.what = "a row at the end / at the start", .goal = kFlatGoal, .noise = kFlatNoise}, ratio))
    missed = true;
}

// Add to ListView of the shown page, a quarter of its columns at a time;
// `sizing` gets the time UpdateCount (which every command ends with: the
// columns sized to their widest text, a walk of every row) takes at the
// quarter's end size.
bool AddPage(ts::memory::TfmDumpMem& fm, std::vector<double>& quarters, std::vector<double>& sizing) {
  ts::test::ScriptedResponder answers;  // no question may come
  fm.miRemoveAllClick(nullptr);
  if (!fm.cbMulti->Checked()) fm.cbMulti->Click();
  const int rows = fm.sg->RowCount() - 1;
  for (int q = 0; q < 4; ++q) {
    fm.sg->SetSelection({1 + q * 4, 1, 4 + q * 4, rows});
    const double t0 = NowMs();
    fm.miAddToLVClick(nullptr);
    UpdateWindow(fm.Handle());
    quarters.push_back(NowMs() - t0);
    const double t1 = NowMs();
    fm.UpdateCount();
    UpdateWindow(fm.Handle());
    sizing.push_back(NowMs() - t1);
  }
  // Column by column: the last row is the last byte of the page.
  const int count = fm.LV->Count();
  if (count != rows * 16 || static_cast<int>(fm.FWatch.Count()) != count ||
      fm.FWatch.Entry(count - 1).AddressText() != HexAddress(fm.FAddress + rows * 16 - 1) ||
      fm.FWatch.Entry(1).AddressText() != HexAddress(fm.FAddress + 16)) {
    std::printf("WRONG RESULT: Add to ListView gave %d rows\n", count);
    return false;
  }
  return true;
}

// Load List of a file of `rows` rows; negative when the list is wrong.
double Load(ts::memory::TfmDumpMem& fm, int rows) {
  char dir[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  const std::string path = std::string(dir) + "ts_watch_bench.tkd";
  ts::WatchListFile list{fm.FProcessName, {}};
  for (int r = 0; r < rows; ++r)
    list.rows.push_back({HexAddress(0x10000 + static_cast<uint64_t>(r)), "HEX", "00", "FF", "row " + std::to_string(r)});
  const std::string bytes = ts::EncodeWatchList(list);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return -1;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  fm.miRemoveAllClick(nullptr);
  ts::test::ScriptedResponder answers;
  answers.ExpectDialog([&](ts::ui::TCommonDialog& d) {
    static_cast<ts::ui::TOpenDialog&>(d).SetFileName(path);
    return true;
  });
  const double t0 = NowMs();
  fm.btLoadClick(nullptr);
  UpdateWindow(fm.Handle());
  const double ms = NowMs() - t0;
  DeleteFileA(path.c_str());
  const int count = fm.LV->Count();
  if (count != rows || static_cast<int>(fm.FWatch.Count()) != count ||
      fm.FWatch.Entry(rows - 1).Hint() != list.rows.back().hint) {
    std::printf("WRONG RESULT: Load List gave %d rows of %d\n", count, rows);
    return -1;
  }
  return ms;
}

}  // namespace

int main() {
  ts::test::FixtureProcess target;
  std::unique_ptr<ts::memory::TfmDumpMem> fm = ts::bench::OpenViewerOnFixture(target);
  if (!fm) return 1;
  fm->cbStart->SetText(HexAddress(target.plant_block_address()));
  fm->btGo->Click();
  ts::test::PumpMessages();
  bool missed = false;

  // The best of a few runs of each quarter: the machine is shared.
  const int runs = ts::bench::Runs(kRuns, kShortRuns);
  std::vector<double> best, bestSizing;
  for (int run = 0; run < runs; ++run) {
    std::vector<double> quarters, sizing;
    if (!AddPage(*fm, quarters, sizing)) return 1;
    if (best.empty()) best = quarters, bestSizing = sizing;
    for (size_t q = 0; q < best.size(); ++q) {
      best[q] = std::min(best[q], quarters[q]);
      bestSizing[q] = std::min(bestSizing[q], sizing[q]);
    }
  }
  std::printf("Add to ListView, 4,096 cells in quarters of 1,024: whole command %.1f ms first, %.1f ms last; "
              "of which the closing column sizing %.1f ms at 1,024 rows, %.1f ms at 4,096\n",
              best[0], best[3], bestSizing[0], bestSizing[3]);
  std::vector<double> bare;
  for (int run = 0; run < runs; ++run) {
    BareList list;
    std::vector<double> quarters;
    for (int q = 0; q < 4; ++q) quarters.push_back(list.Append(1024));
    if (list.Count() != 4096) {
      std::printf("WRONG RESULT: the bare control has %d rows\n", list.Count());
      return 1;
    }
    if (bare.empty()) bare = quarters;
    for (size_t q = 0; q < bare.size(); ++q) bare[q] = std::min(bare[q], quarters[q]);
  }
  Report("Add to ListView, 4,096 cells", PerThousand(best[0], 1024), PerThousand(best[3], 1024),
         PerThousand(bare[0], 1024), PerThousand(bare[3], 1024), missed);

  double small = 0, large = 0, bareSmall = 0, bareLarge = 0;
  for (int run = 0; run < runs; ++run) {
    const double s = Load(*fm, 1000), l = Load(*fm, 10000);
    if (s < 0 || l < 0) return 1;
    small = run == 0 ? s : std::min(small, s);
    large = run == 0 ? l : std::min(large, l);
    const double bs = BareList().Append(1000), bl = BareList().Append(10000);
    bareSmall = run == 0 ? bs : std::min(bareSmall, bs);
    bareLarge = run == 0 ? bl : std::min(bareLarge, bl);
  }
  Report("Load List, 1,000 then 10,000 rows", PerThousand(small, 1000), PerThousand(large, 10000),
         PerThousand(bareSmall, 1000), PerThousand(bareLarge, 10000), missed);
  fm.reset();
  return missed ? 1 : 0;
}
