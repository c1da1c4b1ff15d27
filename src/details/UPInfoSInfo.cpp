#include "details/UPInfoSInfo.h"

#include <memory>

#include <stdexcept>

#include "base/path_text.h"
#include "base/address_width.h"
#include "base/hex_text.h"
#include "details/stoppable_fill.h"
#include "platform/wide_text.h"
#include "ui/message_gate.h"
#include "pe/UFileInfo.h"
#include "platform/platform.h"
#include "platform/shell_icons.h"
#include "windows/UThreadWin.h"

namespace ts::details {

using namespace ts::ui;

namespace {

std::string Hex8(uint64_t v) { return IntToHex(v, kIdDigits); }

int ColumnFormat(ColumnAlign a) {
  switch (a) {
    case ColumnAlign::Right: return LVCFMT_RIGHT;
    case ColumnAlign::Center: return LVCFMT_CENTER;
    case ColumnAlign::Left: break;
  }
  return LVCFMT_LEFT;
}

[[noreturn]] void RaiseSystemError() { throw std::runtime_error(platform::SystemErrorText()); }

const char kCaption[] = "Process Info and System Info";
const char kInitialValue[] = "-";

}  // namespace

const TClassInfo& TfmPISI::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmPISI", &TForm::StaticClass());
    // The published handlers: the names tools list, and what the form binds.
    c.Methods({
        TS_METHOD(TfmPISI, FormCreate),
        TS_METHOD(TfmPISI, tbChange),
        TS_METHOD(TfmPISI, LVColumnClick),
        TS_METHOD(TfmPISI, LVCustomDrawItem),
        TS_METHOD(TfmPISI, btStopFillClick),
        TS_METHOD(TfmPISI, BitBtn1Click),
        TS_METHOD(TfmPISI, pmThreadsPopup),
        TS_METHOD(TfmPISI, miThreadTerminateClick),
        TS_METHOD(TfmPISI, miThTimeCriticalClick),
        TS_METHOD(TfmPISI, miThreadWindowsClick),
        TS_METHOD(TfmPISI, pmModulesPopup),
        TS_METHOD(TfmPISI, miFileInfoClick),
        TS_METHOD(TfmPISI, btFileInfoClick),
        TS_METHOD(TfmPISI, miModuleUnloadClick),
    });
    return c;
  }();
  return info;
}

TfmPISI::TfmPISI(TComponent* owner) : TForm(owner) {
  SetName("fmPISI");
  SetCaption(kCaption);
  SetBounds(0, 0, 550, 470);
  SetConstraints(550, 388);
  SetPosition(poScreenCenter);
  CreateControls();
  CreateInfoPage();
  CreateMenus();
  Bind(OnCreate, &TfmPISI::FormCreate);
}

TfmPISI::~TfmPISI() = default;

