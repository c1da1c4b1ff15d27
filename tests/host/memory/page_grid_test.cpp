#include "memory/page_grid.h"

#include <gtest/gtest.h>

#include "base/convert.h"

namespace ts {
namespace {

TEST(PageGrid, GoAlignsTo4096AndTheCursorFindsTheByte) {
  EXPECT_EQ(GoPageAddress(0x0040ABCD), 0x0040A000u);
  EXPECT_EQ(GoPageAddress(0x12), 0u);
  EXPECT_EQ(GoPageAddress(0x7FF612345FFFull), 0x7FF612345000ull);
  const GridCell c = CellOfOffset(0x0040ABCD - 0x0040A000);
  EXPECT_EQ(c.row, 189);
  EXPECT_EQ(c.col, 14);
  const GridCell first = CellOfOffset(0x12);
  EXPECT_EQ(first.row, 2);
  EXPECT_EQ(first.col, 3);
}

TEST(PageGrid, TextCellAndByteCellsFollowEachOther) {
  ByteCells typed = ByteCellsFromText("AB");
  EXPECT_EQ(typed[0], "41");
  EXPECT_EQ(typed[1], "42");
  for (size_t i = 2; i < typed.size(); ++i) EXPECT_EQ(typed[i], "20") << i;
  // Only the first 16 characters count; a zero byte is a character too.
  const std::string seventeen = std::string("0123456789ABCDE\0Z", 17);
  const ByteCells cut = ByteCellsFromText(seventeen);
  EXPECT_EQ(cut[15], "00");
  EXPECT_EQ(TextFromByteCells(cut), seventeen.substr(0, 16));

  ByteCells cells = typed;
  cells[3] = std::string(1, '7');  // one digit stands for 07
  EXPECT_EQ(TextFromByteCells(cells)[3], '\x07');
}

TEST(PageGrid, ABadByteCellRaisesTheConversionError) {
  ByteCells cells = ByteCellsFromText("");
  cells[5] = "";
  try {
    TextFromByteCells(cells);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'$' is not a valid integer value");
  }
}

TEST(PageGrid, LeavingACellTidiesIt) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", "00"}, {"  ", "00"}, {"7", "07"}, {"AB", "AB"}, {"0", "00"}};
  for (const Case& c : cases) EXPECT_EQ(TidyByteCell(c.in), c.out) << c.in;
}

TEST(PageGrid, OnlyChangedBytesAreWritten) {
  const std::string read = "\x01\x02\x03\x04\x05\x06\x07\x08";
  std::string edited = read;
  EXPECT_TRUE(ChangedRuns(read, edited).empty());
  edited[0] = 'A';
  edited[3] = 'B';
  edited[4] = 'C';
  edited[7] = 'D';
  const std::vector<ByteRun> want{{0, 1}, {3, 2}, {7, 1}};
  EXPECT_EQ(ChangedRuns(read, edited), want);
}

}  // namespace
}  // namespace ts
