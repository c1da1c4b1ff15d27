#include "pe/UFileInfo.h"

#include <windows.h>

#include <algorithm>

#include "base/hex_text.h"
#include "pe/UResourceView.h"
#include "base/hex_key_filter.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/system_error.h"
#include "platform/wide_text.h"
#include "ui/text_measure.h"
#include "ui/tree_find_dialog.h"

namespace ts::pe {

using namespace ts::ui;

namespace {

// True when `c` lies on `page`.
bool OnPage(const TControl* c, const TWinControl* page) {
  for (; c; c = c->Parent())
    if (c == page) return true;
  return false;
}

constexpr char kOpenFilter[] =
    "Exe Files (*.exe)|*.exe|Dll Files (*.dll)|*.dll|Drv Files(*.drv)|*.drv|Sys Files(*.sys)|*.sys|All "
    "Files (*.*)|*.*";
constexpr char kEmptyFileText[] = "The file is empty.";
constexpr char kNotPeText[] = "The file is not a PE image.";

// Page names in kind order.
constexpr const char* kPageNames[kKindCount] = {
    "pgFileName",  "pgDosHeader", "pgNtHeader", "pgFileHeader", "pgOptionalHeader", "pgSections",
    "pgSectionHeader", "pgExports", "pgExport", "pgImports", "pgImport", "pgResources",
    "pgResource", "pgException", "pgSecurity", "pgBaseRelocs", "pgBaseReloc", "pgDebugs",
    "pgCopyright", "pgGlobalptr", "pgTls", "pgLoadconfig", "pgBoundImport", "pgIat",
    "pg13", "pg14", "pg15"};

// The main panel of the pages with one grid.
struct MainPanelName {
  Kind kind;
  const char* name;
};
constexpr MainPanelName kMainPanels[] = {
    {kDosHeader, "pnDosHeader_Main"},   {kNtHeader, "pnNtHeader_Main"},
    {kFileHeader, "pnFileHeader_Main"}, {kOptionalHeader, "pnOptionalHeader_Main"},
    {kSections, "pnListSections_Main"}, {kSectionHeader, "pnSectionHeader_Main"},
    {kImports, "pnImports_Main"},       {kResources, "pnResources_Main"},
    {kBaseRelocs, "pnBaseRelocs_Main"}, {kBaseReloc, "pnBaseReloc_Main"},
    {kDebugs, "pndebugs_Main"}};

// The pages with a top panel, a splitter and a main panel.
struct SplitPageNames {
  Kind kind;
  const char* top;
  const char* splitter;
  const char* main;
};
constexpr SplitPageNames kSplitPages[] = {
    {kExports, "pnExports_Top", "Splitter2", "pnExports_Main"},
    {kImport, "pnImport_Top", "Splitter3", "pnImport_Main"},
    {kResource, "pnResource_Top", "Splitter4", "pnResource_Main"}};

TPanel* MakePanel(TComponent* owner, const std::string& name, TWinControl* parent, TAlign align, int height = 0) {
  TPanel* p = Make<TPanel>(owner, name);
  p->SetBevelOuter(bvNone);
  if (height) p->SetHeight(height);
  p->SetAlign(align);
  p->SetParent(parent);
  return p;
}

bool FileIsEmpty(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a{};
  return ::GetFileAttributesExW(platform::ToWide(path).c_str(), GetFileExInfoStandard, &a) &&
         !(a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && a.nFileSizeHigh == 0 && a.nFileSizeLow == 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const TClassInfo& TfmFileInfo::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmFileInfo", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmFileInfo, TVChange),
        TS_METHOD(TfmFileInfo, TVAdvancedCustomDrawItem),
        TS_METHOD(TfmFileInfo, btSelectClick),
        TS_METHOD(TfmFileInfo, btCloseClick),
        TS_METHOD(TfmFileInfo, chbHexViewClick),
        TS_METHOD(TfmFileInfo, pmTVViewPopup),
        TS_METHOD(TfmFileInfo, miViewFindInTvClick),
        TS_METHOD(TfmFileInfo, fdTvFileInfoFind),
        TS_METHOD(TfmFileInfo, miTVSaveNodeClick),
        TS_METHOD(TfmFileInfo, miExpandClick),
        TS_METHOD(TfmFileInfo, miCollapseClick),
        TS_METHOD(TfmFileInfo, miExpandAllClick),
        TS_METHOD(TfmFileInfo, miCollapseAllClick),
        TS_METHOD(TfmFileInfo, GridSelectCell),
        TS_METHOD(TfmFileInfo, GridKeyPress),
    });
    return c;
  }();
  return info;
}