void TfmPISI::CreateControls() {
  SmallIl = Make<TImageList>(this, "SmallIl", 16);
  ilThread = Make<TImageList>(this, "ilThread", 16);
  ilThread->AddIcon(static_cast<HICON>(::LoadImageA(nullptr, IDI_ASTERISK, IMAGE_ICON, 16, 16, LR_SHARED)));

  pnBottom = Make<TPanel>(this, "pnBottom");
  pnBottom->SetBevelOuter(bvNone);
  pnBottom->SetHeight(36);
  pnBottom->SetAlign(alBottom);
  pnBottom->SetParent(this);

  lbCount = Make<TLabel>(this, "lbCount");
  lbCount->SetBounds(8, 12, 200, 13);
  lbCount->SetParent(pnBottom);

  btFileInfo = Make<TButton>(this, "btFileInfo", pnBottom, {220, 6, 75, 25}, "File Info");
  Bind(btFileInfo->OnClick, &TfmPISI::btFileInfoClick);
  btFileInfo->SetVisible(false);
  btStopFill = Make<TButton>(this, "btStopFill", pnBottom, {364, 6, 75, 25}, "Stop Fill");
  Bind(btStopFill->OnClick, &TfmPISI::btStopFillClick);
  btStopFill->SetCancel(true);
  BitBtn1 = Make<TBitBtn>(this, "BitBtn1", pnBottom, {450, 6, 85, 25}, "Close");
  Bind(BitBtn1->OnClick, &TfmPISI::BitBtn1Click);

  pc = Make<TPageControl>(this, "pc");
  pc->SetVisible(false);
  pc->SetAlign(alClient);
  pc->SetParent(this);
  auto page = [&](const char* name, const char* caption) {
    TTabSheet* t = Make<TTabSheet>(this, name);
    t->SetCaption(caption);
    t->SetPageControl(pc);
    return t;
  };
  ts1 = page("ts1", "Modules");
  ts2 = page("ts2", "Threads");
  ts3 = page("ts3", "Heaps");
  ts4 = page("ts4", "Memory");
  tbsInfo = page("tbsInfo", "Information");
  pc->SetActivePage(ts1);
  Bind(pc->OnChange, &TfmPISI::tbChange);

  LV = Make<TListView>(this, "LV");
  LV->SetAlign(alClient);
  LV->SetParent(ts1);
  LV->SetGridLines(true);
  LV->SetMultiSelect(true);
  LV->SetRowSelect(true);
  Bind(LV->OnColumnClick, &TfmPISI::LVColumnClick);
  Bind(LV->OnCustomDrawItem, &TfmPISI::LVCustomDrawItem);
}

void TfmPISI::CreateInfoPage() {
  int labelNo = 0;
  // A row of a group: its caption in bold, then its value.
  auto pair = [&](TGroupBox* g, int row, const char* caption, const char* valueName) {
    const int top = 20 + row * 18;
    TLabel* c = Make<TLabel>(this, "Label" + std::to_string(++labelNo), g, {16, top, 130, 15}, caption);
    c->Font().SetStyleBits(fsBold);
    return Make<TLabel>(this, valueName, g, {160, top, 340, 15}, kInitialValue);
  };
  gbSystem = Make<TGroupBox>(this, "gbSystem", tbsInfo, {8, 8, 520, 168}, "System Info");
  lbPageSize = pair(gbSystem, 0, "PageSize", "lbPageSize");
  lbMemLoad = pair(gbSystem, 1, "MemoryLoad", "lbMemLoad");
  lbTotalPhys = pair(gbSystem, 2, "TotalPhys", "lbTotalPhys");
  lbAvailPhys = pair(gbSystem, 3, "AvailPhys", "lbAvailPhys");
  lbTotalPageFile = pair(gbSystem, 4, "TotalPageFile", "lbTotalPageFile");
  lbAvailPageFile = pair(gbSystem, 5, "AvailPageFile", "lbAvailPageFile");
  lbTotalVirtual = pair(gbSystem, 6, "TotalVirtual", "lbTotalVirtual");
  lbAvailVirtual = pair(gbSystem, 7, "AvailVirtual", "lbAvailVirtual");
  gbProcess = Make<TGroupBox>(this, "gbProcess", tbsInfo, {8, 184, 520, 186}, "Process Info");
  lbSize = pair(gbProcess, 0, "Size", "lbSize");
  lbUsage = pair(gbProcess, 1, "Usage", "lbUsage");
  lbProcessID = pair(gbProcess, 2, "ProcessId", "lbProcessID");
  lbDefaultHeapId = pair(gbProcess, 3, "HeapId", "lbDefaultHeapId");
  lbModuleId = pair(gbProcess, 4, "ModuleId", "lbModuleId");
  lbCountThreads = pair(gbProcess, 5, "CountThreads", "lbCountThreads");
  lbProcessPID = pair(gbProcess, 6, "ProcessParentId", "lbProcessPID");
  lbPrioritet = pair(gbProcess, 7, "Prioritet", "lbPrioritet");
  lbFlag = pair(gbProcess, 8, "Flag", "lbFlag");
}

