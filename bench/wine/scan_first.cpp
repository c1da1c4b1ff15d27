// The first value scan of the fixture target holding 256 MB of planted
// memory (--big): an exact 4-byte aligned scan over the span of the big
// regions beside a bare VirtualQueryEx + ReadProcessMemory loop reading the
// same regions (committed and writable, as the scan reads them) in pieces of
// 1 MiB, in the same round. Fails when the scan does not find exactly the
// planted values in any round, or when it is slower than 0.8x the bare
// loop's speed by more than the machine's noise (goals.h).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clock.h"
#include "goals.h"
#include "fixtures/target/fixture_info.h"
#include "platform/process_memory_source.h"
#include "scan/scan_walk.h"
#include "wine/support/fixture_process.h"

namespace {

using namespace ts;
namespace fx = ts::fixture;

constexpr int kRuns = 7, kShortRuns = 3;
constexpr size_t kBarePiece = size_t{1} << 20;

// Noise as for the search's bare loop goal (search_variants.cpp).
const bench::RatioGoal kGoal{.what = "bare loop / first scan time", .goal = 0.8, .noise = 1.25, .atMost = false};

// The scan's value: the first 4 bytes of kBigBytes, planted at offsets that
// are multiples of 4.
uint32_t Needle() {
  unsigned char b[4];
  for (size_t i = 0; i < 4; ++i) b[i] = fx::kBigBytes[i];
  uint32_t v;
  std::memcpy(&v, b, 4);
  return v;
}

bool Writable(DWORD protect) {
  return (protect & PAGE_GUARD) == 0 &&
         (protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

// Bytes read by a bare walk over [start, end): every committed writable
// region, in pieces of kBarePiece.
uint64_t BareLoop(HANDLE process, uint64_t start, uint64_t end, std::vector<unsigned char>& buf) {
  uint64_t bytes = 0;
  for (uint64_t a = start; a < end;) {
    MEMORY_BASIC_INFORMATION mbi{};
    if (::VirtualQueryEx(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(a)), &mbi, sizeof mbi) == 0)
      break;
    const uint64_t regionEnd = std::min<uint64_t>(reinterpret_cast<uintptr_t>(mbi.BaseAddress) + mbi.RegionSize, end);
    if (mbi.State == MEM_COMMIT && Writable(mbi.Protect)) {
      for (uint64_t at = a; at < regionEnd; at += buf.size()) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(buf.size(), regionEnd - at));
        SIZE_T got = 0;
        if (::ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(at)), buf.data(), n, &got))
          bytes += got;
      }
    }
    a = regionEnd;
  }
  return bytes;
}

}  // namespace

int main() {
  test::FixtureOptions options;
  options.big = true;
  options.ready_timeout_ms = 120000;
  test::FixtureProcess target(options);
  if (!target.ok()) {
    std::printf("the target did not start: %s\n", target.error().c_str());
    return 1;
  }
  auto source = platform::ProcessMemorySource::Open(target.pid());
  if (!source) {
    std::printf("cannot open the target\n");
    return 1;
  }
  std::vector<uint64_t> want;
  uint64_t start = ~uint64_t{0}, end = 0;
  for (size_t r = 0; r < fx::kBigRegions; ++r) {
    const uint64_t base = target.big_region(r);
    start = std::min(start, base);
    end = std::max<uint64_t>(end, base + fx::kBigRegionSize);
    for (size_t off : fx::kBigBytesOffsets) want.push_back(base + off);
  }
  std::sort(want.begin(), want.end());

  scan::Condition c;
  c.value = scan::ParseValue(scan::ValueKind::UInt32, std::to_string(Needle()));
  scan::ScanOptions o;
  o.filter.start = start;
  o.filter.end = end;

  std::vector<unsigned char> buf(kBarePiece);
  std::vector<double> bareMs, scanMs, ratios;
  uint64_t bareBytes = 0, scanned = 0;
  bool wrong = false;
  const int rounds = bench::Runs(kRuns, kShortRuns);
  for (int attempt = 0; attempt < bench::kAttempts && !wrong; ++attempt) {
    if (attempt > 0) std::printf("the ratio past its bound: measuring again\n");
    bareMs.clear(), scanMs.clear(), ratios.clear();
    for (int round = 0; round < rounds; ++round) {
      double t = bench::NowMs();
      bareBytes = BareLoop(source->handle(), start, end, buf);
      bareMs.push_back(bench::NowMs() - t);
      t = bench::NowMs();
      auto set = scan::FirstScan(*source, scan::ValueKind::UInt32, c, o);
      scanMs.push_back(bench::NowMs() - t);
      ratios.push_back(bareMs.back() / scanMs.back());
      std::vector<uint64_t> got;
      for (uint64_t i = 0; set && i < set->Count(); ++i) got.push_back(set->Address(i));
      scanned = set ? set->scannedBytes : 0;
      if (got != want || scanned != bareBytes || set->skippedBytes != 0) {
        std::printf("WRONG RESULT: the scan found %zu of %zu planted values, read %llu bytes of %llu\n", got.size(),
                    want.size(), static_cast<unsigned long long>(scanned),
                    static_cast<unsigned long long>(bareBytes));
        wrong = true;
        break;
      }
    }
    if (wrong || bench::Within(kGoal, bench::Median(ratios))) break;
  }
  if (wrong) return 1;
  const double mb = static_cast<double>(bareBytes) / (1 << 20);
  std::printf("bare VirtualQueryEx + ReadProcessMemory: %.0f MB in %.1f ms, %.0f MB/s (best of %zu)\n", mb,
              bench::Best(bareMs), mb / bench::Best(bareMs) * 1000, bareMs.size());
  std::printf("first scan, exact 4-byte value:          %.0f MB in %.1f ms, %.0f MB/s, %zu hits (best of %zu)\n", mb,
              bench::Best(scanMs), mb / bench::Best(scanMs) * 1000, want.size(), scanMs.size());
  std::printf("in the same round:\n");
  return bench::Meets(kGoal, bench::Median(ratios)) ? 0 : 1;
}
