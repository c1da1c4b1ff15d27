// Scanning 256 MB of a fake address space, beside plain memchr/memmem passes
// over the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "bench_check.h"
#include "base/ansi_case.h"
#include "base/hex_text.h"
#include "base/stop_search.h"
#include "host/fake_address_space.h"
#include "search/buffer_scan.h"
#include "search/scanner.h"

namespace ts {
namespace {

constexpr uint64_t kBase = 0x10000000;
constexpr uint64_t kRegion = uint64_t{4} << 20;
constexpr int kRegions = 64;  // 256 MB
const std::string kText = "Taskscope needle";
const std::string kHexBytes = "\xDE\xAD\xBE\xEF\xCA\xFE";

struct Space {
  test::FakeAddressSpace space{kAddress32};
  ModuleList modules{{kBase, kRegion * kRegions, "all.dll"}};
  Space() {
    std::mt19937_64 rng(42);
    for (int r = 0; r < kRegions; ++r) {
      const uint64_t base = kBase + r * kRegion;
      space.AddCommitted(base, kRegion);
      unsigned char* p = space.Data(base);
      // Printable text: the first byte of the text turns up often.
      for (uint64_t i = 0; i < kRegion; i += 8) {
        uint64_t x = rng();
        for (int k = 0; k < 8; ++k, x >>= 8) p[i + k] = static_cast<unsigned char>(0x20 + (x & 0xFF) % 95);
      }
      space.Put(base + 1000 + r, kText);
      space.Put(base + 5000 + r, kHexBytes);
    }
  }
};

Space& Shared() {
  static Space s;
  return s;
}

// A pump that only looks whether a message is waiting, as the window's does.
struct QuietFrame : SearchFrame {
  volatile bool waiting = false;
  long pumped = 0;
  void PumpMessages() override {
    if (waiting) ++pumped;
  }
};

SearchRequest Request(bool hex, bool caseSensitive) {
  SearchRequest r;
  r.IsString = !hex;
  r.Value = hex ? StrToHexText(kHexBytes) : kText;
  r.CaseSensitive = caseSensitive;
  r.StartAddress = kBase;
  r.FinishAddress = 0xFFFFFFFF;
  return r;
}

enum Kind { kTextCase, kTextNoCase, kHex };
const char* KindName(int k) { return k == kTextCase ? "text" : k == kTextNoCase ? "text_nocase" : "hex"; }

// Every variant finds exactly the planted values, one per region; the
// memchr baseline of case-insensitive text counts candidates, at least those.
void Finish(benchmark::State& state, uint32_t hits, bool candidates = false) {
  const std::string what = std::string(KindName(static_cast<int>(state.range(0)))) + ": " +
                           std::to_string(hits) + " hits of " + std::to_string(kRegions) + " planted";
  if (!bench::Check(state, candidates ? hits >= kRegions : hits == kRegions, what)) return;
  state.SetBytesProcessed(int64_t(state.iterations()) * kRegion * kRegions);
  state.counters["hits"] = hits;
  state.SetLabel(KindName(static_cast<int>(state.range(0))));
}

// Baselines: memmem of the value (case-sensitive text, hex), memchr of the
// first byte (case-insensitive text has no plain library pass).
uint32_t CountPlain(const unsigned char* p, const unsigned char* end, int kind) {
  const std::string& needle = kind == kHex ? kHexBytes : kText;
  uint32_t hits = 0;
  while (p < end) {
    const void* f = kind == kTextNoCase ? std::memchr(p, needle[0], end - p)
                                        : memmem(p, end - p, needle.data(), needle.size());
    if (!f) break;
    ++hits;
    p = static_cast<const unsigned char*>(f) + 1;
  }
  return hits;
}

void BM_Baseline(benchmark::State& state) {
  Space& s = Shared();
  const int kind = static_cast<int>(state.range(0));
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int r = 0; r < kRegions; ++r) {
      const unsigned char* p = s.space.Data(kBase + r * kRegion);
      hits += CountPlain(p, p + kRegion, kind);
    }
    benchmark::DoNotOptimize(hits);
  }
  Finish(state, hits, kind == kTextNoCase);
}

