#pragma once
// An address space in memory for the tests and the benchmark: regions with a
// state, a protection and a type; committed regions hold bytes; single pages
// can be made unreadable. Writes follow the protection: only committed
// READWRITE, WRITECOPY and their EXECUTE kinds take them, whole or not at
// all; a protection change splits the region around its page.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory_source.h"
#include "base/region_info.h"

namespace ts::test {

class FakeAddressSpace : public MemorySource {
 public:
  explicit FakeAddressSpace(AddressWidth width = kAddress32, uint64_t pageSize = 4096)
      : width_(width), pageSize_(pageSize) {}

  AddressWidth Width() const override { return width_; }
  uint64_t HighestAddress() const override { return highest_; }
  void SetHighestAddress(uint64_t address) { highest_ = address; }

  // A region [base, base + size); committed regions get zero bytes.
  void AddRegion(uint64_t base, uint64_t size, uint32_t state, uint32_t protect,
                 uint32_t type = kMemPrivate) {
    Region& r = regions_[base];
    r = Region{base, size, state, protect, type, {}};
    if (state == kMemCommit) r.bytes.assign(static_cast<size_t>(size), 0);
  }
  void AddCommitted(uint64_t base, uint64_t size, uint32_t protect = kPageReadWrite,
                    uint32_t type = kMemPrivate) {
    AddRegion(base, size, kMemCommit, protect, type);
  }

  // Writes bytes into committed memory (whatever its protection).
  void Put(uint64_t address, std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      Region* r = Find(address + i);
      if (!r || r->bytes.empty()) throw std::logic_error("Put outside committed memory");
      r->bytes[static_cast<size_t>(address + i - r->base)] = static_cast<unsigned char>(bytes[i]);
    }
  }
  unsigned char* Data(uint64_t address) {
    Region* r = Find(address);
    return r->bytes.data() + (address - r->base);
  }

  // A source over this space for code that opens one of its own each time
  // (the space must outlive it).
  std::unique_ptr<MemorySource> OpenView();

  void SetUnreadable(uint64_t page) { unreadable_.insert(PageOf(page)); }
  // Queries at or above this address fail.
  void FailQueriesFrom(uint64_t address) { queryLimit_ = address; }

  bool Query(uint64_t address, RegionInfo& info) override {
    ++queries;
    queried.push_back(address);
    if (address > width_.mask || address >= queryLimit_) return false;
    info = RegionInfo{};
    info.BaseAddress = PageOf(address);
    if (const Region* r = Find(address)) {
      info.AllocationBase = r->base;
      info.AllocationProtect = r->protect;
      info.RegionSize = r->base + r->size - info.BaseAddress;
      info.State = r->state;
      info.Protect = r->state == kMemCommit ? r->protect : 0;
      info.Type = r->type;
      return true;
    }
    auto next = regions_.upper_bound(address);
    const uint64_t end = next == regions_.end() ? width_.mask : next->first - 1;
    info.RegionSize = end - info.BaseAddress + 1;
    info.State = kMemFree;
    info.Protect = kPageNoAccess;
    return true;
  }

  bool Read(uint64_t address, void* buffer, size_t size) override {
    ++reads;
    largestRead = std::max(largestRead, size);
    if (size == 0) return true;
    if (address > width_.mask || size - 1 > width_.mask - address) return false;
    auto* out = static_cast<unsigned char*>(buffer);
    for (uint64_t at = address, left = size; left > 0;) {
      const Region* r = Find(at);
      if (!r || r->state != kMemCommit || !Readable(r->protect)) return false;
      const uint64_t n = std::min<uint64_t>(left, r->base + r->size - at);
      for (uint64_t p = PageOf(at); p < at + n; p += pageSize_)
        if (unreadable_.count(p)) return false;
      std::memcpy(out, r->bytes.data() + (at - r->base), static_cast<size_t>(n));
      out += n;
      at += n;
      left -= n;
    }
    return true;
  }

  bool Write(uint64_t address, const void* data, size_t size) override {
    ++writeCalls;
    if (size == 0) return true;
    if (address > width_.mask || size - 1 > width_.mask - address) return Refuse(kPartialCopyText);
    for (uint64_t at = address, left = size; left > 0;) {
      const Region* r = Find(at);
      if (!r || r->state != kMemCommit || !Writable(r->protect)) return Refuse(kPartialCopyText);
      const uint64_t n = std::min<uint64_t>(left, r->base + r->size - at);
      at += n;
      left -= n;
    }
    const auto* in = static_cast<const char*>(data);
    Put(address, std::string_view(in, size));
    written.emplace_back(address, std::string(in, size));
    return true;
  }

