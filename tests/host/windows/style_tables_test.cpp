#include "windows/style_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace ts {
namespace {

size_t Row(std::span<const StyleRow> rows, const char* name) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (std::string(rows[i].name) == name) return i;
  ADD_FAILURE() << "no row " << name;
  return 0;
}

TEST(StyleTables, RowsInOrder) {
  ASSERT_EQ(WindowStyleRows().size(), 20u);
  ASSERT_EQ(ExStyleRows().size(), 19u);
  ASSERT_EQ(ClassStyleRows().size(), 14u);
  EXPECT_STREQ(WindowStyleRows()[0].name, "WS_OVERLAPPED");
  EXPECT_STREQ(WindowStyleRows()[8].name, "WS_MAXIMIZE");
  EXPECT_STREQ(WindowStyleRows()[9].name, "WS_CAPTION");
  EXPECT_EQ(WindowStyleRows()[9].value, 0x00C00000u);
  EXPECT_STREQ(WindowStyleRows()[19].name, "WS_MAXIMIZEBOX");
  EXPECT_STREQ(ExStyleRows()[11].name, "WS_EX_LEFT");
  EXPECT_EQ(ExStyleRows()[18].value, 0x40000u);
  EXPECT_STREQ(ClassStyleRows()[13].name, "CS_IME");
  EXPECT_EQ(ClassStyleRows()[13].value, 0x10000u);
}

TEST(StyleTables, CheckedWhenABitIsShared) {
  const auto rows = WindowStyleRows();
  // A typical overlapped window: caption, system menu, thick frame, min/max boxes, visible.
  const uint32_t value = 0x10CF0000;
  const std::vector<bool> checked = CheckedStyleRows(rows, value);
  for (const char* on : {"WS_VISIBLE", "WS_CAPTION", "WS_BORDER", "WS_DLGFRAME", "WS_SYSMENU",
                         "WS_THICKFRAME", "WS_GROUP", "WS_TABSTOP", "WS_MINIMIZEBOX", "WS_MAXIMIZEBOX"})
    EXPECT_TRUE(checked[Row(rows, on)]) << on;
  for (const char* off : {"WS_OVERLAPPED", "WS_POPUP", "WS_CHILD", "WS_VSCROLL", "WS_DISABLED"})
    EXPECT_FALSE(checked[Row(rows, off)]) << off;
}

TEST(StyleTables, ZeroRowsNeverCheckAndAddNothing) {
  for (auto rows : {WindowStyleRows(), ExStyleRows(), ClassStyleRows()}) {
    const std::vector<bool> all = CheckedStyleRows(rows, 0xFFFFFFFF);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(all[i], rows[i].value != 0) << rows[i].name;
      std::vector<bool> only(rows.size(), false);
      only[i] = true;
      EXPECT_EQ(ToggledStyleValue(rows, only, 0x1000, i), 0x1000u | rows[i].value) << rows[i].name;
    }
  }
}

// A toggle changes the toggled row's bits only: the button's own low style
// bits and the bits of rows that merely share a bit with the value stay.
TEST(StyleTables, AToggleChangesOnlyItsOwnBits) {
  const auto rows = WindowStyleRows();
  constexpr uint32_t kButton = 0x50010000 | 0x0000000B;  // child, visible, tabstop, BS_OWNERDRAW
  struct Case {
    const char* what;
    uint32_t window;
    const char* row;
    bool check;
    uint32_t want;
  } cases[] = {
      {"unchecking WS_TABSTOP keeps the button's style", kButton, "WS_TABSTOP", false, 0x5000000B},
      {"checking WS_BORDER adds the border only", kButton, "WS_BORDER", true, kButton | 0x00800000},
      {"WS_CAPTION keeps WS_BORDER", 0x00C00000, "WS_BORDER", false, 0x00C00000},
      {"unchecking WS_CAPTION: its bits' own rows stay checked", 0x00C00000, "WS_CAPTION", false,
       0x00C00000},
      {"a border alone: an unrelated toggle adds no dialog frame", 0x00800000 | 0x4, "WS_VSCROLL", true,
       0x00A00004},
      {"WS_MAXIMIZEBOX is WS_TABSTOP's bit: it goes with it", 0x00010000, "WS_MAXIMIZEBOX", false, 0},
  };
  for (const auto& c : cases) {
    std::vector<bool> checked = CheckedStyleRows(rows, c.window);
    const size_t r = Row(rows, c.row);
    checked[r] = c.check;
    EXPECT_EQ(ToggledStyleValue(rows, checked, c.window, r), c.want) << c.what;
  }
}

}  // namespace
}  // namespace ts