TfmFileInfo::TfmFileInfo(TComponent* owner) : TForm(owner) {
  SetName("fmFileInfo");
  SetCaption("PE Information");
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetBounds(0, 0, 565, 420);
  SetConstraints(560, 420);
  SetPosition(poScreenCenter);

  il = Make<TImageList>(this, "il", 16);
  for (LPCSTR id : {IDI_APPLICATION, IDI_INFORMATION})
    il->AddIcon(static_cast<HICON>(::LoadImageA(nullptr, id, IMAGE_ICON, 16, 16, LR_SHARED)));

  Panel1 = MakePanel(this, "Panel1", this, alBottom, 44);
  btSelect = Make<TButton>(this, "btSelect", Panel1, {8, 9, 85, 27}, "Open");
  btApply = Make<TButton>(this, "btApply", Panel1, {100, 9, 85, 27}, "Apply");
  btApply->SetVisible(false);
  btApply->SetEnabled(false);
  btClose = Make<TButton>(this, "btClose", Panel1, {470, 9, 85, 27}, "Close");
  btClose->SetCancel(true);

  TV = Make<TTreeView>(this, "TV");
  TV->SetWidth(209);
  TV->SetHotTrack(true);
  TV->SetReadOnly(true);
  TV->SetIndent(19);
  TV->SetImages(il);
  TV->SetDefaultImages(0, 1);
  TV->SetAlign(alLeft);
  TV->SetParent(this);
  Splitter1 = Make<TSplitter>(this, "Splitter1");
  Splitter1->SetWidth(3);
  Splitter1->SetAlign(alLeft);
  Splitter1->SetParent(this);
  Splitter1->SetLeft(209);

  pnClient = MakePanel(this, "pnClient", this, alClient);
  pnTopStatus = MakePanel(this, "pnTopStatus", pnClient, alTop, 30);
  pnTopStatus->SetVisible(false);
  lbTopStatus = Make<TLabel>(this, "lbTopStatus");
  lbTopStatus->SetAlignment(taCenter);
  lbTopStatus->SetLayout(tlCenter);
  lbTopStatus->SetColor(clBtnShadow);
  lbTopStatus->Font().SetStyleBits(fsBold);
  lbTopStatus->Font().SetColor(clSilver);
  // Placed by PlaceFreeControls: the toolkit's alignment passes labels by.
  lbTopStatus->SetParent(pnTopStatus);
  ntbInfo = Make<TNotebook>(this, "ntbInfo");
  ntbInfo->SetAlign(alClient);
  ntbInfo->SetVisible(false);
  ntbInfo->SetParent(pnClient);
  CreatePages();


  pmTVView = Make<TPopupMenu>(this, "pmTVView");
  TMenuItem* root = pmTVView->Items();
  miViewFindInTv = NewItem(this, "miViewFindInTv", "Search", root);
  NewItem(this, "N1", "-", root);
  miTVSaveNode = NewItem(this, "miTVSaveNode", "Save", root);
  NewItem(this, "N2", "-", root);
  miExpand = NewItem(this, "miExpand", "Expand", root);
  miCollapse = NewItem(this, "miCollapse", "Collapse", root);
  miExpandAll = NewItem(this, "miExpandAll", "Expand All", root);
  miCollapseAll = NewItem(this, "miCollapseAll", "Collapse All", root);
  TV->SetPopupMenu(pmTVView);

  od = Make<TOpenDialog>(this, "od");
  od->SetFilter(kOpenFilter);
  fdTvFileInfo = Make<TFindDialog>(this, "fdTvFileInfo");

  FResourceView = std::make_unique<TResourceView>(this, MainPanels[kResource]);

  Bind(TV->OnChange, &TfmFileInfo::TVChange);
  Bind(TV->OnAdvancedCustomDrawItem, &TfmFileInfo::TVAdvancedCustomDrawItem);
  Bind(btSelect->OnClick, &TfmFileInfo::btSelectClick);
  Bind(btClose->OnClick, &TfmFileInfo::btCloseClick);
  if (TCheckBox* hex = FResourceView->HexViewBox()) Bind(hex->OnClick, &TfmFileInfo::chbHexViewClick);
  Bind(pmTVView->OnPopup, &TfmFileInfo::pmTVViewPopup);
  Bind(miViewFindInTv->OnClick, &TfmFileInfo::miViewFindInTvClick);
  Bind(fdTvFileInfo->OnFind, &TfmFileInfo::fdTvFileInfoFind);
  Bind(miTVSaveNode->OnClick, &TfmFileInfo::miTVSaveNodeClick);
  Bind(miExpand->OnClick, &TfmFileInfo::miExpandClick);
  Bind(miCollapse->OnClick, &TfmFileInfo::miCollapseClick);
  Bind(miExpandAll->OnClick, &TfmFileInfo::miExpandAllClick);
  Bind(miCollapseAll->OnClick, &TfmFileInfo::miCollapseAllClick);
}