void TfmPISI::CreateMenus() {
  pmThreads = Make<TPopupMenu>(this, "pmThreads");
  Bind(pmThreads->OnPopup, &TfmPISI::pmThreadsPopup);
  TMenuItem* root = pmThreads->Items();
  miThreadTerminate = NewItem(this, "miThreadTerminate", "Terminate", root);
  Bind(miThreadTerminate->OnClick, &TfmPISI::miThreadTerminateClick);
  miThreadTerminate->SetDefault(true);
  NewItem(this, "N1", "-", root);
  miThreadPri = NewItem(this, "miThreadPri", "Prioritet", root);
  TMenuItem** levelItems[] = {&miThIdle,        &miThLowest,  &miThBelowNormal, &miThNormal,
                              &miThAboveNormal, &miThHighest, &miThTimeCritical};
  const auto levels = ThreadPriorityLevels();
  for (size_t i = 0; i < levels.size(); ++i) {
    TMenuItem* item = NewItem(this, levels[i].name, levels[i].caption, miThreadPri);
    Bind(item->OnClick, &TfmPISI::miThTimeCriticalClick);
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    item->SetTag(levels[i].level);
    *levelItems[i] = item;
  }
  NewItem(this, "N2", "-", root);
  miThreadWindows = NewItem(this, "miThreadWindows", "Windows", root);
  Bind(miThreadWindows->OnClick, &TfmPISI::miThreadWindowsClick);

  pmModules = Make<TPopupMenu>(this, "pmModules");
  Bind(pmModules->OnPopup, &TfmPISI::pmModulesPopup);
  miFileInfo = NewItem(this, "miFileInfo", "File Information", pmModules->Items());
  Bind(miFileInfo->OnClick, &TfmPISI::miFileInfoClick);
  miFileInfo->SetDefault(true);
  NewItem(this, "N3", "-", pmModules->Items());
  miModuleUnload = NewItem(this, "miModuleUnload", "Unload", pmModules->Items());
  Bind(miModuleUnload->OnClick, &TfmPISI::miModuleUnloadClick);
  miModuleUnload->SetVisible(false);
}

// The toolkit draws every popup menu itself, with images, checks and default
// marks, so the menus need no hand-over here.
void TfmPISI::FormCreate(TObject*) {}

DWORD TfmPISI::ProcessId() const {
  if (platform::IsNT()) return FProcessID;
  return FProcessEntry ? FProcessEntry->th32ProcessID : 0;
}

// ---- information page --------------------------------------------------------

void TfmPISI::ShowProcessInfoNT() {
  const auto record = platform::FindSystemProcess(FProcessID);
  if (!record) return;
  ShowProcessTexts(
      ProcessInfoFromNative(record->process_id, record->parent_id, record->thread_count, record->base_priority));
}

void TfmPISI::ShowProcessInfo9x() {
  if (!FProcessEntry) return;
  const PROCESSENTRY32W& e = *FProcessEntry;
  ShowProcessTexts(ProcessInfoFrom9x(
      ProcessRecordFields{e.dwSize, e.cntUsage, e.th32ProcessID, static_cast<uint64_t>(e.th32DefaultHeapID),
                          e.th32ModuleID, e.cntThreads, e.th32ParentProcessID, static_cast<int32_t>(e.pcPriClassBase),
                          e.dwFlags},
      kEditionAddress));
}

void TfmPISI::ShowProcessTexts(const ProcessInfoTexts& t) {
  lbSize->SetCaption(t.size);
  lbUsage->SetCaption(t.usage);
  lbProcessID->SetCaption(t.processId);
  lbDefaultHeapId->SetCaption(t.defaultHeapId);
  lbModuleId->SetCaption(t.moduleId);
  lbCountThreads->SetCaption(t.countThreads);
  lbProcessPID->SetCaption(t.parentId);
  lbPrioritet->SetCaption(t.prioritet);
  lbFlag->SetCaption(t.flag);
}

