// Searches the fixture target holding 256 MB of planted memory (--big) with
// each variant (plain, optimizing, super fast; text, case-insensitive text,
// hex) beside a bare VirtualQueryEx + ReadProcessMemory loop over the same
// regions in the same run, the plain and optimizing frames polling a message
// gate with no message waiting. Then times a plain search of the target's
// whole user address space. Fails when a search does not find exactly the
// planted values in any round, or misses a goal by more than the machine's
// noise (see goals.h): super fast at least 0.8x the bare loop's speed, plain
// and optimizing at most 2x the super fast time, any case at most 1/0.9x the
// case-sensitive time.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/ansi_case.h"
#include "base/hex_text.h"
#include "base/stop_search.h"
#include "clock.h"
#include "goals.h"
#include "fixtures/target/fixture_info.h"
#include "platform/process_memory_source.h"
#include "search/scanner.h"
#include "ui/message_gate.h"
#include "viewer_on_fixture.h"
#include "wine/support/fixture_process.h"

namespace {

using namespace ts;
namespace fx = ts::fixture;
using bench::Best;
using bench::NowMs;

// Rounds of every measurement (short run: kShortRuns).
constexpr int kRuns = 5, kShortRuns = 3;

// Noise, ratios taken in the same round: over short runs on a busy machine
// bare / super fast moved 0.84-0.95x, the others by up to 1.27x.
const bench::RatioGoal kSuperFastGoal{
    .what = "bare loop / super fast time", .goal = 0.8, .noise = 1.25, .atMost = false};
const bench::RatioGoal kPlainGoal{.what = "plain / super fast time", .goal = 2.0, .noise = 1.5};
const bench::RatioGoal kOptimizingGoal{.what = "optimizing / super fast time", .goal = 2.0, .noise = 1.5};
const bench::RatioGoal kAnyCaseGoal{
    .what = "case-sensitive / any case time", .goal = 0.9, .noise = 1.5, .atMost = false};

enum Kind { kText, kTextNoCase, kHex };
const char* const kKindNames[] = {"text", "text, any case", "hex"};
enum VariantKind { kPlain, kOptimizing, kSuperFast };
const char* const kVariantNames[] = {"plain", "optimizing", "super fast"};

template <size_t N>
std::string Unmasked(const fx::BigValue<N>& v) {
  std::string s(N, '\0');
  for (size_t i = 0; i < N; ++i) s[i] = static_cast<char>(v[i]);
  return s;
}

// The planted addresses a search of `kind` must find, ascending.
std::vector<uint64_t> Planted(const test::FixtureProcess& target, Kind kind) {
  std::vector<uint64_t> want;
  for (size_t r = 0; r < fx::kBigRegions; ++r) {
    const uint64_t base = target.big_region(r);
    if (kind == kHex) {
      for (size_t off : fx::kBigBytesOffsets) want.push_back(base + off);
    } else {
      for (size_t off : fx::kBigTextOffsets) want.push_back(base + off);
      if (kind == kTextNoCase) want.push_back(base + fx::kBigUpperOffset);
    }
  }
  std::sort(want.begin(), want.end());
  return want;
}

SearchRequest Request(Kind kind, uint64_t finish) {
  SearchRequest r;
  r.IsString = kind != kHex;
  r.Value = kind == kHex ? StrToHexText(Unmasked(fx::kBigBytes)) : Unmasked(fx::kBigText);
  r.CaseSensitive = kind == kText;
  r.StartAddress = 0;
  r.FinishAddress = finish;
  r.ModuleMode = kAllMemory;
  return r;
}

// The window's frame as far as speed goes: the gate polled at every pump.
struct GateFrame : SearchFrame {
  ui::TMessageGate gate;
  std::vector<uint64_t> hits;
  void PumpMessages() override { gate.Poll(); }
  void AddWatch(uint64_t address, bool, const std::string&) override { hits.push_back(address); }
};

// Bytes read by a bare walk reading every region the region-sized variants
// read, in pieces of the same size.
uint64_t BareLoop(HANDLE process, uint64_t limit, uint64_t page, const ProtectSelection& sel,
                  std::vector<unsigned char>& buf) {
  uint64_t bytes = 0;
  for (uint64_t a = 0; a < limit;) {
    MEMORY_BASIC_INFORMATION mbi{};
    if (::VirtualQueryEx(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(a)), &mbi,
                         sizeof mbi) == 0) {
      a += page;
      continue;
    }
    const uint64_t end = reinterpret_cast<uintptr_t>(mbi.BaseAddress) + mbi.RegionSize;
    if (mbi.State == MEM_COMMIT && sel.IsProtectSelected(mbi.Protect)) {
      for (uint64_t at = a; at < end; at += buf.size()) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(buf.size(), end - at));
        SIZE_T got = 0;
        if (::ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(at)),
                                buf.data(), n, &got))
          bytes += got;
      }
    }
    a = end;
  }
  return bytes;
}

