#include "scan/snapshot.h"

#include <cstdlib>
#include <new>

namespace ts::scan {
namespace {

// Ranges in buffers of their own, left uninitialised (the reads fill them).
class MemorySnapshot : public SnapshotStore {
 public:
  uint8_t* Add(uint64_t base, size_t size) override {
    Range r{base, size, Buffer(static_cast<uint8_t*>(std::malloc(size ? size : 1)))};
    if (!r.bytes) throw std::bad_alloc();
    ranges_.push_back(std::move(r));
    held_ += size;
    return ranges_.back().bytes.get();
  }
  void Shorten(size_t size) override {
    Range& r = ranges_.back();
    held_ -= r.size - size;
    if (size == 0) {
      ranges_.pop_back();
      return;
    }
    if (auto* p = static_cast<uint8_t*>(std::realloc(r.bytes.get(), size))) {
      (void)r.bytes.release();
      r.bytes.reset(p);
    }
    r.size = size;
  }
  size_t RangeCount() const override { return ranges_.size(); }
  uint64_t RangeBase(size_t i) const override { return ranges_[i].base; }
  uint64_t RangeSize(size_t i) const override { return ranges_[i].size; }
  const uint8_t* View(size_t i, uint64_t offset, size_t, std::vector<uint8_t>&) const override {
    return ranges_[i].bytes.get() + offset;
  }
  uint64_t MemoryBytes() const override { return held_ + ranges_.capacity() * sizeof(Range); }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  using Buffer = std::unique_ptr<uint8_t, Free>;
  struct Range {
    uint64_t base;
    size_t size;
    Buffer bytes;
  };
  std::vector<Range> ranges_;
  uint64_t held_ = 0;
};

}  // namespace

std::unique_ptr<SnapshotStore> MakeMemorySnapshot() { return std::make_unique<MemorySnapshot>(); }

}  // namespace ts::scan