// The same bytes copied out first, as every read from another process is.
void BM_BaselineWithCopy(benchmark::State& state) {
  Space& s = Shared();
  const int kind = static_cast<int>(state.range(0));
  std::vector<unsigned char> buf(size_t{1} << 20);
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (uint64_t at = 0; at < kRegion * kRegions; at += buf.size()) {
      std::memcpy(buf.data(), s.space.Data(kBase + at), buf.size());
      hits += CountPlain(buf.data(), buf.data() + buf.size(), kind);
    }
    benchmark::DoNotOptimize(hits);
  }
  Finish(state, hits, kind == kTextNoCase);
}

SearchEnvironment Env(const ModuleList& modules, const ProtectSelection& sel, size_t piece) {
  return {.modules = &modules, .upper = &Cp1252Upper(), .protects = &sel, .pieceSize = piece};
}

void BM_SuperFast(benchmark::State& state) {
  Space& s = Shared();
  const int kind = static_cast<int>(state.range(0));
  const ProtectSelection sel{kPageReadOnly | kPageReadWrite};
  const SearchEnvironment env = Env(s.modules, sel, static_cast<size_t>(state.range(1)) << 10);
  const SearchRequest req = Request(kind == kHex, kind == kTextCase);
  QuietFrame frame;
  SearchResults results;
  uint32_t hits = 0;
  for (auto _ : state) {
    s.space.queried.clear();
    hits = SearchSuperFast(s.space, req, env, frame, results);
  }
  if (!bench::Check(state, results.Count() == hits, "the result list holds " + std::to_string(results.Count()) +
                                                        " of " + std::to_string(hits) + " hits"))
    return;
  Finish(state, hits);
}

// The byte loops with their pump and stop test; range(1): 1 optimizing, 0 plain.
void BM_PumpingWalk(benchmark::State& state) {
  Space& s = Shared();
  const int kind = static_cast<int>(state.range(0));
  const bool optimizing = state.range(1) != 0;
  const ProtectSelection sel{kPageReadOnly | kPageReadWrite};
  const SearchEnvironment env = Env(s.modules, sel, size_t{256} << 10);
  SearchRequest req = Request(kind == kHex, kind == kTextCase);
  req.FinishAddress = kBase + kRegion * kRegions;  // plain walks up to the finish
  QuietFrame frame;
  uint32_t hits = 0;
  for (auto _ : state) {
    s.space.queried.clear();
    hits = optimizing ? SearchOptimized(s.space, req, env, frame)
                      : SearchPlain(s.space, req, env, frame);
  }
  Finish(state, hits);
}

// The candidate scan alone over the bytes in place: CandidateFinder and the
// whole-value test, as the variants run them between their pumps.
void BM_CandidateScan(benchmark::State& state) {
  Space& s = Shared();
  const int kind = static_cast<int>(state.range(0));
  const SearchRequest req = Request(kind == kHex, kind == kTextCase);
  const SearchPattern p = MakeSearchPattern(req.Value, req.IsString, req.CaseSensitive, Cp1252Upper());
  const CandidateFinder finder(p);
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int r = 0; r < kRegions; ++r) {
      const unsigned char* b = s.space.Data(kBase + r * kRegion);
      for (size_t i = finder.Next(b, 0, kRegion, kRegion); i < kRegion; i = finder.Next(b, i + 1, kRegion, kRegion))
        hits += MatchAt(p, b, kRegion, i);
    }
    benchmark::DoNotOptimize(hits);
  }
  Finish(state, hits);
}

BENCHMARK(BM_Baseline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CandidateScan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWithCopy)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuperFast)
    ->ArgsProduct({{kTextCase, kTextNoCase, kHex}, {64, 256, 1024}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PumpingWalk)
    ->ArgsProduct({{kTextCase, kTextNoCase, kHex}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ts

TS_BENCHMARK_MAIN()
