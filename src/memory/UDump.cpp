#include "memory/UDump.h"

#include <algorithm>
#include <stdexcept>

#include "base/address_width.h"
#include "base/ansi_text.h"
#include "base/utf8.h"
#include "base/convert.h"
#include "base/hex_text.h"
#include "base/stop_search.h"
#include "details/UPInfoSInfo.h"
#include "memory/USaveMem.h"
#include "memory/page_grid.h"
#include "memory/printable_text.h"
#include "memory/save_loop.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/family.h"
#include "platform/memory.h"
#include "platform/output_file.h"
#include "platform/process.h"
#include "platform/process_memory_source.h"
#include "platform/psapi.h"
#include "platform/system_error.h"
#include "platform/toolhelp.h"
#include "platform/wide_text.h"
#include "search/UProgress.h"
#include "search/USearch.h"
#include "base/hex_key_filter.h"
#include "search/progress_figures.h"
#include "scan/UValueScan.h"
#include "ui/message_gate.h"

namespace ts::memory {

using namespace ts::ui;

namespace {

uint64_t AddressValue(const std::string& text) { return HexTextValue(text, kEditionAddress.bits); }

const char kCaption[] = "Dump Memory";
const char kProcessClosed[] = "Process closed";
const char16_t kCodingCaption[] = u"\u041A\u043E\u0434\u0438\u0440\u043E\u0432\u043A\u0430:";  // "Кодировка:"
const char* const kProtectItems[] = {"None",         "READONLY",          "READWRITE",         "WRITECOPY",
                                     "EXECUTE",      "EXECUTE_READ",      "EXECUTE_READWRITE", "EXECUTE_WRITECOPY",
                                     "GUARD",        "NOACCESS",          "NOCACHE"};

}  // namespace

const TClassInfo& TfmDumpMem::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmDumpMem", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmDumpMem, FormCreate),
        TS_METHOD(TfmDumpMem, FormDestroy),
        TS_METHOD(TfmDumpMem, btGoClick),
        TS_METHOD(TfmDumpMem, btPrevClick),
        TS_METHOD(TfmDumpMem, btNextClick),
        TS_METHOD(TfmDumpMem, btrefreshClick),
        TS_METHOD(TfmDumpMem, cbProtectChange),
        TS_METHOD(TfmDumpMem, btInfoClick),
        TS_METHOD(TfmDumpMem, btCloseClick),
        TS_METHOD(TfmDumpMem, edStartKeyPress),
        TS_METHOD(TfmDumpMem, edStartKeyDown),
        TS_METHOD(TfmDumpMem, sgDrawCell),
        TS_METHOD(TfmDumpMem, sgSelectCell),
        TS_METHOD(TfmDumpMem, sgKeyPress),
        TS_METHOD(TfmDumpMem, sgKeyDown),
        TS_METHOD(TfmDumpMem, sgSetEditText),
        TS_METHOD(TfmDumpMem, sgExit),
        TS_METHOD(TfmDumpMem, sgMouseDown),
        TS_METHOD(TfmDumpMem, btApplyClick),
        TS_METHOD(TfmDumpMem, cbMultiClick),
        TS_METHOD(TfmDumpMem, pmROPopup),
        TS_METHOD(TfmDumpMem, miViewStringClick),
        TS_METHOD(TfmDumpMem, miFontClick),
        TS_METHOD(TfmDumpMem, cmbCodingChange),
        TS_METHOD(TfmDumpMem, bibCodingBackClick),
        TS_METHOD(TfmDumpMem, bibCodingDefaultClick),
        TS_METHOD(TfmDumpMem, btSaveMemClick),
        TS_METHOD(TfmDumpMem, btSearchClick),
        TS_METHOD(TfmDumpMem, btValueScanClick),
        TS_METHOD(TfmDumpMem, btClearMemClick),
        TS_METHOD(TfmDumpMem, pmPopup),
        TS_METHOD(TfmDumpMem, miGotoAddrClick),
        TS_METHOD(TfmDumpMem, miAddClick),
        TS_METHOD(TfmDumpMem, miChangeClick),
        TS_METHOD(TfmDumpMem, miRemoveClick),
        TS_METHOD(TfmDumpMem, miRemoveAllClick),
        TS_METHOD(TfmDumpMem, miSpecClick),
        TS_METHOD(TfmDumpMem, miAddToLVClick),
        TS_METHOD(TfmDumpMem, LVKeyDown),
        TS_METHOD(TfmDumpMem, LVDblClick),
        TS_METHOD(TfmDumpMem, LVColumnClick),
        TS_METHOD(TfmDumpMem, LVCustomDrawItem),
        TS_METHOD(TfmDumpMem, cbOnTimerClick),
        TS_METHOD(TfmDumpMem, udTimeChanging),
        TS_METHOD(TfmDumpMem, tmTimer),
        TS_METHOD(TfmDumpMem, btSaveClick),
        TS_METHOD(TfmDumpMem, btLoadClick),
        TS_METHOD(TfmDumpMem, btStopFillClick),
    });
    return c;
  }();
  return info;
}

TfmDumpMem::TfmDumpMem(TComponent* owner) : TForm(owner) {
  SetName("fmDumpMem");
  SetCaption(kCaption);
  SetBounds(0, 0, 685, 443);
  SetConstraints(685, 435);
  SetPosition(poScreenCenter);
  CreateMenus();
  CreateControls();
  CreateWatchControls();
  Bind(OnCreate, &TfmDumpMem::FormCreate);
  Bind(OnDestroy, &TfmDumpMem::FormDestroy);
}

// ---- layout --------------------------------------------------------------------------------

