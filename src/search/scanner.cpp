#include "search/scanner.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "base/stop_search.h"
#include "search/buffer_scan.h"

namespace ts {

WalkBounds ComputeWalkBounds(const ModuleList& modules, uint64_t finishAddress,
                             AddressWidth width) {
  WalkBounds b;
  if (modules.empty()) return b;
  b.FirstModuleBase = modules.front().Base;
  b.HighestModuleEnd = width.Wrap(modules.back().Base + modules.back().Size);
  b.Limit = std::min(finishAddress, b.HighestModuleEnd);
  return b;
}

namespace {

enum class Variant { Plain, Optimized, SuperFast };
enum class StepEnd { Next, Stop, Top };

// Where one walk reports its progress and where its hits must start.
struct WalkScope {
  uint64_t hitLimit;
  uint64_t progressStart;  // progress figures: gauge from here ...
  uint64_t progressFinish;  // ... to here; labels count from progressStart
  int mode;
};

class Walk {
 public:
  Walk(MemorySource& source, const SearchRequest& request, const SearchEnvironment& env,
       Variant variant, SearchFrame& frame, SearchResults* results)
      : source_(source),
        request_(request),
        env_(env),
        modules_(*env.modules),
        frame_(frame),
        results_(results),
        variant_(variant),
        width_(source.Width()),
        pattern_(MakeSearchPattern(request.Value, request.IsString, request.CaseSensitive,
                                   *env.upper)),
        finder_(pattern_) {}

  uint32_t Run();

 private:
  bool Pumps() const { return variant_ != Variant::SuperFast; }
  StepEnd Step(uint64_t& address, const WalkScope& scope);
  uint32_t ScanBuffer(uint64_t address, const unsigned char* buf, size_t size,
                      const WalkScope& scope);
  void ScanRegionFast(uint64_t address, uint64_t size, uint64_t hitLimit);
  bool ReadWhole(uint64_t address, uint64_t size);

