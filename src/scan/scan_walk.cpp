#include "scan/scan_walk.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/region_info.h"

namespace ts::scan {
namespace {

constexpr uint64_t kTop = ~uint64_t{0};

bool Readable(uint32_t protect) {
  return protect != 0 && (protect & (kPageNoAccess | kPageGuard)) == 0 && (protect & 0xFF) != kPageExecute;
}
bool Writable(uint32_t protect) {
  return (protect & (kPageReadWrite | kPageWriteCopy | kPageExecuteReadWrite | kPageExecuteWriteCopy)) != 0;
}
// The end of the region info describes (the top of the space when it wraps).
uint64_t RegionEnd(const RegionInfo& info) {
  const uint64_t end = info.BaseAddress + info.RegionSize;
  return end < info.BaseAddress ? kTop : end;
}

void Cut(AddressRange r, const RegionFilter& f, std::vector<AddressRange>& out) {
  r.start = std::max(r.start, f.start);
  r.end = std::min(r.end, f.end);
  if (r.start >= r.end) return;
  switch (f.modules) {
    case ModuleFilter::All:
      out.push_back(r);
      return;
    case ModuleFilter::OnlyModules:
      for (const AddressRange& m : f.moduleRanges) {
        const AddressRange part{std::max(r.start, m.start), std::min(r.end, m.end)};
        if (part.start < part.end) out.push_back(part);
      }
      return;
    case ModuleFilter::WithoutModules: {
      uint64_t at = r.start;
      for (const AddressRange& m : f.moduleRanges) {
        if (m.end <= at) continue;
        if (m.start >= r.end) break;
        if (m.start > at) out.push_back({at, m.start});
        at = std::max(at, m.end);
      }
      if (at < r.end) out.push_back({at, r.end});
      return;
    }
  }
}

class Stopper {
 public:
  Stopper(const ScanOptions& o, uint64_t total) : stop_(o.stop), progress_(o.progress) {
    if (progress_) {
      progress_->total = total;
      progress_->done = 0;
    }
  }
  // Notes the bytes done; true when the scan is to stop.
  bool Step(uint64_t done) {
    if (progress_) progress_->done.store(done, std::memory_order_relaxed);
    return stop_ && stop_->load(std::memory_order_relaxed);
  }

 private:
  const std::atomic<bool>* stop_;
  ScanProgress* progress_;
};

// Room for the pieces of a walk: each piece is read to `head`, aligned to a
// cache line, with room before it for the last width - 1 bytes of the piece
// before (values across pieces), so that reads land on aligned memory and
// aligned values stay aligned.
class PieceBuffer {
 public:
  static constexpr size_t kAlign = 64;
  PieceBuffer(size_t piece, size_t width)
      : storage_(new uint8_t[piece + 2 * kAlign + (width - 1 + kAlign - 1) / kAlign * kAlign]) {
    const size_t before = (width - 1 + kAlign - 1) / kAlign * kAlign;
    const auto at = reinterpret_cast<uintptr_t>(storage_.get()) + before;
    head_ = storage_.get() + before + (kAlign - at % kAlign) % kAlign;
  }
  uint8_t* head() { return head_; }