void TfmDumpMem::CreateControls() {
  auto panel = [&](const char* name, TWinControl* parent, TAlign align, int size) {
    TPanel* p = Make<TPanel>(this, name);
    p->SetBevelOuter(bvNone);
    if (align == alBottom || align == alTop) p->SetHeight(size);
    if (align == alLeft || align == alRight) p->SetWidth(size);
    p->SetAlign(align);
    p->SetParent(parent);
    return p;
  };
  auto button = [&](TButton* b, const char* name, const char* caption, TWinControl* parent, int left, int top,
                    int width, void (TfmDumpMem::*click)(TObject*)) {
    b->SetName(name);
    b->SetCaption(caption);
    b->SetBounds(left, top, width, 25);
    if (click) Bind(b->OnClick, click);
    b->SetParent(parent);
    return b;
  };
  auto label = [&](const std::string& name, const char* caption, TWinControl* parent, int left, int top,
                   int width) { return Make<TLabel>(this, name, parent, {left, top, width, 13}, caption); };

  pnLower = panel("pnLower", this, alBottom, 187);
  pnUpper = panel("pnUpper", this, alClient, 0);
  pnButtons = panel("pnButtons", pnUpper, alRight, 92);

  // The upper area: the buttons, then the text view behind the grid.
  btPrev = button(new TButton(this), "btPrev", "Prev Page", pnButtons, 8, 6, 77, &TfmDumpMem::btPrevClick);
  btNext = button(new TButton(this), "btNext", "Next Page", pnButtons, 8, 34, 77, &TfmDumpMem::btNextClick);
  btrefresh =
      button(new TButton(this), "btrefresh", "Refresh", pnButtons, 8, 62, 77, &TfmDumpMem::btrefreshClick);
  btSearch = button(new TButton(this), "btSearch", "Search", pnButtons, 8, 90, 77, &TfmDumpMem::btSearchClick);
  btValueScan = button(new TButton(this), "btValueScan", "Value scan", pnButtons, 8, 118, 77,
                       &TfmDumpMem::btValueScanClick);
  // "0" and Apply share a row.
  btClearMem =
      button(new TButton(this), "btClearMem", "0", pnButtons, 8, 146, 24, &TfmDumpMem::btClearMemClick);
  btApply = button(new TButton(this), "btApply", "Apply", pnButtons, 36, 146, 49, &TfmDumpMem::btApplyClick);
  btApply->SetEnabled(false);
  btSaveMem =
      button(new TButton(this), "btSaveMem", "Save Mem", pnButtons, 8, 174, 77, &TfmDumpMem::btSaveMemClick);
  cbMulti = Make<TCheckBox>(this, "cbMulti");
  cbMulti->SetCaption("Multiselect");
  cbMulti->SetBounds(8, 204, 82, 17);
  Bind(cbMulti->OnClick, &TfmDumpMem::cbMultiClick);
  cbMulti->SetParent(pnButtons);

  pnMemo = panel("pnMemo", pnUpper, alClient, 0);
  pnMemo->SetVisible(false);
  pnMemoTop = panel("pnMemoTop", pnMemo, alTop, 31);
  // In the system's code page, which shows it where the system has the letters.
  lbCoding = label("lbCoding", Utf16ToUtf8(kCodingCaption).c_str(), pnMemoTop, 8, 9, 64);
  cmbCoding = Make<TComboBox>(this, "cmbCoding");
  cmbCoding->SetStyle(csDropDownList);
  cmbCoding->SetBounds(76, 5, 120, 21);
  cmbCoding->SetDropDownCount(20);
  for (const CodingDirection& d : CodingDirections()) cmbCoding->AddItem(d.name);
  Bind(cmbCoding->OnChange, &TfmDumpMem::cmbCodingChange);
  cmbCoding->SetParent(pnMemoTop);
  bibCodingBack = static_cast<TBitBtn*>(button(new TBitBtn(this), "bibCodingBack", "Back", pnMemoTop, 204, 3, 75,
                                               &TfmDumpMem::bibCodingBackClick));
  bibCodingDefault = static_cast<TBitBtn*>(button(new TBitBtn(this), "bibCodingDefault", "Default", pnMemoTop,
                                                  284, 3, 75, &TfmDumpMem::bibCodingDefaultClick));
  chbCodingClear = Make<TCheckBox>(this, "chbCodingClear");
  chbCodingClear->SetCaption("Once again");
  chbCodingClear->SetBounds(368, 7, 90, 17);
  chbCodingClear->SetChecked(true);
  chbCodingClear->SetParent(pnMemoTop);
  re = Make<TMemo>(this, "re");
  re->SetReadOnly(true);
  re->SetScrollBars(ssVertical);
  re->SetAlign(alClient);
  re->SetPopupMenu(pmRO);
  re->SetParent(pnMemo);

  sg = Make<TStringGrid>(this, "sg");
  sg->SetAlign(alClient);
  sg->SetColCount(kGridColCount);
  sg->SetDefaultColWidth(20);
  sg->SetDefaultRowHeight(18);
  sg->SetFixedColor(0x80000000u | COLOR_BTNSHADOW);
  sg->Font().SetName("MS Sans Serif");
  sg->Font().SetSize(8);
  sg->Font().SetColor(0);
  sg->SetRowCount(2);
  sg->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing | goThumbTracking);
  sg->SetPopupMenu(pmRO);
  Bind(sg->OnDrawCell, &TfmDumpMem::sgDrawCell);
  Bind(sg->OnSelectCell, &TfmDumpMem::sgSelectCell);
  Bind(sg->OnKeyPress, &TfmDumpMem::sgKeyPress);
  Bind(sg->OnKeyDown, &TfmDumpMem::sgKeyDown);
  Bind(sg->OnSetEditText, &TfmDumpMem::sgSetEditText);
  Bind(sg->OnExit, &TfmDumpMem::sgExit);
  Bind(sg->OnMouseDown, &TfmDumpMem::sgMouseDown);
  sg->OnGetCellText = [this](int col, int row) { return GridText(col, row); };
  sg->SetParent(pnUpper);

  // The lower area: start address and region information at the left, the
  // buttons at the right, the watch list between them.
  TPanel* pnLeft = panel("pnLeft", pnLower, alLeft, 244);
  TPanel* pnRight = panel("pnRight", pnLower, alRight, 92);
  label("lbStart", "Start address:", pnLeft, 8, 6, 80);
  cbStart = Make<TComboBox>(this, "cbStart");
  cbStart->SetStyle(csDropDown);
  cbStart->SetSorted(true);
  cbStart->SetMaxLength(static_cast<int>(kEditionAddress.digits));
  cbStart->SetBounds(8, 21, kEditionAddress.digits > 8 ? 150 : 100, 21);
  Bind(cbStart->OnKeyPress, &TfmDumpMem::edStartKeyPress);
  Bind(cbStart->OnKeyDown, &TfmDumpMem::edStartKeyDown);
  cbStart->SetParent(pnLeft);
  btGo = button(new TButton(this), "btGo", "Go", pnLeft, kEditionAddress.digits > 8 ? 164 : 114, 19, 40,
                &TfmDumpMem::btGoClick);

  gbInfo = Make<TGroupBox>(this, "gbInfo");
  gbInfo->SetCaption("Memory Basic Information");
  gbInfo->SetBounds(4, 44, 236, 140);
  gbInfo->SetParent(pnLeft);
  int labelNo = 1;
  // Rows of 14 pixels; the Protect combo takes 23.
  auto rowTop = [](int row) { return 15 + row * 14 + (row > 5 ? 9 : 0); };
  auto pair = [&](int row, const char* caption, const char* valueName, const char* initial) {
    label("Label" + std::to_string(++labelNo), caption, gbInfo, 8, rowTop(row), 86);
    return label(valueName, initial, gbInfo, 98, rowTop(row), 134);
  };
  lbBaseAddress = pair(0, "BaseAddress", "lbBaseAddress", "0");
  lbAllocationBase = pair(1, "AllocationBase", "lbAllocationBase", "0");
  lbAllocProtect = pair(2, "AllocProtect", "lbAllocProtect", "None");
  lbRegionSize = pair(3, "RegionSize", "lbRegionSize", "0");
  lbState = pair(4, "State", "lbState", "None");
  label("Label" + std::to_string(++labelNo), "Protect", gbInfo, 8, rowTop(5) + 4, 86);
  cbProtect = Make<TComboBox>(this, "cbProtect");
  cbProtect->SetStyle(csDropDownList);
  cbProtect->SetBounds(98, rowTop(5), 134, 21);
  cbProtect->SetDropDownCount(11);
  for (const char* item : kProtectItems) cbProtect->AddItem(item);
  Bind(cbProtect->OnChange, &TfmDumpMem::cbProtectChange);
  cbProtect->SetParent(gbInfo);
  lbType_9 = pair(6, "Type_9", "lbType_9", "None");
  lbModule = pair(7, "Module", "lbModule", "None");

  lbCount = label("lbCount", "Count: 0", pnRight, 6, 6, 84);
  btStopFill = button(new TButton(this), "btStopFill", "Stop Fill", pnRight, 6, 24, 80, &TfmDumpMem::btStopFillClick);
  btSave = button(new TButton(this), "btSave", "Save List", pnRight, 6, 54, 80, &TfmDumpMem::btSaveClick);
  btLoad = button(new TButton(this), "btLoad", "Load List", pnRight, 6, 84, 80, &TfmDumpMem::btLoadClick);
  btInfo = button(new TButton(this), "btInfo", "Process", pnRight, 6, 114, 80, &TfmDumpMem::btInfoClick);
  btClose = button(new TButton(this), "btClose", "Close", pnRight, 6, 150, 80, &TfmDumpMem::btCloseClick);
  btClose->SetCancel(true);

  fd = Make<TFontDialog>(this, "fd");
  sd = Make<TSaveDialog>(this, "sd");
  od = Make<TOpenDialog>(this, "od");
}

