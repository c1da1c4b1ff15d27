// Value scans over 1 GiB of a fake address space (64 MiB with --scan_short),
// beside memchr and memcpy over the same bytes; a next scan over 10 million
// candidates beside a bare loop; the bytes a candidate costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_check.h"
#include "host/fake_address_space.h"
#include "scan/scan_walk.h"

namespace ts::scan {
namespace {

bool gShort = false;

constexpr uint64_t kBase = 0x10000000;
constexpr int kRegions = 16;
constexpr uint32_t kTarget = 0x44EEDDFF;  // its first byte, 0xFF, occurs nowhere else
constexpr int kPlanted = 1000;

uint64_t RegionSize() { return (gShort ? uint64_t{4} : uint64_t{64}) << 20; }
uint64_t TotalSize() { return RegionSize() * kRegions; }

struct Space {
  test::FakeAddressSpace space{kAddress64};
  std::vector<uint64_t> planted;
  Space() {
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int r = 0; r < kRegions; ++r) {
      const uint64_t base = kBase + r * RegionSize();
      space.AddCommitted(base, RegionSize());
      unsigned char* p = space.Data(base);
      for (uint64_t i = 0; i < RegionSize(); i += 8) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        std::memcpy(p + i, &x, 8);
      }
      for (uint64_t i = 0; i < RegionSize(); ++i)
        if (p[i] == 0xFF) p[i] = 0xFE;
    }
    for (int k = 0; k < kPlanted; ++k) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      const uint64_t at = kBase + (x % (TotalSize() / 4)) * 4;
      planted.push_back(at);
    }
    std::sort(planted.begin(), planted.end());
    planted.erase(std::unique(planted.begin(), planted.end()), planted.end());
    for (uint64_t at : planted) std::memcpy(space.Data(at), &kTarget, 4);
  }
};

Space& Shared() {
  static Space s;
  return s;
}

Condition EqualTarget() {
  Condition c;
  c.value = ParseValue(ValueKind::UInt32, std::to_string(kTarget));
  return c;
}