  bool Protect(uint64_t address, uint32_t protect, uint32_t& old) override {
    ++protectCalls;
    const uint64_t page = PageOf(address);
    Region* r = Find(page);
    if (!r || r->state != kMemCommit) return Refuse(kInvalidAddressText);
    if (protect == 0 || (protect & (protect - 1) & 0xFF) != 0) return Refuse(kInvalidParameterText);
    old = r->protect;
    // [base, page) and [page + pageSize, end) keep the old protection.
    const Region whole = *r;
    const uint64_t end = std::min(whole.base + whole.size, page + pageSize_);
    regions_.erase(whole.base);
    auto piece = [&](uint64_t from, uint64_t to, uint32_t prot) {
      if (to <= from) return;
      Region& p = regions_[from];
      p = Region{from, to - from, whole.state, prot, whole.type, {}};
      p.bytes.assign(whole.bytes.begin() + static_cast<ptrdiff_t>(from - whole.base),
                     whole.bytes.begin() + static_cast<ptrdiff_t>(to - whole.base));
    };
    piece(whole.base, page, whole.protect);
    piece(page, end, protect);
    piece(end, whole.base + whole.size, whole.protect);
    return true;
  }

  std::string ErrorText() const override { return error_; }

  // The texts the system gives for a refused write and protection change.
  static constexpr char kPartialCopyText[] =
      "Only part of a ReadProcessMemory or WriteProcessMemory request was completed.";
  static constexpr char kInvalidAddressText[] = "Attempt to access invalid address.";
  static constexpr char kInvalidParameterText[] = "The parameter is incorrect.";

  int queries = 0;
  int reads = 0;
  int writeCalls = 0;
  int protectCalls = 0;
  std::vector<std::pair<uint64_t, std::string>> written;  // each accepted write
  size_t largestRead = 0;
  std::vector<uint64_t> queried;

 private:
  struct Region {
    uint64_t base, size;
    uint32_t state, protect, type;
    std::vector<unsigned char> bytes;
  };

  static bool Writable(uint32_t protect) {
    return (protect & kPageGuard) == 0 &&
           (protect & (kPageReadWrite | kPageWriteCopy | kPageExecuteReadWrite | kPageExecuteWriteCopy)) != 0;
  }
  bool Refuse(const char* text) {
    error_ = text;
    return false;
  }
  static bool Readable(uint32_t protect) {
    return protect != 0 && protect != kPageNoAccess && (protect & kPageGuard) == 0;
  }
  uint64_t PageOf(uint64_t a) const { return a - a % pageSize_; }
  Region* Find(uint64_t address) {
    auto it = regions_.upper_bound(address);
    if (it == regions_.begin()) return nullptr;
    --it;
    return address - it->second.base < it->second.size ? &it->second : nullptr;
  }

  AddressWidth width_;
  uint64_t pageSize_;
  uint64_t queryLimit_ = ~uint64_t{0};
  uint64_t highest_ = width_.mask;
  std::map<uint64_t, Region> regions_;
  std::set<uint64_t> unreadable_;
  std::string error_;
};

// Every call goes to the space.
class FakeAddressSpaceView final : public MemorySource {
 public:
  explicit FakeAddressSpaceView(FakeAddressSpace& space) : s_(space) {}
  AddressWidth Width() const override { return s_.Width(); }
  uint64_t HighestAddress() const override { return s_.HighestAddress(); }
  bool Query(uint64_t a, RegionInfo& i) override { return s_.Query(a, i); }
  bool Read(uint64_t a, void* b, size_t n) override { return s_.Read(a, b, n); }
  bool Write(uint64_t a, const void* d, size_t n) override { return s_.Write(a, d, n); }
  bool Protect(uint64_t a, uint32_t p, uint32_t& old) override { return s_.Protect(a, p, old); }
  std::string ErrorText() const override { return s_.ErrorText(); }

 private:
  FakeAddressSpace& s_;
};

inline std::unique_ptr<MemorySource> FakeAddressSpace::OpenView() { return std::make_unique<FakeAddressSpaceView>(*this); }

}  // namespace ts::test
