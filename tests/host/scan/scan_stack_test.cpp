// Undo and redo of scans: the sets come back exactly, redo reaches the
// undone ones until a new scan, and the budget drops the oldest.
#include "scan/scan_stack.h"

#include <gtest/gtest.h>

#include "host/fake_address_space.h"
#include "scan/scan_walk.h"
#include "scan_fixture.h"

namespace ts::scan {
namespace {

using K = ValueKind;
using C = Compare;
using scan::test::Cond;

std::shared_ptr<const ResultSet> Sized(uint64_t candidates) {
  ResultWriter w(K::UInt32, 4, 4, true);
  const uint64_t v = 0;
  for (uint64_t i = 0; i < candidates; ++i)
    w.Add(i * 4, reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v));
  return w.Finish();
}

TEST(ScanStack, UndoAndRedoGiveTheScansSetsBackExactly) {
  ts::test::FakeAddressSpace space{kAddress32};
  space.AddCommitted(0x10000, 0x1000);
  for (uint32_t i = 0; i < 0x400; ++i) space.Data(0x10000 + i * 4)[0] = static_cast<unsigned char>(i % 7);
  ScanStack stack(uint64_t{1} << 30);
  EXPECT_FALSE(stack.Current());
  EXPECT_FALSE(stack.CanUndo());

  std::vector<std::shared_ptr<const ResultSet>> seen;
  stack.Push(FirstScan(space, K::UInt32, Cond(K::UInt32, C::Less, "5"), {}));
  seen.push_back(stack.Current());
  for (int round = 0; round < 9; ++round) {
    space.Data(0x10000 + round * 20)[0] ^= 1;
    stack.Push(NextScan(space, *stack.Current(), Cond(K::UInt32, round % 2 ? C::Unchanged : C::Changed), {}));
    seen.push_back(stack.Current());
  }
  ASSERT_EQ(stack.Levels(), 10u);
  // Back to before the first scan, then forward again: the same sets.
  for (int i = 8; i >= 0; --i) {
    ASSERT_TRUE(stack.Undo());
    EXPECT_EQ(stack.Current(), seen[i]);
  }
  ASSERT_TRUE(stack.Undo());
  EXPECT_FALSE(stack.Current());
  EXPECT_FALSE(stack.Undo());
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(stack.Redo());
    EXPECT_EQ(stack.Current(), seen[i]);
  }
  EXPECT_FALSE(stack.Redo());
  // A scan after undo replaces what redo would reach; it equals a fresh scan.
  stack.Undo();
  stack.Undo();
  auto again = NextScan(space, *seen[7], Cond(K::UInt32, C::Unchanged), {});
  EXPECT_TRUE(again->SameCandidates(*NextScan(space, *seen[7], Cond(K::UInt32, C::Unchanged), {})));
  stack.Push(again);
  EXPECT_FALSE(stack.CanRedo());
  EXPECT_EQ(stack.Levels(), 9u);
  stack.Undo();
  EXPECT_EQ(stack.Current(), seen[7]);
  EXPECT_TRUE(stack.Current()->SameCandidates(*seen[7]));
  EXPECT_EQ(stack.Dropped(), 0u);
}

TEST(ScanStack, TheBudgetDropsTheOldestAndCountsThem) {
  const uint64_t each = Sized(1000)->MemoryBytes();
  ScanStack stack(each * 8 + each / 2);  // room for eight
  std::vector<std::shared_ptr<const ResultSet>> sets;
  for (int i = 0; i < 11; ++i) {
    sets.push_back(Sized(1000));
    stack.Push(sets.back());
  }
  EXPECT_EQ(stack.Levels(), 8u);
  EXPECT_EQ(stack.Dropped(), 3u);
  EXPECT_LE(stack.MemoryBytes(), each * 8 + each / 2);
  for (int i = 9; i >= 3; --i) {
    ASSERT_TRUE(stack.Undo());
    EXPECT_EQ(stack.Current(), sets[i]);
  }
  EXPECT_FALSE(stack.Undo());  // the sets before are gone
  // A set larger than the budget stays alone (the undone sets went with
  // the push, the one below for the budget).
  stack.Push(Sized(100000));
  EXPECT_EQ(stack.Levels(), 1u);
  EXPECT_EQ(stack.Dropped(), 3u + 1u);
}

TEST(ScanStack, AStoppedScanLeavesTheStackAsItWas) {
  ts::test::FakeAddressSpace space{kAddress32};
  space.AddCommitted(0x10000, 0x4000);
  ScanStack stack(uint64_t{1} << 30);
  stack.Push(FirstScan(space, K::UInt8, Cond(K::UInt8, C::Equal, "0"), {}));
  const auto before = stack.Current();
  std::atomic<bool> stop{true};
  ScanOptions o;
  o.stop = &stop;
  EXPECT_FALSE(stack.Push(NextScan(space, *before, Cond(K::UInt8, C::Unchanged), o)));
  EXPECT_EQ(stack.Current(), before);
  EXPECT_EQ(stack.Levels(), 1u);
}

}  // namespace
}  // namespace ts::scan
