#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace ts {

// One row of a style check list: the style's name and its bits.
struct StyleRow {
  const char* name;
  uint32_t value;
};

// The three lists of the thread windows, in list order.
std::span<const StyleRow> WindowStyleRows();  // 20 rows, GWL_STYLE
std::span<const StyleRow> ExStyleRows();      // 19 rows, GWL_EXSTYLE
std::span<const StyleRow> ClassStyleRows();   // 14 rows, class styles

// The check of every row for a window's value: a row is checked when its
// value shares a bit with the window's (rows of value 0 never are).
std::vector<bool> CheckedStyleRows(std::span<const StyleRow> rows, uint32_t window_value);

// The value written back after a person toggled row `toggled` of a list that
// now shows `checked`: checking it sets the row's bits; unchecking it clears
// those of its bits that no other checked row of another value names
// (WS_CAPTION keeps WS_BORDER; WS_MAXIMIZEBOX, the same bit as WS_TABSTOP,
// goes with it). Every other bit of the window's value stays, also those no
// row names (a control's own low style bits).
uint32_t ToggledStyleValue(std::span<const StyleRow> rows, const std::vector<bool>& checked,
                           uint32_t window_value, size_t toggled);

}  // namespace ts
