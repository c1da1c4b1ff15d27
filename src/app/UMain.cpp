#include "app/UMain.h"

#include <shellapi.h>

#include <memory>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "app/UAbout.h"
#include "details/UPInfoSInfo.h"
#include "inspector/UObjectTree.h"
#include "memory/UDump.h"
#include "scan/UValueScan.h"
#include "pe/UFileInfo.h"
#include "windows/UThreadWin.h"
#include "search/UProgress.h"
#include "base/address_width.h"
#include "base/hex_text.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/platform.h"
#include "platform/shell_icons.h"
#include "platform/wide_text.h"
#include "ui/clipboard.h"
#include "ui/icon_save.h"

namespace ts::app {

using namespace ts::ui;
using ts::platform::ProcessEntry;

namespace {
// The file mapped by Map File, until UnmapFile.
platform::MappedFile Mapped;

const char kEnumError[] =
    "Failed to enumerate processes or drivers.  Make sure PSAPI.DLL is installed on your system.";

// Images of the popup menu, by item.
enum MenuImage { imKill, imNew, imRefresh, imIcon, imDump, imInfo, imWindows, imPE, imTree, imMap, imCopy };

// The icon of a row's path: the shell's icon for an existing file, else the
// first icon of what the path names (null: none).
HICON ExtractRowIcon(const std::string& path, bool isFile) {
  return isFile ? platform::ExtractAssociatedFileIcon(path) : platform::ExtractFirstIcon(path);
}
}  // namespace

const TClassInfo& TfmProcess::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmProcess", &TForm::StaticClass());
    // The published handlers: the names tools list, and what the form binds.
    c.Methods({
        TS_METHOD(TfmProcess, FormCreate),
        TS_METHOD(TfmProcess, FormClose),
        TS_METHOD(TfmProcess, btCloseClick),
        TS_METHOD(TfmProcess, btRefreshClick),
        TS_METHOD(TfmProcess, miRefreshClick),
        TS_METHOD(TfmProcess, tmTimer),
        TS_METHOD(TfmProcess, rbProcClick),
        TS_METHOD(TfmProcess, miAutoRefreshClick),
        TS_METHOD(TfmProcess, chbStayOnTopClick),
        TS_METHOD(TfmProcess, miViewReportClick),
        TS_METHOD(TfmProcess, LVColumnClick),
        TS_METHOD(TfmProcess, LVCustomDrawItem),
        TS_METHOD(TfmProcess, pmPopup),
        TS_METHOD(TfmProcess, btKillClick),
        TS_METHOD(TfmProcess, miRealTimeClick),
        TS_METHOD(TfmProcess, bibNewClick),
        TS_METHOD(TfmProcess, btExrractClick),
        TS_METHOD(TfmProcess, miCopyPathClick),
        TS_METHOD(TfmProcess, miMapFileClick),
        TS_METHOD(TfmProcess, miUnmapfileClick),
        TS_METHOD(TfmProcess, btDumpMemClick),
        TS_METHOD(TfmProcess, btValueScanClick),
        TS_METHOD(TfmProcess, btProcInfoClick),
        TS_METHOD(TfmProcess, miWindowsClick),
        TS_METHOD(TfmProcess, btFileInfoClick),
        TS_METHOD(TfmProcess, miObjectTreeClick),
        TS_METHOD(TfmProcess, btAboutClick),
    });
    return c;
  }();
  return info;
}

TfmProcess::TfmProcess(TComponent* owner) : TForm(owner) {
  SetName("fmProcess");
  SetCaption("Taskscope");
  SetBounds(0, 0, 573, 440);
  SetConstraints(540, 430);
  SetPosition(poScreenCenter);
  CreateControls();
  CreateMenu();
  Bind(OnClose, &TfmProcess::FormClose);
  Bind(OnCreate, &TfmProcess::FormCreate);
}

TfmProcess::~TfmProcess() {
  ClearList();
  UnmapFile();
}