 private:
  std::unique_ptr<uint8_t[]> storage_;
  uint8_t* head_;
};

// Reads [range) in pieces, handing each piece to `scan` with the last
// width - 1 bytes of the piece before it in front (values across pieces).
// A piece that cannot be read is skipped and counted; no value reaches over it.
template <class Scan>
bool ReadPieces(MemorySource& source, AddressRange range, size_t width, size_t piece, PieceBuffer& buf,
                ResultSet& counts, Stopper& stopper, uint64_t& done, Scan&& scan) {
  uint8_t* const head = buf.head();
  size_t carry = 0;
  bool failed = false;
  for (uint64_t at = range.start; at < range.end;) {
    if (stopper.Step(done)) return false;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(piece, range.end - at));
    if (source.Read(at, head, n)) {
      scan(head - carry, carry + n, at - carry);
      counts.scannedBytes += n;
      // The tail of this piece goes before the next one.
      const size_t keep = std::min(width - 1, carry + n);
      std::memmove(head - keep, head + n - keep, keep);
      carry = keep;
    } else {
      failed = true;
      counts.skippedBytes += n;
      carry = 0;
    }
    at += n;
    done += n;
  }
  if (failed) ++counts.skippedRegions;
  return true;
}

// The set `out` makes, with the counts of what was read and skipped.
std::shared_ptr<const ResultSet> Finished(ResultWriter& out, const ResultSet& counts) {
  auto set = out.Finish();
  set->skippedRegions = counts.skippedRegions;
  set->skippedBytes = counts.skippedBytes;
  set->scannedBytes = counts.scannedBytes;
  return set;
}

std::shared_ptr<const ResultSet> Snapshot(MemorySource& source, ValueKind kind, unsigned step,
                                          const std::vector<AddressRange>& ranges, const ScanOptions& o,
                                          Stopper& stopper) {
  std::shared_ptr<SnapshotStore> store = o.newSnapshot ? o.newSnapshot() : MakeMemorySnapshot();
  auto set = ResultWriter(kind, KindSize(kind), step, false).Finish();
  const size_t piece = std::max(o.pieceSize, KindSize(kind));
  uint64_t done = 0;
  for (const AddressRange& r : ranges) {
    // Each piece straight into the store; one that cannot be read is taken
    // back, and the next begins a range of its own.
    bool failed = false;
    store->Expect(r.start, r.end - r.start);
    for (uint64_t at = r.start; at < r.end;) {
      if (stopper.Step(done)) return nullptr;
      const size_t n = static_cast<size_t>(std::min<uint64_t>(piece, r.end - at));
      uint8_t* room = store->Next(at, n);
      const bool ok = source.Read(at, room, n);
      at += n;
      done += n;
      if (ok) {
        set->scannedBytes += n;
        continue;
      }
      failed = true;
      set->skippedBytes += n;
      store->Unread();
    }
    if (failed) ++set->skippedRegions;
  }
  store->Finish();
  stopper.Step(done);
  set->snapshot = std::move(store);
  return set;
}

std::shared_ptr<const ResultSet> NextOverSnapshot(MemorySource& source, const ResultSet& prev, const Matcher& m,
                                                  const ScanOptions& o) {
  const SnapshotStore& store = *prev.snapshot;
  uint64_t total = 0;
  for (size_t i = 0; i < store.RangeCount(); ++i) total += store.RangeSize(i);
  Stopper stopper(o, total);
  const size_t width = m.Width();
  const size_t piece = std::max(o.pieceSize, width);
  PieceBuffer buf(piece, width);
  std::vector<uint8_t> scratch;
  ResultWriter out(prev.kind, width, prev.step, true);
  ResultSet counts;
  uint64_t done = 0;
  for (size_t i = 0; i < store.RangeCount(); ++i) {
    const uint64_t base = store.RangeBase(i);
    const AddressRange r{base, base + store.RangeSize(i)};
    const bool whole = ReadPieces(source, r, width, piece, buf, counts, stopper, done,
                                  [&](const uint8_t* cur, size_t size, uint64_t address) {
                                    const uint8_t* old = store.View(i, address - base, size, scratch);
                                    m.ScanPairs(cur, old, size, address, address, prev.step, out);
                                  });
    if (!whole) return nullptr;
  }
  stopper.Step(done);
  return Finished(out, counts);
}

// Candidates are read in pieces of one region: a piece starts at the first
// candidate not yet read and ends after the last candidate that fits under
// the piece size, so sparse candidates cost small reads.
class CandidateWalk {
 public:
  CandidateWalk(MemorySource& source, const ResultSet& prev, const Matcher& m, const ScanOptions& o)
      : source_(source), prev_(prev), m_(m), width_(m.Width()), piece_(std::max(o.pieceSize, width_)),
        stopper_(o, prev.Count() * width_), out_(prev.kind, width_, prev.step, true) {
    buf_.resize(piece_);
    out_.Reserve(prev.Count());
  }

  std::shared_ptr<const ResultSet> Run() {
    uint64_t addresses[ResultSet::kBlock];
    for (size_t b = 0; b < prev_.BlockCount(); ++b) {
      const size_t n = prev_.DecodeBlock(b, addresses);
      const uint64_t index = uint64_t(b) * ResultSet::kBlock;
      for (size_t k = 0; k < n;) {
        const uint64_t a = addresses[k];
        if (!(havePiece_ && a >= pieceStart_ && a - pieceStart_ + width_ <= pieceEnd_ - pieceStart_)) {
          if (stopper_.Step(done_)) return nullptr;
          if (!StartPiece(a, b, addresses, n, k)) {
            ++k;  // the candidate's memory is gone
            done_ += width_;
            continue;
          }
        }
        // Most often the rest of the block lies in the piece.
        const auto inPiece = [&](uint64_t x) { return x - pieceStart_ + width_ <= pieceEnd_ - pieceStart_; };
        size_t j = n;
        if (!inPiece(addresses[n - 1]))
          for (j = k; j < n && inPiece(addresses[j]);) ++j;
        if (pieceRead_)
          m_.ScanCandidates(buf_.data(), pieceStart_, addresses + k, j - k, prev_.Value(index + k),
                            prev_.First(index + k), out_);
        done_ += (j - k) * width_;
        k = j;
      }
    }
    stopper_.Step(done_);
    auto set = out_.Finish();
    set->skippedRegions = skippedRegions_;
    set->skippedBytes = skippedBytes_;
    set->scannedBytes = scannedBytes_;
    return set;
  }