void TfmDumpMem::CreateWatchControls() {
  TPanel* pnWatch = Make<TPanel>(this, "pnWatch");
  pnWatch->SetBevelOuter(bvNone);
  pnWatch->SetAlign(alClient);
  pnWatch->SetParent(pnLower);
  TPanel* pnWatchTop = Make<TPanel>(this, "pnWatchTop");
  pnWatchTop->SetBevelOuter(bvNone);
  pnWatchTop->SetHeight(42);
  pnWatchTop->SetAlign(alTop);
  pnWatchTop->SetParent(pnWatch);

  cbRef = Make<TCheckBox>(this, "cbRef");
  cbRef->SetCaption("Update on Refresh Click");
  cbRef->SetBounds(2, 2, 200, 17);
  cbRef->SetParent(pnWatchTop);
  cbOnTimer = Make<TCheckBox>(this, "cbOnTimer");
  cbOnTimer->SetCaption("Write NewValue in ListView from delay in ms:");
  cbOnTimer->SetBounds(2, 21, 268, 17);
  Bind(cbOnTimer->OnClick, &TfmDumpMem::cbOnTimerClick);
  cbOnTimer->SetParent(pnWatchTop);
  edTime = Make<TEdit>(this, "edTime");
  edTime->SetReadOnly(true);
  edTime->SetMaxLength(5);
  edTime->SetText("500");
  edTime->SetBounds(272, 19, 46, 21);
  edTime->SetParent(pnWatchTop);
  udTime = Make<TUpDown>(this, "udTime");
  udTime->SetBounds(318, 19, 17, 21);
  udTime->SetMin(100);
  udTime->SetMax(10000);
  udTime->SetIncrement(100);
  udTime->SetPosition(500);
  udTime->SetThousands(false);
  udTime->SetWrap(false);
  udTime->SetParent(pnWatchTop);
  udTime->SetAssociate(edTime);
  Bind(udTime->OnChanging, &TfmDumpMem::udTimeChanging);
  tm = Make<TTimer>(this, "tm");
  tm->SetEnabled(false);
  tm->SetInterval(500);
  Bind(tm->OnTimer, &TfmDumpMem::tmTimer);

  LV = Make<TListView>(this, "LV");
  LV->SetAlign(alClient);
  LV->SetCheckboxes(true);
  LV->SetGridLines(true);
  LV->SetMultiSelect(true);
  LV->SetRowSelect(true);
  LV->SetPopupMenu(pm);
  LV->SetOwnerData(true);
  // The rows hold the code page's bytes; the list shows them as text.
  LV->OnData = [this](int row, int column) {
    FShownCell = AnsiToUtf8(FWatch.Text(static_cast<size_t>(row), column));
    return std::string_view(FShownCell);
  };
  LV->OnDataChecked = [this](int row) { return FWatch.Entry(static_cast<size_t>(row)).Checked(); };
  LV->OnDataCheck = [this](int row, bool checked) { FWatch.SetChecked(static_cast<size_t>(row), checked); };
  LV->SetParent(pnWatch);
  LV->AddColumn("Address", kEditionAddress.digits > 8 ? 110 : 64, LVCFMT_LEFT);
  LV->AddColumn("Type", 44, LVCFMT_LEFT);
  LV->AddColumn("OldValue", 66, LVCFMT_RIGHT);
  LV->AddColumn("NewValue", 70, LVCFMT_RIGHT);
  LV->AddColumn("Hint", 44, LVCFMT_LEFT);
  Bind(LV->OnKeyDown, &TfmDumpMem::LVKeyDown);
  Bind(LV->OnDblClick, &TfmDumpMem::LVDblClick);
  Bind(LV->OnColumnClick, &TfmDumpMem::LVColumnClick);
  Bind(LV->OnCustomDrawItem, &TfmDumpMem::LVCustomDrawItem);
}