void TfmPISI::ShowSystemInfo() {
  try {
    const platform::MemoryFigures m = platform::GlobalMemoryStatus();
    const SystemInfoTexts t =
        FormatSystemInfo(SystemFigures{platform::PageSize(), m.memory_load, m.total_phys, m.avail_phys,
                                       m.total_page_file, m.avail_page_file, m.total_virtual, m.avail_virtual});
    lbPageSize->SetCaption(t.pageSize);
    lbMemLoad->SetCaption(t.memLoad);
    lbTotalPhys->SetCaption(t.totalPhys);
    lbAvailPhys->SetCaption(t.availPhys);
    lbTotalPageFile->SetCaption(t.totalPageFile);
    lbAvailPageFile->SetCaption(t.availPageFile);
    lbTotalVirtual->SetCaption(t.totalVirtual);
    lbAvailVirtual->SetCaption(t.availVirtual);
  } catch (const std::exception&) {
    // The figures are informative; a failure leaves the labels as they are.
  }
}

// ---- pages and fills ------------------------------------------------------------

void TfmPISI::tbChange(TObject*) { ShowPage(); }

void TfmPISI::ShowPage() {
  pc->SetEnabled(false);
  LV->SetSmallImages(nullptr);
  const bool nt = platform::IsNT();
  ts3->SetTabVisible(!nt);
  ts4->SetTabVisible(nt);
  pc->SetVisible(true);
  struct EnableAgain {
    TPageControl* pc;
    ~EnableAgain() { pc->SetEnabled(true); }
  } enableAgain{pc};

  const DetailsPage page = ActivePage();
  if (page == DetailsPage::Information || pc->ActivePage() == nullptr) return;
  LV->SetParent(pc->ActivePage());
  switch (page) {
    case DetailsPage::Modules:
      LV->SetPopupMenu(pmModules);
      LV->SetSmallImages(SmallIl);
      if (nt) FillModulesNT();
      else FillModules9x();
      break;
    case DetailsPage::Threads:
      LV->SetPopupMenu(pmThreads);
      LV->SetSmallImages(ilThread);
      if (nt) FillThreadsNT();
      else FillThreads9x();
      break;
    case DetailsPage::Heaps:
      LV->SetPopupMenu(nullptr);
      FillHeaps9x();
      break;
    case DetailsPage::Memory:
      LV->SetPopupMenu(nullptr);
      FillWorkingSetNT();
      break;
    case DetailsPage::Information: break;
  }
}

void TfmPISI::Fill(DetailsPage page, const std::function<void()>& rows) {
  TWaitCursor wait;
  LV->BeginUpdate();
  struct Finish {
    TfmPISI* fm;
    ~Finish() {
      fm->LV->EndUpdate();
      fm->FStop = false;
    }
  } finish{this};
  LV->ClearColumns();
  LV->Clear();
  // The pages that can list many thousand rows keep no texts in the control.
  LV->SetOwnerData(page == DetailsPage::Heaps || page == DetailsPage::Memory);
  for (const ColumnDef& c : PageColumns(page, platform::IsNT())) LV->AddColumn(c.caption, 60, ColumnFormat(c.align));
  try {
    rows();
  } catch (...) {
    rows_.clear();
    LV->Clear();
    throw;
  }
  LV->AddItems(std::move(rows_));
  rows_.clear();
  lbCount->SetCaption(PageCountText(page, LV->Count()));
  for (int i = 0; i < LV->ColumnCount(); ++i) LV->SetColumnWidth(i, LVSCW_AUTOSIZE_USEHEADER);
}

TListRow& TfmPISI::AddRow(const std::string& caption, int image) {
  TListRow& row = rows_.emplace_back();
  row.caption = caption;
  row.image = image;
  return row;
}

