#include "search/scanner.h"

#include <algorithm>
#include <cstring>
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

// Protections whose pages can be read.
bool ReadableProtect(uint32_t protect) {
  return protect != 0 && (protect & (kPageNoAccess | kPageGuard)) == 0 &&
         (protect & 0xFF) != kPageExecute;
}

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
        highest_(std::min(source.HighestAddress(), source.Width().mask)),
        pattern_(MakeSearchPattern(request.Value, request.IsString, request.CaseSensitive,
                                   *env.upper)),
        finder_(pattern_) {}

  uint32_t Run();

 private:
  bool Pumps() const { return variant_ != Variant::SuperFast; }
  // Pumps and answers whether the walk goes on.
  bool Pump() {
    sincePump_ = 0;
    frame_.PumpMessages();
    return !StopSearch;
  }
  StepEnd Step(uint64_t& address, const WalkScope& scope);
  uint64_t SkipRegion(uint64_t address, const RegionInfo& info) const;
  void ScanChunk(uint64_t address, uint64_t size, const WalkScope& scope);
  bool ScanPiece(uint64_t address, uint64_t off, size_t len, bool last, uint64_t scanEnd,
                 const WalkScope& scope);
  bool ScanRange(uint64_t address, uint64_t off, size_t size, size_t from, size_t end,
                 const WalkScope& scope);
  bool ReadPlainChunk(uint64_t address, size_t size);
  bool ReadAfter(uint64_t address, unsigned char* out, size_t size);
  bool InBlock(uint64_t address, size_t size) const {
    return address >= blockAddress_ && address - blockAddress_ <= blockSize_ &&
           size <= blockSize_ - (address - blockAddress_);
  }

  MemorySource& source_;
  const SearchRequest& request_;
  const SearchEnvironment& env_;
  const ModuleList& modules_;
  SearchFrame& frame_;
  SearchResults* results_;
  Variant variant_;
  AddressWidth width_;
  uint64_t highest_;
  SearchPattern pattern_;
  CandidateFinder finder_;
  uint32_t hits_ = 0;
  int failedQueries_ = 0;
  size_t sincePump_ = 0;  // bytes examined since the last pump
  // The chunk being scanned.
  uint32_t chunkCount_ = 0;
  bool chunkScanning_ = false;
  std::vector<unsigned char> buffer_;
  std::vector<uint64_t> chunkHits_;  // super fast: kept until the chunk is read whole
  // Plain: one read of several pages of a region, served page by page.
  std::vector<unsigned char> block_;
  uint64_t blockAddress_ = 0;
  size_t blockSize_ = 0;
  uint64_t blockFailedEnd_ = 0;  // no block read below this address
  // Plain: the last region answer, reused for the pages it covers.
  RegionInfo region_{};
  bool regionKnown_ = false;
};

uint32_t Walk::Run() {
  StopSearch = false;
  frame_.ResetProgressLabels(request_.StartAddress);
  if (variant_ == Variant::SuperFast) results_->ClearFound();
  const WalkBounds b = ComputeWalkBounds(modules_, request_.FinishAddress, width_);

  if (request_.ModuleMode == kOnlyModules) {
    const WalkScope scope{b.Limit, b.FirstModuleBase, b.HighestModuleEnd, kOnlyModules};
    for (const TInfoModules& m : modules_) {
      if (m.Base >= b.Limit || m.Base > highest_) break;
      const uint64_t end = width_.Wrap(m.Base + m.Size);
      uint64_t address = m.Base;
      while (address < end && address < b.Limit) {
        // A stop leaves this module and, the flag staying set, all that follow.
        const StepEnd e = Step(address, scope);
        if (e == StepEnd::Stop) return hits_;
        if (e == StepEnd::Top) break;
      }
      if (failedQueries_ >= kFailedQueryRun) break;
    }
    return hits_;
  }

  const int mode = request_.ModuleMode == kWithoutModules ? kWithoutModules : kAllMemory;
  const uint64_t bound =
      (mode == kAllMemory && variant_ == Variant::Plain) ? request_.FinishAddress : b.Limit;
  const WalkScope scope{bound, request_.StartAddress, request_.FinishAddress, mode};
  uint64_t address = request_.StartAddress;
  while (address < bound && address <= highest_)
    if (Step(address, scope) != StepEnd::Next) break;
  return hits_;
}