void TfmDumpMem::CreateMenus() {
  auto item = [&](const char* name, const char* caption, TMenuItem* parent, void (TfmDumpMem::*click)(TObject*)) {
    TMenuItem* i = NewItem(this, name, caption, parent);
    if (click) Bind(i->OnClick, click);
    return i;
  };
  pmRO = Make<TPopupMenu>(this, "pmRO");
  Bind(pmRO->OnPopup, &TfmDumpMem::pmROPopup);
  TMenuItem* root = pmRO->Items();
  miAddToLV = item("miAddToLV", "Add to ListView", root, &TfmDumpMem::miAddToLVClick);
  item("N1", "-", root, nullptr);
  miView = item("miView", "View", root, nullptr);
  miViewHex = item("miViewHex", "Hex", miView, &TfmDumpMem::miViewStringClick);
  miViewString = item("miViewString", "String", miView, &TfmDumpMem::miViewStringClick);
  for (TMenuItem* i : {miViewHex, miViewString}) {
    i->SetRadioItem(true);
    i->SetGroupIndex(1);
  }
  miViewHex->SetChecked(true);
  item("N2", "-", root, nullptr);
  miFont = item("miFont", "Font", root, &TfmDumpMem::miFontClick);

  pm = Make<TPopupMenu>(this, "pm");
  Bind(pm->OnPopup, &TfmDumpMem::pmPopup);
  root = pm->Items();
  miGotoAddr = item("miGotoAddr", "Go to Address", root, &TfmDumpMem::miGotoAddrClick);
  item("N3", "-", root, nullptr);
  miAdd = item("miAdd", "Add", root, &TfmDumpMem::miAddClick);
  miChange = item("miChange", "Change", root, &TfmDumpMem::miChangeClick);
  miRemove = item("miRemove", "Remove", root, &TfmDumpMem::miRemoveClick);
  item("N4", "-", root, nullptr);
  miSpec = item("miSpec", "Specific", root, &TfmDumpMem::miSpecClick);
  miRemoveAll = item("miRemoveAll", "Remove all", root, &TfmDumpMem::miRemoveAllClick);
}

// ---- life --------------------------------------------------------------------------------

void TfmDumpMem::FormCreate(TObject*) {
  InitGrid();
  UpdateCount();
  cmbCoding->SetItemIndex(-1);
  bibCodingBack->SetEnabled(false);
}

void TfmDumpMem::FormDestroy(TObject*) {
  scan::DetachValueScanHost(this);
  tm->SetEnabled(false);
  ClearFound();
  ClearModules();
}

void TfmDumpMem::btCloseClick(TObject*) { Close(); }

DWORD TfmDumpMem::ProcessId() const {
  if (platform::IsNT() || !FProcessEntry) return FProcessID;
  return FProcessEntry->th32ProcessID;
}

std::unique_ptr<platform::ProcessMemorySource> TfmDumpMem::OpenViewedProcess(bool warn) {
  std::unique_ptr<platform::ProcessMemorySource> source = platform::ProcessMemorySource::Open(FIdentity);
  if (!source && warn) Application->MessageBox(kProcessClosed, "Warning", MB_OK | MB_ICONWARNING);
  return source;
}

// ---- modules -------------------------------------------------------------------------------

void TfmDumpMem::ClearModules() {
  cbStart->ClearItems();
  FModules.clear();
}

namespace {
void SortModules(ModuleList& modules) {
  std::stable_sort(modules.begin(), modules.end(),
                   [](const TInfoModules& a, const TInfoModules& b) { return a.Base < b.Base; });
}
}  // namespace