TfmFileInfo::~TfmFileInfo() {
  FResourceView.reset();
}

void TfmFileInfo::GetCreateParams(CreateParams& p) {
  TForm::GetCreateParams(p);
  p.style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
}

LRESULT TfmFileInfo::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT r = TForm::WndProc(msg, wp, lp);
  if (msg == WM_SIZE) PlaceFreeControls();
  return r;
}

// btClose keeps to the right edge; lbTopStatus fills its panel.
void TfmFileInfo::PlaceFreeControls() {
  btClose->SetLeft(std::max(0, Panel1->Width() - btClose->Width() - 8));
  lbTopStatus->SetBounds(0, 0, pnTopStatus->Width(), pnTopStatus->Height());
}

void TfmFileInfo::CreatePages() {
  for (unsigned k = 0; k < kKindCount; ++k) Pages[k] = ntbInfo->AddPage(this, kPageNames[k]);

  TNotebookPage* file = Pages[kFileName];
  TLabel* path = Make<TLabel>(this, "lbFileName_Path");
  path->SetCaption("Path:");
  path->SetBounds(8, 12, 30, 13);
  path->SetParent(file);
  edFileName_Path = Make<TEdit>(this, "edFileName_Path");
  edFileName_Path->SetReadOnly(true);
  edFileName_Path->SetColor(clBtnFace);
  edFileName_Path->SetBounds(44, 10, 290, 21);
  edFileName_Path->SetParent(file);

  for (const MainPanelName& m : kMainPanels) MainPanels[m.kind] = MakePanel(this, m.name, Pages[m.kind], alClient);
  for (const SplitPageNames& s : kSplitPages) {
    TopPanels[s.kind] = MakePanel(this, s.top, Pages[s.kind], alTop, 33);
    TSplitter* split = Make<TSplitter>(this, s.splitter);
    split->SetHeight(3);
    split->SetAlign(alTop);
    split->SetParent(Pages[s.kind]);
    MainPanels[s.kind] = MakePanel(this, s.main, Pages[s.kind], alClient);
  }
  lbPageMessage = Make<TLabel>(this, "lbPageMessage");
  lbPageMessage->SetBounds(16, 16, 300, 13);
  lbPageMessage->SetVisible(false);
  int inaccessible = 0;
  for (unsigned k = 0; k < kKindCount; ++k) {
    if (MainPanels[k] || k == kFileName || k == kExport) continue;
    TLabel* l = Make<TLabel>(this, "Label" + std::to_string(2 + inaccessible++));
    l->SetCaption(kInaccessibleText);
    l->SetBounds(16, 16, 200, 13);
    l->SetParent(Pages[k]);
  }
}