StoppableFill TfmPISI::LongFill() {
  return StoppableFill(kPumpRows, [] { TMessageGate::PumpWaiting(); }, [this] { return FStop; });
}

void TfmPISI::AddModuleIcon(TListRow& row, HICON icon) {
  platform::UniqueIcon own(icon);
  row.image = SmallIl->AddIcon(own ? own.get() : FDefaultIcon);
}

namespace {
HICON LoadDefaultIcon() {
  return static_cast<HICON>(
      ::LoadImageA(nullptr, IDI_WINLOGO, IMAGE_ICON, 64, 64, LR_SHARED | LR_DEFAULTSIZE));
}
}  // namespace

void TfmPISI::FillModulesNT() {
  Fill(DetailsPage::Modules, [this] {
    platform::UniqueHandle h = platform::OpenProcess(platform::kProcessQueryAndRead, ProcessId());
    if (!h) RaiseSystemError();
    SmallIl->Clear();
    FDefaultIcon = LoadDefaultIcon();
    for (HMODULE m : platform::EnumProcessModules(h.get())) {
      const std::string path = platform::GetModuleFileNameExW(h.get(), m);
      if (path.empty()) continue;
      const auto info = platform::GetModuleInformation(h.get(), m);
      if (!info) continue;
      TListRow& row = AddRow(FileNamePart(path));
      row.subItems.push_back(AddressText(reinterpret_cast<uintptr_t>(info->lpBaseOfDll)));
      row.subItems.push_back(std::to_string(info->SizeOfImage));
      row.subItems.push_back(AddressText(reinterpret_cast<uintptr_t>(info->EntryPoint)));
      for (int i = 0; i < 4; ++i) row.subItems.push_back("0");
      row.subItems.push_back(std::to_string(reinterpret_cast<uintptr_t>(m)));
      row.subItems.push_back(path);
      AddModuleIcon(row, platform::ExtractAssociatedFileIcon(path));
    }
  });
}

void TfmPISI::FillModules9x() {
  Fill(DetailsPage::Modules, [this] {
    bool ok = false;
    const auto modules = platform::SnapshotModules(ProcessId(), &ok);
    if (!ok && platform::HasToolhelp()) RaiseSystemError();
    SmallIl->Clear();
    FDefaultIcon = LoadDefaultIcon();
    for (const MODULEENTRY32W& m : modules) {
      TListRow& row = AddRow(platform::FromWide(m.szModule));
      row.subItems.push_back(AddressText(reinterpret_cast<uintptr_t>(m.modBaseAddr)));
      row.subItems.push_back(std::to_string(m.modBaseSize));
      row.subItems.push_back(std::to_string(m.GlblcntUsage));
      row.subItems.push_back(std::to_string(m.ProccntUsage));
      row.subItems.push_back(Hex8(m.th32ModuleID));
      row.subItems.push_back(Hex8(m.th32ProcessID));
      row.subItems.push_back(std::to_string(reinterpret_cast<uintptr_t>(m.hModule)));
      const std::string path = platform::FromWide(m.szExePath);
      row.subItems.push_back(path);
      AddModuleIcon(row, platform::ExtractFirstIcon(path));
    }
  });
}

void TfmPISI::FillThreadsNT() {
  Fill(DetailsPage::Threads, [this] {
    const DWORD pid = ProcessId();
    const auto record = platform::FindSystemProcess(pid);
    if (!record) return;
    for (const platform::NtThreadInfo& t : record->threads) {
      TListRow& row = AddRow(Hex8(t.thread_id), 0);
      row.data = reinterpret_cast<void*>(static_cast<uintptr_t>(t.thread_id));
      row.subItems.push_back(BasePriorityText(t.priority));
      row.subItems.push_back(ThreadDeltaText(t.base_priority - t.priority));
      row.subItems.push_back("0");
      row.subItems.push_back(Hex8(pid));
    }
  });
}

