// Searches the fixture target holding 256 MB of planted memory (--big) with
// each variant (plain, optimizing, super fast; text, case-insensitive text,
// hex) beside a bare VirtualQueryEx + ReadProcessMemory loop over the same
// regions in the same run, the plain and optimizing frames polling a message
// gate with no message waiting. Then times a plain search of the target's
// whole user address space. Fails when a search does not find exactly the
// planted values.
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
#include "fixtures/target/fixture_info.h"
#include "platform/process_memory_source.h"
#include "search/scanner.h"
#include "ui/message_gate.h"
#include "viewer_on_fixture.h"
#include "wine/support/fixture_process.h"

namespace {

using namespace ts;
namespace fx = ts::fixture;
using bench::NowMs;

// Rounds; the best time of each measurement is compared (the machine's other
// load only ever adds time).
constexpr int kRuns = 5;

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

double Best(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

const char* Goal(bool met) { return met ? "met" : "MISSED"; }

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
  // load falls on all of them alike.
  std::vector<unsigned char> buf(env.pieceSize);
  std::vector<double> bareMs, times[3][3];
  Run runs[3][3];
  std::vector<uint64_t> want[3];
  for (int k = kText; k <= kHex; ++k) want[k] = Planted(target, static_cast<Kind>(k));
  uint64_t bytes = 0;
  for (int round = 0; round < kRuns; ++round) {
    double t = NowMs();
    bytes = BareLoop(source->handle(), limit, env.pageSize, sel, buf);
    bareMs.push_back(NowMs() - t);
    for (int k = kText; k <= kHex; ++k) {
      const SearchRequest req = Request(static_cast<Kind>(k), limit);
      for (int v = kPlain; v <= kSuperFast; ++v) {
        t = NowMs();
        runs[k][v] = Search(static_cast<VariantKind>(v), *source, req, env);
        times[k][v].push_back(NowMs() - t);
      }
    }
  }
  const double bare = Best(bareMs);
  const double mb = static_cast<double>(bytes) / (1 << 20);
  std::printf("bare VirtualQueryEx + ReadProcessMemory: %.0f MB in %.1f ms, %.0f MB/s (best of %d)\n",
              mb, bare, mb / bare * 1000, kRuns);

  bool wrong = false;
  double ms[3][3] = {};
  for (int k = kText; k <= kHex; ++k) {
    for (int v = kPlain; v <= kSuperFast; ++v) {
      const Run& run = runs[k][v];
      ms[k][v] = Best(times[k][v]);
      std::printf("%-10s %-15s %4zu hits  %8.1f ms  %6.0f MB/s  %.2fx bare  (gate checks %llu)\n",
                  kVariantNames[v], kKindNames[k], run.hits.size(), ms[k][v],
                  mb / ms[k][v] * 1000, bare / ms[k][v], run.gateChecks);
      if (run.hits != want[k]) {
        std::printf("WRONG RESULT: %zu hits, %zu planted\n", run.hits.size(), want[k].size());
        wrong = true;
      }
    }
  }
  for (int k = kText; k <= kHex; ++k) {
    std::printf("%-15s super fast %.2fx bare (goal 0.8: %s); plain %.2fx, optimizing %.2fx the super fast time (goal 2: %s)\n",
                kKindNames[k], bare / ms[k][kSuperFast], Goal(bare / ms[k][kSuperFast] >= 0.8),
                ms[k][kPlain] / ms[k][kSuperFast], ms[k][kOptimizing] / ms[k][kSuperFast],
                Goal(ms[k][kPlain] <= 2 * ms[k][kSuperFast] && ms[k][kOptimizing] <= 2 * ms[k][kSuperFast]));
  }
  for (int v = kPlain; v <= kSuperFast; ++v) {
    const double ratio = ms[kText][v] / ms[kTextNoCase][v];
    std::printf("%-10s any case %.2fx the case-sensitive text (goal 0.9: %s)\n", kVariantNames[v],
                ratio, Goal(ratio >= 0.9));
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
  return wrong ? 1 : 0;
}