void TfmProcess::CreateControls() {
  ilSmall = Make<TImageList>(this, "ilSmall", 16);
  ilLarge = Make<TImageList>(this, "ilLarge", 32);
  ilMenu = Make<TImageList>(this, "ilMenu", 16);

  pnRight = Make<TPanel>(this, "pnRight");
  pnRight->SetBevelOuter(bvNone);
  pnRight->SetWidth(96);
  pnRight->SetAlign(alRight);
  pnRight->SetParent(this);

  pnClose = Make<TPanel>(this, "pnClose");
  pnClose->SetBevelOuter(bvNone);
  pnClose->SetHeight(38);
  pnClose->SetAlign(alBottom);
  pnClose->SetParent(pnRight);

  pnButtons = Make<TPanel>(this, "pnButtons");
  pnButtons->SetBevelOuter(bvNone);
  pnButtons->SetAlign(alClient);
  pnButtons->SetParent(pnRight);

  // The buttons stand one under the other from y: each takes its hint and
  // click, and moves y below itself.
  int y = 6;
  auto hinted = [&](auto* b, const char* hint, void (TfmProcess::*click)(TObject*)) {
    b->SetHint(hint);
    b->SetShowHint(hint[0] != '\0');
    Bind(b->OnClick, click);
    y += b->Height() + 4;
    return b;
  };
  btKill = hinted(Make<TButton>(this, "btKill", pnButtons, {6, y, 85, 57}, "Kill"), "Kill process",
                  &TfmProcess::btKillClick);
  bibNew = hinted(Make<TBitBtn>(this, "bibNew", pnButtons, {6, y, 85, 27}, "New"), "New Process",
                  &TfmProcess::bibNewClick);
  bibNew->SetGlyph(static_cast<HICON>(::LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, 16, 16, LR_SHARED)));
  btRefresh = hinted(Make<TButton>(this, "btRefresh", pnButtons, {6, y, 85, 25}, "Refresh"), "Refresh list",
                     &TfmProcess::btRefreshClick);
  btExrract = hinted(Make<TButton>(this, "btExrract", pnButtons, {6, y, 85, 25}, "Extract"), "Extract first icon",
                     &TfmProcess::btExrractClick);
  btDumpMem = hinted(Make<TButton>(this, "btDumpMem", pnButtons, {6, y, 85, 25}, "Dump"), "Dump memory",
                     &TfmProcess::btDumpMemClick);
  btValueScan = hinted(Make<TButton>(this, "btValueScan", pnButtons, {6, y, 85, 25}, "Value scan"),
                       "Scan the process's memory for values", &TfmProcess::btValueScanClick);
  btProcInfo = hinted(Make<TButton>(this, "btProcInfo", pnButtons, {6, y, 85, 25}, "Process"), "Process info",
                      &TfmProcess::btProcInfoClick);
  btWindows = hinted(Make<TButton>(this, "btWindows", pnButtons, {6, y, 85, 25}, "Windows"), "Windows",
                     &TfmProcess::miWindowsClick);
  btFileInfo = hinted(Make<TButton>(this, "btFileInfo", pnButtons, {6, y, 85, 25}, "PE Info"), "PE Info",
                      &TfmProcess::btFileInfoClick);
  btAbout = hinted(Make<TButton>(this, "btAbout", pnButtons, {6, y, 85, 25}, "About"), "", &TfmProcess::btAboutClick);

  btClose = Make<TButton>(this, "btClose");
  btClose->SetCaption("Close");
  btClose->SetBounds(6, 6, 85, 25);
  btClose->SetCancel(true);
  Bind(btClose->OnClick, &TfmProcess::btCloseClick);
  btClose->SetParent(pnClose);

  pnBottom = Make<TPanel>(this, "pnBottom");
  pnBottom->SetBevelOuter(bvNone);
  pnBottom->SetHeight(28);
  pnBottom->SetAlign(alBottom);
  pnBottom->SetParent(this);

  rbProc = Make<TRadioButton>(this, "rbProc");
  rbProc->SetCaption("Processes");
  rbProc->SetBounds(8, 6, 80, 17);
  rbProc->SetChecked(true);
  Bind(rbProc->OnClick, &TfmProcess::rbProcClick);
  rbProc->SetParent(pnBottom);
  rbDriv = Make<TRadioButton>(this, "rbDriv");
  rbDriv->SetCaption("Drivers");
  rbDriv->SetBounds(96, 6, 70, 17);
  Bind(rbDriv->OnClick, &TfmProcess::rbProcClick);
  rbDriv->SetParent(pnBottom);
  chbStayOnTop = Make<TCheckBox>(this, "chbStayOnTop");
  chbStayOnTop->SetCaption("Stay on top");
  chbStayOnTop->SetBounds(176, 6, 90, 17);
  Bind(chbStayOnTop->OnClick, &TfmProcess::chbStayOnTopClick);
  chbStayOnTop->SetParent(pnBottom);
  lbCount = Make<TLabel>(this, "lbCount");
  lbCount->SetAlignment(taRightJustify);
  lbCount->SetLayout(tlCenter);
  lbCount->SetWidth(124);
  lbCount->SetAlign(alRight);
  lbCount->SetCaption("Count: 0");
  lbCount->SetParent(pnBottom);

  LV = Make<TListView>(this, "LV");
  LV->SetAlign(alClient);
  LV->SetParent(this);
  LV->SetMultiSelect(true);
  LV->SetRowSelect(true);
  LV->SetSmallImages(ilSmall);
  LV->SetLargeImages(ilLarge);
  Bind(LV->OnColumnClick, &TfmProcess::LVColumnClick);
  Bind(LV->OnCustomDrawItem, &TfmProcess::LVCustomDrawItem);
  Bind(LV->OnDblClick, &TfmProcess::btProcInfoClick);

  tm = Make<TTimer>(this, "tm");
  tm->SetEnabled(false);
  tm->SetInterval(5000);
  Bind(tm->OnTimer, &TfmProcess::tmTimer);
  od = Make<TOpenDialog>(this, "od");
  sd = Make<TSaveDialog>(this, "sd");
  sd->SetFilter("Icon|*.ico");
}