TfmFileInfo::TableGrid& TfmFileInfo::GridOn(TWinControl* panel, bool list) {
  for (auto& t : FGrids)
    if (t->panel == panel && t->list == list) return *t;
  auto t = std::make_unique<TableGrid>();
  t->panel = panel;
  t->list = list;
  TStringGrid* g = Make<TStringGrid>(this, (list ? "sgList_" : "sgFields_") + panel->Name());
  t->grid = g;
  g->SetVisible(false);
  g->SetColCount(3);
  g->SetRowCount(2);
  g->SetFixedCols(0);
  g->SetFixedRows(1);
  g->SetColWidth(0, 150);
  g->SetColWidth(1, 100);
  g->SetColWidth(2, 300);
  g->SetDefaultRowHeight(16);
  g->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                goDrawFocusSelected | goEditing);
  g->SetAlign(alClient);
  g->SetParent(panel);
  FGrids.push_back(std::move(t));
  return *FGrids.back();
}

TfmFileInfo::TableGrid* TfmFileInfo::TableOf(TObject* sender) {
  for (auto& t : FGrids)
    if (t->grid == sender) return t.get();
  return nullptr;
}

unsigned TfmFileInfo::CellDigits(TStringGrid* grid, int col, int row) const {
  const TableGrid* found = nullptr;
  for (auto& t : FGrids)
    if (t->grid == grid) found = t.get();
  if (!found) return kTextDigits;
  const TableGrid& t = *found;
  const size_t i = static_cast<size_t>(row) * static_cast<size_t>(grid->ColCount()) + static_cast<size_t>(col);
  return col >= 0 && row >= 0 && i < t.digits.size() ? t.digits[i] : kTextDigits;
}

bool TfmFileInfo::Editable(const TableGrid& t, int col) {
  return col >= 0 && col < static_cast<int>(t.editable.size()) && t.editable[static_cast<size_t>(col)];
}

// ---- tables ---------------------------------------------------------------------

// The grid's table goes; the page that places it again sets every cell, so
// its cells are replaced only then, and a grid no page places is hidden.
void TfmFileInfo::ResetGrid(TableGrid& t) {
  TStringGrid* g = t.grid;
  g->OnSelectCell = nullptr;
  g->OnKeyPress = nullptr;
  t.placed = false;
  g->SetEditorMode(false);
  if (TInplaceEdit* ed = g->InplaceEditor(); ed && !ed->ReadOnly()) ed->SetReadOnly(true);
  t.digits.clear();
  t.editable.clear();
}

void TfmFileInfo::PlaceGrid(TableGrid& t) {
  TStringGrid* g = t.grid;
  t.placed = true;
  (t.list ? FListShown : FFieldShown) = &t;
  // The cell that is current from the start takes edits and is tidied when
  // left, as a selected one.
  if (TInplaceEdit* ed = g->InplaceEditor()) ed->SetReadOnly(!Editable(t, g->Col()));
  t.lastCol = g->Col();
  t.lastRow = g->Row();
  Bind(g->OnSelectCell, &TfmFileInfo::GridSelectCell);
  Bind(g->OnKeyPress, &TfmFileInfo::GridKeyPress);
}