void TfmPISI::FillThreads9x() {
  Fill(DetailsPage::Threads, [this] {
    bool ok = false;
    const auto threads = platform::SnapshotThreads(ProcessId(), &ok);
    if (!ok && platform::HasToolhelp()) RaiseSystemError();
    for (const THREADENTRY32& t : threads) {
      TListRow& row = AddRow(Hex8(t.th32ThreadID), 0);
      row.data = reinterpret_cast<void*>(static_cast<uintptr_t>(t.th32ThreadID));
      row.subItems.push_back(BasePriorityText(t.tpBasePri));
      row.subItems.push_back(ThreadDeltaText(t.tpDeltaPri));
      row.subItems.push_back(std::to_string(t.cntUsage));
      row.subItems.push_back(Hex8(t.th32OwnerProcessID));
    }
  });
}

void TfmPISI::FillHeaps9x() {
  Fill(DetailsPage::Heaps, [this] {
    bool ok = false;
    const auto lists = platform::SnapshotHeapLists(ProcessId(), &ok);
    if (!ok && platform::HasToolhelp()) RaiseSystemError();
    StoppableFill fill = LongFill();
    for (const HEAPLIST32& list : lists) {
      for (const HEAPENTRY32& e : platform::HeapEntries(list)) {
        TListRow& row = AddRow(AddressText(list.th32HeapID));
        row.subItems.push_back(AddressText(e.dwAddress));
        row.subItems.push_back(std::to_string(e.dwBlockSize));
        row.subItems.push_back(HeapFlagsText(e.dwFlags));
        row.subItems.push_back(std::to_string(e.dwLockCount));
        row.subItems.push_back(std::to_string(reinterpret_cast<uintptr_t>(e.hHandle)));
        if (!fill.RowAdded()) return;
      }
    }
  });
}

void TfmPISI::FillWorkingSetNT() {
  Fill(DetailsPage::Memory, [this] {
    platform::UniqueHandle h = platform::OpenProcess(platform::kProcessQueryAndRead, ProcessId());
    if (!h) RaiseSystemError();
    const auto entries = platform::QueryWorkingSet(h.get());
    if (!entries) return;
    StoppableFill fill = LongFill();
    for (uintptr_t entry : *entries) {
      const uint64_t page = WorkingSetPage(entry);
      TListRow& row = AddRow(AddressText(page));
      row.subItems.push_back(WorkingSetFlagsText(entry));
      row.subItems.push_back(platform::GetMappedFileNameW(h.get(), static_cast<uintptr_t>(page)));
      if (!fill.RowAdded()) return;
    }
  });
}

// ---- sorting, drawing, closing -----------------------------------------------------

void TfmPISI::LVColumnClick(TObject*, int column) {
  const DetailsSort::Order order = FSort.Click(PageColumns(ActivePage(), platform::IsNT()), column);
  LV->CustomSort([&order](TListItem* a, TListItem* b) {
    if (!order.compare) return DetailsSort::Compare(order, a->Caption(), b->Caption());
    const int key = order.key;
    return DetailsSort::Compare(order, key < 0 ? a->Caption() : a->SubItem(key),
                                key < 0 ? b->Caption() : b->SubItem(key));
  });
}

void TfmPISI::LVCustomDrawItem(TObject*, TCustomDrawItem& info) { LV->MarkSelectedRow(info); }

void TfmPISI::btStopFillClick(TObject*) { FStop = true; }

void TfmPISI::BitBtn1Click(TObject*) {
  FStop = true;
  Close();
}

// ---- thread actions ------------------------------------------------------------------

namespace {
DWORD RowThreadId(const TListItem* row) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(row->Data())); }
}  // namespace

