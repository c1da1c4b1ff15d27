// The value scan window's model over a fake process: scans prepared, run and
// taken back, their undo and redo, the list's row texts and values read
// again, what the buttons may do, the failures that keep the scan before,
// and the process that ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/fake_address_space.h"
#include "scan/value_scan_model.h"
#include "scan_fixture.h"

namespace ts::scan {
namespace {

using ts::test::FakeAddressSpace;
using ts::scan::test::ValueBytes;

constexpr uint64_t kData = 0x10000, kMore = 0x30000, kReadOnly = 0x20000;

class ValueScanModelTest : public testing::Test {
 protected:
  void SetUp() override {
    space.AddCommitted(kData, 0x1000);
    space.AddCommitted(kMore, 0x1000);
    space.AddCommitted(kReadOnly, 0x1000, kPageReadOnly);
    Plant(kData + 0x10, "100");
    Plant(kData + 0x20, "100");
    Plant(kMore + 0x40, "100");
    Plant(kReadOnly + 0x10, "100");  // read-only: left out unless asked
  }
  void Plant(uint64_t at, const std::string& value, ValueKind kind = ValueKind::Int32) {
    space.Put(at, ValueBytes(kind, value));
  }

  MemorySourceOpener Opener() {
    return [this]() -> std::unique_ptr<MemorySource> { return ended ? nullptr : space.OpenView(); };
  }

  // Prepares and runs a scan as the window does; "" or the failure's text.
  std::string Scan(bool first, Compare compare, const std::string& value = "", const std::string& upper = "") {
    model.options.compare = compare;
    model.options.value = value;
    model.options.upper = upper;
    std::unique_ptr<ScanJob> job;
    try {
      job = model.Prepare(first);
    } catch (const std::exception& e) {
      return e.what();
    }
    try {
      model.Finish(job->Run());
    } catch (const std::exception& e) {
      model.Fail(e.what());
      return e.what();
    }
    return "";
  }

  std::vector<std::string> Row(uint64_t row) {
    return {model.Cell(row, ValueScanModel::kAddressColumn), model.Cell(row, ValueScanModel::kValueColumn),
            model.Cell(row, ValueScanModel::kPreviousColumn), model.Cell(row, ValueScanModel::kFirstColumn)};
  }

  FakeAddressSpace space;
  bool ended = false;
  ValueScanModel model{Opener(), kAddress32, uint64_t{1} << 30};
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(ValueScanModelTest, ScansNarrowUndoAndRedoWithTheRowsOfEach) {
  ASSERT_EQ(Scan(true, Compare::Equal, "100"), "");
  EXPECT_EQ(model.FoundText(), "Found: 3");
  EXPECT_EQ(model.SkippedText(), "Skipped: 0 regions, 0 bytes") << "said after every scan";
  EXPECT_EQ(model.RowCount(), 3u);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"00010010", "100", "100", "100"}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"00030040", "100", "100", "100"}));
  EXPECT_TRUE(model.EnterRunsNext());
  EXPECT_FALSE(model.CanChangeType());

  Plant(kData + 0x20, "90");
  ASSERT_EQ(Scan(false, Compare::Decreased), "");
  EXPECT_EQ(model.FoundText(), "Found: 1");
  EXPECT_EQ(Row(0), (std::vector<std::string>{"00010020", "90", "90", "100"}));

  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.FoundText(), "Found: 3");
  EXPECT_EQ(Row(1), (std::vector<std::string>{"00010020", "100", "100", "100"}));
  EXPECT_TRUE(model.CanRedo());
  ASSERT_TRUE(model.Redo());
  EXPECT_EQ(model.FoundText(), "Found: 1");
  EXPECT_FALSE(model.Redo());

  // Back before the first scan: no set, the type may change, Enter runs a first scan.
  ASSERT_TRUE(model.Undo());
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.FoundText(), "");
  EXPECT_EQ(model.RowCount(), 0u);
  EXPECT_TRUE(model.CanChangeType());
  EXPECT_FALSE(model.EnterRunsNext());
  EXPECT_FALSE(model.CanUndo());

  model.NewScan();
  EXPECT_FALSE(model.CanRedo());
  EXPECT_FALSE(model.CanNew());
}

TEST_F(ValueScanModelTest, OptionsReachTheScan) {
  struct Case {
    const char* name;
    void (*set)(ValueScanOptions&);
    uint64_t found;
  };
  const Case cases[] = {
      {"defaults: writable, aligned", [](ValueScanOptions&) {}, 3},
      {"read-only too", [](ValueScanOptions& o) { o.writableOnly = false; }, 4},
      {"range start", [](ValueScanOptions& o) { o.start = "20000"; }, 1},
      {"range end, excluded", [](ValueScanOptions& o) { o.end = "10020"; }, 1},
      {"any offset", [](ValueScanOptions& o) { o.aligned = false; }, 4},
      {"2 bytes", [](ValueScanOptions& o) { o.type = TypeChoice::Bytes2; }, 3},
      {"without modules", [](ValueScanOptions& o) { o.modules = ModuleFilter::WithoutModules; }, 1},
      {"only modules", [](ValueScanOptions& o) { o.modules = ModuleFilter::OnlyModules; }, 2},
  };
  Plant(kData + 0x31, "100");  // off the alignment
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.NewScan();
    model.options = ValueScanOptions{};
    model.moduleRanges = {{kData, kData + 0x1000}};
    c.set(model.options);
    ASSERT_EQ(Scan(true, Compare::Equal, "100"), "");
    EXPECT_EQ(model.Current()->Count(), c.found);
  }
}

