#pragma once
// A PE information window of its own for each test, shown on the test
// program's application, and what its grids show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pe/UFileInfo.h"
#include "pe/pe_pages.h"
#include "platform/mapped_file.h"
#include "wine/support/pe_fixture_files.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {

using Rows = std::vector<std::vector<std::string>>;

inline void Pump() { TestApplication().ProcessMessages(); }

// Every cell of the grid, row after row.
inline Rows GridRows(ui::TStringGrid& g) {
  Rows rows(static_cast<size_t>(g.RowCount()));
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c) rows[static_cast<size_t>(r)].push_back(g.Cell(c, r));
  return rows;
}

// A table as the grid must show it: the caption row, then the item rows.
inline Rows FieldRows(const pe::FieldTable& t) {
  Rows rows{{"Name", "Value", "Hint"}};
  for (const pe::FieldRow& f : t.rows) rows.push_back({f.Name, f.Value, f.Hint});
  return rows;
}

inline Rows ListRows(const pe::ListTable& t) {
  Rows rows{t.captions};
  for (const auto& row : t.rows) {
    rows.emplace_back();
    for (const pe::ListCell& c : row) rows.back().push_back(c.text);
  }
  return rows;
}

class FileInfoWindow : public testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    fm = ui::CreateUnique<pe::TfmFileInfo>(&TestApplication());
    fm->Show();
    Pump();
  }
  void TearDown() override {
    fm.reset();
    platform::MappedFile::ForceOpenFailure(0);
  }

  void Load(const std::string& fixture) {
    path = PeFixturePath(fixture);
    fm->LoadPeFile(path);
    Pump();
  }
  // Selects tree node `node` as a click on it does.
  void Select(size_t node) {
    fm->TV->SetSelected(fm->NodeOf(node));
    Pump();
  }
  // The first node of `kind` (or the node count when there is none).
  size_t FirstOfKind(uint8_t kind) const {
    const auto& nodes = fm->PeTree().nodes;
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].kind == kind) return i;
    return nodes.size();
  }
  size_t NodeNamed(const std::string& text) const {
    const auto& nodes = fm->PeTree().nodes;
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].text == text) return i;
    return nodes.size();
  }

  std::unique_ptr<pe::TfmFileInfo> fm;
  std::string path;
};

}  // namespace ts::test