void TfmProcess::CreateMenu() {
  // Standard icons stand for the commands, in MenuImage order.
  const LPCSTR icons[] = {IDI_HAND,        IDI_APPLICATION, IDI_ASTERISK, IDI_WINLOGO, IDI_EXCLAMATION, IDI_ASTERISK,
                          IDI_WINLOGO,     IDI_QUESTION,    IDI_ASTERISK, IDI_EXCLAMATION, IDI_APPLICATION};
  for (LPCSTR id : icons) ilMenu->AddIcon(static_cast<HICON>(::LoadImageA(nullptr, id, IMAGE_ICON, 16, 16, LR_SHARED)));

  pm = Make<TPopupMenu>(this, "pm");
  pm->SetImages(ilMenu);
  Bind(pm->OnPopup, &TfmProcess::pmPopup);
  TMenuItem* root = pm->Items();
  auto item = [&](const char* name, const char* caption, TMenuItem* parent, void (TfmProcess::*h)(TObject*),
                  int image = -1) {
    TMenuItem* i = NewItem(this, name, caption, parent);
    if (h) Bind(i->OnClick, h);
    i->SetImageIndex(image);
    return i;
  };
  miKill = item("miKill", "Kill", root, &TfmProcess::btKillClick, imKill);
  miKill->SetDefault(true);
  miNew = item("miNew", "New", root, &TfmProcess::bibNewClick, imNew);
  miRefresh = item("miRefresh", "Refresh", root, &TfmProcess::miRefreshClick, imRefresh);
  miAutoRefresh = item("miAutoRefresh", "Auto Refresh", root, &TfmProcess::miAutoRefreshClick);
  item("N1", "-", root, nullptr);
  miExtractIcon = item("miExtractIcon", "Extract Icon", root, &TfmProcess::btExrractClick, imIcon);
  miDump = item("miDump", "Dump", root, &TfmProcess::btDumpMemClick, imDump);
  miValueScan = item("miValueScan", "Value scan", root, &TfmProcess::btValueScanClick);
  miInfo = item("miInfo", "Process Information", root, &TfmProcess::btProcInfoClick, imInfo);
  miWindows = item("miWindows", "Windows", root, &TfmProcess::miWindowsClick, imWindows);
  miPEInfo = item("miPEInfo", "PE Information", root, &TfmProcess::btFileInfoClick, imPE);
  miObjectTree = item("miObjectTree", "Object Tree", root, &TfmProcess::miObjectTreeClick, imTree);
  item("N2", "-", root, nullptr);
  miMapFile = item("miMapFile", "Map File", root, &TfmProcess::miMapFileClick, imMap);
  miUnmapfile = item("miUnmapfile", "Unmap file", root, &TfmProcess::miUnmapfileClick);
  miUnmapfile->SetVisible(false);
  item("N3", "-", root, nullptr);
  miPrioritet = item("miPrioritet", "Prioritet", root, nullptr);
  miIdle = item("miIdle", "IDLE", miPrioritet, &TfmProcess::miRealTimeClick);
  miNormal = item("miNormal", "NORMAL", miPrioritet, &TfmProcess::miRealTimeClick);
  miHigh = item("miHigh", "HIGH", miPrioritet, &TfmProcess::miRealTimeClick);
  miRealTime = item("miRealTime", "REALTIME", miPrioritet, &TfmProcess::miRealTimeClick);
  item("N4", "-", root, nullptr);
  miView = item("miView", "View", root, nullptr);
  miViewIcon = item("miViewIcon", "Icon", miView, &TfmProcess::miViewReportClick);
  miViewSmallIcon = item("miViewSmallIcon", "Small Icon", miView, &TfmProcess::miViewReportClick);
  miViewList = item("miViewList", "List", miView, &TfmProcess::miViewReportClick);
  miViewReport = item("miViewReport", "Report", miView, &TfmProcess::miViewReportClick);
  item("N5", "-", root, nullptr);
  miCopyPath = item("miCopyPath", "Copy Path", root, &TfmProcess::miCopyPathClick, imCopy);
  for (TMenuItem* i : {miIdle, miNormal, miHigh, miRealTime, miViewIcon, miViewSmallIcon, miViewList, miViewReport}) {
    i->SetRadioItem(true);
    i->SetGroupIndex(1);
  }
  miViewReport->SetChecked(true);
}