TEST_F(ValueScanModelTest, SignedBoxPicksTheIntegerKind) {
  Plant(kData + 0x50, "-1");
  model.options.type = TypeChoice::Bytes4;
  model.options.isSigned = false;
  EXPECT_EQ(Scan(true, Compare::Equal, "-1"), OutOfRangeText("-1", ValueKind::UInt32));
  ASSERT_EQ(Scan(true, Compare::Equal, "4294967295"), "");
  EXPECT_EQ(model.Cell(0, ValueScanModel::kValueColumn), "4294967295");
  model.NewScan();
  model.options.isSigned = true;
  ASSERT_EQ(Scan(true, Compare::Equal, "-1"), "");
  EXPECT_EQ(model.Cell(0, ValueScanModel::kValueColumn), "-1");
}

// Each failure shows its text and leaves the scan before in effect.
TEST_F(ValueScanModelTest, FailuresSayWhyAndKeepTheScanBefore) {
  EXPECT_EQ(Scan(false, Compare::Decreased), "No first scan yet");
  ASSERT_EQ(Scan(true, Compare::Equal, "100"), "");
  struct Case {
    bool first;
    Compare compare;
    const char* value;
    const char* upper;
    const char* start;
    const char* end;
    std::string text;
  };
  const Case cases[] = {
      {true, Compare::Equal, "", "", "", "", kEmptyValueText},
      {true, Compare::Equal, "12x", "", "", "", NotANumberText("12x")},
      {true, Compare::Increased, "", "", "", "", "'Increased' needs a previous scan"},
      {false, Compare::Unknown, "", "", "", "", "'Unknown initial value' is for the first scan only"},
      {true, Compare::Between, "5", "1", "", "", "'Between' needs the first value at most the second"},
      {true, Compare::Equal, "1", "", "zz", "", "'zz' is not an address"},
      {true, Compare::Equal, "1", "", "100000000", "", "'100000000' is not an address"},
      {true, Compare::Equal, "1", "", "2000", "1000", "The range ends before it starts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    model.options.start = c.start;
    model.options.end = c.end;
    EXPECT_EQ(Scan(c.first, c.compare, c.value, c.upper), c.text);
    EXPECT_FALSE(model.Running());
    EXPECT_EQ(model.FoundText(), "Found: 3");
    EXPECT_EQ(model.Stack().Levels(), 1u);
  }
}

TEST_F(ValueScanModelTest, AStoppedScanKeepsTheOneBefore) {
  ASSERT_EQ(Scan(true, Compare::Equal, "100"), "");
  model.options.compare = Compare::Unchanged;
  std::unique_ptr<ScanJob> job = model.Prepare(false);
  EXPECT_TRUE(model.Running());
  EXPECT_TRUE(model.CanStop());
  EXPECT_FALSE(model.CanFirst() || model.CanNext() || model.CanUndo() || model.CanNew());
  job->stop = true;
  model.Finish(job->Run());
  EXPECT_EQ(model.MessageText(), kStoppedText);
  EXPECT_FALSE(model.CanStop());
  EXPECT_EQ(model.Stack().Levels(), 1u);
  EXPECT_EQ(model.FoundText(), "Found: 3");
  EXPECT_TRUE(model.CanNext());
}

TEST_F(ValueScanModelTest, AProcessThatEndedEndsTheScans) {
  ASSERT_EQ(Scan(true, Compare::Equal, "100"), "");
  ended = true;
  EXPECT_EQ(Scan(false, Compare::Unchanged), kProcessClosedText);
  EXPECT_TRUE(model.Closed());
  EXPECT_EQ(model.MessageText(), kProcessClosedText);
  EXPECT_EQ(model.Stack().Levels(), 0u);
  EXPECT_EQ(model.RowCount(), 0u);
  EXPECT_FALSE(model.CanFirst() || model.CanNext() || model.CanUndo());
  EXPECT_EQ(Scan(true, Compare::Equal, "100"), kProcessClosedText);

  // Found by the values' timer as well.
  ValueScanModel other{Opener(), kAddress32, uint64_t{1} << 30};
  ended = false;
  other.options.value = "100";
  other.Finish(other.Prepare(true)->Run());
  ended = true;
  EXPECT_FALSE(other.ReadRows(0, 3));
  EXPECT_TRUE(other.Closed());
  EXPECT_EQ(other.RowCount(), 0u);
}

TEST_F(ValueScanModelTest, ValuesInViewAreReadAgain) {
  ASSERT_EQ(Scan(true, Compare::Equal, "100"), "");
  Plant(kData + 0x10, "7");
  Plant(kData + 0x20, "8");
  Plant(kMore + 0x40, "9");
  ASSERT_TRUE(model.ReadRows(1, 5));  // rows 1 and 2 only; the count stops at the end
  EXPECT_EQ(Row(0), (std::vector<std::string>{"00010010", "100", "100", "100"}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"00010020", "8", "100", "100"}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"00030040", "9", "100", "100"}));
  space.SetUnreadable(kMore);
  ASSERT_TRUE(model.ReadRows(2, 1));
  EXPECT_EQ(model.Cell(2, ValueScanModel::kValueColumn), "??");
  // A next scan's rows show its values, not those read before it.
  Plant(kData + 0x20, "11");
  ASSERT_EQ(Scan(false, Compare::Changed), "");
  EXPECT_EQ(Row(0), (std::vector<std::string>{"00010010", "7", "7", "100"}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"00010020", "11", "11", "100"}));
  EXPECT_EQ(model.SkippedText(), "Skipped: 1 region, 4 bytes");  // the one candidate there
}

