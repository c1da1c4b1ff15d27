#include "scan/snapshot.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "scan/value_type.h"

namespace ts::scan {
namespace {

// Ranges in buffers of their own (grown as pieces come, room made once when
// the range is announced) until the budget; then every byte goes to the file
// and the pieces given are staged until the next call.
class Snapshot : public SnapshotStore {
 public:
  Snapshot(uint64_t budget, SpillFileOpener open) : budget_(budget), open_(std::move(open)) {}

  void Expect(uint64_t address, uint64_t size) override {
    expectAddress_ = address;
    expectSize_ = size;
    rangeEnds_ = true;
  }

  uint8_t* Next(uint64_t address, size_t size) override {
    Flush();
    // An announced range never joins the one before it (two regions side by side).
    const bool continues =
        !rangeEnds_ && !ranges_.empty() && address == ranges_.back().base + ranges_.back().size;
    rangeEnds_ = false;
    if (!continues) ranges_.push_back(Range{address, 0, {}, 0, file_ ? fileEnd_ : 0});
    if (!file_ && held_ + size > budget_) Spill();
    Range& r = ranges_.back();
    last_ = size;
    r.size += size;
    if (file_) {
      staging_.resize(size);
      staged_ = true;
      return staging_.data();
    }
    if (r.size > r.capacity) Grow(r, address);
    held_ += size;
    return r.bytes.get() + (r.size - size);
  }

  void Unread() override {
    Range& r = ranges_.back();
    r.size -= last_;
    if (file_) {
      staged_ = false;
    } else {
      held_ -= last_;
    }
    last_ = 0;
    if (r.size == 0) ranges_.pop_back();
  }

  void Finish() override { Flush(); }

  size_t RangeCount() const override { return ranges_.size(); }
  uint64_t RangeBase(size_t i) const override { return ranges_[i].base; }
  uint64_t RangeSize(size_t i) const override { return ranges_[i].size; }
  const uint8_t* View(size_t i, uint64_t offset, size_t size, std::vector<uint8_t>& scratch) const override {
    const Range& r = ranges_[i];
    if (!file_) return r.bytes.get() + offset;
    scratch.resize(size);
    if (!file_->ReadAt(r.fileOffset + offset, scratch.data(), size)) throw ScanValueError(SpillFailedText(file_->ErrorText()));
    return scratch.data();
  }
  uint64_t MemoryBytes() const override {
    uint64_t n = staging_.capacity() + ranges_.capacity() * sizeof(Range);
    for (const Range& r : ranges_) n += r.capacity;
    return n;
  }
  bool Spilled() const override { return file_ != nullptr; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  using Buffer = std::unique_ptr<uint8_t, Free>;
  struct Range {
    uint64_t base;
    uint64_t size;
    Buffer bytes;
    uint64_t capacity;
    uint64_t fileOffset;
  };

  // Room for the range's bytes: the announced size when this is the
  // announced range and it fits the budget, else twice what it holds.
  void Grow(Range& r, uint64_t address) {
    uint64_t want = std::max<uint64_t>(r.size, r.capacity * 2);
    if (r.base == expectAddress_ && address + last_ <= expectAddress_ + expectSize_ && held_ + expectSize_ <= budget_)
      want = std::max<uint64_t>(want, expectSize_);
    want = std::min<uint64_t>(want, std::max<uint64_t>(r.size, budget_ - (held_ - (r.size - last_))));
    if (want > std::numeric_limits<size_t>::max()) throw std::bad_alloc();
    auto* p = static_cast<uint8_t*>(std::realloc(r.bytes.get(), static_cast<size_t>(want)));
    if (!p) throw std::bad_alloc();
    (void)r.bytes.release();
    r.bytes.reset(p);
    r.capacity = want;
  }

  // Every range so far goes to the file, in order; memory is given back.
  void Spill() {
    if (!open_) throw ScanValueError(SpillFailedText("no file to keep the snapshot in"));
    file_ = open_();
    fileEnd_ = 0;
    for (Range& r : ranges_) {
      r.fileOffset = fileEnd_;
      if (r.size && !file_->Append(r.bytes.get(), static_cast<size_t>(r.size)))
        throw ScanValueError(SpillFailedText(file_->ErrorText()));
      fileEnd_ += r.size;
      r.bytes.reset();
      r.capacity = 0;
    }
    held_ = 0;
  }

  // The piece given last goes to the file.
  void Flush() {
    if (!staged_) return;
    staged_ = false;
    if (!file_->Append(staging_.data(), staging_.size())) throw ScanValueError(SpillFailedText(file_->ErrorText()));
    fileEnd_ += staging_.size();
  }

  uint64_t budget_;
  SpillFileOpener open_;
  std::unique_ptr<SpillFile> file_;
  uint64_t fileEnd_ = 0;
  std::vector<Range> ranges_;
  std::vector<uint8_t> staging_;
  bool staged_ = false;
  uint64_t held_ = 0;  // bytes given, in memory
  size_t last_ = 0;    // bytes of the last Next
  uint64_t expectAddress_ = 0, expectSize_ = 0;
  bool rangeEnds_ = false;  // the next bytes begin a range
};

}  // namespace

std::unique_ptr<SnapshotStore> MakeMemorySnapshot() {
  return std::make_unique<Snapshot>(std::numeric_limits<uint64_t>::max(), nullptr);
}

std::unique_ptr<SnapshotStore> MakeSpillingSnapshot(uint64_t budget, SpillFileOpener open) {
  return std::make_unique<Snapshot>(budget, std::move(open));
}

std::string SpillFailedText(const std::string& systemText) {
  return "The snapshot of the memory could not be kept on disk: " + systemText;
}

}  // namespace ts::scan