struct Run {
  std::vector<uint64_t> hits;
  unsigned long long gateChecks = 0;
};

Run Search(VariantKind v, MemorySource& source, const SearchRequest& req,
           const SearchEnvironment& env) {
  GateFrame frame;
  Run run;
  if (v == kSuperFast) {
    SearchResults results;
    SearchSuperFast(source, req, env, frame, results);
    for (size_t i = 0; i < results.Count(); ++i) run.hits.push_back(results.At(i).Address);
  } else {
    if (v == kPlain)
      SearchPlain(source, req, env, frame);
    else
      SearchOptimized(source, req, env, frame);
    run.hits = frame.hits;
  }
  run.gateChecks = frame.gate.Checks();
  std::sort(run.hits.begin(), run.hits.end());
  return run;
}

}  // namespace

int main() {
  test::FixtureOptions options;
  options.big = true;
  options.ready_timeout_ms = 120000;
  test::FixtureProcess target(options);
  std::unique_ptr<memory::TfmDumpMem> fm = bench::OpenViewerOnFixture(target);
  if (!fm) return 1;
  auto source = platform::ProcessMemorySource::Open(target.pid());
  if (!source) {
    std::printf("cannot open the target\n");
    return 1;
  }
  const ModuleList modules = fm->FModules;
  const ProtectSelection sel{0x3FF};
  SearchEnvironment env;
  env.modules = &modules;
  env.pageSize = fm->FPageSize;
  env.upper = &SystemUpper();
  env.protects = &sel;
  // Every variant walks the same range: up to the end of the highest module.
  const uint64_t limit = ComputeWalkBounds(modules, kEditionAddress.mask, kEditionAddress).Limit;
  for (size_t r = 0; r < fx::kBigRegions; ++r) {
    if (target.big_region(r) + fx::kBigRegionSize > limit) {
      std::printf("WRONG SETUP: big region %zu lies above the highest module\n", r);
      return 1;
    }
  }

  // Rounds of every measurement in turn, so that a change of the machine's
  // load falls on all of them alike. In a round each kind has a bare loop of
  // its own, then its super fast, plain and optimizing searches; a goal
  // compares times taken side by side in each round (the median over the
  // rounds), the printed figures are the best of each.
  std::vector<unsigned char> buf(env.pieceSize);
  std::vector<double> bareMs[3], times[3][3];
  std::vector<uint64_t> want[3];
  size_t hits[3][3] = {};
  bool wrong = false;
  for (int k = kText; k <= kHex; ++k) want[k] = Planted(target, static_cast<Kind>(k));
  uint64_t bytes = 0;
  const int rounds = bench::Runs(kRuns, kShortRuns);
  // The median over the rounds of a / b taken in the same round.
  auto paired = [&](const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) r.push_back(a[i] / b[i]);
    return bench::Median(r);
  };
  auto allWithin = [&] {
    bool within = true;
    for (int k = kText; k <= kHex; ++k)
      within = within && bench::Within(kSuperFastGoal, paired(bareMs[k], times[k][kSuperFast])) &&
               bench::Within(kPlainGoal, paired(times[k][kPlain], times[k][kSuperFast])) &&
               bench::Within(kOptimizingGoal, paired(times[k][kOptimizing], times[k][kSuperFast]));
    for (int v = kPlain; v <= kSuperFast; ++v)
      within = within && bench::Within(kAnyCaseGoal, paired(times[kText][v], times[kTextNoCase][v]));
    return within;
  };
  for (int attempt = 0; attempt < bench::kAttempts; ++attempt) {
    if (attempt > 0) {
      std::printf("a ratio past its bound: measuring again\n");
      for (int k = kText; k <= kHex; ++k) {
        bareMs[k].clear();
        for (auto& t : times[k]) t.clear();
      }
    }
    for (int round = 0; round < rounds; ++round) {
      for (int k = kText; k <= kHex; ++k) {
        double t = NowMs();
        bytes = BareLoop(source->handle(), limit, env.pageSize, sel, buf);
        bareMs[k].push_back(NowMs() - t);
        const SearchRequest req = Request(static_cast<Kind>(k), limit);
        for (int v : {kSuperFast, kPlain, kOptimizing}) {
          t = NowMs();
          const Run run = Search(static_cast<VariantKind>(v), *source, req, env);
          times[k][v].push_back(NowMs() - t);
          hits[k][v] = run.hits.size();
          if (run.hits != want[k]) {
            std::printf("WRONG RESULT: %s %s: %zu hits, %zu planted\n", kVariantNames[v], kKindNames[k],
                        run.hits.size(), want[k].size());
            wrong = true;
          }
          if (round == rounds - 1 && k == kText)
            std::printf("(gate checks of %s: %llu)\n", kVariantNames[v], run.gateChecks);
        }
      }
    }
    if (wrong || allWithin()) break;
  }
  std::vector<double> allBare;
  for (const auto& b : bareMs) allBare.insert(allBare.end(), b.begin(), b.end());
  const double bare = Best(allBare);
  const double mb = static_cast<double>(bytes) / (1 << 20);
  std::printf("bare VirtualQueryEx + ReadProcessMemory: %.0f MB in %.1f ms, %.0f MB/s (best of %zu)\n",
              mb, bare, mb / bare * 1000, allBare.size());

  double ms[3][3] = {};
  for (int k = kText; k <= kHex; ++k) {
    for (int v = kPlain; v <= kSuperFast; ++v) {
      ms[k][v] = Best(times[k][v]);
      std::printf("%-10s %-15s %4zu hits  %8.1f ms  %6.0f MB/s  %.2fx bare\n", kVariantNames[v], kKindNames[k],
                  hits[k][v], ms[k][v], mb / ms[k][v] * 1000, bare / ms[k][v]);
    }
  }
  bool missed = false;
  for (int k = kText; k <= kHex; ++k) {
    std::printf("%s, in the same round:\n", kKindNames[k]);
    missed |= !bench::Meets(kSuperFastGoal, paired(bareMs[k], times[k][kSuperFast]));
    missed |= !bench::Meets(kPlainGoal, paired(times[k][kPlain], times[k][kSuperFast]));
    missed |= !bench::Meets(kOptimizingGoal, paired(times[k][kOptimizing], times[k][kSuperFast]));
  }
  for (int v = kPlain; v <= kSuperFast; ++v) {
    std::printf("%s, in the same round:\n", kVariantNames[v]);
    missed |= !bench::Meets(kAnyCaseGoal, paired(times[kText][v], times[kTextNoCase][v]));
  }

  // Plain over the whole user address space.
  {
    const SearchRequest req = Request(kText, kEditionAddress.mask);
    const double t = NowMs();
    const Run run = Search(kPlain, *source, req, env);
    const double whole = NowMs() - t;
    std::printf("plain, whole user address space (to %llX): %zu hits in %.1f ms (%.2fx the plain search up to the highest module)\n",
                static_cast<unsigned long long>(source->HighestAddress()), run.hits.size(), whole,
                whole / ms[kText][kPlain]);
    if (run.hits != Planted(target, kText)) {
      std::printf("WRONG RESULT: the whole space gives %zu hits\n", run.hits.size());
      wrong = true;
    }
  }
  fm.reset();
  return wrong || missed ? 1 : 0;
}