void Bytes(benchmark::State& state, uint64_t bytes) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// memchr of the target's first byte over the regions' own bytes.
void BM_Memchr(benchmark::State& state) {
  Space& s = Shared();
  uint64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int r = 0; r < kRegions; ++r) {
      const unsigned char* p = s.space.Data(kBase + r * RegionSize());
      const unsigned char* end = p + RegionSize();
      while (const void* f = std::memchr(p, 0xFF, end - p)) {
        ++hits;
        p = static_cast<const unsigned char*>(f) + 1;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  bench::Check(state, hits == s.planted.size(), "memchr hits " + std::to_string(hits));
  Bytes(state, TotalSize());
}

// The same with the bytes read through the source first, as every read from
// another process is (pieces of 1 MiB).
void BM_MemchrWithCopy(benchmark::State& state) {
  Space& s = Shared();
  std::vector<uint8_t> buf(size_t{1} << 20);
  uint64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (uint64_t at = kBase; at < kBase + TotalSize(); at += buf.size()) {
      s.space.Read(at, buf.data(), buf.size());
      const uint8_t* p = buf.data();
      const uint8_t* end = p + buf.size();
      while (const void* f = std::memchr(p, 0xFF, end - p)) {
        ++hits;
        p = static_cast<const uint8_t*>(f) + 1;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  bench::Check(state, hits == s.planted.size(), "memchr hits " + std::to_string(hits));
  Bytes(state, TotalSize());
}

// The exact 4-byte aligned first scan: reads through the source in pieces of
// range(0) KiB, compares.
void BM_FirstScanExact(benchmark::State& state) {
  Space& s = Shared();
  std::shared_ptr<const ResultSet> set;
  ScanOptions o;
  o.pieceSize = static_cast<size_t>(state.range(0)) << 10;
  for (auto _ : state) set = FirstScan(s.space, ValueKind::UInt32, EqualTarget(), o);
  bool ok = set && set->Count() == s.planted.size();
  for (uint64_t i = 0; ok && i < set->Count(); ++i) ok = set->Address(i) == s.planted[i];
  bench::Check(state, ok, "first scan found " + std::to_string(set ? set->Count() : 0));
  Bytes(state, TotalSize());
}

// memcpy of the regions into memory kept from run to run: shown, not the
// snapshot's baseline (a snapshot cannot reuse memory: the sets before it
// keep theirs, for undo).
void BM_Memcpy(benchmark::State& state) {
  Space& s = Shared();
  std::unique_ptr<uint8_t[]> to(new uint8_t[TotalSize()]);
  std::memset(to.get(), 1, TotalSize());
  for (auto _ : state) {
    for (int r = 0; r < kRegions; ++r)
      std::memcpy(to.get() + r * RegionSize(), s.space.Data(kBase + r * RegionSize()), RegionSize());
    benchmark::ClobberMemory();
  }
  bench::Check(state, std::memcmp(to.get(), s.space.Data(kBase), RegionSize()) == 0, "memcpy copy");
  Bytes(state, TotalSize());
}

// The snapshot's baseline, the same job: each region copied once into memory
// of its own, new each time (the last copy freed first, as the scan's set is).
void BM_MemcpyFresh(benchmark::State& state) {
  Space& s = Shared();
  std::vector<std::unique_ptr<uint8_t[]>> to(kRegions);
  for (auto _ : state) {
    for (int r = 0; r < kRegions; ++r) {
      to[r].reset();
      to[r].reset(new uint8_t[RegionSize()]);
      std::memcpy(to[r].get(), s.space.Data(kBase + r * RegionSize()), RegionSize());
    }
    benchmark::ClobberMemory();
  }
  bool ok = true;
  for (int r = 0; ok && r < kRegions; ++r)
    ok = std::memcmp(to[r].get(), s.space.Data(kBase + r * RegionSize()), RegionSize()) == 0;
  bench::Check(state, ok, "fresh memcpy copy");
  Bytes(state, TotalSize());
}

void BM_FirstScanUnknown(benchmark::State& state) {
  Space& s = Shared();
  Condition c;
  c.compare = Compare::Unknown;
  std::shared_ptr<const ResultSet> set;
  for (auto _ : state) {
    set.reset();
    set = FirstScan(s.space, ValueKind::UInt32, c, ScanOptions{});
  }
  // Adjacent regions stay separate ranges of the store.
  bool ok = set && set->snapshot && set->snapshot->RangeCount() == kRegions;
  std::vector<uint8_t> scratch;
  for (int r = 0; ok && r < kRegions; ++r)
    ok = set->snapshot->RangeSize(r) == RegionSize() &&
         std::memcmp(set->snapshot->View(r, 0, RegionSize(), scratch), s.space.Data(kBase + r * RegionSize()),
                     RegionSize()) == 0;
  bench::Check(state, ok, "snapshot differs from memory");
  Bytes(state, TotalSize());
}

// Next scans: 10 million 4-byte candidates in one 40 MB region, half of
// them decreased since the first scan.
constexpr uint64_t kCandidates = 10'000'000;
constexpr uint64_t kNextBase = 0x80000000;

struct Candidates {
  test::FakeAddressSpace space{kAddress64};
  std::shared_ptr<const ResultSet> first;
  uint64_t decreased = 0;
  Candidates() {
    space.AddCommitted(kNextBase, kCandidates * 4);
    auto* p = reinterpret_cast<int32_t*>(space.Data(kNextBase));
    for (uint64_t i = 0; i < kCandidates; ++i) p[i] = static_cast<int32_t>(i % 1000 + 10);
    Condition c;
    c.compare = Compare::Less;
    c.value = ParseValue(ValueKind::Int32, "1000000");
    first = FirstScan(space, ValueKind::Int32, c, ScanOptions{});
    for (uint64_t i = 0; i < kCandidates; i += 2, ++decreased) p[i] -= 3;
  }
};

Candidates& SharedCandidates() {
  static Candidates c;
  return c;
}

void BM_NextScanDecreased(benchmark::State& state) {
  Candidates& c = SharedCandidates();
  Condition d;
  d.compare = Compare::Decreased;
  std::shared_ptr<const ResultSet> set;
  for (auto _ : state) {
    set.reset();
    set = NextScan(c.space, *c.first, d, ScanOptions{});
  }
  bool ok = c.first->Count() == kCandidates && set && set->Count() == c.decreased;
  for (uint64_t i = 0; ok && i < set->Count(); i += 9973) ok = set->Address(i) == kNextBase + i * 8;
  bench::Check(state, ok, "next scan kept " + std::to_string(set ? set->Count() : 0));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCandidates));
}

// The bare loop: addresses and old values in plain arrays, memory read in
// place, the matches appended to reserved arrays: kept from run to run
// (range(0) 0), or new each run (1), as a next scan's set is (the set before
// it stays for undo, so its memory is new and touched the first time).
void BM_NextScanBareLoop(benchmark::State& state) {
  const bool fresh = state.range(0) != 0;
  Candidates& c = SharedCandidates();
  std::vector<uint64_t> addresses(kCandidates);
  std::vector<int32_t> old(kCandidates);
  for (uint64_t i = 0; i < kCandidates; ++i) {
    addresses[i] = kNextBase + i * 4;
    old[i] = static_cast<int32_t>(i % 1000 + 10);
  }
  const uint8_t* mem = c.space.Data(kNextBase);
  std::vector<uint64_t> outAddress;
  std::vector<int32_t> outValue, outFirst;
  for (auto _ : state) {
    if (fresh) {
      std::vector<uint64_t>().swap(outAddress);
      std::vector<int32_t>().swap(outValue);
      std::vector<int32_t>().swap(outFirst);
    }
    outAddress.clear();
    outValue.clear();
    outFirst.clear();
    outAddress.reserve(kCandidates);
    outValue.reserve(kCandidates);
    outFirst.reserve(kCandidates);
    for (uint64_t i = 0; i < kCandidates; ++i) {
      int32_t v;
      std::memcpy(&v, mem + (addresses[i] - kNextBase), 4);
      if (v < old[i]) {
        outAddress.push_back(addresses[i]);
        outValue.push_back(v);
        outFirst.push_back(old[i]);
      }
    }
    benchmark::DoNotOptimize(outAddress.data());
  }
  bench::Check(state, outAddress.size() == c.decreased, "bare loop kept " + std::to_string(outAddress.size()));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCandidates));
}