void TfmDumpMem::FillModulesPsapi() {
  ClearModules();
  platform::UniqueHandle process = platform::OpenIdentifiedProcess(FIdentity, platform::kProcessAllAccess);
  if (!process) throw std::runtime_error(platform::SystemErrorText());
  ModuleList modules;
  for (HMODULE m : platform::EnumProcessModules(process.get())) {
    const std::string name = platform::GetModuleBaseNameW(process.get(), m);
    const std::optional<MODULEINFO> info = platform::GetModuleInformation(process.get(), m);
    if (name.empty() || !info) continue;
    modules.push_back({reinterpret_cast<uintptr_t>(info->lpBaseOfDll), info->SizeOfImage, name});
  }
  SortModules(modules);
  FModules = std::move(modules);
  for (TInfoModules& m : FModules) cbStart->AddItem(AddressText(m.Base), &m);
}

void TfmDumpMem::FillModulesToolHelp() {
  ClearModules();
  ModuleList modules;
  for (const MODULEENTRY32W& e : platform::SnapshotModules(ProcessId()))
    modules.push_back({reinterpret_cast<uintptr_t>(e.modBaseAddr), e.modBaseSize, platform::FromWide(e.szModule)});
  SortModules(modules);
  FModules = std::move(modules);
  for (TInfoModules& m : FModules) cbStart->AddItem(AddressText(m.Base), &m);
}

const TInfoModules* TfmDumpMem::FindModule(uint64_t address) const {
  return ts::FindModule(FModules, address, kEditionAddress);
}

void TfmDumpMem::GetPageSize() { FPageSize = platform::PageSize(); }

// ---- the page --------------------------------------------------------------------------------

void TfmDumpMem::InitGrid() {
  sg->SetRowCount(2);
  // 58 holds 8 digits in the designed font; wider fonts and 16 digits get
  // what they need.
  sg->SetColWidth(0, std::max(58, TextWidth(sg->Font(), std::string(kEditionAddress.digits, '0')) + 8));
  for (int c = 1; c <= kGridBytesPerRow; ++c) sg->SetColWidth(c, 18);
  sg->SetColWidth(kGridTextCol, 120);
  sg->ReloadCells();
}

// The header row, then the page model's rows; nothing before a page.
std::string TfmDumpMem::GridText(int col, int row) const {
  if (row == 0) {
    if (col == 0) return {};
    return col == kGridTextCol ? "Text" : IntToHex(static_cast<uint64_t>(col - 1), 2);
  }
  if (row > FPage.Rows()) return {};
  if (col == 0) return FPage.RowAddressText(row, kEditionAddress);
  // The Text column shows the bytes as the system's ANSI code page reads them.
  if (col == kGridTextCol) return AnsiToUtf8(FPage.RowText(row));
  return FPage.ByteText(col, row);
}

bool TfmDumpMem::PageShown() const { return FPage.Shown(); }

void TfmDumpMem::ShowAddress(uint64_t address) {
  FAddress = address;
  std::unique_ptr<platform::ProcessMemorySource> source = OpenViewedProcess();
  if (!source) return;
  RegionInfo info;  // a failed query shows a zero record
  if (!source->Query(address, info)) info = RegionInfo{};
  lbBaseAddress->SetCaption(AddressText(info.BaseAddress));
  lbAllocationBase->SetCaption(AddressText(info.AllocationBase));
  lbAllocProtect->SetCaption(ProtectName(info.AllocationProtect));
  FProtectIndex = cbProtect->IndexOf(ProtectName(info.Protect));
  cbProtect->SetItemIndex(FProtectIndex);
  lbRegionSize->SetCaption(std::to_string(info.RegionSize));
  lbState->SetCaption(StateName(info.State));
  lbType_9->SetCaption(TypeName(info.Type));
  const TInfoModules* m = FindModule(info.BaseAddress);
  lbModule->SetCaption(m ? m->Name : "NONE");
  ReadPage(*source, FAddress, info.Protect != kPageReadWrite, FPageSize);
}

void TfmDumpMem::ReadPage(MemorySource& source, uint64_t address, bool readOnly, uint64_t size) {
  std::string buffer(static_cast<size_t>(size), '\0');
  TWaitCursor wait;
  sg->InplaceEditor()->SetReadOnly(readOnly);
  sg->InplaceEditor()->SetPopupMenu(pmRO);
  if (source.Read(address, buffer.data(), buffer.size()))
    FillPage(reinterpret_cast<const unsigned char*>(buffer.data()), size, address);
  else
    FillUnreadablePage(size, address);
}

void TfmDumpMem::ShowEditState() { btApply->SetEnabled(FPage.HasEdits()); }

void TfmDumpMem::FillPage(const unsigned char* buffer, uint64_t size, uint64_t address) {
  FPage.Load(address, std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size)));
  sg->BeginUpdate();
  sg->SetRowCount(FPage.Rows() + 1);
  sg->ReloadCells();
  FPageText = FPage.ReadBytes();
  ShowPageText();
  sg->EndUpdate();
}

void TfmDumpMem::FillUnreadablePage(uint64_t size, uint64_t address) {
  FPage.Load(address, std::string(static_cast<size_t>(size), '\0'));
  sg->BeginUpdate();
  sg->SetRowCount(FPage.Rows() + 1);
  re->Clear();
  FPageTextStale = false;
  sg->ReloadCells();
  sg->EndUpdate();
}

std::string TfmDumpMem::RecodedPageText() const { return FCodings.Apply(FPageText); }

void TfmDumpMem::ShowPageText() {
  FPageTextStale = !pnMemo->Visible();
  if (!FPageTextStale) re->SetText(AnsiToUtf8(PrintableText(RecodedPageText())));
}

