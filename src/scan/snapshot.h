#pragma once
// The memory an "unknown initial value" scan keeps: the readable ranges and
// their bytes, in ascending address order, given piece by piece as they are
// read. A store keeps them in memory up to its budget and moves them all to
// a file of its own past it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/spill_file.h"

namespace ts::scan {

class SnapshotStore {
 public:
  virtual ~SnapshotStore() = default;
  // A range of `size` bytes at `address` follows: a range of its own (room
  // made for it at once when it fits).
  virtual void Expect(uint64_t address, uint64_t size) = 0;
  // Room for the next `size` bytes at `address`, after every byte given
  // before: they continue the last range when `address` is where it ends,
  // else they begin a new one. The caller fills it before the next call.
  virtual uint8_t* Next(uint64_t address, size_t size) = 0;
  // The bytes given last could not be read: they are not kept.
  virtual void Unread() = 0;
  // Every byte is given. Throws ScanValueError when they cannot be kept (a
  // full disk); so may Next.
  virtual void Finish() = 0;

  virtual size_t RangeCount() const = 0;
  virtual uint64_t RangeBase(size_t i) const = 0;
  virtual uint64_t RangeSize(size_t i) const = 0;
  // `size` bytes from `offset` of range i: a pointer into the store, or into
  // `scratch` after reading them there. Valid until the next call. Throws
  // ScanValueError when a file cannot give them back.
  virtual const uint8_t* View(size_t i, uint64_t offset, size_t size, std::vector<uint8_t>& scratch) const = 0;
  // Bytes of memory the store holds (not those in its file).
  virtual uint64_t MemoryBytes() const = 0;
  // Whether the bytes went to a file.
  virtual bool Spilled() const = 0;
};

// Where a store past its budget keeps the bytes: makes the file, or throws
// ScanValueError saying why it cannot.
using SpillFileOpener = std::function<std::unique_ptr<SpillFile>()>;

// What a snapshot keeps in memory before it moves to its file: 512 MiB, and
// 128 MiB in a 32-bit build (whose address space is 2 GiB).
inline constexpr uint64_t kSnapshotMemoryBudget = sizeof(void*) >= 8 ? uint64_t{512} << 20 : uint64_t{128} << 20;

// Everything in memory.
std::unique_ptr<SnapshotStore> MakeMemorySnapshot();
// In memory up to `budget` bytes; past it every byte moves to the file
// `open` makes.
std::unique_ptr<SnapshotStore> MakeSpillingSnapshot(uint64_t budget, SpillFileOpener open);

// The text of a store that could not write its file.
std::string SpillFailedText(const std::string& systemText);

}  // namespace ts::scan
