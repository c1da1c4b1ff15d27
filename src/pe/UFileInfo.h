#pragma once
// The PE information window: the tree of a PE file on the left, the page of
// the selected node on the right, its tables rendered in two string grids.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/tree_find.h"
#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "ui/dialogs.h"
#include "ui/edits.h"
#include "ui/find_dialog.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/notebook.h"
#include "ui/splitter.h"
#include "ui/treeview.h"

namespace ts::pe {

class TResourceView;

class TfmFileInfo : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmFileInfo(ui::TComponent* owner);
  ~TfmFileInfo() override;

  // Reads the file into the tree and shows its first page. A file that
  // cannot be read, or is no PE image, shows why and changes nothing.
  void LoadPeFile(const std::string& path);
  // The page of tree node `node` (an index of Tree().nodes).
  void ShowPage(size_t node, bool hexView);

  const std::string& FileName() const { return FFileName; }
  const Tree& PeTree() const { return FTree; }
  // The tree view's node of tree node `node`.
  ui::TTreeNode* NodeOf(size_t node) const { return node < FNodes.size() ? FNodes[node] : nullptr; }
  TResourceView& ResourceView() { return *FResourceView; }
  // The field and list grids of the page shown (null: the page has none).
  ui::TStringGrid* FieldGrid() const { return FFieldShown ? FFieldShown->grid : nullptr; }
  ui::TStringGrid* ListGrid() const { return FListShown ? FListShown->grid : nullptr; }
  // The digit width of a grid's cell (as the table gave it).
  unsigned CellDigits(ui::TStringGrid* grid, int col, int row) const;
  TreeFindState& TreeFind() { return FTreeFind; }
  // Pages shown since the last file was loaded.
  size_t PagesShown() const { return FPagesShown; }

  ui::TTreeView* TV;
  ui::TSplitter* Splitter1;
  ui::TPanel* pnClient;
  ui::TPanel* pnTopStatus;
  ui::TLabel* lbTopStatus;
  ui::TNotebook* ntbInfo;
  ui::TPanel* Panel1;
  ui::TButton* btSelect;
  ui::TButton* btApply;
  ui::TButton* btClose;
  ui::TEdit* edFileName_Path;
  // The text of a page that shows a message alone ("Bad PE format." of a
  // directory that could not be read).
  ui::TLabel* lbPageMessage;
  ui::TImageList* il;
  ui::TPopupMenu* pmTVView;
  ui::TMenuItem *miViewFindInTv, *miTVSaveNode, *miExpand, *miCollapse, *miExpandAll, *miCollapseAll;
  ui::TOpenDialog* od;
  ui::TFindDialog* fdTvFileInfo;
  // Per kind: the page, its main panel and its top panel (null: none).
  std::array<ui::TNotebookPage*, kKindCount> Pages{};
  std::array<ui::TPanel*, kKindCount> MainPanels{};
  std::array<ui::TPanel*, kKindCount> TopPanels{};

  void TVChange(ui::TObject* sender);
  void TVAdvancedCustomDrawItem(ui::TObject* sender, ui::TTreeCustomDraw& info);
  void btSelectClick(ui::TObject* sender);
  void btCloseClick(ui::TObject* sender);
  void chbHexViewClick(ui::TObject* sender);
  void pmTVViewPopup(ui::TObject* sender);
  void miViewFindInTvClick(ui::TObject* sender);
  void fdTvFileInfoFind(ui::TObject* sender);
  void miTVSaveNodeClick(ui::TObject* sender);
  void miExpandClick(ui::TObject* sender);
  void miCollapseClick(ui::TObject* sender);
  void miExpandAllClick(ui::TObject* sender);
  void miCollapseAllClick(ui::TObject* sender);
  void GridSelectCell(ui::TObject* sender, int col, int row, bool& canSelect);
  void GridKeyPress(ui::TObject* sender, char& key);

 protected:
  void GetCreateParams(CreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // A grid with what its table says about its cells. Each panel that shows
  // a table has its own field or list grid, made when first needed, so a
  // page switch never moves a grid between windows.
  struct TableGrid {
    ui::TStringGrid* grid = nullptr;
    ui::TWinControl* panel = nullptr;
    bool list = false;
    std::vector<unsigned> digits;  // row after row
    std::vector<bool> editable;    // per column
    int lastCol = 0, lastRow = 0;  // the cell selected before
    bool placed = false;           // by the page being shown
  };
  TableGrid* TableOf(ui::TObject* sender);
  static bool Editable(const TableGrid& t, int col);
  void CreatePages();
  TableGrid& GridOn(ui::TWinControl* panel, bool list);
  void ResetGrid(TableGrid& t);
  void PlaceFields(const FieldTable& table, ui::TWinControl* panel);
  void PlaceList(const ListTable& table, ui::TWinControl* panel);
  void PlaceGrid(TableGrid& t);
  void FitColumns(TableGrid& t);
  void TidyCell(TableGrid& t, int col, int row);
  void FillTree();
  void PlaceFreeControls();
  void FillPage(size_t node, const Page& page, bool hexView);
  void ShowMessageOnly(uint8_t kind, const std::string& message);
  bool HexViewOn() const;

  std::string FFileName;
  Tree FTree;
  std::vector<ui::TTreeNode*> FNodes;
  std::vector<std::unique_ptr<TableGrid>> FGrids;
  TableGrid* FFieldShown = nullptr;
  TableGrid* FListShown = nullptr;
  std::unique_ptr<TResourceView> FResourceView;
  TreeFindState FTreeFind;
  size_t FPagesShown = 0;
};

}  // namespace ts::pe
