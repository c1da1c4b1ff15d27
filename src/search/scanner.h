#pragma once
// The memory search: three variants walking a process's regions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ansi_case.h"
#include "base/memory_source.h"
#include "base/module_list.h"
#include "base/region_info.h"
#include "search/search_results.h"

namespace ts {

enum ModuleMode { kAllMemory = 0, kOnlyModules = 1, kWithoutModules = 2 };

struct SearchRequest {
  uint64_t StartAddress = 0;
  uint64_t FinishAddress = 0;
  std::string Value;
  bool IsString = true;
  bool CaseSensitive = false;
  bool StopOnFirst = false;
  bool ShowDetails = false;
  int ModuleMode = kAllMemory;
};

// The ten "Page protect" boxes, as the protection values whose box is checked.
struct ProtectSelection {
  uint32_t checked = 0x3FF;

  // True when `protect` is exactly one of the ten values and its box is
  // checked; combined values and 0 never qualify.
  bool IsProtectSelected(uint32_t protect) const {
    return protect != 0 && protect <= kPageNoCache && (protect & (protect - 1)) == 0 &&
           (checked & protect) != 0;
  }
};

// What the walk needs of the viewer besides the request.
struct SearchEnvironment {
  const ModuleList* modules = nullptr;  // ascending by Base
  uint64_t pageSize = 4096;
  const UpperTable* upper = nullptr;
  const ProtectSelection* protects = nullptr;  // read at every test
  // Largest piece the optimizing and super fast variants read at once; a
  // region is read in pieces overlapping by the value's length minus one.
  size_t pieceSize = size_t{256} << 10;
};

// The bounds every variant derives from the module list.
struct WalkBounds {
  uint64_t FirstModuleBase = 0;
  uint64_t HighestModuleEnd = 0;
  uint64_t Limit = 0;
};
WalkBounds ComputeWalkBounds(const ModuleList& modules, uint64_t finishAddress,
                             AddressWidth width);

// Most bytes examined between two pumps of the plain and optimizing walks.
inline constexpr size_t kPumpSpan = 4096;
// A run of this many failed region queries ends a walk: the process has gone
// or answers for no address any more.
inline constexpr int kFailedQueryRun = 4096;

// Hooks into the window that runs the search. Defaults do nothing.
//
// Pumping (plain and optimizing; super fast never pumps nor stops): the walk
// calls PumpMessages before every chunk, before every candidate offset (one
// whose bytes pass CandidateFinder's vectorised test; with ShowDetails every
// offset whose first byte matches) and at least once every
// kPumpSpan examined bytes, and tests StopSearch right after each call.
// Between those points the bytes are scanned without any call.
class SearchFrame {
 public:
  virtual ~SearchFrame() = default;
  // Must return at once when no message is waiting. Handlers may set StopSearch.
  virtual void PumpMessages() {}
  virtual void ResetProgressLabels(uint64_t /*start*/) {}
  // Plain and optimizing, once per qualifying chunk.
  virtual void ShowSearchProgress(uint64_t /*address*/, uint64_t /*start*/, uint64_t /*finish*/,
                                  const RegionInfo& /*region*/, uint32_t /*hits*/) {}
  // Plain and optimizing with ShowDetails, at every offset whose first byte
  // matched; `offset` counts from the chunk's address.
  virtual void ShowCandidate(uint64_t /*address*/, uint64_t /*progressStart*/,
                             uint32_t /*hits*/, uint64_t /*offset*/) {}
  // Super fast, once per qualifying region.
  virtual void ShowFastProgress(uint64_t /*address*/, uint64_t /*start*/, uint64_t /*finish*/) {}
  // Plain and optimizing hits, at once (may ask "Rewrite ?").
  virtual void AddWatch(uint64_t /*address*/, bool /*isString*/, const std::string& /*oldValue*/) {}
};

// A value starting in a chunk and running on past its end is found when the
// bytes after the chunk are readable; hits start inside the chunk and below
// the hit-start limit. The plain walk skips the rest of a region that is not
// committed in one step, keeping its offset from StartAddress. Every walk ends
// above the source's HighestAddress and after kFailedQueryRun failed region
// queries in a row.
//
// Reads: a region-sized chunk is read in pieces of at most pieceSize bytes
// overlapping by the value's length minus one; a chunk whose last byte cannot
// be read gives no hits, as one read of it would fail. When a piece inside a
// chunk fails, super fast drops the chunk's hits (it keeps them back until
// the chunk is read) and optimizing keeps those it has reported. The plain
// walk reuses a region's answer for its pages and reads up to pieceSize bytes
// of a committed region at once, serving the pages after it from that read.
//
// Each clears StopSearch, walks the source and returns the number of hits.
// The super fast variant clears `results` first and stores its hits there.
// A HEX value with other characters than hex digits throws EConvertError
// before anything else happens.
uint32_t SearchPlain(MemorySource& source, const SearchRequest& request,
                     const SearchEnvironment& env, SearchFrame& frame);
uint32_t SearchOptimized(MemorySource& source, const SearchRequest& request,
                         const SearchEnvironment& env, SearchFrame& frame);
uint32_t SearchSuperFast(MemorySource& source, const SearchRequest& request,
                         const SearchEnvironment& env, SearchFrame& frame,
                         SearchResults& results);

}  // namespace ts
