// Times showing one page in the memory viewer (region query, read, the grid
// filled and painted, the text view) and a Next/Prev flip, beside a bare
// VirtualQueryEx + ReadProcessMemory of the same page in the same run. The
// goal is 10 ms a page, shown beside the figures: a time of its own, not a
// ratio, it moves with the machine's load and fails nothing. Fails when the
// grid does not show the bytes read.
#include <windows.h>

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
#include "memory/page_grid.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "search/UProgress.h"
#include "wine/support/fixture_process.h"
#include "wine/support/scripted_responder.h"

namespace {

using ts::bench::Median;
using ts::bench::NowMs;

// The median of kRuns (short run: kShortRuns) timings of each.
constexpr int kRuns = 41, kShortRuns = 11;
constexpr double kGoalMs = 10.0;

// The grid shows exactly the bytes of the page.
bool GridShows(ts::memory::TfmDumpMem& fm, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const ts::GridCell c = ts::CellOfOffset(i);
    if (fm.sg->Cell(c.col, c.row) != ts::IntToHex(static_cast<unsigned char>(bytes[i]), 2)) return false;
  }
  return true;
}

// Everything the page changed is drawn: the grid, the labels, the combo.
void Paint(ts::memory::TfmDumpMem&) { ts::ui::Application->ProcessMessages(); }

}  // namespace

int main() {
  ts::test::FixtureProcess target;
  std::unique_ptr<ts::memory::TfmDumpMem> fm = ts::bench::OpenViewerOnFixture(target);
  if (!fm) return 1;
  const uint64_t page = fm->FAddress;
  const size_t size = static_cast<size_t>(fm->FPageSize);

  std::vector<double> bare, show, flip;
  std::string bytes(size, '\0');
  bool wrong = false;
  const int runs = ts::bench::Runs(kRuns, kShortRuns);
  for (int i = 0; i < runs; ++i) {
    double t = NowMs();
    ts::platform::UniqueHandle h = ts::platform::OpenProcess(ts::platform::kProcessAllAccess, target.pid());
    ts::platform::VirtualQueryEx(h.get(), static_cast<uintptr_t>(page));
    const bool read = ts::platform::ReadProcessMemory(h.get(), static_cast<uintptr_t>(page), bytes.data(), size);
    h.reset();
    bare.push_back(NowMs() - t);
    if (!read) wrong = true;

    t = NowMs();
    fm->ShowAddress(page);
    Paint(*fm);
    show.push_back(NowMs() - t);
    if (!GridShows(*fm, bytes)) wrong = true;

    t = NowMs();
    fm->btNext->Click();
    Paint(*fm);
    fm->btPrev->Click();
    Paint(*fm);
    flip.push_back((NowMs() - t) / 2);
    if (fm->FAddress != page) wrong = true;
  }
  if (wrong || !GridShows(*fm, bytes)) {
    std::printf("WRONG RESULT: the grid does not show the page's bytes\n");
    return 1;
  }
  const double b = Median(bare), s = Median(show), f = Median(flip);
  std::printf("page of %zu bytes: bare query+read %.3f ms; show %.3f ms (%.1fx); Next/Prev %.3f ms a page (%.1fx)\n",
              size, b, s, s / b, f, f / b);
  std::printf("goal %.0f ms a page: %s\n", kGoalMs, s <= kGoalMs && f <= kGoalMs ? "met" : "MISSED");
  fm.reset();
  return 0;
}
