// Editing the tables as a person does: keys typed into the field grid (its
// editor while that is open), arrow keys to leave a cell.
#include "wine/pe/file_info_fixture.h"
#include "wine/support/keyboard.h"

namespace ts::test {
namespace {

class Editing : public FileInfoWindow {
 protected:
  void SetUp() override {
    FileInfoWindow::SetUp();
    Load("user.exe");
  }
  // The field grid of node `node`, focused, on the first Value cell of
  // `digits` digits; answers its row.
  int StartOnValue(unsigned digits, const char* node = "File header") {
    Select(NodeNamed(node));
    ui::TStringGrid* g = fm->FieldGrid();
    int row = 1;
    while (row < g->RowCount() && fm->CellDigits(g, 1, row) != digits) ++row;
    EXPECT_LT(row, g->RowCount());
    g->SetFocus();
    g->FocusCell(1, row);
    Pump();
    return row;
  }
  // The field grid's window the keys are for: its editor while that is
  // open, else the grid (never whatever has the focus).
  HWND KeyTarget() const {
    ui::TStringGrid* g = fm->FieldGrid();
    return g->EditorMode() ? g->InplaceEditor()->Handle() : g->Handle();
  }
  // Characters typed, as the keyboard sends them.
  void Type(const std::string& keys) {
    for (char ch : keys) {
      PostMessageA(KeyTarget(), WM_CHAR, static_cast<unsigned char>(ch), 1);
      Pump();
    }
  }
  void Press(WORD vk) {
    const HWND to = KeyTarget();
    PostMessageA(to, WM_KEYDOWN, vk, 1);
    PostMessageA(to, WM_KEYUP, vk, 1 | 0xC0000000u);
    Pump();
  }
};

TEST_F(Editing, ValueCellsAreTidiedWhenLeft) {
  struct Case {
    unsigned digits;
    const char* keys;    // typed into the cell ("\b" clears a character)
    const char* shown;   // the cell once left
    bool applyEnabled;
  };
  const Case cases[] = {
      {4, "1f", "001F", true},
      {4, "G", nullptr, false},  // discarded: the cell keeps its text
      {8, "\b\b\b\b\b\b\b\b", "00000000", true},
      {4, "abcd", "ABCD", true},
      {4, "12345", "1234", true},  // no more digits than the width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const int row = StartOnValue(c.digits);
    ui::TStringGrid* g = fm->FieldGrid();
    const std::string before = g->Cell(1, row);
    EXPECT_FALSE(fm->btApply->Enabled());
    if (c.digits == 8) {
      // F2 opens the editor on the text, which Backspace then clears.
      Press(VK_F2);
      Press(VK_END);
    }
    Type(c.keys);
    Press(VK_DOWN);
    EXPECT_EQ(g->Row(), row + 1);
    EXPECT_EQ(g->Cell(1, row), c.shown ? c.shown : before);
    EXPECT_EQ(fm->btApply->Enabled(), c.applyEnabled);
    EXPECT_FALSE(fm->btApply->Visible());
    // A page switch rebuilds the table and disables "Apply" again.
    Select(0);
    EXPECT_FALSE(fm->btApply->Enabled());
  }
}

TEST_F(Editing, NameAndHintColumnsAreReadOnly) {
  const int row = StartOnValue(4, "Dos header");
  ui::TStringGrid* g = fm->FieldGrid();
  g->FocusCell(0, row);
  Pump();
  const std::string name = g->Cell(0, row);
  Type("zz");
  Press(VK_DOWN);
  EXPECT_EQ(g->Cell(0, row), name);
  EXPECT_FALSE(fm->btApply->Enabled());
}

}  // namespace
}  // namespace ts::test