void TfmPISI::pmThreadsPopup(TObject*) {
  TListItem* row = LV->Selected();
  miThreadWindows->SetEnabled(row != nullptr && LV->SelCount() < 2);
  miThreadTerminate->SetEnabled(row != nullptr);
  miThreadPri->SetEnabled(row != nullptr);
  if (!row || !platform::IsNT()) return;
  platform::UniqueHandle h = platform::OpenThread(RowThreadId(row));
  if (!h) return;
  const int index = ThreadPriorityIndex(platform::GetThreadPriority(h.get()));
  if (index >= 0) miThreadPri->Items()[index]->SetChecked(true);
}

void TfmPISI::miThreadTerminateClick(TObject*) {
  if (!platform::IsNT()) return;
  std::string report;
  if (platform::HasOpenThread()) {
    for (int i = LV->Count() - 1; i >= 0; --i) {
      TListItem* row = LV->Item(i);
      if (!row || !row->Selected()) continue;
      const std::string name = row->Caption();
      platform::UniqueHandle h = platform::OpenThread(RowThreadId(row));
      if (!h) {
        report += name + " - " + platform::SystemErrorText() + "\r";
      } else if (platform::TerminateThread(h.get())) {
        LV->DeleteItem(row);
        report += name + " - terminated\r";
      } else {
        report += name + " - " + platform::SystemErrorText() + "\r";
      }
    }
  }
  Application->MessageBox(report, "Information", MB_OK | MB_ICONINFORMATION);
}

void TfmPISI::miThTimeCriticalClick(TObject* sender) {
  if (!LV->Selected() || !platform::IsNT() || !platform::HasOpenThread()) return;
  const int level = static_cast<TMenuItem*>(sender)->Tag();
  // A thread that cannot be opened or changed reports the system's text.
  std::string report;
  for (TListItem* row : LV->SelectedItems()) {
    platform::UniqueHandle h = platform::OpenThread(RowThreadId(row));
    if (!h || !platform::SetThreadPriority(h.get(), level))
      report += row->Caption() + " - " + platform::SystemErrorText() + "\r";
  }
  if (!report.empty()) Application->MessageBox(report, nullptr, MB_OK | MB_ICONERROR);
}

void TfmPISI::miThreadWindowsClick(TObject*) { ShowThreadWindows(); }

void TfmPISI::ShowThreadWindows() {
  TListItem* row = LV->Selected();
  if (!row || ActivePage() != DetailsPage::Threads) return;
  windows::ExecuteThreadWindowsForThread(RowThreadId(row), FormStyle());
}

// ---- module actions --------------------------------------------------------------------

void TfmPISI::pmModulesPopup(TObject*) {
  const bool selected = LV->Selected() != nullptr;
  miFileInfo->SetEnabled(selected);
  miModuleUnload->SetEnabled(selected);
}

void TfmPISI::miFileInfoClick(TObject*) {
  TListItem* row = LV->Selected();
  if (!row || row->SubItems().empty()) return;
  auto fm = ui::CreateUnique<pe::TfmFileInfo>(Application);
  fm->LoadPeFile(row->SubItems().back());
  fm->ShowModal();
}

void TfmPISI::btFileInfoClick(TObject* sender) { miFileInfoClick(sender); }

void TfmPISI::miModuleUnloadClick(TObject*) {}

// ---- opening ----------------------------------------------------------------------------

void ExecuteProcessDetails(const platform::ProcessEntry& entry, const std::string& captionSuffix,
                           std::optional<TFormStyle> style) {
  auto fm = ui::CreateUnique<TfmPISI>(Application);
  if (style) fm->SetFormStyle(*style);
  fm->SetCaption(fm->Caption() + " - " + captionSuffix);
  if (platform::IsNT()) {
    fm->FProcessID = entry.ProcessId();
    fm->ShowProcessInfoNT();
  } else {
    fm->FProcessEntry = entry.RecordCopy();
    fm->ShowProcessInfo9x();
  }
  fm->ShowSystemInfo();
  // A failing first fill raises to the opener; the window goes unseen.
  fm->ShowPage();
  fm->ShowModal();
}

}  // namespace ts::details