// ---- start, refresh, close ---------------------------------------------------

void TfmProcess::FormCreate(TObject*) {
  if (platform::IsNT())
    if (auto error = platform::EnableDebugPrivilege()) Application->MessageBox(*error, nullptr, MB_ICONERROR);
  Application->OnRestore = [this](TObject* s) { AppRestore(s); };
  // The window opens also when the first refresh fails.
  try {
    Refresh();
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

void TfmProcess::AppRestore(TObject*) {
  ::ShowWindow(Handle(), SW_RESTORE);
  if (search::fmProgress && search::fmProgress->Visible() && search::fmProgress->HandleAllocated())
    ::ShowWindow(search::fmProgress->Handle(), SW_RESTORE);
}

// Rows built again keep their selection, focus and place in view; an icon is
// extracted only for a file not seen before or changed since; the batch
// update, and with it the redraw of the list, starts at the first change.
void TfmProcess::Refresh() {
  TWaitCursor wait;
  const bool drivers = DriversMode();
  const bool nt = platform::IsNT();
  const Listing listing =
      nt ? (drivers ? Listing::Drivers : Listing::Processes) : (drivers ? Listing::Drivers9x : Listing::Processes9x);
  if (listing != listing_) {
    // Other rows altogether: none is kept, the columns are the mode's.
    RowsChanging();
    ClearList();
    LV->ClearColumns();
    LV->AddColumn(drivers ? "Driver name" : "Process name", 120);
    LV->AddColumn("Path", 250);
    if (drivers) LV->AddColumn("Base address", 90);
    listing_ = listing;
  }

  // Shared: the same icon at every load.
  if (!FDefaultIcon)
    FDefaultIcon = static_cast<HICON>(
        ::LoadImageA(nullptr, IDI_WINLOGO, IMAGE_ICON, 64, 64, LR_SHARED | LR_DEFAULTSIZE));
  if (!icons_) icons_ = std::make_unique<TIconCache>(*ilSmall, *ilLarge, ExtractRowIcon);
  icons_->BeginPass();
  oldRows_ = rows_;
  built_.clear();

  // The window work below runs also when the enumeration fails; the error
  // then reaches the application's error box.
  std::exception_ptr error;
  try {
    if (nt) {
      if (drivers) FillDriversNT();
      else FillProcessesNT();
    } else if (!drivers) {
      FillProcesses9x();
    }
    AddNewRows();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    RowsChanging();
    newRows_.clear();
    oldRows_.clear();
    built_.clear();
    ClearList();
  }
  DropOldRows();
  icons_->EndPass();

  LV->SetPopupMenu(drivers ? nullptr : pm);
  for (TButton* b : {btKill, static_cast<TButton*>(bibNew), btExrract, btDumpMem, btProcInfo, btWindows})
    if (b->Enabled() == drivers) b->SetEnabled(!drivers);
  if (!btFileInfo->Enabled()) btFileInfo->SetEnabled(true);
  // Unchanged rows give the widths fitted last time, unless a column was
  // resized since.
  if (rowsChanging_ || ColumnWidths() != fittedWidths_) FitColumns();
  built_.clear();
  if (rowsChanging_) {
    if (auto top = rows_.find(topRow_); top != rows_.end()) LV->ScrollToTop(top->second->Index());
    rowsChanging_ = false;
    LV->EndUpdate();
  }
  ShowCount();
  if (error) std::rethrow_exception(error);
}

void TfmProcess::RowsChanging() {
  if (rowsChanging_) return;
  rowsChanging_ = true;
  LV->BeginUpdate();
  // The row at the top of the view, to stay there when it stays.
  TListItem* top = LV->Item(LV->TopIndex());
  topRow_ = top ? KeyOf(top) : RowKey();
}

void TfmProcess::FitColumns() {
  const int mode = LV->Count() > 0 ? LVSCW_AUTOSIZE : LVSCW_AUTOSIZE_USEHEADER;
  for (int i = 0; i < 3 && i < LV->ColumnCount(); ++i) LV->SetColumnWidth(i, mode);
  fittedWidths_ = ColumnWidths();
}

std::vector<int> TfmProcess::ColumnWidths() const {
  std::vector<int> widths;
  for (int i = 0; i < LV->ColumnCount(); ++i) widths.push_back(LV->ColumnWidth(i));
  return widths;
}

void TfmProcess::btRefreshClick(TObject*) { Refresh(); }
void TfmProcess::miRefreshClick(TObject*) { Refresh(); }
void TfmProcess::tmTimer(TObject*) { Refresh(); }
void TfmProcess::rbProcClick(TObject*) { Refresh(); }

void TfmProcess::ShowCount() {
  const std::string text = CountText(LV->Count());
  if (lbCount->Caption() != text) lbCount->SetCaption(text);
}

void TfmProcess::btCloseClick(TObject*) { Close(); }

void TfmProcess::FormClose(TObject*, TCloseAction&) {
  ClearList();
  // Nothing stays mapped or locked once the program ends.
  UnmapFile();
}

void TfmProcess::ClearList() {
  LV->Clear();
  entries_.clear();
  rows_.clear();
  order_.clear();
}

// ---- rows ----------------------------------------------------------------------

void TfmProcess::PutRow(const std::string& caption, std::vector<std::string> subItems,
                        std::unique_ptr<ProcessEntry> entry, const std::string& path) {
  if (auto old = oldRows_.find(RowKey(entry->id, subItems.at(0))); old != oldRows_.end()) {
    TListItem* row = old->second;
    oldRows_.erase(old);
    // A 9x row takes the fresh record; windows opened on it have their own.
    if (entry->record) static_cast<ProcessEntry*>(row->Data())->record = std::move(entry->record);
    built_.push_back(row);
    AddRowIcon(row, path);
    return;
  }
  RowsChanging();
  newRows_.push_back({caption, std::move(subItems), icons_->IndexFor(path, FDefaultIcon), entry.get()});
  entries_.push_back(std::move(entry));
  built_.push_back(nullptr);
}

void TfmProcess::AddNewRows() {
  if (newRows_.empty()) return;
  int index = LV->AddItems(std::move(newRows_));
  newRows_.clear();
  for (TListItem*& slot : built_) {
    if (slot) continue;
    TListItem* row = LV->Item(index++);
    slot = row;
    rows_.emplace(KeyOf(row), row);
    order_.push_back(row);
  }
}

TfmProcess::RowKey TfmProcess::KeyOf(TListItem* row) const { return RowKey(RowEntry(row)->id, row->SubItem(0)); }

void TfmProcess::DropOldRows() {
  if (!oldRows_.empty()) RowsChanging();
  for (const auto& [key, row] : oldRows_) DeleteRow(row);
  oldRows_.clear();
  if (orderKnown_ && order_ == built_) return;
  RowsChanging();
  std::unordered_map<const TListItem*, size_t> position;
  for (size_t i = 0; i < built_.size(); ++i) position.emplace(built_[i], i);
  LV->CustomSort([&position](TListItem* a, TListItem* b) {
    const size_t pa = position.at(a), pb = position.at(b);
    return pa < pb ? -1 : pa > pb ? 1 : 0;
  });
  order_ = built_;
  orderKnown_ = true;
}

void TfmProcess::FillProcessesNT() {
  auto ids = platform::EnumProcesses();
  if (!ids) throw std::runtime_error(kEnumError);
  FProcessIds = *ids;
  const std::string sysdir = platform::SystemDirectory();
  for (DWORD id : FProcessIds) {
    platform::UniqueHandle h = platform::OpenProcess(platform::kProcessAllAccess, id);
    if (!h) continue;
    const std::string name = platform::GetModuleFileNameExW(h.get(), nullptr);
    if (name.empty()) continue;
    auto entry = std::make_unique<ProcessEntry>();
    entry->id = id;
    const std::string path = ProcessRowPath(sysdir, name, platform::FileExists);
    PutRow(FileNamePart(name), {path}, std::move(entry), path);
  }
}

void TfmProcess::FillDriversNT() {
  auto bases = platform::EnumDeviceDrivers();
  if (!bases) throw std::runtime_error(kEnumError);
  FDriverBases = *bases;
  const std::string sysdir = platform::SystemDirectory();
  for (uintptr_t base : FDriverBases) {
    const std::string name = platform::GetDeviceDriverFileNameW(base);
    if (name.empty()) continue;
    auto entry = std::make_unique<ProcessEntry>();
    entry->id = base;
    const std::string path = DriverRowPath(sysdir, name, platform::FileExists);
    PutRow(FileNamePart(name), {path, IntToHex(base, ts::kEditionAddress.digits)}, std::move(entry), path);
  }
}

void TfmProcess::FillProcesses9x() {
  for (const PROCESSENTRY32W& rec : platform::SnapshotProcesses()) {
    auto entry = std::make_unique<ProcessEntry>();
    entry->id = rec.th32ProcessID;
    entry->record = std::make_unique<PROCESSENTRY32W>(rec);
    const std::string path = platform::FromWide(rec.szExeFile);
    PutRow(FileNamePart(path), {path}, std::move(entry), path);
  }
}

void TfmProcess::AddRowIcon(TListItem* row, const std::string& path) {
  const int extracted = icons_->Extractions();
  const int index = icons_->IndexFor(path, FDefaultIcon);
  // A new image shows only once the list is drawn again.
  if (icons_->Extractions() != extracted || row->ImageIndex() != index) RowsChanging();
  if (row->ImageIndex() != index) row->SetImageIndex(index);
}

const ProcessEntry* TfmProcess::RowEntry(TListItem* item) const {
  return item ? static_cast<const ProcessEntry*>(item->Data()) : nullptr;
}

DWORD TfmProcess::RowProcessId(TListItem* item) const {
  const ProcessEntry* e = RowEntry(item);
  return e ? e->ProcessId() : 0;
}

void TfmProcess::DeleteRow(TListItem* item) {
  const ProcessEntry* e = RowEntry(item);
  if (auto it = rows_.find(KeyOf(item)); it != rows_.end() && it->second == item) rows_.erase(it);
  std::erase(order_, item);
  LV->DeleteItem(item);
  std::erase_if(entries_, [e](const std::unique_ptr<ProcessEntry>& p) { return p.get() == e; });
}

// ---- sorting, drawing, view -------------------------------------------------------

int TfmProcess::CompareItems(TListItem* a, TListItem* b) const {
  const int key = FSort.column;
  const std::string ta = key < 0 ? a->Caption() : a->SubItem(key);
  const std::string tb = key < 0 ? b->Caption() : b->SubItem(key);
  return CompareRowTexts(FSort, ta, tb);
}

void TfmProcess::LVColumnClick(TObject*, int column) {
  if (!ColumnSorts(column)) return;
  FSort.Click(column);
  LV->CustomSort([this](TListItem* a, TListItem* b) { return CompareItems(a, b); });
  orderKnown_ = false;
}

void TfmProcess::LVCustomDrawItem(TObject*, TCustomDrawItem& info) { LV->MarkSelectedRow(info); }

void TfmProcess::miViewReportClick(TObject* sender) {
  auto* item = static_cast<TMenuItem*>(sender);
  item->SetChecked(true);
  if (item == miViewIcon) LV->SetViewStyle(vsIcon);
  else if (item == miViewSmallIcon) LV->SetViewStyle(vsSmallIcon);
  else if (item == miViewList) LV->SetViewStyle(vsList);
  else LV->SetViewStyle(vsReport);
  if (item == miViewList || item == miViewReport) LV->SetColumnWidth(0, LVSCW_AUTOSIZE);
}

void TfmProcess::chbStayOnTopClick(TObject*) {
  SetFormStyle(chbStayOnTop->Checked() ? fsStayOnTop : fsNormal);
  FitColumns();
}

void TfmProcess::miAutoRefreshClick(TObject*) {
  miAutoRefresh->SetChecked(!miAutoRefresh->Checked());
  tm->SetEnabled(miAutoRefresh->Checked());
}

void TfmProcess::pmPopup(TObject*) {
  miUnmapfile->SetEnabled(false);
  TListItem* row = LV->Selected();
  std::optional<uint32_t> priority;
  if (row) {
    platform::UniqueHandle h = platform::OpenProcess(platform::kProcessQueryInformation, RowProcessId(row));
    if (h)
      if (const DWORD c = platform::GetPriorityClass(h.get()); c != 0) priority = c;
  }
  const PopupState s = ComputePopupState(LV->SelCount(), priority);
  miKill->SetEnabled(s.kill);
  miExtractIcon->SetEnabled(s.extractIcon);
  miDump->SetEnabled(s.dump);
  miValueScan->SetEnabled(s.dump);
  miInfo->SetEnabled(s.info);
  miCopyPath->SetEnabled(s.copyPath);
  miWindows->SetEnabled(s.windows);
  miObjectTree->SetEnabled(s.objectTree);
  miPrioritet->SetEnabled(s.prioritet);
  miNew->SetEnabled(s.newItem);
  miPEInfo->SetEnabled(s.peInfo);
  switch (s.checkPriority) {
    case kNormalPriority: miNormal->SetChecked(true); break;
    case kIdlePriority: miIdle->SetChecked(true); break;
    case kHighPriority: miHigh->SetChecked(true); break;
    case kRealTimePriority: miRealTime->SetChecked(true); break;
    default: break;
  }
}

// ---- actions ------------------------------------------------------------------------

namespace {
// The name a report gives a row: the record's file name, else the caption.
std::string ReportName(const ProcessEntry* e, const TListItem* row) {
  return e && e->record ? platform::FromWide(e->record->szExeFile) : row->Caption();
}
}  // namespace

void TfmProcess::btKillClick(TObject*) {
  if (!LV->Selected()) {
    ShowCount();
    return;
  }
  std::string report;
  for (int i = LV->Count() - 1; i >= 0; --i) {
    TListItem* row = LV->Item(i);
    if (!row || !row->Selected()) continue;
    const std::string name = ReportName(RowEntry(row), row);
    const DWORD id = RowProcessId(row);
    if (id == 0) continue;
    platform::UniqueHandle h = platform::OpenProcess(platform::kProcessTerminate, id);
    if (!h) {
      report += name + " - " + platform::SystemErrorText() + "\r";
    } else if (platform::TerminateProcess(h.get())) {
      DeleteRow(row);
      report += name + " - killed\r";
    } else {
      report += name + " - " + platform::SystemErrorText() + "\r";
    }
  }
  Application->MessageBox(report, "Information", MB_OK | MB_ICONINFORMATION);
  ShowCount();
}

void TfmProcess::miRealTimeClick(TObject* sender) {
  if (!LV->Selected()) return;
  DWORD cls = kNormalPriority;
  if (sender == miIdle) cls = kIdlePriority;
  else if (sender == miHigh) cls = kHighPriority;
  else if (sender == miRealTime) cls = kRealTimePriority;
  // A row whose process cannot be opened or changed reports the system's text.
  std::string report;
  for (TListItem* row : LV->SelectedItems()) {
    platform::UniqueHandle h = platform::OpenProcess(platform::kProcessSetInformation, RowProcessId(row));
    if (!h || !platform::SetPriorityClass(h.get(), cls))
      report += ReportName(RowEntry(row), row) + " - " + platform::SystemErrorText() + "\r";
  }
  if (!report.empty()) Application->MessageBox(report, nullptr, MB_OK | MB_ICONERROR);
}

void TfmProcess::miCopyPathClick(TObject*) {
  if (TListItem* row = LV->Selected()) SetClipboardText(row->SubItem(0));
}

void TfmProcess::TakeOverStyle(TForm& form, bool extendCaption) {
  form.SetFormStyle(FormStyle());
  if (extendCaption)
    if (TListItem* row = LV->Selected()) form.SetCaption(form.Caption() + " - " + row->SubItem(0));
}

void TfmProcess::btAboutClick(TObject*) {
  auto about = ui::CreateUnique<TfmAbout>(Application);
  TakeOverStyle(*about, false);
  about->ShowModal();
}

void TfmProcess::bibNewClick(TObject*) {
  od->SetFileName(FLastExe);
  od->SetFilter("Exe files (*.exe)|*.exe|All files (*.*)|*.*");
  if (!od->Execute()) return;
  const std::string file = od->FileName();
  const auto result = reinterpret_cast<intptr_t>(
      ::ShellExecuteW(Handle(), L"Open", platform::ToWide(file).c_str(), nullptr, nullptr, SW_SHOW));
  if (result <= 32) return;
  Refresh();
  FLastExe = file;
}

void TfmProcess::btExrractClick(TObject*) {
  TListItem* row = LV->Selected();
  if (!row) return;
  platform::UniqueIcon icon(ilSmall->GetIcon(row->ImageIndex()));
  if (!icon) return;
  if (!sd->Execute()) return;
  SaveIconToFile(icon.get(), sd->FileName());
}

bool TfmProcess::MapFile(const std::string& fileName) {
  UnmapFile();
  Mapped = platform::MappedFile::OpenReadWrite(fileName);
  return Mapped.valid();
}

void TfmProcess::UnmapFile() {
  // Keeps the error of a failed step for the caller's message.
  const DWORD error = ::GetLastError();
  Mapped.reset();
  ::SetLastError(error);
}

uintptr_t TfmProcess::MapViewAddress() { return Mapped.address(); }

void TfmProcess::miMapFileClick(TObject*) {
  od->SetFileName(FLastMapped);
  od->SetFilter("All files (*.*)|*.*");
  if (!od->Execute()) return;
  const std::string file = od->FileName();
  if (!MapFile(file)) {
    Application->MessageBox(platform::SystemErrorText(), nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  FLastMapped = file;
  SetClipboardText(IntToHex(MapViewAddress(), ts::kEditionAddress.digits));
  LV->ClearSelection();
  if (TListItem* own = FindOwnProcessItem()) own->SetSelected(true);
  OpenDumpWindow(MapViewAddress(), false);
}

void TfmProcess::miUnmapfileClick(TObject*) { UnmapFile(); }

TListItem* TfmProcess::FindOwnProcessItem() const {
  const DWORD own = platform::GetCurrentProcessId();
  for (int i = 0; i < LV->Count(); ++i)
    if (RowProcessId(LV->Item(i)) == own) return LV->Item(i);
  return nullptr;
}

void TfmProcess::OpenDumpWindow(uintptr_t address, bool useFirstModule) {
  TListItem* row = LV->Selected();
  if (!row) return;
  // Whatever becomes of the viewer, its progress window and the mapped file
  // go with it.
  struct CleanUp {
    ~CleanUp() {
      if (search::fmProgress) search::fmProgress->Close();
      UnmapFile();
    }
  } cleanUp;
  memory::ExecuteDumpMemory(*RowEntry(row), row->SubItem(0), address, useFirstModule, FormStyle());
}

void TfmProcess::btDumpMemClick(TObject*) { OpenDumpWindow(0, true); }

// Opened from here, the window's addresses and rows go to a memory viewer
// opened for them (a viewer that opens the window later takes its place).
void TfmProcess::btValueScanClick(TObject*) {
  TListItem* row = LV->Selected();
  if (!row || DriversMode()) return;
  const platform::ProcessEntry* entry = RowEntry(row);
  if (!entry) return;
  const std::shared_ptr<platform::ProcessEntry> held = std::make_shared<platform::ProcessEntry>(entry->Copy());
  const std::string path = row->SubItem(0);
  const TFormStyle style = FormStyle();
  scan::ValueScanHost host;
  host.owner = this;
  host.goTo = [held, path, style](uint64_t address) {
    memory::ExecuteDumpMemory(*held, path, address, false, style);
  };
  host.addToWatch = [held, path, style](std::vector<scan::WatchAdd> rows) {
    if (rows.empty()) return;
    std::unique_ptr<memory::TfmDumpMem> viewer = memory::OpenDumpMemory(*held, path, rows[0].address, false, style);
    viewer->AddScanRows(rows);
    viewer->ShowModal();
  };
  scan::ShowValueScan(entry->ProcessId(), path, std::move(host), style);
}

// The thread windows, PE and object tree windows are opened here as they
// join the program.
void TfmProcess::btProcInfoClick(TObject*) {
  // The list's double click comes here too: nothing while the button is
  // disabled (drivers have no details).
  if (!btProcInfo->Enabled()) return;
  TListItem* row = LV->Selected();
  if (!row) return;
  details::ExecuteProcessDetails(*RowEntry(row), row->SubItem(0), FormStyle());
}
void TfmProcess::miWindowsClick(TObject*) {
  TListItem* row = LV->Selected();
  if (!row) return;
  windows::ExecuteThreadWindowsForProcess(RowProcessId(row), row->SubItem(0), FormStyle());
}
void TfmProcess::btFileInfoClick(TObject*) {
  auto fm = ui::CreateUnique<pe::TfmFileInfo>(Application);
  fm->SetFormStyle(FormStyle());
  if (TListItem* row = LV->Selected()) {
    const std::string path = row->SubItem(0);
    fm->SetCaption(fm->Caption() + " - " + path);
    fm->LoadPeFile(path);
  }
  fm->ShowModal();
}
void TfmProcess::miObjectTreeClick(TObject*) {
  TListItem* row = LV->Selected();
  if (!row) return;
  inspector::ExecuteObjectTree(RowProcessId(row), FormStyle());
}

}  // namespace ts::app