 private:
  // Makes the piece holding candidate k of block b (at `a`); false when its
  // region cannot hold it.
  bool StartPiece(uint64_t a, size_t b, const uint64_t* addresses, size_t n, size_t k) {
    if (!haveRegion_ || a < regionStart_ || a >= regionEnd_) {
      RegionInfo info;
      haveRegion_ = true;
      regionCounted_ = false;
      if (source_.Query(a, info)) {
        regionStart_ = info.BaseAddress;
        regionEnd_ = RegionEnd(info);
        regionOk_ = info.State == kMemCommit && Readable(info.Protect);
      } else {
        regionStart_ = a;
        regionEnd_ = a + 1;
        regionOk_ = false;
      }
    }
    if (!regionOk_ || regionEnd_ - a < width_) {
      Skip(width_);
      return false;
    }
    const uint64_t limit = regionEnd_ - a > piece_ ? a + piece_ : regionEnd_;
    const uint64_t end = ReachUnder(limit, b, addresses, n, k);
    havePiece_ = true;
    pieceStart_ = a;
    pieceEnd_ = end;
    pieceRead_ = source_.Read(a, buf_.data(), static_cast<size_t>(end - a));
    if (pieceRead_)
      scannedBytes_ += end - a;
    else
      Skip(end - a);
    return true;
  }

  // The end of the last candidate (from k of block b on) that ends by `limit`.
  uint64_t ReachUnder(uint64_t limit, size_t b, const uint64_t* addresses, size_t n, size_t k) const {
    auto fits = [&](uint64_t x) { return x < limit && limit - x >= width_; };
    size_t t = k;
    while (t + 1 < n && fits(addresses[t + 1])) ++t;
    uint64_t last = addresses[t];
    if (t + 1 == n) {
      size_t bl = b;
      while (bl + 1 < prev_.BlockCount() && fits(prev_.BlockAddress(bl + 1))) ++bl;
      if (bl != b) {
        uint64_t more[ResultSet::kBlock];
        const size_t m = prev_.DecodeBlock(bl, more);
        for (size_t u = 0; u < m && fits(more[u]); ++u) last = more[u];
      }
    }
    return last + width_;
  }

  void Skip(uint64_t bytes) {
    skippedBytes_ += bytes;
    if (!regionCounted_) ++skippedRegions_;
    regionCounted_ = true;
  }

  MemorySource& source_;
  const ResultSet& prev_;
  const Matcher& m_;
  size_t width_, piece_;
  Stopper stopper_;
  ResultWriter out_;
  std::vector<uint8_t> buf_;
  uint64_t done_ = 0;
  bool havePiece_ = false, pieceRead_ = false;
  uint64_t pieceStart_ = 0, pieceEnd_ = 0;
  bool haveRegion_ = false, regionOk_ = false, regionCounted_ = false;
  uint64_t regionStart_ = 0, regionEnd_ = 0;
  uint64_t skippedRegions_ = 0, skippedBytes_ = 0, scannedBytes_ = 0;
};

}  // namespace

std::vector<AddressRange> ScanRanges(MemorySource& source, const RegionFilter& filter) {
  std::vector<AddressRange> out;
  const uint64_t top = source.HighestAddress();
  const uint64_t limit = std::min(filter.end, top == kTop ? kTop : top + 1);
  for (uint64_t at = filter.start; at < limit;) {
    RegionInfo info;
    if (!source.Query(at, info) || info.RegionSize == 0) break;
    const uint64_t end = std::min(RegionEnd(info), limit);
    if (info.State == kMemCommit && Readable(info.Protect) && (!filter.writableOnly || Writable(info.Protect)))
      Cut({std::max(at, info.BaseAddress), end}, filter, out);
    if (end <= at) break;
    at = end;
  }
  return out;
}

std::shared_ptr<const ResultSet> FirstScan(MemorySource& source, ValueKind kind, const Condition& condition,
                                           const ScanOptions& o) {
  CheckCondition(kind, condition, true);
  const std::vector<AddressRange> ranges = ScanRanges(source, o.filter);
  uint64_t total = 0;
  for (const AddressRange& r : ranges) total += r.end - r.start;
  Stopper stopper(o, total);
  const unsigned alignment = IsPattern(kind) || o.anyOffset ? 1 : static_cast<unsigned>(KindSize(kind));
  if (condition.compare == Compare::Unknown) return Snapshot(source, kind, alignment, ranges, o, stopper);

  const auto m = MakeMatcher(kind, condition);
  const size_t width = m->Width();
  const size_t piece = std::max(o.pieceSize, width);
  PieceBuffer buf(piece, width);
  ResultWriter out(kind, width, alignment, false);
  ResultSet counts;
  uint64_t done = 0;
  for (const AddressRange& r : ranges) {
    const bool whole = ReadPieces(source, r, width, piece, buf, counts, stopper, done,
                                  [&](const uint8_t* bytes, size_t size, uint64_t address) {
                                    m->ScanFirst(bytes, size, address, address, alignment, out);
                                  });
    if (!whole) return nullptr;
  }
  stopper.Step(done);
  return Finished(out, counts);
}

std::shared_ptr<const ResultSet> NextScan(MemorySource& source, const ResultSet& previous,
                                          const Condition& condition, const ScanOptions& o) {
  CheckCondition(previous.kind, condition, false);
  const auto m = MakeMatcher(previous.kind, condition, previous.width);
  if (m->Width() != previous.width)
  {
    std::string text = "The value must be ";
    text += std::to_string(previous.width);
    text += " bytes long, as the first scan's";
    throw ScanValueError(text);
  }
  if (previous.snapshot) return NextOverSnapshot(source, previous, *m, o);
  return CandidateWalk(source, previous, *m, o).Run();
}

}  // namespace ts::scan