TEST_F(ValueScanModelTest, WatchRowsHoldTheValuesBytes) {
  ASSERT_EQ(Scan(true, Compare::Equal, "100"), "");
  Plant(kData + 0x20, "258");
  ASSERT_TRUE(model.ReadRows(1, 1));
  const std::vector<WatchAdd> rows = model.WatchRows({0, 1, 7});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].address, kData + 0x10);
  EXPECT_FALSE(rows[0].isString);
  EXPECT_EQ(rows[0].value, "64000000");
  EXPECT_EQ(rows[0].hint, "4-byte signed integer");
  EXPECT_EQ(rows[1].value, "02010000");  // the value read last

  model.NewScan();
  model.options.type = TypeChoice::Text;
  Plant(kData + 0x100, "Hi there", ValueKind::AnsiText);
  ASSERT_EQ(Scan(true, Compare::Equal, "Hi there"), "");
  const std::vector<WatchAdd> text = model.WatchRows({0});
  ASSERT_EQ(text.size(), 1u);
  EXPECT_TRUE(text[0].isString);
  EXPECT_EQ(text[0].value, "Hi there");
}

TEST_F(ValueScanModelTest, UnknownValueShowsTheCountAndASnapshotThatCannotBeKeptFails) {
  scan::test::FakeDisk disk;
  ValueScanModel spilling{Opener(), kAddress32, uint64_t{1} << 30,
                          [&disk] { return MakeSpillingSnapshot(0x800, scan::test::FakeSpill(disk)); }};
  spilling.options.compare = Compare::Unknown;
  spilling.Finish(spilling.Prepare(true)->Run());
  EXPECT_EQ(spilling.FoundText(), "Found: " + std::to_string(2 * 0x1000 / 4));
  EXPECT_EQ(spilling.RowCount(), 0u);  // every place: no rows listed

  disk.room = 0x100;
  std::unique_ptr<ScanJob> job = spilling.Prepare(true);
  try {
    spilling.Finish(job->Run());
    ADD_FAILURE() << "the full disk was not reported";
  } catch (const ScanValueError& e) {
    spilling.Fail(e.what());
  }
  EXPECT_EQ(spilling.MessageText(), SpillFailedText(scan::test::FakeSpillFile::kDiskFullText));
  EXPECT_EQ(spilling.Stack().Levels(), 1u);
  EXPECT_EQ(spilling.FoundText(), "Found: 2048");
  EXPECT_TRUE(spilling.CanNext());
}

TEST_F(ValueScanModelTest, LevelsDroppedForTheBudgetAreSaid) {
  ValueScanModel small{Opener(), kAddress32, 1};
  small.options.value = "100";
  EXPECT_EQ(small.DroppedText(), "");
  small.Finish(small.Prepare(true)->Run());
  small.options.compare = Compare::Unchanged;
  small.Finish(small.Prepare(false)->Run());
  small.Finish(small.Prepare(false)->Run());
  EXPECT_EQ(small.DroppedText(), "2 older scans dropped for memory");
  EXPECT_FALSE(small.CanUndo());
}

TEST(ValueScanTexts, ByteCountsAndProgress) {
  EXPECT_EQ(ByteCountText(0), "0 bytes");
  EXPECT_EQ(ByteCountText(1), "1 byte");
  EXPECT_EQ(ByteCountText(1023), "1023 bytes");
  EXPECT_EQ(ByteCountText(1536), "1.5 KB");
  EXPECT_EQ(ByteCountText(uint64_t{256} << 20), "256.0 MB");
  EXPECT_EQ(ByteCountText(uint64_t{3} << 30), "3.0 GB");
  EXPECT_EQ(ProgressText(uint64_t{1} << 20, uint64_t{10} << 20, 1250), "1.0 MB of 10.0 MB, 1.2 s");
}

}  // namespace
}  // namespace ts::scan
