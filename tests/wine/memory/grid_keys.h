#pragma once
// Keys for the viewer's byte grid, sent to the grid's own windows as the
// keyboard sends them: to the cell's in-place editor while it is shown (it
// takes what a person types into the cell), else to the grid.
#include <windows.h>

#include <string>

#include "ui/grids.h"
#include "wine/support/keyboard.h"

namespace ts::test {

inline HWND GridKeyWindow(ui::TStringGrid& grid) {
  ui::TInplaceEdit* editor = grid.InplaceEditor();
  if (editor && editor->HandleAllocated() && ::IsWindowVisible(editor->Handle())) return editor->Handle();
  return grid.Handle();
}

// Each character typed into the grid's current cell.
inline void TypeIntoGrid(ui::TStringGrid& grid, const std::string& keys) {
  for (const char c : keys) TypeKeys(GridKeyWindow(grid), std::string(1, c));
}

// A key that types no character (arrows, page keys).
inline void PressGridKey(ui::TStringGrid& grid, WORD key) { PressKey(GridKeyWindow(grid), key); }

}  // namespace ts::test
