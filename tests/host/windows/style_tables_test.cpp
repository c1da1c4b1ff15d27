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
  // Writing back keeps the named bits and drops the control-specific low ones.
  EXPECT_EQ(CheckedStyleValue(rows, CheckedStyleRows(rows, value | 0x1234)), value);
}

TEST(StyleTables, ZeroRowsNeverCheckAndAddNothing) {
  for (auto rows : {WindowStyleRows(), ExStyleRows(), ClassStyleRows()}) {
    const std::vector<bool> all = CheckedStyleRows(rows, 0xFFFFFFFF);
    uint32_t named = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(all[i], rows[i].value != 0) << rows[i].name;
      named |= rows[i].value;
      std::vector<bool> only(rows.size(), false);
      only[i] = true;
      EXPECT_EQ(CheckedStyleValue(rows, only), rows[i].value) << rows[i].name;
    }
    EXPECT_EQ(CheckedStyleValue(rows, all), named);
  }
}

TEST(StyleTables, UncheckingBorderKeepsItWhileCaptionIsChecked) {
  const auto rows = WindowStyleRows();
  std::vector<bool> checked = CheckedStyleRows(rows, 0x00C00000);
  checked[Row(rows, "WS_BORDER")] = false;
  EXPECT_EQ(CheckedStyleValue(rows, checked), 0x00C00000u);
  checked[Row(rows, "WS_CAPTION")] = false;
  EXPECT_EQ(CheckedStyleValue(rows, checked), 0x00400000u);  // the dialog frame row stays
}

}  // namespace
}  // namespace ts
