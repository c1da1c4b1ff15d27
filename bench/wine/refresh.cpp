// Times a refresh of the main window beside a bare enumeration loop
// (EnumProcesses, OpenProcess, GetModuleFileNameExA) over the same processes,
// with 10, 50 and 100 fixture processes running. Fails when a fixture process
// is missing from either after any timed run, or when the refresh takes more
// than twice as long (widened by the machine's noise, see goals.h).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/UMain.h"
#include "clock.h"
#include "goals.h"
#include "wine/support/fixture_process.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace {

using ts::test::FixtureProcess;

// The best of kRuns (short run: kShortRuns) timings of each, taken in turns.
constexpr int kRuns = 9, kShortRuns = 3;
// Noise: the ratio moved 1.47-2.14x over short runs on a busy machine.
const ts::bench::RatioGoal kGoal{.what = "refresh / bare loop", .goal = 2.0, .noise = 1.5};

using ts::bench::Best;
using ts::bench::NowMs;

// The processes whose main module name could be read.
std::vector<DWORD> BareLoop() {
  std::vector<DWORD> ids(16384);
  DWORD needed = 0;
  if (!K32EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &needed)) return {};
  ids.resize(needed / sizeof(DWORD));
  std::vector<DWORD> named;
  for (DWORD id : ids) {
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!h) continue;
    char name[MAX_PATH + 1];
    if (K32GetModuleFileNameExA(h, nullptr, name, sizeof name) != 0) named.push_back(id);
    CloseHandle(h);
  }
  return named;
}

// Starts fixture processes until there are `count`, four at a time; false
// when one does not start in three tries (what did start is kept, to be ended
// with the rest). Under Wine on a loaded machine a start can fail now and
// then (error 1359); the start is not what is timed.
bool StartUpTo(std::vector<std::unique_ptr<FixtureProcess>>& targets, size_t count) {
  std::mutex m;
  size_t claimed = targets.size();
  bool ok = true;
  auto worker = [&] {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(m);
        if (!ok || claimed >= count) return;
        ++claimed;
      }
      std::unique_ptr<FixtureProcess> t;
      for (int attempt = 0; attempt < 3 && !(t && t->ok()); ++attempt) {
        if (t) {
          std::lock_guard<std::mutex> lock(m);
          std::printf("   fixture: %s; trying again\n", t->error().c_str());
        }
        t = std::make_unique<FixtureProcess>();
      }
      std::lock_guard<std::mutex> lock(m);
      if (!t->ok()) {
        std::printf("   fixture: %s\n", t->error().c_str());
        ok = false;
      }
      targets.push_back(std::move(t));
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) workers.emplace_back(worker);
  for (auto& w : workers) w.join();
  return ok;
}

// Every fixture process is a row of the list, with the fixture's path.
bool AllListed(const ts::app::TfmProcess& fm, const std::vector<std::unique_ptr<FixtureProcess>>& targets) {
  for (const auto& t : targets) {
    bool found = false;
    for (int i = 0; i < fm.LV->Count() && !found; ++i) {
      ts::ui::TListItem* row = fm.LV->Item(i);
      found = fm.RowProcessId(row) == t->pid() &&
              CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, row->SubItem(0).c_str(), -1,
                             FixtureProcess::TargetPath().c_str(), -1) == CSTR_EQUAL;
    }
    if (!found) {
      std::printf("   process %lu is not listed\n", static_cast<unsigned long>(t->pid()));
      return false;
    }
  }
  return true;
}

bool AllNamed(const std::vector<DWORD>& named, const std::vector<std::unique_ptr<FixtureProcess>>& targets) {
  for (const auto& t : targets)
    if (std::find(named.begin(), named.end(), t->pid()) == named.end()) {
      std::printf("   the bare loop missed process %lu\n", static_cast<unsigned long>(t->pid()));
      return false;
    }
  return true;
}

int Run() {
  ts::ui::TApplication& app = ts::test::TestApplication();
  auto fm = ts::ui::CreateUnique<ts::app::TfmProcess>(&app);
  fm->Show();
  ts::test::PumpMessages();
  std::vector<std::unique_ptr<FixtureProcess>> targets;
  int status = 0;
  for (size_t count : {10u, 50u, 100u}) {
    const double started = NowMs();
    if (!StartUpTo(targets, count)) {
      std::printf("%3zu targets: the fixture processes did not all start\n", count);
      return 1;
    }
    const double startMs = NowMs() - started;
    // Once each before timing: the first refresh meets these processes new.
    fm->btRefreshClick(fm.get());
    ts::test::PumpMessages();
    std::vector<DWORD> named = BareLoop();
    std::vector<double> refresh, bare;
    bool right = true;
    const int runs = ts::bench::Runs(kRuns, kShortRuns);
    for (int attempt = 0; attempt < ts::bench::kAttempts && right; ++attempt) {
      if (attempt > 0) {
        std::printf("%3zu targets: ratio %.2f past the bound, measuring again\n", count,
                    Best(refresh) / Best(bare));
        refresh.clear();
        bare.clear();
      }
      for (int r = 0; r < runs && right; ++r) {
        double t0 = NowMs();
        fm->btRefreshClick(fm.get());
        UpdateWindow(fm->Handle());
        refresh.push_back(NowMs() - t0);
        ts::test::PumpMessages();
        t0 = NowMs();
        named = BareLoop();
        bare.push_back(NowMs() - t0);
        // Every timed run must have done its whole work.
        right = AllListed(*fm, targets) && AllNamed(named, targets);
      }
      if (right && ts::bench::Within(kGoal, Best(refresh) / Best(bare))) break;
    }
    if (!right) {
      std::printf("%3zu targets: WRONG RESULT, a timed run missed a fixture process\n", count);
      status = 1;
      continue;
    }
    const double rm = Best(refresh), bm = Best(bare), ratio = rm / bm;
    std::printf("%3zu targets, %3d rows: refresh %7.1f ms, bare loop %6.1f ms, ratio %5.2f (started in %.0f ms)\n",
                count, fm->LV->Count(), rm, bm, ratio, startMs);
    std::fflush(stdout);
    if (!ts::bench::Meets(kGoal, ratio)) status = 1;
  }
  return status;
}

}  // namespace

int main() {
  const int status = Run();
  std::fflush(stdout);
  return status;
}
