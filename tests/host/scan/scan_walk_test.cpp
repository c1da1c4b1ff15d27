// The scan walk against a brute-force oracle over a fake address space with
// holes, guard, no-access, read-only and unreadable pages; values across
// pieces and regions; the filters; stop and progress.
#include "scan/scan_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "host/fake_address_space.h"
#include "scan_fixture.h"

namespace ts::scan {
namespace {

using K = ValueKind;
using C = Compare;
using scan::test::Cond;
using scan::test::Holds;
using scan::test::ValueBytes;

constexpr uint64_t kBadPage = 0x21000;

// Regions: [0x10000, 0x13000) RW; free; [0x20000, 0x22000) RW with its
// second page unreadable; a guard page, a no-access page, a read-only page
// and right after it [0x33000, 0x35000) RW; a reserved page.
struct Space {
  ts::test::FakeAddressSpace space{kAddress32};
  std::mt19937 rng{7};
  Space() {
    space.AddCommitted(0x10000, 0x3000);
    space.AddCommitted(0x20000, 0x2000);
    space.SetUnreadable(kBadPage);
    space.AddCommitted(0x30000, 0x1000, kPageReadWrite | kPageGuard);
    space.AddCommitted(0x31000, 0x1000, kPageNoAccess);
    space.AddCommitted(0x32000, 0x1000, kPageReadOnly);
    space.AddCommitted(0x33000, 0x2000);
    space.AddRegion(0x40000, 0x1000, kMemReserve, kPageReadWrite);
    for (uint64_t base : {0x10000u, 0x20000u, 0x30000u, 0x31000u, 0x32000u, 0x33000u}) Fill(base, 0x1000);
    Fill(0x11000, 0x2000);
    Fill(0x21000, 0x1000);
    Fill(0x34000, 0x1000);
  }
  // Bytes from a small alphabet, so that values repeat and compare often.
  void Fill(uint64_t at, uint64_t size) {
    for (uint64_t i = 0; i < size; ++i) space.Data(at + i)[0] = static_cast<unsigned char>(rng() % 3);
  }
  // The readable regions of the oracle (read-only included when asked).
  static std::vector<AddressRange> Regions(bool writableOnly) {
    std::vector<AddressRange> r{{0x10000, 0x13000}, {0x20000, 0x22000}, {0x33000, 0x35000}};
    if (!writableOnly) r.insert(r.begin() + 2, {0x32000, 0x33000});
    return r;
  }
};

// The runs of bytes a walk reads with `piece`: a piece touching the bad page
// is lost, and no value reaches over it.
std::vector<AddressRange> Runs(const std::vector<AddressRange>& regions, uint64_t piece) {
  std::vector<AddressRange> runs;
  for (const AddressRange& r : regions) {
    bool open = false;
    for (uint64_t at = r.start; at < r.end; at += piece) {
      const uint64_t end = std::min(r.end, at + piece);
      const bool bad = at < kBadPage + 0x1000 && end > kBadPage;
      if (bad) {
        open = false;
      } else if (open) {
        runs.back().end = end;
      } else {
        runs.push_back({at, end});
        open = true;
      }
    }
  }
  return runs;
}

uint64_t Covered(const std::vector<AddressRange>& runs, uint64_t start, uint64_t end) {
  uint64_t n = 0;
  for (const AddressRange& r : runs)
    if (r.start >= start && r.end <= end) n += r.end - r.start;
  return n;
}

// The oracle's comparisons, written plainly on the value type.
template <class T>
bool Oracle(C compare, T x, T old, T a, T b) {
  switch (compare) {
    case C::Equal: return x == a;
    case C::NotEqual: return x != a;
    case C::Less: return x < a;
    case C::Greater: return x > a;
    case C::Between: return a <= x && x <= b;
    case C::Increased: return x > old;
    case C::Decreased: return x < old;
    case C::Changed: return x != old;
    case C::Unchanged: return x == old;
    default: return false;
  }
}

constexpr uint64_t kLow = 0x10000, kHigh = 0x35000;

template <class T>
T At(const std::vector<uint8_t>& mem, uint64_t a) {
  T v;
  std::memcpy(&v, mem.data() + (a - kLow), sizeof v);
  return v;
}

template <class T>
T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

struct Memory {
  std::vector<uint8_t> bytes;  // [kLow, kHigh); the readable runs' bytes
  std::vector<AddressRange> runs;
};

Memory Capture(Space& s, const std::vector<AddressRange>& runs) {
  Memory m{std::vector<uint8_t>(kHigh - kLow), runs};
  for (const AddressRange& r : runs)
    for (uint64_t a = r.start; a < r.end; ++a) m.bytes[a - kLow] = s.space.Data(a)[0];
  return m;
}

// Every address of the runs where a value of T starts and fits.
template <class T>
std::vector<uint64_t> Positions(const std::vector<AddressRange>& runs, unsigned step) {
  std::vector<uint64_t> out;
  for (const AddressRange& r : runs)
    for (uint64_t a = (r.start + step - 1) / step * step; a + sizeof(T) <= r.end; a += step) out.push_back(a);
  return out;
}

std::vector<uint64_t> Addresses(const ResultSet& set) {
  std::vector<uint64_t> out;
  for (uint64_t i = 0; i < set.Count(); ++i) out.push_back(set.Address(i));
  return out;
}

template <class T>
void OracleRound(K kind, const char* a, const char* b, T ta, T tb) {
  for (bool writableOnly : {true, false})
    for (bool anyOffset : {false, true})
      for (uint64_t piece : {uint64_t{0x1000}, uint64_t{0x800}, uint64_t{6}})
      for (bool spill : {false, true}) {
        SCOPED_TRACE(std::string(KindName(kind)) + (writableOnly ? " writable" : " all") +
                     (anyOffset ? " any offset" : " aligned") + " piece " + std::to_string(piece) +
                     (spill ? " spilled" : ""));
        Space s;
        ScanOptions o;
        o.filter.writableOnly = writableOnly;
        o.anyOffset = anyOffset;
        o.pieceSize = piece;
        // A snapshot that goes to a file part way through the first region.
        scan::test::FakeDisk disk;
        if (spill) o.newSnapshot = [&disk] { return MakeSpillingSnapshot(0x1800, scan::test::FakeSpill(disk)); };
        const unsigned step = anyOffset ? 1 : sizeof(T);
        // A piece holds at least one value.
        const auto runs = Runs(Space::Regions(writableOnly), std::max<uint64_t>(piece, sizeof(T)));
        Memory before = Capture(s, runs);

        for (C first : {C::Equal, C::Less, C::Between, C::NotEqual, C::Unknown}) {
          SCOPED_TRACE(CompareName(first));
          auto set = FirstScan(s.space, kind, Cond(kind, first, first == C::Unknown ? "" : a, b), o);
          ASSERT_TRUE(set);
          std::vector<uint64_t> want;
          for (uint64_t p : Positions<T>(runs, step))
            if (first == C::Unknown || Oracle<T>(first, At<T>(before.bytes, p), 0, ta, tb)) want.push_back(p);
          if (first != C::Unknown) {
            EXPECT_EQ(Addresses(*set), want);
          } else {
            EXPECT_EQ(set->snapshot->Spilled(), spill);
          }
          EXPECT_EQ(set->skippedRegions, 1u);
          EXPECT_EQ(set->skippedBytes, 0x2000 - Covered(runs, 0x20000, 0x22000));

          // Change a third of the bytes, and scan on.
          Space changed = s;
          changed.rng.seed(11);
          for (const AddressRange& r : runs)
            for (uint64_t x = r.start; x < r.end; ++x)
              if (changed.rng() % 3 == 0) changed.space.Data(x)[0] = static_cast<unsigned char>(changed.rng() % 3);
          Memory after = Capture(changed, runs);
          for (C next : {C::Decreased, C::Unchanged, C::Greater}) {
            SCOPED_TRACE(CompareName(next));
            auto nextSet = NextScan(changed.space, *set, Cond(kind, next, next == C::Greater ? a : ""), o);
            std::vector<uint64_t> nextWant;
            for (uint64_t p : want)
              if (Oracle<T>(next, At<T>(after.bytes, p), At<T>(before.bytes, p), ta, tb)) nextWant.push_back(p);
            EXPECT_EQ(Addresses(*nextSet), nextWant);
            // Nothing kept lies where the first scan could not read.
            EXPECT_EQ(nextSet->skippedRegions, 0u);
            for (uint64_t i = 0; i < nextSet->Count(); ++i) {
              ASSERT_EQ(At<T>(after.bytes, nextSet->Address(i)), Load<T>(nextSet->Value(i)));
              ASSERT_EQ(At<T>(before.bytes, nextSet->Address(i)), Load<T>(nextSet->First(i)));
            }
          }
        }
      }
}

TEST(ScanWalk, AgreesWithABruteForceOracle) {
  OracleRound<uint8_t>(K::UInt8, "1", "2", 1, 2);
  OracleRound<int16_t>(K::Int16, "0x101", "0x200", 0x101, 0x200);
  OracleRound<uint32_t>(K::UInt32, "0x01000100", "0x01020000", 0x01000100, 0x01020000);
  OracleRound<int64_t>(K::Int64, "0x0001000200010000", "0x0101000000000000", 0x0001000200010000,
                       0x0101000000000000);
}

TEST(ScanWalk, AValueAcrossPiecesIsFoundAndAcrossRegionsIsNot) {
  const std::string v = ValueBytes(K::UInt32, "0x7A7B7C7D");
  for (uint64_t piece : {uint64_t{0x1000}, uint64_t{0x1000 - 2}, uint64_t{3}}) {
    SCOPED_TRACE(piece);
    Space s;
    s.space.Put(0x10FFE, v);  // across 0x11000, inside a region
    s.space.Put(0x32FFE, v);  // across the read-only region's end
    s.space.Put(0x20FFC, v);  // aligned, before the unreadable page
    ScanOptions o;
    o.filter.writableOnly = false;
    o.anyOffset = true;
    o.pieceSize = piece;
    auto set = FirstScan(s.space, K::UInt32, Cond(K::UInt32, C::Equal, "0x7A7B7C7D"), o);
    std::vector<uint64_t> want{0x10FFE};
    if (piece != 0x1000 - 2) want.push_back(0x20FFC);  // that piece reaches the bad page
    EXPECT_EQ(Addresses(*set), want);
    // Next scans read candidates across pieces too.
    auto next = NextScan(s.space, *set, Cond(K::UInt32, C::Unchanged), o);
    EXPECT_EQ(Addresses(*next), want);
  }
}

TEST(ScanWalk, NextScansDropWhatCannotBeReadAndCountIt) {
  Space s;
  ScanOptions o;
  o.pieceSize = 0x1000;
  auto set = FirstScan(s.space, K::UInt8, Cond(K::UInt8, C::Less, "9"), o);
  ASSERT_EQ(set->Count(), 0x3000u + 0x1000 + 0x2000);
  s.space.SetUnreadable(0x11000);
  auto next = NextScan(s.space, *set, Cond(K::UInt8, C::Unchanged), o);
  EXPECT_EQ(next->Count(), set->Count() - 0x1000);
  EXPECT_FALSE(Holds(*next, 0x11000));
  EXPECT_EQ(next->skippedRegions, 1u);
  EXPECT_EQ(next->skippedBytes, 0x1000u);
  // From a snapshot as well.
  Space t;
  auto unknown = FirstScan(t.space, K::UInt8, Cond(K::UInt8, C::Unknown), o);
  t.space.SetUnreadable(0x34000);
  auto after = NextScan(t.space, *unknown, Cond(K::UInt8, C::Unchanged), o);
  EXPECT_EQ(after->Count(), 0x3000u + 0x1000 + 0x1000);
  EXPECT_EQ(after->skippedRegions, 1u);
  EXPECT_EQ(after->skippedBytes, 0x1000u);
}

TEST(ScanWalk, FilterCutsRegionsToModulesAndTheAddressRange) {
  Space s;
  struct Case {
    const char* what;
    ModuleFilter modules;
    uint64_t start, end;
    bool writableOnly;
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
  } cases[] = {
      {"writable", ModuleFilter::All, 0, ~0ull, true, {{0x10000, 0x13000}, {0x20000, 0x22000}, {0x33000, 0x35000}}},
      {"readable", ModuleFilter::All, 0, ~0ull, false,
       {{0x10000, 0x13000}, {0x20000, 0x22000}, {0x32000, 0x33000}, {0x33000, 0x35000}}},
      {"range", ModuleFilter::All, 0x12345, 0x33010, true, {{0x12345, 0x13000}, {0x20000, 0x22000}, {0x33000, 0x33010}}},
      {"only modules", ModuleFilter::OnlyModules, 0, ~0ull, true, {{0x11000, 0x12000}, {0x20800, 0x22000}, {0x33000, 0x33100}}},
      {"without modules", ModuleFilter::WithoutModules, 0, ~0ull, true,
       {{0x10000, 0x11000}, {0x12000, 0x13000}, {0x20000, 0x20800}, {0x33100, 0x35000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegionFilter f;
    f.writableOnly = c.writableOnly;
    f.modules = c.modules;
    f.moduleRanges = {{0x11000, 0x12000}, {0x20800, 0x33100}};
    f.start = c.start;
    f.end = c.end;
    std::vector<std::pair<uint64_t, uint64_t>> got;
    for (const AddressRange& r : ScanRanges(s.space, f)) got.emplace_back(r.start, r.end);
    EXPECT_EQ(got, c.ranges);
  }
}

// Sets the stop flag at its n-th read.
struct StoppingSource : ts::test::FakeAddressSpace {
  std::atomic<bool>* stop = nullptr;
  int stopAt = 0;
  bool Read(uint64_t address, void* buffer, size_t size) override {
    if (reads + 1 == stopAt) *stop = true;
    return FakeAddressSpace::Read(address, buffer, size);
  }
};

TEST(ScanWalk, StopsBetweenPiecesAndReportsProgress) {
  StoppingSource src;
  src.AddCommitted(0x10000, 0x8000);
  std::atomic<bool> stop{false};
  ScanProgress progress;
  ScanOptions o;
  o.pieceSize = 0x1000;
  o.stop = &stop;
  o.progress = &progress;
  auto set = FirstScan(src, K::Int32, Cond(K::Int32, C::Equal, "0"), o);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Count(), 0x2000u);
  EXPECT_EQ(progress.total.load(), 0x8000u);
  EXPECT_EQ(progress.done.load(), 0x8000u);
  for (C compare : {C::Equal, C::Unknown}) {
    src.reads = 0;
    src.stop = &stop;
    src.stopAt = 3;
    stop = false;
    EXPECT_FALSE(FirstScan(src, K::Int32, Cond(K::Int32, compare, compare == C::Equal ? "0" : ""), o));
    EXPECT_EQ(src.reads, 3);  // no read after the stop
    EXPECT_EQ(progress.done.load(), 0x3000u);
  }
  src.reads = 0;
  stop = false;
  EXPECT_FALSE(NextScan(src, *set, Cond(K::Int32, C::Unchanged), o));
  EXPECT_EQ(src.reads, 3);
}

}  // namespace
}  // namespace ts::scan
