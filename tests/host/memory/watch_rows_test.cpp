#include "memory/watch_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/column_sort.h"
#include "base/convert.h"

namespace ts {
namespace {

using namespace std::string_literals;

TEST(WatchRows, ByteCountFollowsTheOldValue) {
  struct Case { const char* type; std::string old; size_t bytes; };
  const Case cases[] = {
      {"HEX", "0A0B", 2},          {"HEX", "ABC", 2},  // odd: the first digit alone is a byte
      {"HEX", "A", 1},             {"HEX", "", 0},
      {"String", "Hello", 5},      {"String", "a\0b"s, 3},
      {"string", "0A0B", 2},       // not "String": HEX
      {"Other", "123456", 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WatchByteCount(c.type, c.old), c.bytes) << c.type << " " << c.old;
}

TEST(WatchRows, TimerWritesWholePairsOrTheCharacters) {
  struct Case { const char* type; std::string value; std::string bytes; };
  const Case cases[] = {
      {"HEX", "FFFF", "\xFF\xFF"s},
      {"HEX", "0a1B", "\x0A\x1B"s},
      {"HEX", "ABC", "\x0A\xBC"s},  // an odd count: the first digit alone
      {"HEX", "7", "\x07"s},
      {"HEX", "", ""},
      {"String", "Hi\0!"s, "Hi\0!"s},
      {"Junk", "00FF", "\x00\xFF"s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimerWriteBytes(c.type, c.value), c.bytes) << c.type << " " << c.value;
  // A digit that is not hex within a pair, or alone first, is a conversion
  // error naming what was converted.
  for (const auto& [value, error] : {std::pair{"12G4", "'$G4' is not a valid integer value"},
                                     std::pair{"Z12", "'$Z' is not a valid integer value"},
                                     std::pair{"1Z2", "'$Z2' is not a valid integer value"}}) {
    try {
      TimerWriteBytes("HEX", value);
      ADD_FAILURE() << "no error for " << value;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), error);
    }
  }
  EXPECT_EQ(TimerWriteBytes("String", "G!"), "G!");
}

TEST(WatchRows, ReadValueIsHexDigitsOrRawCharacters) {
  EXPECT_EQ(ReadValueText("HEX", "\x00\xAB\x7F"s), "00AB7F");
  EXPECT_EQ(ReadValueText("Other", "\x01"s), "01");
  EXPECT_EQ(ReadValueText("String", "a\0\xFF"s), "a\0\xFF"s);
  // What the timer would write back is what was read.
  EXPECT_EQ(TimerWriteBytes("HEX", ReadValueText("HEX", "\x00\xFE"s)), "\x00\xFE"s);
  // One rule for a row's length and its write: the timer writes as many
  // bytes as the row covers, odd digit counts included.
  for (const char* hex : {"ABC", "7", "12345", "0A0B"})
    EXPECT_EQ(TimerWriteBytes("HEX", hex).size(), WatchByteCount("HEX", hex)) << hex;
}

TEST(WatchRows, AddressValueAtEachWidth) {
  struct Case { const char* text; AddressWidth width; bool ok; uint64_t value; };
  const Case cases[] = {
      {"00401000", kAddress32, true, 0x401000},   {"ffffffff", kAddress32, true, 0xFFFFFFFF},
      {"1", kAddress32, true, 1},                 {"100000000", kAddress32, false, 0},
      {"100000000", kAddress64, true, 0x100000000}, {"FFFFFFFFFFFFFFFF", kAddress64, true, ~0ull},
      {"1FFFFFFFFFFFFFFFF", kAddress64, false, 0}, {"", kAddress32, false, 0},
      {"0040 1000", kAddress32, false, 0},        {"$401000", kAddress32, false, 0},
      {"40100G", kAddress64, false, 0},         {"-1", kAddress32, false, 0},
  };
  for (const Case& c : cases) {
    if (c.ok) {
      EXPECT_EQ(WatchAddressValue(c.text, c.width), c.value) << c.text;
      continue;
    }
    try {
      WatchAddressValue(c.text, c.width);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), "'$"s + c.text + "' is not a valid integer value");
    }
  }
}

