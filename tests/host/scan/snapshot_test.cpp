// The snapshot store: what is given piece by piece comes back range by range,
// whether it stayed in memory or went to its file; a full disk and a file
// that cannot be read say so; the file goes with the store.
#include "scan/snapshot.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/fake_address_space.h"
#include "scan/scan_walk.h"
#include "scan_fixture.h"

namespace ts::scan {
namespace {

using scan::test::FakeDisk;
using scan::test::FakeSpill;
using scan::test::FakeSpillFile;

struct Kept {
  uint64_t base;
  std::string bytes;
};

// Random ranges given in random pieces, some of them unread; the store must
// hold exactly the pieces read, split where a piece was not.
TEST(Snapshot, GivesBackWhatWasReadInMemoryOrFromItsFile) {
  for (uint64_t budget : {std::numeric_limits<uint64_t>::max(), uint64_t{0}, uint64_t{100}, uint64_t{5000}}) {
    SCOPED_TRACE("budget " + std::to_string(budget));
    std::mt19937 rng(static_cast<unsigned>(budget % 1000 + 3));
    FakeDisk disk;
    std::unique_ptr<SnapshotStore> store = MakeSpillingSnapshot(budget, FakeSpill(disk));
    std::vector<Kept> want;
    uint64_t address = 0x10000, total = 0;
    for (int range = 0; range < 12; ++range) {
      const uint64_t size = rng() % 3000 + 1;
      store->Expect(address, size);
      bool split = true;  // the next piece read begins a range
      for (uint64_t at = address; at < address + size;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(rng() % 700 + 1, address + size - at));
        uint8_t* room = store->Next(at, n);
        std::string bytes(n, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        std::memcpy(room, bytes.data(), n);
        if (rng() % 5 == 0) {
          store->Unread();
          split = true;
        } else {
          if (split) want.push_back({at, {}});
          want.back().bytes += bytes;
          total += n;
          split = false;
        }
        at += n;
      }
      // Side by side with the range before: still a range of its own.
      address += size + (range % 2 ? 0 : 4096);
    }
    store->Finish();
    EXPECT_EQ(store->Spilled(), total > budget);
    ASSERT_EQ(store->RangeCount(), want.size());
    std::vector<uint8_t> scratch;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(store->RangeBase(i), want[i].base);
      ASSERT_EQ(store->RangeSize(i), want[i].bytes.size());
      const size_t size = want[i].bytes.size();
      const size_t offset = rng() % size, n = std::min<size_t>(size - offset, rng() % 64 + 1);
      const uint8_t* view = store->View(i, 0, size, scratch);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), size), want[i].bytes) << "range " << i;
      view = store->View(i, offset, n, scratch);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), n), want[i].bytes.substr(offset, n));
    }
    if (store->Spilled()) {
      EXPECT_EQ(disk.bytes.size(), total);
      EXPECT_LT(store->MemoryBytes(), 4096u) << "the bytes left memory";
    }
    store.reset();
    EXPECT_EQ(disk.open, 0) << "the file goes with the store";
  }
}

TEST(Snapshot, AFullDiskOrAnUnreadableFileSaysSo) {
  const std::string full = SpillFailedText(FakeSpillFile::kDiskFullText);
  // Full when the memory moves to the file, when a piece is written, at the end.
  for (uint64_t room : {uint64_t{0}, uint64_t{1500}, uint64_t{2500}}) {
    SCOPED_TRACE("room " + std::to_string(room));
    FakeDisk disk;
    disk.room = room;
    auto store = MakeSpillingSnapshot(1000, FakeSpill(disk));
    try {
      store->Expect(0x1000, 3000);
      for (uint64_t at = 0x1000; at < 0x1000 + 3000; at += 500) std::memset(store->Next(at, 500), 1, 500);
      store->Finish();
      ADD_FAILURE() << "the store took more than the disk holds";
    } catch (const ScanValueError& e) {
      EXPECT_EQ(e.what(), full);
    }
  }

  FakeDisk disk;
  auto store = MakeSpillingSnapshot(10, FakeSpill(disk));
  store->Expect(0x1000, 100);
  std::memset(store->Next(0x1000, 100), 7, 100);
  store->Finish();
  disk.failReads = true;
  std::vector<uint8_t> scratch;
  try {
    store->View(0, 0, 4, scratch);
    ADD_FAILURE() << "a failed read gave bytes";
  } catch (const ScanValueError& e) {
    EXPECT_EQ(e.what(), SpillFailedText(FakeSpillFile::kReadFailedText));
  }

  auto nowhere = MakeSpillingSnapshot(10, nullptr);
  nowhere->Expect(0x1000, 100);
  EXPECT_THROW(nowhere->Next(0x1000, 100), ScanValueError);
}

// An unknown initial value on a full disk: the scan fails with the disk's
// text, leaves no file, and the set before it is untouched.
TEST(Snapshot, AFirstScanOnAFullDiskFailsWithoutAFile) {
  ts::test::FakeAddressSpace space(kAddress32);
  space.AddCommitted(0x10000, 0x4000);
  FakeDisk disk;
  disk.room = 0x1000;
  ScanOptions o;
  o.newSnapshot = [&disk] { return MakeSpillingSnapshot(0x800, FakeSpill(disk)); };
  Condition unknown;
  unknown.compare = Compare::Unknown;
  try {
    FirstScan(space, ValueKind::UInt32, unknown, o);
    ADD_FAILURE() << "the scan ended";
  } catch (const ScanValueError& e) {
    EXPECT_EQ(e.what(), SpillFailedText(FakeSpillFile::kDiskFullText));
  }
  EXPECT_EQ(disk.opened, 1);
  EXPECT_EQ(disk.open, 0);
}

}  // namespace
}  // namespace ts::scan
