#include "windows/style_tables.h"

namespace ts {

namespace {
constexpr StyleRow kWindowStyles[] = {
    {"WS_OVERLAPPED", 0x00000000},   {"WS_POPUP", 0x80000000},      {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},     {"WS_VISIBLE", 0x10000000},    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},      {"WS_BORDER", 0x00800000},     {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},      {"WS_HSCROLL", 0x00100000},    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},   {"WS_GROUP", 0x00020000},      {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},  {"WS_MAXIMIZEBOX", 0x00010000},
};

constexpr StyleRow kExStyles[] = {
    {"WS_EX_DLGMODALFRAME", 0x1},      {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
    {"WS_EX_ACCEPTFILES", 0x10},       {"WS_EX_TRANSPARENT", 0x20},   {"WS_EX_MDICHILD", 0x40},
    {"WS_EX_TOOLWINDOW", 0x80},        {"WS_EX_WINDOWEDGE", 0x100},   {"WS_EX_CLIENTEDGE", 0x200},
    {"WS_EX_CONTEXTHELP", 0x400},      {"WS_EX_RIGHT", 0x1000},       {"WS_EX_LEFT", 0},
    {"WS_EX_RTLREADING", 0x2000},      {"WS_EX_LTRREADING", 0},       {"WS_EX_LEFTSCROLLBAR", 0x4000},
    {"WS_EX_RIGHTSCROLLBAR", 0},       {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000},
    {"WS_EX_APPWINDOW", 0x40000},
};

constexpr StyleRow kClassStyles[] = {
    {"CS_VREDRAW", 0x1},          {"CS_HREDRAW", 0x2},          {"CS_KEYCVTWINDOW", 0x4},
    {"CS_DBLCLKS", 0x8},          {"CS_OWNDC", 0x20},           {"CS_CLASSDC", 0x40},
    {"CS_PARENTDC", 0x80},        {"CS_NOKEYCVT", 0x100},       {"CS_NOCLOSE", 0x200},
    {"CS_SAVEBITS", 0x800},       {"CS_BYTEALIGNCLIENT", 0x1000}, {"CS_BYTEALIGNWINDOW", 0x2000},
    {"CS_GLOBALCLASS", 0x4000},   {"CS_IME", 0x10000},
};
}  // namespace

std::span<const StyleRow> WindowStyleRows() { return kWindowStyles; }
std::span<const StyleRow> ExStyleRows() { return kExStyles; }
std::span<const StyleRow> ClassStyleRows() { return kClassStyles; }

std::vector<bool> CheckedStyleRows(std::span<const StyleRow> rows, uint32_t window_value) {
  std::vector<bool> checked;
  checked.reserve(rows.size());
  for (const StyleRow& row : rows) checked.push_back((row.value & window_value) != 0);
  return checked;
}

uint32_t ToggledStyleValue(std::span<const StyleRow> rows, const std::vector<bool>& checked,
                           uint32_t window_value, size_t toggled) {
  if (toggled >= rows.size() || toggled >= checked.size()) return window_value;
  const uint32_t bits = rows[toggled].value;
  if (checked[toggled]) return window_value | bits;
  uint32_t claimed = 0;
  for (size_t i = 0; i < rows.size() && i < checked.size(); ++i)
    if (checked[i] && rows[i].value != bits) claimed |= rows[i].value;
  return window_value & ~(bits & ~claimed);
}

}  // namespace ts