void TfmDumpMem::SelectAddress(uint64_t pageAddress, uint64_t address) {
  const uint64_t offset = kEditionAddress.Wrap(address - pageAddress);
  const GridCell cell = CellOfOffset(offset);
  TControl* target = miViewHex->Checked() ? static_cast<TControl*>(sg) : re;
  const bool placeable = miViewHex->Checked() ? offset / kGridBytesPerRow + 1 < static_cast<uint64_t>(sg->RowCount())
                                              : offset < Utf8ToAnsi(re->Text()).size();
  if (!placeable || !target->Visible() || !IsWindowVisible(Handle()) || !IsWindowEnabled(Handle())) {
    Application->MessageBox("Page no access !", nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  if (miViewHex->Checked()) {
    sg->SetTopRow(cell.row);
    sg->SetRow(cell.row);
    sg->SetCol(cell.col);
    sg->SetFocus();
  } else {
    re->SetSelStart(static_cast<int>(offset));
    re->SetSelLength(1);
    re->SetFocus();
  }
}

// ---- navigation ---------------------------------------------------------------------------

void TfmDumpMem::edStartKeyPress(TObject*, char& key) { key = HexKeyFilter(key); }

void TfmDumpMem::edStartKeyDown(TObject*, WORD& key, TShiftState shift) {
  if (DropAddressKey(key, (shift & ssShift) != 0, (shift & ssCtrl) != 0, true)) key = 0;
}

void TfmDumpMem::btGoClick(TObject*) {
  const std::string text = cbStart->Text();
  if (text.empty()) {
    Application->MessageBox("Input Start Address !", nullptr, MB_OK);
    return;
  }
  if (FPage.HasEdits() && !ApplyChanges(true)) return;
  search::SetSearchStart(text);
  const uint64_t value = AddressValue(text);
  const uint64_t page = GoPageAddress(value);
  ShowAddress(page);
  if (PageShown()) SelectAddress(page, value);
}

void TfmDumpMem::btPrevClick(TObject*) {
  if (FPage.HasEdits() && !ApplyChanges(true)) return;
  ShowAddress(kEditionAddress.Wrap(FAddress - FPageSize));
}

void TfmDumpMem::btNextClick(TObject*) {
  if (FPage.HasEdits() && !ApplyChanges(true)) return;
  ShowAddress(kEditionAddress.Wrap(FAddress + FPageSize));
}

void TfmDumpMem::btrefreshClick(TObject*) {
  if (FPage.HasEdits() && !ApplyChanges(true)) return;
  ShowAddress(FAddress);
  if (cbRef->Checked()) ReadWatchValues();
}

void TfmDumpMem::cbProtectChange(TObject*) {
  std::unique_ptr<platform::ProcessMemorySource> source = OpenViewedProcess();
  if (!source) return;
  const uint64_t address = AddressValue(lbBaseAddress->Caption());
  const uint32_t protect = ProtectValue(cbProtect->Text());
  uint32_t old = 0;
  if (source->Protect(address, protect, old)) {
    source.reset();
    ShowAddress(address);
  } else {
    const std::string error = source->ErrorText();
    cbProtect->SetItemIndex(FProtectIndex);
    Application->MessageBox(error, nullptr, MB_OK | MB_ICONERROR);
  }
}

void TfmDumpMem::btInfoClick(TObject*) {
  platform::ProcessEntry entry;
  entry.id = ProcessId();
  if (FProcessEntry) entry.record = std::make_unique<PROCESSENTRY32W>(*FProcessEntry);
  details::ExecuteProcessDetails(entry, FProcessName, std::nullopt);
}

// ---- editing ---------------------------------------------------------------------------------

void TfmDumpMem::sgDrawCell(TObject*, int col, int row, RECT rect, TGridDrawState) {
  if (col != 0 && row != 0) return;
  TCanvas& canvas = sg->Canvas();
  canvas.Rectangle(rect);
  if (col == 0 && row == 0) return;
  canvas.Font().SetColor(0xFFFFFF);
  const std::string text = sg->Cell(col, row);
  const int height = rect.bottom - rect.top;
  canvas.TextOut(rect.left + 3, rect.top + (height - canvas.TextHeight(text)) / 2, text);
}

void TfmDumpMem::sgSelectCell(TObject*, int col, int row, bool&) {
  // The grid forgets what was typed into the cell left, which then shows
  // the model again (a typed digit as its byte, the Text cell as the bytes
  // make it). A Text cell or a blank byte cell closes the editor.
  const int leftCol = FPage.CursorCol(), leftRow = FPage.CursorRow();
  const bool dataCell = leftRow >= 1 && leftRow <= FPage.Rows() && leftCol >= 1;
  if (dataCell && leftCol == kGridTextCol) {
    sg->SetEditorMode(false);
  } else if (dataCell && leftCol <= kGridBytesPerRow) {
    const std::string cell = sg->Cell(leftCol, leftRow);
    if (std::all_of(cell.begin(), cell.end(), [](char ch) { return static_cast<unsigned char>(ch) <= ' '; }))
      sg->SetEditorMode(false);
  }
  sg->InplaceEditor()->SetMaxLength(col == kGridTextCol ? 16 : 2);
  FTextEdited = false;
  FPage.SetCursor(col, row);
}

void TfmDumpMem::sgKeyPress(TObject*, char& key) {
  const bool editable = !sg->InplaceEditor()->ReadOnly() && !cbMulti->Checked();
  if (FPage.CursorCol() == kGridTextCol) {
    sg->InplaceEditor()->SetMaxLength(16);
    if (editable) FPage.MarkEdited();
    if (key != '\r') FTextEdited = true;
    ShowEditState();
    return;
  }
  sg->InplaceEditor()->SetMaxLength(2);
  key = HexKeyFilter(key);
  if (key != 0 && editable) FPage.MarkEdited();
  ShowEditState();
}

void TfmDumpMem::sgSetEditText(TObject*, int col, int row, const std::string& value) {
  if (col == kGridTextCol) {
    if (value.empty() || !FTextEdited) return;
    FPage.SetRowText(row, Utf8ToAnsi(value));
    sg->Invalidate();
  } else if (col >= 1 && col <= kGridBytesPerRow) {
    // A cleared cell is 00 in the model.
    FPage.SetByteCell(col, row, value);
    sg->Invalidate();
  }
}

void TfmDumpMem::RebuildTextCell(bool closeEditor) {
  if (closeEditor) sg->SetEditorMode(false);
  sg->ReloadCell(kGridTextCol, sg->Row());
}

void TfmDumpMem::sgExit(TObject*) {
  if (PageShown()) RebuildTextCell(true);
}

void TfmDumpMem::sgKeyDown(TObject*, WORD& key, TShiftState) {
  const int last = sg->RowCount() - 1;
  if ((key == VK_PRIOR || key == VK_UP) && sg->Row() == 1) {
    btPrevClick(btPrev);
    sg->SetRow(sg->RowCount() - 1);
    key = 0;
  } else if ((key == VK_NEXT || key == VK_DOWN) && sg->Row() == last) {
    btNextClick(btNext);
    sg->SetRow(1);
    key = 0;
  }
}

void TfmDumpMem::sgMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button != mbRight || cbMulti->Checked()) return;
  int col = 0, row = 0;
  if (!sg->MouseToCell(x, y, col, row) || col < 1 || row < 1) return;
  sg->SetRow(row);
  sg->SetCol(col);
}

