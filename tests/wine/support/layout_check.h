#pragma once
// The layout of a form as its windows stand: a record of every child
// window's place, and the checks a form's layout must pass at any DPI.
#include <windows.h>

#include <string>
#include <vector>

#include "ui/forms.h"

namespace ts::test {

// One child window of a form: its toolkit name (else its class), its
// rectangle in the form's client coordinates, its parent window.
struct PlacedWindow {
  HWND hwnd;
  HWND parent;
  std::string name;
  RECT rect;
  bool visible;
  std::vector<int> columns;  // a list view's column widths
};

struct LayoutRecord {
  SIZE client;
  std::vector<PlacedWindow> windows;  // in the order EnumChildWindows gives
};

LayoutRecord RecordLayout(ui::TForm& form);
// One line a window: "name class left top right bottom [columns]".
std::string LayoutText(const LayoutRecord& record);

// What the checker finds: "<kind> <name>[ <other name>]", with the sizes
// that show it in `detail`.
struct LayoutProblem {
  std::string key;
  std::string detail;
};
// Checks the form's shown controls (their own WS_VISIBLE):
//  "clipped": a label's, button's, check box's, radio button's or group
//     box's text (in the control's own font) wider than the control has
//     room for, or a list column's header text wider than the column;
//  "outside": a control that leaves its parent's client area;
//  "overlap": two siblings that overlap now and did not in `base` (a record
//     of the same form, taken at 96 DPI; null: not checked);
//  "low rows": grid or list rows lower than their font's text height.
std::vector<LayoutProblem> CheckLayout(ui::TForm& form, const LayoutRecord* base);
// The problems of `now` whose key is not among `before`'s, one a line.
std::string NewProblems(const std::vector<LayoutProblem>& now, const std::vector<LayoutProblem>& before);

// Sends the form WM_DPICHANGED as the system does on a move to a screen of
// `dpi`: both DPIs in wParam, in lParam the window's rectangle with the same
// frame around `client96` (the client size at 96 DPI) scaled to `dpi`.
void SendDpiChanged(ui::TForm& form, int dpi, SIZE client96);

}  // namespace ts::test
