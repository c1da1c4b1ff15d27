#pragma once
// The memory an "unknown initial value" scan keeps: the readable ranges and
// their bytes, in ascending address order. Kept in memory now; a store that
// spills to a file implements the same interface.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ts::scan {

class SnapshotStore {
 public:
  virtual ~SnapshotStore() = default;
  // Room for the bytes of [base, base + size), after every range added
  // before; the caller fills it before the next call.
  virtual uint8_t* Add(uint64_t base, size_t size) = 0;
  // The range added last keeps only its first `size` bytes (0 drops it).
  virtual void Shorten(size_t size) = 0;

  virtual size_t RangeCount() const = 0;
  virtual uint64_t RangeBase(size_t i) const = 0;
  virtual uint64_t RangeSize(size_t i) const = 0;
  // `size` bytes from `offset` of range i: a pointer into the store, or into
  // `scratch` after reading them there. Valid until the next call.
  virtual const uint8_t* View(size_t i, uint64_t offset, size_t size,
                              std::vector<uint8_t>& scratch) const = 0;
  // Bytes of memory the store holds.
  virtual uint64_t MemoryBytes() const = 0;
};

std::unique_ptr<SnapshotStore> MakeMemorySnapshot();

}  // namespace ts::scan