TEST(WatchRows, CompareByTextFoldsAsciiOnly) {
  struct Case { std::string a; std::string b; int result; };
  const Case cases[] = {
      {"hex", "HEX", 0},    {"String", "HEX", 1},  {"abc", "ABD", -1},
      {"", "a", -1},        {"a", "", 1},
      {"_", "a", 1},        // 'a' folds to 'A' (41), below '_' (5F)
      {"\xE0", "\xC0", 1},  // only a to z fold
      {"a\0b"s, "A\0c"s, -1},
      {"\x80", "z", 1},     // bytes compare unsigned
  };
  for (const Case& c : cases) EXPECT_EQ(CompareByText(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(WatchRows, SortStateFlipsOnTheSameColumnAndStartsAscendingOnAnother) {
  struct Step { int click; int sortColumn; bool ascending; bool byAddress; };
  const Step steps[] = {
      {0, -1, true, true},  {0, -1, false, true}, {0, -1, true, true},
      {3, 2, true, false},  {3, 2, false, false}, {1, 0, true, false},
      {0, -1, true, true},  {4, 3, true, false},
  };
  ColumnSort sort;
  for (const Step& s : steps) {
    sort.Click(s.click);
    EXPECT_EQ(sort.column, s.sortColumn) << "click " << s.click;
    EXPECT_EQ(sort.ascending, s.ascending) << "click " << s.click;
    EXPECT_EQ(sort.column == -1, s.byAddress);
    EXPECT_EQ(sort.ListColumn(), s.click);
    EXPECT_EQ(sort.Directed(1), s.ascending ? 1 : -1);
  }
  // The very first click starts ascending whichever column it is.
  for (int column = 0; column < 5; ++column) {
    ColumnSort fresh;
    fresh.Click(column);
    EXPECT_TRUE(fresh.ascending) << column;
  }
}

TEST(WatchRows, SpecificMatchesExactlyFromTheLastRow) {
  struct Row { std::string cells[5]; };
  const std::vector<Row> rows = {
      {{"00401000", "HEX", "90", "90", "a"}},
      {{"00401001", "String", "ab", "AB", ""}},
      {{"00401002", "HEX", "91", "90", "A"}},
      {{"00401003", "hex", "90", "90 ", "a"}},
  };
  struct Case { SpecificColumn column; std::string value; std::vector<size_t> rows; };
  const Case cases[] = {
      {SpecificColumn::NewValue, "90", {2, 0}},  // "90 " differs
      {SpecificColumn::OldValue, "90", {3, 0}},
      {SpecificColumn::Type, "HEX", {2, 0}},     // case-sensitive: "hex" is not "HEX"
      {SpecificColumn::Address, "00401001", {1}},
      {SpecificColumn::Address, "401001", {}},   // texts, not numbers
      {SpecificColumn::Hint, "a", {3, 0}},
      {SpecificColumn::Hint, "", {1}},
      {SpecificColumn::NewValue, "ab", {}},
  };
  for (const Case& c : cases) {
    const int col = SpecificListColumn(c.column);
    EXPECT_EQ(SpecificMatches(rows.size(), [&](size_t i) -> std::string_view { return rows[i].cells[col]; },
                              c.value),
              c.rows)
        << col << " " << c.value;
  }
  EXPECT_EQ(SpecificListColumn(SpecificColumn::NewValue), kWatchNewValue);
  EXPECT_EQ(SpecificListColumn(SpecificColumn::Address), kWatchAddress);
}

TEST(WatchRows, AddToListWalksColumnByColumn) {
  const GridCellRange sel{15, 3, 17, 4};
  const std::vector<GridCellRef> want = {{15, 3}, {15, 4}, {16, 3}, {16, 4}, {17, 3}, {17, 4}};
  EXPECT_EQ(AddToListCells(true, sel, {1, 1}), want);
  // Editing mode: the current cell only, whatever is selected.
  EXPECT_EQ(AddToListCells(false, sel, {5, 7}), (std::vector<GridCellRef>{{5, 7}}));
  // The fixed column and row are never taken.
  EXPECT_EQ(AddToListCells(true, {0, 0, 1, 1}, {1, 1}), (std::vector<GridCellRef>{{1, 1}}));
  EXPECT_TRUE(AddToListCells(false, sel, {0, 3}).empty());
  // A whole page: 16 byte columns and the Text column of 256 rows.
  const auto page = AddToListCells(true, {1, 1, 16, 256}, {1, 1});
  ASSERT_EQ(page.size(), 4096u);
  EXPECT_EQ(page[0], (GridCellRef{1, 1}));
  EXPECT_EQ(page[255], (GridCellRef{1, 256}));
  EXPECT_EQ(page[256], (GridCellRef{2, 1}));
  EXPECT_EQ(page.back(), (GridCellRef{16, 256}));
}

TEST(WatchRows, CellGivesItsAddressAndValue) {
  struct Case { const char* rowAddress; int col; std::string cell; AddressWidth width;
                uint64_t address; bool isString; };
  const Case cases[] = {
      {"0040A0F0", 1, "5A", kAddress32, 0x40A0F0, false},
      {"0040A0F0", 16, "FF", kAddress32, 0x40A0FF, false},
      {"0040A0F0", 17, "0123456789abcde\0"s, kAddress32, 0x40A0F0, true},
      {"00007FF612340010", 4, "00", kAddress64, 0x7FF612340013, false},
      {"FFFFFFF0", 16, "01", kAddress32, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    const CellWatch w = WatchFromCell(c.rowAddress, c.col, c.cell, c.width);
    EXPECT_EQ(w.address, c.address) << c.rowAddress << " " << c.col;
    EXPECT_EQ(w.isString, c.isString);
    EXPECT_EQ(w.oldValue, c.cell);
  }
  EXPECT_THROW(WatchFromCell("", 1, "00", kAddress32), EConvertError);
}

TEST(WatchRows, MenuStateBySelectionAndRows) {
  struct Case { bool selected; size_t rows; WatchMenuState state; };
  const Case cases[] = {
      {true, 3, {true, true, true, true, true, true}},
      {false, 3, {false, true, false, false, true, true}},
      {false, 0, {false, true, false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(WatchMenu(c.selected, c.rows), c.state) << c.rows;
}

TEST(WatchRows, Texts) {
  EXPECT_EQ(RewriteQuestion("00401000"), "Address 00401000 already exists.\rRewrite ?");
  EXPECT_EQ(CountText(0), "Count: 0");
  EXPECT_EQ(CountText(10000), "Count: 10000");
}

TEST(WatchAddressIndex, FindsTheFirstRowBeginningWithTheText) {
  WatchAddressIndex index(kAddress32);
  const char* rows[] = {"0040100", "00401000", "00401000", "0040100012", "0040100a", "7"};
  for (const char* r : rows) index.Append(r);
  EXPECT_EQ(index.Count(), 6u);
  struct Case { const char* text; long row; };
  const Case cases[] = {
      {"00401000", 1},  // the short "0040100" does not begin with it
      {"0040100A", 4},  // letters in any case
      {"0040100a", 4},  {"00000007", -1}, {"00401001", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(index.First(c.text), c.row) << c.text;
  index.Clear();
  EXPECT_EQ(index.First("00401000"), -1);
  index.Append("00401000");
  EXPECT_EQ(index.First("00401000"), 0);
}

TEST(WatchAddressIndex, SixteenDigitTexts) {
  WatchAddressIndex index(kAddress64);
  index.Append("00401000");
  index.Append("0000000000401000");
  EXPECT_EQ(index.First("0000000000401000"), 1);
}

}  // namespace
}  // namespace ts