// Bytes a candidate costs with 10 million 4-byte candidates, values and first
// values kept (a next scan's set): held to 12.
void BM_BytesPerCandidate(benchmark::State& state) {
  Candidates& c = SharedCandidates();
  Condition all;
  all.compare = Compare::Less;
  all.value = ParseValue(ValueKind::Int32, "1000000");
  std::shared_ptr<const ResultSet> set;
  for (auto _ : state) {
    set.reset();
    set = NextScan(c.space, *c.first, all, ScanOptions{});
  }
  const double each = double(set->MemoryBytes()) / double(set->Count());
  const double firstEach = double(c.first->MemoryBytes()) / double(c.first->Count());
  state.counters["bytes_per_candidate"] = each;
  state.counters["first_scan_bytes_per_candidate"] = firstEach;
  std::printf("bytes per candidate at %llu 4-byte candidates: %.2f (first scan's set: %.2f)\n",
              static_cast<unsigned long long>(set->Count()), each, firstEach);
  bench::Check(state, set->Count() == kCandidates && each <= 12.0,
               "bytes per candidate " + std::to_string(each) + " (at most 12)");
}

BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrWithCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScanExact)->Arg(1024)->Arg(256)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScanUnknown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextScanBareLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextScanDecreased)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesPerCandidate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ts::scan

int main(int argc, char** argv) {
  // --scan_short: the test command's size; the rest is Google Benchmark's.
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scan_short") == 0)
      ts::scan::gShort = true;
    else
      argv[kept++] = argv[i];
  }
  return ts::bench::RunAndCheck(kept, argv);
}