void TfmDumpMem::btApplyClick(TObject*) {
  if (FPage.HasEdits()) ApplyChanges(false);
}

bool TfmDumpMem::ApplyChanges(bool ask) {
  if (ask && Application->MessageBox("Apply changes ?", "Confirm", MB_YESNO | MB_ICONQUESTION) != IDYES) {
    FPage.DeclineEdits();
    ShowEditState();
    return true;
  }
  const bool done = WritePage();
  if (done) FPage.DeclineEdits();  // written, or nowhere left to write them
  ShowEditState();
  return done;
}

bool TfmDumpMem::WritePage() {
  std::unique_ptr<platform::ProcessMemorySource> source = OpenViewedProcess();
  if (!source) return true;  // nothing more can be written there
  std::string error;
  if (FPage.Apply(*source, error)) return true;
  // What was written counts as read: a later Apply does not write it again.
  Application->MessageBox(error, nullptr, MB_OK | MB_ICONERROR);
  return false;
}

void TfmDumpMem::cbMultiClick(TObject*) {
  TGridOptions o = sg->Options();
  if (cbMulti->Checked())
    o = (o | goRangeSelect) & ~static_cast<TGridOptions>(goEditing);
  else
    o = (o | goEditing) & ~static_cast<TGridOptions>(goRangeSelect);
  sg->SetOptions(o);
}

bool TfmDumpMem::InSelection(const TGridRect& selection, int col, int row) {
  return selection.Left <= col && col <= selection.Right && selection.Top <= row && row <= selection.Bottom;
}

void TfmDumpMem::pmROPopup(TObject*) {
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(sg->Handle(), &pt);
  int col = -1, row = -1;
  const bool onCell = sg->MouseToCell(pt.x, pt.y, col, row);
  miAddToLV->SetEnabled(onCell && col >= 1 && row >= 1 && InSelection(sg->Selection(), col, row));
}

void TfmDumpMem::miViewStringClick(TObject* sender) {
  const bool hex = sender == miViewHex;
  sg->SetVisible(hex);
  pnMemo->SetVisible(!hex);
  if (!hex && FPageTextStale) ShowPageText();
  cbMulti->SetEnabled(hex);
  (hex ? miViewHex : miViewString)->SetChecked(true);
}

void TfmDumpMem::miFontClick(TObject*) {
  fd->Font().Assign(sg->Font());
  if (!fd->Execute()) return;
  sg->Font().Assign(fd->Font());
  re->Font().Assign(fd->Font());
}

// ---- recoding --------------------------------------------------------------------------------

void TfmDumpMem::cmbCodingChange(TObject*) {
  const int direction = cmbCoding->ItemIndex();
  if (direction < 0) return;
  FCodings.Choose(direction, chbCodingClear->Checked());
  ShowPageText();
  bibCodingBack->SetCaption(FCodings.BackCaption());
  bibCodingBack->SetEnabled(FCodings.BackEnabled());
}

void TfmDumpMem::bibCodingBackClick(TObject*) {
  FCodings.Back();
  ShowPageText();
  cmbCoding->SetItemIndex(FCodings.ShownDirection());
  bibCodingBack->SetCaption(FCodings.BackCaption());
  bibCodingBack->SetEnabled(FCodings.BackEnabled());
}

void TfmDumpMem::bibCodingDefaultClick(TObject*) {
  FCodings.Default();
  ShowPageText();
  cmbCoding->SetItemIndex(-1);
  bibCodingBack->SetCaption(FCodings.BackCaption());
  bibCodingBack->SetEnabled(false);
}

// ---- stored search results ------------------------------------------------------------------

void TfmDumpMem::ClearFound() { FFound.ClearFound(); }

void TfmDumpMem::ShowFoundCount() { btClearMem->SetCaption(std::to_string(FFound.Count())); }

void TfmDumpMem::btClearMemClick(TObject*) {
  if (FoundInUse()) return;  // the insertion is still reading them
  ClearFound();
  ShowFoundCount();
}

// ---- save memory ---------------------------------------------------------------------------