StepEnd Walk::Step(uint64_t& address, const WalkScope& scope) {
  if (Pumps() && !Pump()) return StepEnd::Stop;
  RegionInfo info;
  bool known;
  if (variant_ == Variant::Plain && regionKnown_ && address >= region_.BaseAddress &&
      address - region_.BaseAddress < region_.RegionSize) {
    // The page lies in the region the last answer described.
    known = true;
    info = region_;
    info.BaseAddress = address - address % env_.pageSize;
    info.RegionSize = region_.BaseAddress + region_.RegionSize - info.BaseAddress;
  } else {
    known = source_.Query(address, info);
    regionKnown_ = known && info.RegionSize != 0 && variant_ == Variant::Plain;
    if (regionKnown_) region_ = info;
  }
  if (known) {
    failedQueries_ = 0;
  } else if (++failedQueries_ >= kFailedQueryRun) {
    return StepEnd::Top;
  }
  uint64_t chunk = env_.pageSize;
  // A region-sized chunk runs from the address for the region's size as
  // counted from its page. Without an answer the walk moves on by a page.
  if (variant_ != Variant::Plain && known && info.RegionSize != 0) chunk = info.RegionSize;
  // The plain walk cannot read a page of a region that is not committed: it
  // skips the rest of the region at once, keeping its offset from the start.
  const bool unreadable = variant_ == Variant::Plain && known && info.State != kMemCommit;

  bool qualifies = known && env_.protects->IsProtectSelected(info.Protect);
  if (qualifies && variant_ != Variant::Plain && scope.mode != kOnlyModules)
    qualifies = info.State == kMemCommit;
  if (qualifies && scope.mode == kWithoutModules)
    qualifies = FindModule(modules_, address, width_) == nullptr;

  if (qualifies) {
    if (variant_ == Variant::SuperFast)
      frame_.ShowFastProgress(address, scope.progressStart, scope.progressFinish);
    else
      frame_.ShowSearchProgress(address, scope.progressStart, scope.progressFinish, info, hits_);
    if (!unreadable) ScanChunk(address, chunk, scope);
    if (Pumps() && StopSearch) return StepEnd::Stop;
  }
  if (unreadable) chunk = SkipRegion(address, info);
  // The walk ends at the top of the address space instead of wrapping to 0.
  if (chunk == 0 || chunk > highest_ - address) return StepEnd::Top;
  address += chunk;
  return StepEnd::Next;
}

// Whole pages from `address` to the first one at or past the region's end;
// 0 when that passes the highest address.
uint64_t Walk::SkipRegion(uint64_t address, const RegionInfo& info) const {
  const uint64_t page = env_.pageSize;
  const uint64_t end = info.BaseAddress + info.RegionSize;  // 0: the top of a 64-bit space
  if (info.RegionSize == 0 || (end != 0 && end <= address)) return page;
  const uint64_t rest = end - address;  // modulo 2^64 when end is 0
  if (rest - 1 >= highest_ - address) return 0;
  const uint64_t pages = rest / page + (rest % page != 0);
  if (pages > (highest_ - address) / page) return 0;
  return pages * page;
}

// Reads and scans one chunk. Regions are read in pieces of at most
// pieceSize bytes overlapping by the value's length minus one; a chunk whose
// last byte cannot be read gives no hits, as one read of it would fail.
void Walk::ScanChunk(uint64_t address, uint64_t size, const WalkScope& scope) {
  const size_t n = pattern_.bytes.size();
  if (n == 0 || size == 0 || address >= scope.hitLimit) return;
  if (size - 1 > highest_ - address) return;  // runs past the highest address: no read succeeds
  const uint64_t scanEnd = std::min(size, scope.hitLimit - address);
  const size_t overlap = n - 1;
  const size_t piece = std::max(env_.pieceSize, 2 * n);
  chunkCount_ = 0;
  chunkScanning_ = true;
  chunkHits_.clear();
  const bool whole = size <= piece;
  if (!whole) {
    unsigned char probe;
    if (!source_.Read(address + size - 1, &probe, 1)) return;
  }
  if (buffer_.size() < piece + overlap) buffer_.resize(piece + overlap);
  for (uint64_t off = 0;;) {
    const size_t len = static_cast<size_t>(std::min<uint64_t>(piece, size - off));
    const bool last = off + len == size;
    const bool read = variant_ == Variant::Plain ? ReadPlainChunk(address + off, len)
                                                 : source_.Read(address + off, buffer_.data(), len);
    if (!read) {
      // Super fast keeps nothing of a chunk that cannot be read whole; the
      // others have reported their hits and leave the rest.
      chunkHits_.clear();
      break;
    }
    if (chunkScanning_ && !ScanPiece(address, off, len, last, scanEnd, scope)) chunkScanning_ = false;
    if (last) break;
    off += len - overlap;
    // Only super fast reads on once its scan is over: its hits wait for the
    // whole chunk to be read.
    if (!chunkScanning_ && variant_ != Variant::SuperFast) break;
  }
  if (variant_ == Variant::SuperFast) {
    for (uint64_t hit : chunkHits_) results_->AddFound(hit, pattern_.reportValue, pattern_.isHex);
    hits_ += static_cast<uint32_t>(chunkHits_.size());
  } else {
    hits_ += chunkCount_;
  }
}

