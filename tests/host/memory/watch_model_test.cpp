#include "memory/watch_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/convert.h"
#include "base/hex_text.h"
#include "host/fake_address_space.h"

namespace ts {
namespace {

using namespace std::string_literals;
using test::FakeAddressSpace;

constexpr uint64_t kData = 0x10000000;  // read-write
constexpr uint64_t kCode = 0x20000000;  // read-only

std::string Hex(uint64_t address) { return AddressText(address, kAddress32); }

std::vector<std::string> Column(const WatchModel& m, int column) {
  std::vector<std::string> out;
  for (size_t i = 0; i < m.Count(); ++i) out.emplace_back(m.Text(i, column));
  return out;
}

// A read-write page filled 00 01 02 ... and a read-only page.
struct WatchFixture : testing::Test {
  WatchFixture() {
    space.AddCommitted(kData, 0x1000);
    space.AddCommitted(kCode, 0x1000, kPageReadOnly);
    std::string bytes(0x1000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    space.Put(kData, bytes);
  }
  std::string Memory(uint64_t at, size_t n) {
    std::string out(n, '\0');
    space.Read(at, out.data(), n);
    return out;
  }
  size_t Add(uint64_t address, bool isString, std::string oldValue, std::string newValue, bool checked) {
    const size_t row = model.Append(address, isString, std::move(oldValue), std::move(newValue));
    model.SetChecked(row, checked);
    return row;
  }
  FakeAddressSpace space;
  WatchModel model{kAddress32};
};

TEST_F(WatchFixture, TimerStepWritesEveryCheckedRowInOrderAndNothingElse) {
  Add(kData + 0x10, false, "0000", "BEEF", true);
  Add(kData + 0x20, true, "abc", "xyz", true);
  Add(kData + 0x30, false, "00", "77", false);   // not checked
  Add(kData + 0x40, false, "000000", "ABC", true);  // odd: 0A BC
  Add(kData + 0x50, false, "", "", true);           // nothing to write
  std::string error;
  ASSERT_TRUE(model.WriteChecked(space, error));
  const std::vector<std::pair<uint64_t, std::string>> want = {
      {kData + 0x10, "\xBE\xEF"s}, {kData + 0x20, "xyz"}, {kData + 0x40, "\x0A\xBC"s}};
  EXPECT_EQ(space.written, want);
  EXPECT_EQ(Memory(kData + 0x30, 1), "\x30"s);
  // A second step writes the same again: the values are not used up.
  ASSERT_TRUE(model.WriteChecked(space, error));
  EXPECT_EQ(space.written.size(), 6u);
}

TEST_F(WatchFixture, TimerStepStopsAtTheFirstRefusedWriteOrBadText) {
  Add(kData, false, "00", "11", true);
  Add(kCode, false, "00", "22", true);  // read-only: refused
  Add(kData + 1, false, "00", "33", true);
  std::string error;
  EXPECT_FALSE(model.WriteChecked(space, error));
  EXPECT_EQ(error, FakeAddressSpace::kPartialCopyText);
  EXPECT_EQ(space.written.size(), 1u) << "the row after the refused one is not written";
  EXPECT_EQ(Memory(kData + 1, 1), "\x01"s);

  // A value or an address that is not hexadecimal raises the conversion
  // error naming it, the rows before it written.
  struct Case { WatchFileRow row; const char* error; };
  const Case cases[] = {
      {{Hex(kData + 2), "HEX", "0000", "12G4", ""}, "'$G4' is not a valid integer value"},
      {{"XYZ", "HEX", "00", "12", ""}, "'$XYZ' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    WatchModel m{kAddress32};
    m.SetChecked(m.Append({Hex(kData + 8), "HEX", "00", "99", ""}), true);
    m.SetChecked(m.Append(c.row), true);
    space.written.clear();
    try {
      m.WriteChecked(space, error);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_EQ(space.written.size(), 1u);
  }
}

TEST_F(WatchFixture, RefreshReadsAsManyBytesAsTheOldValueCovers) {
  Add(kData + 0x10, false, "0000", "", false);
  Add(kData + 0x41, true, "xyz", "old", false);
  Add(kData + 0x20, false, "ABC", "", false);  // odd: two bytes
  Add(0x30000000, false, "00", "kept", false);  // unreadable: its NewValue stays
  Add(kData + 0x30, false, "", "gone", false);  // no bytes: an empty value
  model.ReadValues(space);
  EXPECT_EQ(Column(model, kWatchNewValue), (std::vector<std::string>{"1011", "ABC", "2021", "kept", ""}));
  // The value read is the one the next step writes.
  model.SetChecked(0, true);
  space.Put(kData + 0x10, "\xAA\xBB"s);
  std::string error;
  ASSERT_TRUE(model.WriteChecked(space, error));
  EXPECT_EQ(Memory(kData + 0x10, 2), "\x10\x11"s);
}

TEST_F(WatchFixture, RefreshStopsAtABadAddressWithTheRowsBeforeItRead) {
  Add(kData, false, "00", "", false);
  model.Append({"nothex", "HEX", "00", "", ""});
  Add(kData + 1, false, "00", "", false);
  EXPECT_THROW(model.ReadValues(space), EConvertError);
  EXPECT_EQ(Column(model, kWatchNewValue), (std::vector<std::string>{"00", "", ""}));
}

TEST(WatchModel, ColumnClicksSortAscendingThenDescendingAndReportWhereRowsWent) {
  WatchModel m{kAddress32};
  m.Append(0x80000000, false, "02", "b");
  m.Append(0x7FFFFFFF, true, "1", "A");
  m.Append(0x00000010, false, "03", "c");
  m.SetChecked(1, true);
  const std::string lo = Hex(0x10), mid = Hex(0x7FFFFFFF), hi = Hex(0x80000000);
  struct Step { int column; std::vector<std::string> addresses; WatchModel::Moves moves; };
  const Step steps[] = {
      {0, {lo, mid, hi}, {2, 1, 0}},  // by value: 80000000 above 7FFFFFFF
      {0, {hi, mid, lo}, {2, 1, 0}},
      {3, {mid, hi, lo}, {1, 0, 2}},  // NewValue, case aside; a new column starts ascending
      {3, {lo, hi, mid}, {2, 1, 0}},
      {1, {lo, hi, mid}, {0, 1, 2}},  // Type: equal texts keep their order
      {1, {mid, lo, hi}, {1, 2, 0}},  // both ways
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.column);
    EXPECT_EQ(m.Sort(s.column), s.moves);
    EXPECT_EQ(Column(m, kWatchAddress), s.addresses);
  }
  EXPECT_TRUE(m.Entry(0).Checked()) << "the check goes with its row";
  EXPECT_FALSE(m.Entry(1).Checked());
}

TEST(WatchModel, SortOnADamagedAddressRaisesAndKeepsTheOrder) {
  WatchModel m{kAddress32};
  m.Append(0x2000, false, "00", "");
  m.Append({"XYZ", "HEX", "00", "", ""});
  m.Append(0x1000, false, "00", "");
  EXPECT_THROW(m.Sort(0), EConvertError);
  EXPECT_EQ(Column(m, kWatchAddress), (std::vector<std::string>{Hex(0x2000), "XYZ", Hex(0x1000)}));
  EXPECT_EQ(m.Find(Hex(0x1000)), 2);
  // Other columns sort by text whatever the addresses hold.
  m.Sort(2);
  EXPECT_EQ(m.Count(), 3u);
}

// The index answers for the list as it is after every kind of change.
TEST(WatchModel, FindAnswersForTheRowsAsTheyAreAfterEachChange) {
  WatchModel m{kAddress32};
  const std::string a = Hex(0x1000), b = Hex(0x2000), c = Hex(0x3000);
  m.Append(0x1000, false, "00", "");
  m.Append(0x2000, false, "00", "");
  m.Append(0x1000, true, "x", "");  // a second row of the same address
  m.Append({"0000300", "HEX", "", "", ""});  // shorter than an address: never found
  m.Append({c + "junk", "HEX", "", "", ""});  // begins with one
  EXPECT_EQ(m.Find(a), 0);
  EXPECT_EQ(m.Find(b), 1);
  EXPECT_EQ(m.Find(c), 4);
  EXPECT_EQ(m.Find("0000300"), -1);
  WatchModel lower{kAddress32};
  lower.Append({"0000abcd", "HEX", "", "", ""});
  EXPECT_EQ(lower.Find("0000ABCD"), 0) << "letters in any case";

  m.Remove({0, 3});
  EXPECT_EQ(Column(m, kWatchAddress), (std::vector<std::string>{b, a, c + "junk"}));
  EXPECT_EQ(m.Find(a), 1);
  EXPECT_EQ(m.Find(b), 0);
  EXPECT_EQ(m.Find(c), 2);

  m.Change(2, {c, "HEX", "", "", ""});
  m.Sort(0);
  EXPECT_EQ(Column(m, kWatchAddress), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(m.Find(a), 0);
  EXPECT_EQ(m.Find(b), 1);
  EXPECT_EQ(m.Find(c), 2);

  m.Change(0, {Hex(0x4000), "HEX", "", "", ""});
  EXPECT_EQ(m.Find(a), -1);
  EXPECT_EQ(m.Find(Hex(0x4000)), 0);

  m.Rewrite(1, true, "new", "new");  // the address stays
  EXPECT_EQ(m.Find(b), 1);

  m.Load({{c, "HEX", "", "", ""}, {a, "HEX", "", "", ""}});
  EXPECT_EQ(m.Find(a), 1);
  EXPECT_EQ(m.Find(b), -1);
  m.Clear();
  EXPECT_EQ(m.Find(a), -1);
  m.Append(0x1000, false, "", "");
  EXPECT_EQ(m.Find(a), 0);
}

TEST(WatchModel, RemoveReportsWhereEachRowWent) {
  WatchModel m{kAddress32};
  for (uint64_t i = 0; i < 5; ++i) m.Append(0x1000 + i, false, "00", "");
  m.SetChecked(4, true);
  EXPECT_EQ(m.Remove({3, 0, 1}), (WatchModel::Moves{-1, -1, 0, -1, 1}));
  EXPECT_EQ(Column(m, kWatchAddress), (std::vector<std::string>{Hex(0x1002), Hex(0x1004)}));
  EXPECT_TRUE(m.Entry(1).Checked());
  EXPECT_FALSE(m.Entry(0).Checked());
}

TEST(WatchModel, RewriteAndChangeKeepTheCheckAndTheBytesFollowTheTexts) {
  FakeAddressSpace space;
  space.AddCommitted(kData, 0x1000);
  WatchModel m{kAddress32};
  m.Append(kData, true, "ab", "cd");
  m.SetHint(0, "hint");
  m.SetChecked(0, true);
  m.Rewrite(0, false, "0000", "1234");
  EXPECT_EQ(m.Entry(0).Texts(), (WatchFileRow{Hex(kData), "HEX", "0000", "1234", "hint"}));
  EXPECT_TRUE(m.Entry(0).Checked());
  EXPECT_EQ(m.Entry(0).OldBytes(), "\x00\x00"s);
  m.Change(0, {Hex(kData + 4), "String", "xy", "zw", "h2"});
  EXPECT_TRUE(m.Entry(0).Checked());
  EXPECT_EQ(m.Entry(0).OldBytes(), "xy");
  std::string error;
  ASSERT_TRUE(m.WriteChecked(space, error));
  EXPECT_EQ(space.written, (std::vector<std::pair<uint64_t, std::string>>{{kData + 4, "zw"}}));
  // A type text other than "String" is HEX, shown as given.
  m.Change(0, {Hex(kData), "Other", "0102", "0A0B", ""});
  EXPECT_EQ(m.Text(0, kWatchType), "Other");
  EXPECT_EQ(m.Entry(0).WriteBytes(), "\x0A\x0B"s);
}

TEST(WatchModel, ListFileKeepsTheTextsAsGivenAndNotTheChecks) {
  const std::vector<WatchFileRow> rows = {
      {"0040100A", "HEX", "0A0B", "ffff", "first"},
      {"xyz", "Odd type", "", "text with\0nul"s, std::string(300, 'h')},
      {"00401000", "String", "abc", "", ""},
  };
  WatchModel m{kAddress32};
  m.Load(rows);
  m.SetChecked(0, true);
  const WatchListFile file = m.File("C:\\target.exe");
  EXPECT_EQ(file.process_path, "C:\\target.exe");
  EXPECT_EQ(file.rows, rows);
  // The bytes of a saved list load back into the same rows, none checked.
  const WatchListReadResult read = DecodeWatchList(EncodeWatchList(file));
  ASSERT_TRUE(read.complete);
  WatchModel back{kAddress32};
  back.Load(read.list.rows);
  EXPECT_EQ(back.File("C:\\target.exe").rows, rows);
  EXPECT_FALSE(back.Entry(0).Checked());
  EXPECT_EQ(back.Find("0040100A"), 0);
}

TEST(WatchModel, MatchingComparesTheColumnTextExactlyLastRowFirst) {
  WatchModel m{kAddress32};
  m.Load({{"00001000", "HEX", "90", "90", ""},
          {"00001001", "String", "ab", "ab", "h"},
          {"00001002", "HEX", "90", "90", "H"}});
  struct Case { WatchColumn column; const char* value; std::vector<size_t> rows; };
  const Case cases[] = {
      {kWatchType, "HEX", {2, 0}}, {kWatchNewValue, "90", {2, 0}}, {kWatchHint, "h", {1}},
      {kWatchAddress, "1001", {}},  // texts, not numbers
      {kWatchOldValue, "AB", {}},   // case counts
  };
  for (const Case& c : cases) EXPECT_EQ(m.Matching(c.column, c.value), c.rows) << c.value;
}

TEST(WatchModel, SixtyFourBitAddressesSortAndWriteAtTheirWidth) {
  FakeAddressSpace space(kAddress64);
  space.AddCommitted(0x7FF000000000, 0x1000);
  WatchModel m{kAddress64};
  m.Append(0x7FF000000010, false, "00", "AA");
  m.Append(0x10, false, "00", "BB");
  EXPECT_EQ(m.Text(0, kWatchAddress), "00007FF000000010");
  m.Sort(0);
  EXPECT_EQ(m.Text(0, kWatchAddress), "0000000000000010");
  m.SetChecked(1, true);
  std::string error;
  ASSERT_TRUE(m.WriteChecked(space, error));
  EXPECT_EQ(space.written, (std::vector<std::pair<uint64_t, std::string>>{{0x7FF000000010, "\xAA"s}}));
  EXPECT_EQ(m.Find("00007ff000000010"), 1);
}

}  // namespace
}  // namespace ts