namespace {

class FileSink : public SaveSink {
 public:
  explicit FileSink(std::unique_ptr<platform::OutputFile> f) : file_(std::move(f)) {}
  bool Write(const void* data, size_t size) override { return file_->Write(data, size); }

 private:
  std::unique_ptr<platform::OutputFile> file_;
};

// The viewer's side of the save loop: the progress window, the file, the
// free space of the file's volume.
class ViewerSaveFrame : public SaveFrame {
 public:
  ViewerSaveFrame(TfmDumpMem& viewer, const std::string& fileName) : viewer_(viewer), fileName_(fileName) {}

  bool FreeSpace(uint64_t& bytes) override { return platform::FreeBytesOfFileVolume(fileName_, bytes); }
  void BeginSave() override {
    ::EnableWindow(viewer_.Handle(), FALSE);
    wait_ = std::make_unique<TWaitCursor>();
    search::fmProgress->Prepare(search::ProgressLayout::Detailed, false, "Saving...");
  }
  std::unique_ptr<SaveSink> CreateFile(const std::string& fileName) override {
    std::unique_ptr<platform::OutputFile> f = platform::OutputFile::Create(fileName);
    if (!f) return nullptr;
    return std::make_unique<FileSink>(std::move(f));
  }
  void PumpMessages() override { TMessageGate::PumpWaiting(); }
  void ShowSaveProgress(uint64_t address, uint64_t start, uint64_t finish, const RegionInfo& info) override {
    search::fmProgress->SetGauge(GaugePercent(address, start, finish, kEditionAddress));
    search::fmProgress->ShowLabels(
        ChunkLabels(address, start, info, viewer_.FModules, 0, kEditionAddress, platform::SystemDecimalSeparator()));
  }
  void EndSave() override {
    search::fmProgress->SetGauge(100);
    ::UpdateWindow(search::fmProgress->Handle());
    search::fmProgress->btStopClick(search::fmProgress->btStop);
    ::EnableWindow(viewer_.Handle(), TRUE);
    wait_.reset();
  }

 private:
  TfmDumpMem& viewer_;
  std::string fileName_;
  std::unique_ptr<TWaitCursor> wait_;
};

}  // namespace

void TfmDumpMem::SaveMemory(const std::string& fileName, uint64_t start, uint64_t finish) {
  ViewerSaveFrame frame(*this, fileName);
  const SaveResult r =
      ts::SaveMemory(platform::ProcessMemoryOpener(FIdentity), fileName, start, finish, FPageSize, frame);
  switch (r) {
    case SaveResult::ProcessClosed:
      Application->MessageBox(kProcessClosed, "Warning", MB_OK | MB_ICONWARNING);
      break;
    case SaveResult::NoDiskSpace:
      Application->MessageBox("Does not suffice disk space.", nullptr, MB_OK | MB_ICONERROR);
      break;
    case SaveResult::CannotCreate:
      Application->MessageBox("Cannot create file " + fileName, nullptr, MB_OK | MB_ICONERROR);
      break;
    case SaveResult::WriteFailed:
      Application->MessageBox(platform::SystemErrorText(), nullptr, MB_OK | MB_ICONERROR);
      break;
    case SaveResult::BadRange:
      Application->MessageBox(kBadSaveRangeText, nullptr, MB_OK | MB_ICONERROR);
      break;
    case SaveResult::Stopped:
    case SaveResult::Done:
      break;
  }
}

void TfmDumpMem::btSaveMemClick(TObject*) {
  auto dialog = ui::CreateUnique<TfmSaveMem>(Application);
  dialog->SetFormStyle(FormStyle());
  dialog->FillModuleCombo(FModules);
  dialog->FPageStart = FAddress;
  dialog->FPageEnd = kEditionAddress.Wrap(FAddress + FPageSize);
  if (dialog->ShowModal() != mrOk) return;
  const uint64_t finish = AddressValue(dialog->edFinish->Text());
  const uint64_t start = AddressValue(dialog->edStart->Text());
  const std::string fileName = dialog->FFileName;
  dialog.reset();
  SaveMemory(fileName, start, finish);
}

// ---- opening -------------------------------------------------------------------------------

std::unique_ptr<TfmDumpMem> OpenDumpMemory(const platform::ProcessEntry& entry, const std::string& path,
                                           uint64_t address, bool useFirstModule, std::optional<TFormStyle> style) {
  auto fm = ui::CreateUnique<TfmDumpMem>(Application);
  if (style) fm->SetFormStyle(*style);
  fm->SetCaption(fm->Caption() + " - " + path);
  fm->FProcessName = path;
  const DWORD pid = entry.ProcessId();
  if (!platform::IdentifyProcess(pid, fm->FIdentity)) throw std::runtime_error(platform::SystemErrorText());
  if (platform::IsNT()) {
    fm->FProcessID = pid;
    fm->FillModulesPsapi();
  } else {
    fm->FProcessEntry = entry.RecordCopy();
    fm->FillModulesToolHelp();
  }
  uint64_t start;
  if (useFirstModule) {
    if (fm->cbStart->ItemCount() > 0) fm->cbStart->SetItemIndex(0);
    search::SetSearchStart(fm->cbStart->Text());
    start = AddressValue(fm->cbStart->Text());
  } else {
    search::SetSearchStart(AddressText(address));
    fm->cbStart->SetText(AddressText(address));
    start = address;
  }
  fm->GetPageSize();
  fm->ShowAddress(start);
  return fm;
}

void ExecuteDumpMemory(const platform::ProcessEntry& entry, const std::string& path, uint64_t address,
                       bool useFirstModule, std::optional<TFormStyle> style) {
  OpenDumpMemory(entry, path, address, useFirstModule, style)->ShowModal();
}

}  // namespace ts::memory
