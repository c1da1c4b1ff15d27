#pragma once
// The scan walk: first scans over the regions of a MemorySource, next scans
// over the candidates (or the snapshot) of the previous result set.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/memory_source.h"
#include "scan/compare.h"
#include "scan/result_set.h"
#include "scan/snapshot.h"

namespace ts::scan {

struct AddressRange {
  uint64_t start = 0;
  uint64_t end = 0;  // excluded
};

enum class ModuleFilter : uint8_t { All, OnlyModules, WithoutModules };

// Which memory a first scan reads: committed readable regions (no guard,
// no-access or execute-only pages), writable ones only unless told, cut to
// [start, end) and to the module ranges (or their gaps).
struct RegionFilter {
  bool writableOnly = true;
  ModuleFilter modules = ModuleFilter::All;
  std::vector<AddressRange> moduleRanges;  // ascending, not overlapping
  uint64_t start = 0;
  uint64_t end = ~uint64_t{0};
};

// Bytes done of the total, for the window's gauge (another thread may read).
struct ScanProgress {
  std::atomic<uint64_t> done{0};
  std::atomic<uint64_t> total{0};
};

struct ScanOptions {
  RegionFilter filter;
  // Values at any byte offset; otherwise at multiples of the type's size
  // (text and byte arrays: any offset either way).
  bool anyOffset = false;
  // Bytes read at once. A value across two pieces of one region is found; one
  // across two regions is not.
  size_t pieceSize = size_t{1} << 20;
  // Tested between pieces; a stopped scan gives no result set.
  const std::atomic<bool>* stop = nullptr;
  ScanProgress* progress = nullptr;
  // The store for "Unknown initial value" (memory when not given).
  std::function<std::unique_ptr<SnapshotStore>()> newSnapshot;
};

// The address ranges a first scan with `filter` reads, one or more per region.
std::vector<AddressRange> ScanRanges(MemorySource& source, const RegionFilter& filter);

// The first scan; null when stopped. Throws ScanValueError for a condition
// that does not fit (CheckCondition).
std::shared_ptr<const ResultSet> FirstScan(MemorySource& source, ValueKind kind, const Condition& condition,
                                           const ScanOptions& options);
// A next scan of `previous`'s candidates (or snapshot); null when stopped.
std::shared_ptr<const ResultSet> NextScan(MemorySource& source, const ResultSet& previous,
                                          const Condition& condition, const ScanOptions& options);

}  // namespace ts::scan
