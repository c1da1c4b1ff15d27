#include "scan/result_set.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace ts::scan {

uint64_t ResultSet::Address(uint64_t i) const {
  uint64_t addresses[kBlock];
  DecodeBlock(static_cast<size_t>(i / kBlock), addresses);
  return addresses[i % kBlock];
}

size_t ResultSet::DecodeBlock(size_t b, uint64_t* out) const {
  const Block& block = blocks_[b];
  const size_t n = b + 1 < blocks_.size() ? kBlock : static_cast<size_t>(count_ - b * kBlock);
  const unsigned shift = block.offset & 3;
  const uint8_t* d = deltas_.data() + (block.offset >> 2);
  uint64_t a = block.address;
  out[0] = a;
  switch (shift) {
    case 0:
      for (size_t k = 1; k < n; ++k) out[k] = a += d[k - 1];
      break;
    case 1:
      for (size_t k = 1; k < n; ++k) {
        uint16_t v;
        std::memcpy(&v, d + 2 * (k - 1), 2);
        out[k] = a += v;
      }
      break;
    case 2:
      for (size_t k = 1; k < n; ++k) {
        uint32_t v;
        std::memcpy(&v, d + 4 * (k - 1), 4);
        out[k] = a += v;
      }
      break;
    default:
      for (size_t k = 1; k < n; ++k) {
        uint64_t v;
        std::memcpy(&v, d + 8 * (k - 1), 8);
        out[k] = a += v;
      }
  }
  return n;
}

uint64_t ResultSet::MemoryBytes() const {
  uint64_t n = sizeof(*this) + blocks_.capacity() * sizeof(Block) + deltas_.capacity() +
               values_.capacity() + firsts_.capacity();
  if (snapshot) n += snapshot->MemoryBytes();
  return n;
}

bool ResultSet::SameCandidates(const ResultSet& o) const {
  if (kind != o.kind || width != o.width || step != o.step || count_ != o.count_) return false;
  if (!!snapshot != !!o.snapshot) return false;
  for (uint64_t i = 0; i < count_; ++i)
    if (Address(i) != o.Address(i) || std::memcmp(Value(i), o.Value(i), width) != 0 ||
        std::memcmp(First(i), o.First(i), width) != 0)
      return false;
  return true;
}

ResultWriter::ResultWriter(ValueKind kind, size_t width, unsigned step, bool keepFirst)
    : set_(std::make_shared<ResultSet>()), width_(width), keepFirst_(keepFirst) {
  set_->kind = kind;
  set_->width = width;
  set_->step = step;
}

void ResultWriter::Reserve(uint64_t candidates) {
  set_->values_.Reserve(static_cast<size_t>(candidates * width_));
  if (keepFirst_) set_->firsts_.Reserve(static_cast<size_t>(candidates * width_));
  set_->blocks_.reserve(static_cast<size_t>(candidates / ResultSet::kBlock + 1));
}

ByteBuffer::~ByteBuffer() { std::free(p_); }

void ByteBuffer::Reserve(size_t bytes) {
  if (bytes <= cap_) return;
  auto* p = static_cast<uint8_t*>(std::realloc(p_, bytes));
  if (!p) throw std::bad_alloc();
  p_ = p;
  cap_ = bytes;
}

void ByteBuffer::Fit() {
  if (size_ == cap_) return;
  if (size_ == 0) {
    std::free(p_);
    p_ = nullptr;
    cap_ = 0;
    return;
  }
  if (auto* p = static_cast<uint8_t*>(std::realloc(p_, size_))) {
    p_ = p;
    cap_ = size_;
  }
}

namespace {

// The distances between n addresses, each in a D.
template <class D>
void PutDeltas(uint8_t* d, const uint64_t* a, size_t n) {
  for (size_t k = 1; k < n; ++k) {
    const D v = static_cast<D>(a[k] - a[k - 1]);
    std::memcpy(d + sizeof(D) * (k - 1), &v, sizeof(D));
  }
}

}  // namespace

void ResultWriter::FlushBlock() {
  const size_t n = pendingCount_;
  uint64_t largest = 0;
  for (size_t k = 1; k < n; ++k) largest |= pending_[k] - pending_[k - 1];  // enough for the width
  const unsigned shift = largest <= 0xFF ? 0 : largest <= 0xFFFF ? 1 : largest <= 0xFFFFFFFFull ? 2 : 3;
  const size_t each = size_t{1} << shift;
  ByteBuffer& deltas = set_->deltas_;
  set_->blocks_.push_back({pending_[0], uint64_t(deltas.size()) << 2 | shift});
  uint8_t* d = deltas.Extend(each * (n - 1));
  switch (shift) {
    case 0: PutDeltas<uint8_t>(d, pending_, n); break;
    case 1: PutDeltas<uint16_t>(d, pending_, n); break;
    case 2: PutDeltas<uint32_t>(d, pending_, n); break;
    default: PutDeltas<uint64_t>(d, pending_, n);
  }
  set_->count_ += n;
  pendingCount_ = 0;
}

std::shared_ptr<ResultSet> ResultWriter::Finish() {
  if (pendingCount_) FlushBlock();
  set_->values_.Fit();
  set_->firsts_.Fit();
  set_->deltas_.Fit();
  set_->blocks_.shrink_to_fit();
  return std::move(set_);
}

}  // namespace ts::scan