  MemorySource& source_;
  const SearchRequest& request_;
  const SearchEnvironment& env_;
  const ModuleList& modules_;
  SearchFrame& frame_;
  SearchResults* results_;
  Variant variant_;
  AddressWidth width_;
  SearchPattern pattern_;
  CandidateFinder finder_;
  uint32_t hits_ = 0;
  std::vector<unsigned char> buffer_;
  std::vector<uint64_t> chunkHits_;
};

uint32_t Walk::Run() {
  StopSearch = false;
  frame_.ResetProgressLabels(request_.StartAddress);
  if (variant_ == Variant::SuperFast) results_->ClearFound();
  const WalkBounds b = ComputeWalkBounds(modules_, request_.FinishAddress, width_);

  if (request_.ModuleMode == kOnlyModules) {
    const WalkScope scope{b.Limit, b.FirstModuleBase, b.HighestModuleEnd, kOnlyModules};
    for (const TInfoModules& m : modules_) {
      if (m.Base >= b.Limit) break;
      const uint64_t end = width_.Wrap(m.Base + m.Size);
      uint64_t address = m.Base;
      while (address < end && address < b.Limit) {
        // A stop leaves this module and, the flag staying set, all that follow.
        if (Step(address, scope) != StepEnd::Next) return hits_;
      }
    }
    return hits_;
  }

  const int mode = request_.ModuleMode == kWithoutModules ? kWithoutModules : kAllMemory;
  const uint64_t bound =
      (mode == kAllMemory && variant_ == Variant::Plain) ? request_.FinishAddress : b.Limit;
  const WalkScope scope{bound, request_.StartAddress, request_.FinishAddress, mode};
  uint64_t address = request_.StartAddress;
  while (address < bound)
    if (Step(address, scope) != StepEnd::Next) break;
  return hits_;
}

StepEnd Walk::Step(uint64_t& address, const WalkScope& scope) {
  if (Pumps()) {
    frame_.PumpMessages();
    if (StopSearch) return StepEnd::Stop;
  }
  RegionInfo info;
  const bool known = source_.Query(address, info);
  uint64_t chunk = env_.pageSize;
  // A region-sized chunk runs from the address for the region's size as
  // counted from its page. Without an answer the walk moves on by a page.
  if (variant_ != Variant::Plain && known && info.RegionSize != 0) chunk = info.RegionSize;

  bool qualifies = known && env_.protects->IsProtectSelected(info.Protect);
  if (qualifies && variant_ != Variant::Plain && scope.mode != kOnlyModules)
    qualifies = info.State == kMemCommit;
  if (qualifies && scope.mode == kWithoutModules)
    qualifies = FindModule(modules_, address, width_) == nullptr;

  if (qualifies) {
    if (variant_ == Variant::SuperFast) {
      frame_.ShowFastProgress(address, scope.progressStart, scope.progressFinish);
      ScanRegionFast(address, chunk, scope.hitLimit);
    } else {
      frame_.ShowSearchProgress(address, scope.progressStart, scope.progressFinish, info, hits_);
      if (ReadWhole(address, chunk))
        hits_ += ScanBuffer(address, buffer_.data(), static_cast<size_t>(chunk), scope);
    }
  }
  // The walk ends at the top of the address space instead of wrapping to 0.
  if (chunk > width_.mask - address) return StepEnd::Top;
  address += chunk;
  return StepEnd::Next;
}

// One read of a whole chunk into buffer_; a chunk too big to hold fails.
bool Walk::ReadWhole(uint64_t address, uint64_t size) {
  if (size > std::numeric_limits<size_t>::max()) return false;
  try {
    buffer_.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    buffer_.clear();
    buffer_.shrink_to_fit();
    return false;
  }
  return source_.Read(address, buffer_.data(), static_cast<size_t>(size));
}

// Plain and optimizing: the byte loop with its pump and stop test.
uint32_t Walk::ScanBuffer(uint64_t address, const unsigned char* buf, size_t size,
                          const WalkScope& scope) {
  // A hit must start below the limit: offsets from scanEnd on are not examined.
  size_t scanEnd = 0;
  if (address < scope.hitLimit)
    scanEnd = scope.hitLimit - address < size ? static_cast<size_t>(scope.hitLimit - address) : size;
  uint32_t count = 0;
  size_t i = 0;
  for (; i < scanEnd; ++i) {
    frame_.PumpMessages();
    if (StopSearch) return count;
    if (!finder_.IsFirstByte(buf[i])) continue;
    if (MatchAt(pattern_, buf, size, i)) {
      ++count;
      frame_.AddWatch(address + i, !pattern_.isHex, pattern_.reportValue);
    }
    if (count == 1 && request_.StopOnFirst) return count;
    if (request_.ShowDetails) frame_.ShowCandidate(address + i, scope.progressStart, hits_ + count, i);
  }
  if (i < size) frame_.PumpMessages();  // the pump before the limit test that ends the scan
  return count;
}

// Super fast: the region is one chunk, read in bounded pieces that overlap by
// the value's length minus one, so every start offset is tested against bytes
// that lie in one piece. A piece that cannot be read fails the whole chunk,
// as one read of the region would, so hits are kept back until the end.
void Walk::ScanRegionFast(uint64_t address, uint64_t size, uint64_t hitLimit) {
  const size_t n = pattern_.bytes.size();
  if (n == 0 || size > std::numeric_limits<size_t>::max()) return;
  const size_t overlap = n - 1;
  const size_t piece = std::max(env_.fastPieceSize, 2 * n);
  const uint64_t scanEnd = address < hitLimit ? std::min(size, hitLimit - address) : 0;
  if (buffer_.size() < piece) buffer_.resize(piece);
  chunkHits_.clear();
  bool scanning = true;
  for (uint64_t off = 0;;) {
    const size_t len = static_cast<size_t>(std::min<uint64_t>(piece, size - off));
    const unsigned char* buf = buffer_.data();
    if (!source_.Read(address + off, buffer_.data(), len)) return;
    const bool last = off + len == size;
    if (scanning) {
      // Offsets of this piece's tail belong to the next piece.
      size_t end = last ? len : len - overlap;
      if (off >= scanEnd)
        end = 0;
      else if (scanEnd - off < end)
        end = static_cast<size_t>(scanEnd - off);
      for (size_t i = finder_.Next(buf, 0, end, len); i < end;
           i = finder_.Next(buf, i + 1, end, len)) {
        if (!MatchAt(pattern_, buf, len, i)) continue;
        chunkHits_.push_back(address + off + i);
        if (request_.StopOnFirst) {
          scanning = false;
          break;
        }
      }
      if (off + end >= scanEnd) scanning = false;
    }
    if (last) break;
    off += len - overlap;
  }
  for (uint64_t hit : chunkHits_) results_->AddFound(hit, pattern_.reportValue, pattern_.isHex);
  hits_ += static_cast<uint32_t>(chunkHits_.size());
}

}  // namespace

uint32_t SearchPlain(MemorySource& source, const SearchRequest& request,
                     const SearchEnvironment& env, SearchFrame& frame) {
  return Walk(source, request, env, Variant::Plain, frame, nullptr).Run();
}

uint32_t SearchOptimized(MemorySource& source, const SearchRequest& request,
                         const SearchEnvironment& env, SearchFrame& frame) {
  return Walk(source, request, env, Variant::Optimized, frame, nullptr).Run();
}

uint32_t SearchSuperFast(MemorySource& source, const SearchRequest& request,
                         const SearchEnvironment& env, SearchFrame& frame,
                         SearchResults& results) {
  return Walk(source, request, env, Variant::SuperFast, frame, &results).Run();
}

}  // namespace ts
