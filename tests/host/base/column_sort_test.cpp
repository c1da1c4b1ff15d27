#include "base/column_sort.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(ColumnSort, SameColumnFlipsAnotherStartsAscending) {
  struct Step { int click; int column; bool ascending; };
  const Step steps[] = {
      {0, -1, true},  {0, -1, false}, {0, -1, true},  // the first column again and again
      {3, 2, true},   {3, 2, false},                  // another column starts ascending
      {1, 0, true},   {1, 0, false},  {0, -1, true},
  };
  ColumnSort sort;
  for (const Step& s : steps) {
    sort.Click(s.click);
    EXPECT_EQ(sort.column, s.column) << "click " << s.click;
    EXPECT_EQ(sort.ascending, s.ascending) << "click " << s.click;
    EXPECT_EQ(sort.Directed(5), s.ascending ? 5 : -5);
    EXPECT_EQ(sort.Directed(0), 0);
  }
}

TEST(ColumnSort, FirstClickOnAnyColumnSortsAscending) {
  // Column 1 is the start key: its first click flips the start direction.
  for (int column = 0; column < 6; ++column) {
    ColumnSort fresh;
    fresh.Click(column);
    EXPECT_EQ(fresh.column, column - 1);
    EXPECT_TRUE(fresh.ascending) << column;
  }
}

}  // namespace
}  // namespace ts