// Scans the offsets of one piece (at `off` in the chunk, `len` bytes in
// buffer_) that belong to it; the last piece's values may run on past the
// chunk's end. False once the chunk's scan is over.
bool Walk::ScanPiece(uint64_t address, uint64_t off, size_t len, bool last, uint64_t scanEnd,
                     const WalkScope& scope) {
  const size_t n = pattern_.bytes.size();
  if (off >= scanEnd) return false;
  // Offsets of a piece's tail belong to the next piece.
  const size_t mine = last ? len : len - (n - 1);
  const size_t end = static_cast<size_t>(std::min<uint64_t>(mine, scanEnd - off));
  const size_t fits = len >= n ? len - n + 1 : 0;
  if (!last || end <= fits) return ScanRange(address, off, len, 0, end, scope);
  if (!ScanRange(address, off, len, 0, fits, scope)) return false;
  // The offsets whose value runs past the chunk: the bytes after it are read
  // only when one of them can start the value.
  size_t size = len;
  for (size_t i = fits; i < end; ++i) {
    if (!finder_.IsFirstByte(buffer_[i])) continue;
    if (ReadAfter(address + off + len, buffer_.data() + len, n - 1)) size = len + n - 1;
    break;
  }
  return ScanRange(address, off, size, fits, end, scope);
}

// Examines offsets [from, end) of buffer_ holding `size` bytes of the chunk
// from `off`. False once the chunk's scan is over (stop, first hit).
bool Walk::ScanRange(uint64_t address, uint64_t off, size_t size, size_t from, size_t end,
                     const WalkScope& scope) {
  const unsigned char* buf = buffer_.data();
  const bool pumps = Pumps();
  const bool details = request_.ShowDetails && pumps;
  for (size_t i = from; i < end;) {
    const size_t segEnd = pumps ? std::min(end, i + (kPumpSpan - sincePump_)) : end;
    const size_t c = details ? finder_.NextFirst(buf, i, segEnd) : finder_.Next(buf, i, segEnd, size);
    if (c >= segEnd) {
      if (pumps) {
        sincePump_ += segEnd - i;
        if (sincePump_ >= kPumpSpan && !Pump()) return false;
      }
      i = segEnd;
      continue;
    }
    if (pumps && !Pump()) return false;
    const uint64_t at = address + off + c;
    if (MatchAt(pattern_, buf, size, c)) {
      ++chunkCount_;
      if (variant_ == Variant::SuperFast)
        chunkHits_.push_back(at);
      else
        frame_.AddWatch(at, !pattern_.isHex, pattern_.reportValue);
      if (request_.StopOnFirst) return false;
    }
    if (details) frame_.ShowCandidate(at, scope.progressStart, hits_ + chunkCount_, off + c);
    if (pumps) sincePump_ = 1;
    i = c + 1;
  }
  return true;
}

// Plain: the page at `address` into buffer_. A qualifying page starts one
// read of up to pieceSize bytes of its region, which serves the pages after it.
bool Walk::ReadPlainChunk(uint64_t address, size_t size) {
  if (InBlock(address, size)) {
    std::memcpy(buffer_.data(), block_.data() + (address - blockAddress_), size);
    return true;
  }
  blockSize_ = 0;
  const uint64_t regionEnd = region_.BaseAddress + region_.RegionSize;
  if (regionKnown_ && region_.State == kMemCommit && address >= blockFailedEnd_ &&
      regionEnd > address && regionEnd - address > 2 * uint64_t{size}) {
    // With the bytes a value starting on the block's last page may run into.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(
        regionEnd - address, std::max(env_.pieceSize, size) + pattern_.bytes.size() - 1));
    block_.resize(want);
    if (source_.Read(address, block_.data(), want)) {
      blockAddress_ = address;
      blockSize_ = want;
      std::memcpy(buffer_.data(), block_.data(), size);
      return true;
    }
    // Some page of it cannot be read: page by page up to its end.
    blockFailedEnd_ = address + want;
  }
  return source_.Read(address, buffer_.data(), size);
}

// The `size` bytes right after a chunk, when every region they lie in is
// committed and readable and the read succeeds.
bool Walk::ReadAfter(uint64_t address, unsigned char* out, size_t size) {
  if (size == 0 || address == 0 || address > highest_ || size - 1 > highest_ - address) return false;
  if (InBlock(address, size)) {
    std::memcpy(out, block_.data() + (address - blockAddress_), size);
    return true;
  }
  for (uint64_t at = address; at - address < size;) {
    RegionInfo info;
    if (!source_.Query(at, info) || info.State != kMemCommit || !ReadableProtect(info.Protect))
      return false;
    const uint64_t end = info.BaseAddress + info.RegionSize;
    if (end <= at) break;
    at = end;
  }
  return source_.Read(address, out, size);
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