// Caption row, then the item rows; without items the caption row is no
// longer fixed.
void TfmFileInfo::PlaceFields(const FieldTable& table, TWinControl* panel) {
  TableGrid& t = GridOn(panel, false);
  TStringGrid* g = t.grid;
  const size_t rows = table.rows.size();
  g->BeginUpdate();
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetRowCount(1);
  g->SetColCount(3);
  g->SetRowCount(static_cast<int>(rows) + 1);
  t.digits.assign((rows + 1) * 3, kTextDigits);
  t.editable = {false, true, false};
  for (int c = 0; c < 3; ++c) g->SetCell(c, 0, FieldTable::kCaptions[c]);
  for (size_t i = 0; i < rows; ++i) {
    const FieldRow& f = table.rows[i];
    const int r = static_cast<int>(i) + 1;
    g->SetCell(0, r, f.Name);
    g->SetCell(1, r, f.Value);
    g->SetCell(2, r, f.Hint);
    t.digits[(i + 1) * 3 + FieldTable::kEditableColumn] = f.Digits;
  }
  if (rows > 0) g->SetFixedRows(1);
  FitColumns(t);
  g->EndUpdate();
  PlaceGrid(t);
  if (!g->Visible()) g->SetVisible(true);
}

void TfmFileInfo::PlaceList(const ListTable& table, TWinControl* panel) {
  TableGrid& t = GridOn(panel, true);
  TStringGrid* g = t.grid;
  const size_t cols = std::max<size_t>(1, table.captions.size());
  const size_t rows = table.rows.size();
  g->BeginUpdate();
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetRowCount(1);
  g->SetColCount(static_cast<int>(cols));
  g->SetRowCount(static_cast<int>(rows) + 1);
  t.digits.assign((rows + 1) * cols, kTextDigits);
  t.editable.assign(cols, false);
  for (size_t c = 0; c < cols; ++c) t.editable[c] = table.IsEditable(static_cast<unsigned>(c));
  for (size_t c = 0; c < table.captions.size(); ++c) g->SetCell(static_cast<int>(c), 0, table.captions[c]);
  for (size_t i = 0; i < rows; ++i) {
    const auto& row = table.rows[i];
    for (size_t c = 0; c < row.size() && c < cols; ++c) {
      g->SetCell(static_cast<int>(c), static_cast<int>(i) + 1, row[c].text);
      t.digits[(i + 1) * cols + c] = row[c].digits;
    }
  }
  if (rows > 0) g->SetFixedRows(1);
  FitColumns(t);
  g->EndUpdate();
  PlaceGrid(t);
  if (table.selectFirst && rows > 0) g->FocusCell(0, 1);
  if (!g->Visible()) g->SetVisible(true);
}

// Every column as wide as its widest text in the grid's font, plus 10.
void TfmFileInfo::FitColumns(TableGrid& t) {
  TStringGrid* g = t.grid;
  const TTextMeasure measure(g->Font());
  g->BeginUpdate();
  for (int c = 0; c < g->ColCount(); ++c) {
    int width = 0;
    for (int r = 0; r < g->RowCount(); ++r) width = std::max(width, measure.Width(g->Cell(c, r)));
    g->SetColWidth(c, width + 10);
  }
  g->EndUpdate();
}

// ---- editing --------------------------------------------------------------------

void TfmFileInfo::TidyCell(TableGrid& t, int col, int row) {
  TStringGrid* g = t.grid;
  if (!Editable(t, col)) return;
  if (row < 0 || row >= g->RowCount()) return;
  const unsigned digits = CellDigits(g, col, row);
  std::string text = g->Cell(col, row);
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.empty()) {
    g->SetCell(col, row, std::string(digits, '0'));
  } else if (col >= g->FixedCols() && row >= g->FixedRows()) {
    uint64_t value = 0;
    g->SetCell(col, row, TryHexToUInt(text, value) ? IntToHex(value, digits) : text);
  } else {
    g->SetCell(col, row, text);
  }
}

void TfmFileInfo::GridSelectCell(TObject* sender, int col, int row, bool&) {
  TableGrid* t = TableOf(sender);
  if (!t) return;
  if (TInplaceEdit* ed = t->grid->InplaceEditor()) ed->SetReadOnly(!Editable(*t, col));
  TidyCell(*t, t->lastCol, t->lastRow);
  t->lastCol = col;
  t->lastRow = row;
}

