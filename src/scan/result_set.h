#pragma once
// The candidates a scan keeps: ascending addresses with the value seen at
// that scan and the value of the first scan (for "against the first scan").
//
// Addresses are kept in blocks of 64: a block holds its first address and the
// distances to the next 63, each block at the smallest width (1, 2, 4 or 8
// bytes) that holds its largest distance. Results of value scans come in
// runs (arrays, structures), so most distances fit a byte: a 4-byte value
// costs about 1.25 bytes of address, 4 of value and 4 of first value. A
// bitmap per region would cost an eighth of a byte per aligned slot whether
// or not it holds a candidate, which loses as soon as the results thin out
// after a few scans (the common case), and a block keeps any row reachable
// by index (a block's head, then at most 63 steps) for an owner-data list.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "scan/snapshot.h"
#include "scan/value_type.h"

namespace ts::scan {

// Bytes in one malloc'd block: grown and trimmed by realloc (large blocks
// move by remapping, not copying), never zero-filled.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(ByteBuffer&& o) noexcept : p_(o.p_), size_(o.size_), cap_(o.cap_) { o.p_ = nullptr, o.size_ = o.cap_ = 0; }
  ByteBuffer& operator=(ByteBuffer&& o) noexcept {
    std::swap(p_, o.p_), std::swap(size_, o.size_), std::swap(cap_, o.cap_);
    return *this;
  }
  ~ByteBuffer();
  uint8_t* data() { return p_; }
  const uint8_t* data() const { return p_; }
  size_t size() const { return size_; }
  size_t capacity() const { return cap_; }
  bool empty() const { return size_ == 0; }
  // Room for `more` bytes past size(); size() grows by `more`.
  [[gnu::always_inline]] uint8_t* Extend(size_t more) {
    if (size_ + more > cap_) [[unlikely]] Reserve(std::max(cap_ * 2, size_ + more + 4096));
    uint8_t* at = p_ + size_;
    size_ += more;
    return at;
  }
  void Reserve(size_t bytes);
  void Fit();  // capacity down to size

 private:
  uint8_t* p_ = nullptr;
  size_t size_ = 0, cap_ = 0;
};

class ResultSet {
 public:
  static constexpr size_t kBlock = 64;

  ValueKind kind = ValueKind::Int32;
  size_t width = 4;      // bytes of a value
  unsigned step = 4;     // alignment of the addresses scanned
  // Regions (and their bytes) that could not be read and were skipped.
  uint64_t skippedRegions = 0;
  uint64_t skippedBytes = 0;
  uint64_t scannedBytes = 0;
  // Unknown initial value: the memory as it was, and no candidates.
  std::shared_ptr<const SnapshotStore> snapshot;

  uint64_t Count() const { return count_; }
  uint64_t Address(uint64_t i) const;
  const uint8_t* Value(uint64_t i) const { return values_.data() + i * width; }
  const uint8_t* First(uint64_t i) const { return (firsts_.empty() ? values_ : firsts_).data() + i * width; }
  // Bytes held (capacities, the snapshot's bytes included).
  uint64_t MemoryBytes() const;

  // Block access for the scans: the addresses of block b (returns how many).
  size_t BlockCount() const { return blocks_.size(); }
  uint64_t BlockAddress(size_t b) const { return blocks_[b].address; }
  size_t DecodeBlock(size_t b, uint64_t* addresses) const;

  // Same candidates, values and first values (the counts aside).
  bool SameCandidates(const ResultSet& other) const;

 private:
  friend class ResultWriter;
  struct Block {
    uint64_t address;
    uint64_t offset;  // into deltas_, times 4, plus log2 of the width
  };
  uint64_t count_ = 0;
  std::vector<Block> blocks_;
  ByteBuffer deltas_;
  ByteBuffer values_;
  ByteBuffer firsts_;  // empty: the first values are the values
};

// Builds a result set from candidates added in ascending address order.
class ResultWriter {
 public:
  // keepFirst: the first values differ from the values (a next scan).
  ResultWriter(ValueKind kind, size_t width, unsigned step, bool keepFirst);

  // Inlined into the matchers' loops: it runs once a match.
  [[gnu::always_inline]] void Add(uint64_t address, const uint8_t* value, const uint8_t* first) {
    pending_[pendingCount_++] = address;
    Put(set_->values_, value);
    if (keepFirst_) Put(set_->firsts_, first);
    if (pendingCount_ == ResultSet::kBlock) FlushBlock();
  }
  // The candidates which[0..m) of `addresses` (indexes ascending), their
  // values read from `bytes` (read at `address`) and their first values at
  // `first` (W apart). Pointers are taken once: stores of bytes would
  // otherwise make the compiler reload every field for every candidate.
  template <size_t W>
  void AddMatches(const uint64_t* addresses, const uint32_t* which, size_t m, const uint8_t* bytes,
                  uint64_t address, const uint8_t* first) {
    ByteBuffer& values = set_->values_;
    ByteBuffer& firsts = set_->firsts_;
    uint8_t* v = values.Extend(m * W);
    uint8_t* f = keepFirst_ ? firsts.Extend(m * W) : nullptr;
    for (size_t j = 0; j < m; ++j) std::memcpy(v + j * W, bytes + (addresses[which[j]] - address), W);
    if (f)
      for (size_t j = 0; j < m; ++j) std::memcpy(f + j * W, first + which[j] * W, W);
    size_t count = pendingCount_;
    for (size_t j = 0; j < m; ++j) {
      pending_[count++] = addresses[which[j]];
      if (count == ResultSet::kBlock) {
        pendingCount_ = count;
        FlushBlock();
        count = 0;
      }
    }
    pendingCount_ = count;
  }

  uint64_t Count() const { return set_->count_ + pendingCount_; }
  // Room for `candidates` at once (a next scan keeps at most the previous's).
  void Reserve(uint64_t candidates);
  std::shared_ptr<ResultSet> Finish();

 private:
  [[gnu::always_inline]] void Put(ByteBuffer& c, const uint8_t* v) {
    uint8_t* to = c.Extend(width_);
    switch (width_) {
      case 1: *to = *v; break;
      case 2: std::memcpy(to, v, 2); break;
      case 4: std::memcpy(to, v, 4); break;
      case 8: std::memcpy(to, v, 8); break;
      default: std::memcpy(to, v, width_);
    }
  }
  void FlushBlock();

  std::shared_ptr<ResultSet> set_;
  size_t width_;
  bool keepFirst_;
  uint64_t pending_[ResultSet::kBlock];
  size_t pendingCount_ = 0;
};

}  // namespace ts::scan