void TfmFileInfo::GridKeyPress(TObject* sender, char& key) {
  TableGrid* t = TableOf(sender);
  if (!t) return;
  TStringGrid* g = t->grid;
  const int col = g->Col();
  if (!Editable(*t, col)) return;
  TInplaceEdit* ed = g->InplaceEditor();
  if (ed) ed->SetMaxLength(static_cast<int>(CellDigits(g, col, g->Row())));
  if (key == '\r') return;
  key = HexKeyFilter(key);
  if (key && ed && !ed->ReadOnly()) btApply->SetEnabled(true);
}

// ---- pages ----------------------------------------------------------------------

bool TfmFileInfo::HexViewOn() const {
  TCheckBox* hex = FResourceView->HexViewBox();
  return hex && hex->Checked();
}

void TfmFileInfo::ShowPage(size_t node, bool hexView) {
  if (node >= FTree.nodes.size()) return;
  ++FPagesShown;
  TWaitCursor wait;
  FResourceView->CloseTextFind();
  btApply->SetEnabled(false);
  const Page page = BuildPage(FTree, node);
  for (TableGrid* t : {FFieldShown, FListShown})
    if (t) ResetGrid(*t);
  FFieldShown = FListShown = nullptr;
  FillPage(node, page, hexView);
  // A grid of this page that the page did not place goes out of sight; the
  // grids of other pages stay as they are, out of sight with their page.
  const uint8_t kind = FTree.nodes[node].kind;
  for (auto& t : FGrids)
    if (!t->placed && t->grid->Visible() && kind < kKindCount && OnPage(t->panel, Pages[kind])) t->grid->SetVisible(false);
}

void TfmFileInfo::FillPage(size_t node, const Page& page, bool hexView) {
  const InfoNode& n = FTree.nodes[node];
  ntbInfo->SetVisible(true);
  ntbInfo->SetPageIndex(n.kind);
  if (!pnTopStatus->Visible()) {
    pnTopStatus->SetVisible(true);
    PlaceFreeControls();
  }
  lbTopStatus->SetCaption(n.text);
  if (n.kind >= kKindCount) return;
  ShowMessageOnly(n.kind, page.message);
  if (!page.message.empty()) return;
  if (n.kind == kFileName) edFileName_Path->SetText(page.path);
  TPanel* top = TopPanels[n.kind];
  TPanel* main = MainPanels[n.kind];
  if (top && page.topHeight > 0) top->SetHeight(page.topHeight);
  if (page.fields) PlaceFields(*page.fields, top ? top : main);
  if (n.kind == kResource && page.resourceData) {
    if (TPanel* dataTop = FResourceView->TopPanel()) PlaceList(page.resourceData->top, dataTop);
    FResourceView->ShowData(*page.resourceData, hexView);
    return;
  }
  if (n.kind == kResource) FResourceView->ShowDirectory();
  if (page.list && main) PlaceList(*page.list, main);
}

// A page with a message shows that text alone; the page's own controls
// come back with the next page of its kind without one.
void TfmFileInfo::ShowMessageOnly(uint8_t kind, const std::string& message) {
  TNotebookPage* page = Pages[kind];
  for (TControl* c : page->Controls())
    if (c != lbPageMessage && c->Visible() != message.empty()) c->SetVisible(message.empty());
  lbPageMessage->SetVisible(false);
  if (message.empty()) return;
  if (lbPageMessage->Parent() != page) lbPageMessage->SetParent(page);
  lbPageMessage->SetCaption(message);
  lbPageMessage->SetVisible(true);
}

void TfmFileInfo::TVChange(TObject*) {
  if (TTreeNode* n = TV->Selected()) ShowPage(static_cast<size_t>(n->Data()), HexViewOn());
}

void TfmFileInfo::chbHexViewClick(TObject*) {
  if (TTreeNode* n = TV->Selected()) ShowPage(static_cast<size_t>(n->Data()), HexViewOn());
}

void TfmFileInfo::TVAdvancedCustomDrawItem(TObject*, TTreeCustomDraw& info) { TV->MarkSelectedNode(info); }

// ---- the file -------------------------------------------------------------------

void TfmFileInfo::FillTree() {
  TV->BeginUpdate();
  TV->Clear();
  FNodes.assign(FTree.nodes.size(), nullptr);
  // Parents come before their children in the tree's order.
  for (size_t i = 0; i < FTree.nodes.size(); ++i) {
    const InfoNode& n = FTree.nodes[i];
    TTreeNode* parent = n.parent == InfoNode::kNoParent ? nullptr : FNodes[n.parent];
    FNodes[i] = TV->AddChild(parent, n.text, static_cast<intptr_t>(i));
  }
  TV->EndUpdate();
}

void TfmFileInfo::LoadPeFile(const std::string& path) {
  std::string failure;
  {
    TWaitCursor wait;
    platform::MappedFile file = platform::MappedFile::OpenReadOnly(path);
    if (!file) {
      const DWORD error = ::GetLastError();
      failure = FileIsEmpty(path) ? kEmptyFileText : platform::SystemErrorText(error);
    } else {
      const auto bytes = file.Bytes();
      if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') {
        failure = kNotPeText;
      } else {
        FTree = BuildTree(bytes, path);
        FFileName = path;
        FTreeFind = TreeFindState{};
      }
    }
  }
  if (!failure.empty()) {
    Application->MessageBox(failure, nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  FillTree();
  if (!FTree.error.empty()) Application->MessageBox(FTree.error, nullptr, MB_OK | MB_ICONERROR);
  if (FNodes.empty()) return;
  TTreeNode* first = FNodes.front();
  first->MakeVisible();
  FPagesShown = 0;
  TV->SetSelected(first);
  first->Expand(false);
  // The selection shows the page (TVChange); should it not, show it here.
  if (FPagesShown == 0) ShowPage(0, HexViewOn());
}

void TfmFileInfo::btSelectClick(TObject*) {
  od->SetInitialDir("");
  od->SetFileName("");
  if (!FFileName.empty() && platform::FileExists(FFileName)) {
    od->SetInitialDir(FolderOf(FFileName));
    od->SetFileName(FFileName);
  }
  if (od->Execute()) LoadPeFile(od->FileName());
}

void TfmFileInfo::btCloseClick(TObject*) { Close(); }

// ---- the tree's menu ------------------------------------------------------------

void TfmFileInfo::pmTVViewPopup(TObject*) {
  miViewFindInTv->SetEnabled(true);
  miTVSaveNode->SetEnabled(false);
  TTreeNode* n = TV->Selected();
  miExpand->SetEnabled(n != nullptr);
  miCollapse->SetEnabled(n != nullptr);
  miExpandAll->SetEnabled(true);
  miCollapseAll->SetEnabled(true);
  if (!n) return;
  const InfoNode& node = FTree.nodes[static_cast<size_t>(n->Data())];
  if (node.kind != kResource) return;
  const ResourcePtr* r = std::get_if<ResourcePtr>(&node.data);
  if (r && *r && (*r)->Kind == 0) miTVSaveNode->SetEnabled(FResourceView->CanSave());
}

void TfmFileInfo::miTVSaveNodeClick(TObject*) {
  if (miTVSaveNode->Enabled()) FResourceView->Save();
}

void TfmFileInfo::miExpandClick(TObject*) {
  if (TTreeNode* n = TV->Selected()) n->Expand(true);
}

void TfmFileInfo::miCollapseClick(TObject*) {
  if (TTreeNode* n = TV->Selected()) n->Collapse(true);
}

void TfmFileInfo::miExpandAllClick(TObject*) { TV->FullExpand(); }

void TfmFileInfo::miCollapseAllClick(TObject*) { TV->FullCollapse(); }

// ---- the tree search ------------------------------------------------------------

void TfmFileInfo::miViewFindInTvClick(TObject*) { OpenTreeFind(*TV, *fdTvFileInfo, FTreeFind); }

void TfmFileInfo::fdTvFileInfoFind(TObject*) { TreeFindStep(*TV, *fdTvFileInfo, FTreeFind); }

}  // namespace ts::pe
