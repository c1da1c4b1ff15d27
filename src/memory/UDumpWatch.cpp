// The memory viewer's watch list: rows of addresses with their values, the
// timer that writes the checked values, Refresh reading them, the list's
// commands and dialogs, and the list files.
#include <windows.h>

#include <stdexcept>

#include "base/ansi_case.h"
#include "base/convert.h"
#include "base/hex_text.h"
#include "base/path_text.h"
#include "memory/UChange.h"
#include "memory/UDump.h"
#include "memory/USpecific.h"
#include "memory/page_grid.h"
#include "memory/watch_file.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/output_file.h"
#include "platform/system_error.h"

namespace ts::memory {

using namespace ts::ui;

namespace {

constexpr ULONGLONG kFillPumpMs = 20;
const char kListFilter[] = "(Taskscope files *.tkd)|*.tkd|(All files *.*)|*.*";

uint64_t AddressValue(const std::string& text) { return WatchAddressValue(text, kEditionAddress); }

void ShowError(const std::string& text) { Application->MessageBox(text, nullptr, MB_OK | MB_ICONERROR); }

// Both list dialogs: the filter, the extension, the program's folder.
void PrepareListDialog(TOpenDialog& dialog) {
  dialog.SetFilter(kListFilter);
  dialog.SetDefaultExt("tkd");
  dialog.SetInitialDir(platform::ProgramFolder());
}

// A dialog of the watch list, with the viewer's form style.
template <class F>
std::unique_ptr<F> WatchDialog(TfmDumpMem& owner) {
  auto dialog = std::make_unique<F>(&owner);
  dialog->SetFormStyle(owner.FormStyle());
  return dialog;
}

}  // namespace

// ---- rows ----------------------------------------------------------------------------------

void TfmDumpMem::AddWatch(uint64_t address, bool isString, const std::string& oldValue,
                          const std::string& newValue) {
  const std::string text = AddressText(address);
  if (FWatchIndex.Count() != static_cast<size_t>(LV->Count())) {
    FWatchIndex.Clear();
    for (int i = 0; i < LV->Count(); ++i) FWatchIndex.Append(LV->Item(i)->Caption());
  }
  const long found = FWatchIndex.First(text);
  if (found >= 0 &&
      Application->MessageBox(RewriteQuestion(text), "Warning", MB_YESNO | MB_ICONWARNING) == IDYES) {
    TListItem* row = LV->Item(static_cast<int>(found));
    row->SetSubItem(kWatchType - 1, WatchTypeText(isString));
    row->SetSubItem(kWatchOldValue - 1, oldValue);
    row->SetSubItem(kWatchNewValue - 1, newValue);
    return;
  }
  TListItem* row = LV->AddItem();
  row->SetCaption(text);
  row->AddSubItem(WatchTypeText(isString));
  row->AddSubItem(oldValue);
  row->AddSubItem(newValue);
  row->AddSubItem("");
  FWatchIndex.Append(text);
}

void TfmDumpMem::UpdateCount() {
  LV->AutoSizeColumns();
  lbCount->SetCaption(CountText(static_cast<size_t>(LV->Count())));
}

// ---- reading and writing the process --------------------------------------------------------

void TfmDumpMem::ReadWatchValues() {
  std::unique_ptr<platform::ProcessMemorySource> source = OpenViewedProcess();
  if (!source) return;
  std::string bytes;
  for (int i = 0; i < LV->Count(); ++i) {
    TListItem* row = LV->Item(i);
    const std::string& type = row->Text(kWatchType);
    bytes.assign(WatchByteCount(type, row->Text(kWatchOldValue)), '\0');
    const uint64_t address = AddressValue(row->Caption());
    if (!bytes.empty() && !source->Read(address, bytes.data(), bytes.size())) continue;
    row->SetSubItem(kWatchNewValue - 1, ReadValueText(type, bytes));
  }
  source.reset();
  UpdateCount();
}

// The timer stays off while a step runs, so a message box of the step is
// shown once and no step starts inside another; a step that fails leaves it
// off with cbOnTimer unchecked.
void TfmDumpMem::WriteCheckedValues() {
  tm->SetEnabled(false);
  const auto stop = [&] { cbOnTimer->SetChecked(false); };
  if (LV->Count() == 0) return stop();
  // One opening for the whole step.
  const std::unique_ptr<platform::ProcessMemorySource> source = OpenViewedProcess(false);
  if (!source) {
    stop();
    Application->MessageBox("Process closed", "Warning", MB_OK | MB_ICONWARNING);
    return;
  }
  for (int i = 0; i < LV->Count(); ++i) {
    TListItem* row = LV->Item(i);
    if (!row->Checked()) continue;
    const std::string& type = row->Text(kWatchType);
    const std::string& value = row->Text(kWatchNewValue);
    bool written = false;
    try {
      written = WriteHexValue(*source, AddressValue(row->Caption()), IsStringRow(type) ? StrToHexText(value) : value);
    } catch (const EConvertError& e) {
      stop();
      Application->HandleException(e);
      return;
    }
    if (!written) return stop();
  }
  tm->SetEnabled(cbOnTimer->Checked());
}

bool TfmDumpMem::WriteHexValue(MemorySource& source, uint64_t address, const std::string& hex) {
  const std::string bytes = TimerWriteBytes(kWatchHex, hex);
  if (bytes.empty() || source.Write(address, bytes.data(), bytes.size())) return true;
  ShowError(source.ErrorText());
  return false;
}

// ---- the list's commands ------------------------------------------------------------------

void TfmDumpMem::pmPopup(TObject*) {
  const WatchMenuState s = WatchMenu(LV->Selected() != nullptr, static_cast<size_t>(LV->Count()));
  miGotoAddr->SetEnabled(s.gotoAddress);
  miAdd->SetEnabled(s.add);
  miChange->SetEnabled(s.change);
  miRemove->SetEnabled(s.remove);
  miSpec->SetEnabled(s.specific);
  miRemoveAll->SetEnabled(s.removeAll);
}

void TfmDumpMem::miGotoAddrClick(TObject*) {
  TListItem* row = LV->Selected();
  if (!row) return;
  const uint64_t address = AddressValue(row->Caption());
  const uint64_t page = GoPageAddress(address);
  ShowAddress(page);
  if (PageShown()) SelectAddress(page, address);
}

void TfmDumpMem::miAddClick(TObject*) {
  auto fm = WatchDialog<TfmChange>(*this);
  fm->SetCaption("Add");
  fm->SetTypeIndex(TfmChange::kTypeString);
  if (fm->ShowModal() != mrOk) return;
  const uint64_t address = AddressValue(fm->edAddr->Text());
  const int before = LV->Count();
  AddWatch(address, fm->cbType->ItemIndex() == TfmChange::kTypeString, fm->edOldValue->Text(),
           fm->edNewValue->Text());
  // The row added, or the one rewritten.
  TListItem* row = LV->Count() > before ? LV->Item(LV->Count() - 1)
                                        : LV->Item(static_cast<int>(FWatchIndex.First(AddressText(address))));
  if (row) row->SetSubItem(kWatchHint - 1, fm->edHint->Text());
  UpdateCount();
}

void TfmDumpMem::miChangeClick(TObject*) {
  TListItem* row = LV->Selected();
  if (!row) return;
  auto fm = WatchDialog<TfmChange>(*this);
  fm->edAddr->SetText(row->Caption());
  fm->SetTypeIndex(IsStringRow(row->Text(kWatchType)) ? TfmChange::kTypeString : TfmChange::kTypeHex);
  fm->edOldValue->SetText(row->Text(kWatchOldValue));
  fm->edNewValue->SetText(row->Text(kWatchNewValue));
  fm->edHint->SetText(row->Text(kWatchHint));
  if (fm->ShowModal() != mrOk) return;
  row->SetCaption(fm->edAddr->Text());
  row->SetSubItem(kWatchType - 1, fm->cbType->Text());
  row->SetSubItem(kWatchOldValue - 1, fm->edOldValue->Text());
  row->SetSubItem(kWatchNewValue - 1, fm->edNewValue->Text());
  row->SetSubItem(kWatchHint - 1, fm->edHint->Text());
  FWatchIndex.Clear();
  UpdateCount();
}

void TfmDumpMem::miRemoveClick(TObject*) {
  const std::vector<TListItem*> rows = LV->SelectedItems();
  LV->BeginUpdate();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) LV->DeleteItem(*it);
  LV->EndUpdate();
  FWatchIndex.Clear();
  UpdateCount();
}

void TfmDumpMem::miRemoveAllClick(TObject*) {
  {
    TWaitCursor wait;
    LV->Clear();
    FWatchIndex.Clear();
  }
  UpdateCount();
}

void TfmDumpMem::miSpecClick(TObject*) {
  auto fm = WatchDialog<TfmSpecific>(*this);
  if (TListItem* row = LV->Selected()) fm->edValue->SetText(row->Text(kWatchNewValue));
  if (fm->ShowModal() != mrOk) return;
  const SpecificColumn column = fm->rbOldValue->Checked() ? SpecificColumn::OldValue
                                : fm->rbType->Checked()   ? SpecificColumn::Type
                                : fm->rbAddress->Checked() ? SpecificColumn::Address
                                : fm->rbHint->Checked()    ? SpecificColumn::Hint
                                                           : SpecificColumn::NewValue;
  const SpecificOperation operation = fm->rbSelect->Checked()  ? SpecificOperation::Select
                                      : fm->rbCheck->Checked() ? SpecificOperation::Check
                                                               : SpecificOperation::Remove;
  ApplySpecific(column, operation, fm->edValue->Text());
  UpdateCount();
}

void TfmDumpMem::ApplySpecific(SpecificColumn column, SpecificOperation operation, const std::string& value) {
  const int col = SpecificListColumn(column);
  const std::vector<size_t> rows = SpecificMatches(
      static_cast<size_t>(LV->Count()),
      [&](size_t i) -> std::string_view { return LV->Item(static_cast<int>(i))->Text(col); }, value);
  LV->BeginUpdate();
  for (size_t i : rows) {
    TListItem* row = LV->Item(static_cast<int>(i));
    switch (operation) {
      case SpecificOperation::Remove: LV->DeleteItem(row); break;
      case SpecificOperation::Select: row->SetSelected(true); break;
      case SpecificOperation::Check: row->SetChecked(true); break;
    }
  }
  LV->EndUpdate();
  if (operation == SpecificOperation::Remove) FWatchIndex.Clear();
}

void TfmDumpMem::miAddToLVClick(TObject*) {
  if (!PageShown()) return;
  const TGridRect sel = sg->Selection();
  const std::vector<GridCellRef> cells =
      AddToListCells(cbMulti->Checked(), {sel.Left, sel.Top, sel.Right, sel.Bottom}, {sg->Col(), sg->Row()});
  FillWatch(cells.size(), [&](size_t i) {
    const GridCellRef& cell = cells[i];
    const CellWatch w = WatchFromCell(sg->Cell(0, cell.row), cell.col, sg->Cell(cell.col, cell.row), kEditionAddress);
    AddWatch(w.address, w.isString, w.oldValue, "");
  });
}

void TfmDumpMem::FillWatch(size_t count, const std::function<void(size_t)>& add) {
  struct HeldList {
    TListView* lv;
    explicit HeldList(TListView* l) : lv(l) { lv->BeginUpdate(); }
    ~HeldList() { lv->EndUpdate(); }
  };
  TWaitCursor wait;
  HeldList held(LV);
  if (HandleAllocated()) ::UpdateWindow(Handle());
  FStop = false;
  // Pending messages (Stop Fill, the timer) and the count are taken before
  // the first row and then every kFillPumpMs: under Wine each costs more
  // than adding a row.
  ULONGLONG next = 0;
  for (size_t i = 0; i < count; ++i) {
    if (const ULONGLONG now = ::GetTickCount64(); now >= next) {
      lbCount->SetCaption(CountText(static_cast<size_t>(LV->Count())));
      Application->ProcessMessages();
      next = now + kFillPumpMs;
    }
    if (FStop) break;
    add(i);
  }
  UpdateCount();
}

void TfmDumpMem::btStopFillClick(TObject*) { FStop = true; }

// ---- keys, mouse, sorting, drawing ---------------------------------------------------------

void TfmDumpMem::LVKeyDown(TObject* sender, WORD& key, TShiftState) {
  if (key == VK_RETURN && LV->Selected()) miGotoAddrClick(sender);
  else if (key == VK_DELETE) miRemoveClick(sender);
}

void TfmDumpMem::LVDblClick(TObject* sender) {
  if (LV->Selected()) miGotoAddrClick(sender);
}

void TfmDumpMem::LVColumnClick(TObject*, int column) {
  WatchSort sort{FSortColumn, FSortAscending};
  sort.Click(column);
  FSortColumn = sort.FSortColumn;
  FSortAscending = sort.FSortAscending;
  const int col = sort.Column();
  LV->CustomSort([&](TListItem* a, TListItem* b) {
    const int r = sort.ByAddress() ? CompareByAddress(a->Caption(), b->Caption(), kEditionAddress)
                                   : CompareByText(a->Text(col), b->Text(col));
    return sort.Directed(r);
  });
  FWatchIndex.Clear();
}

void TfmDumpMem::LVCustomDrawItem(TObject*, TCustomDrawItem& info) { LV->MarkSelectedRow(info); }

// ---- the timer ----------------------------------------------------------------------------

void TfmDumpMem::cbOnTimerClick(TObject*) { tm->SetEnabled(cbOnTimer->Checked()); }

void TfmDumpMem::udTimeChanging(TObject*, bool&, int newPosition) { tm->SetInterval(newPosition); }

void TfmDumpMem::tmTimer(TObject*) { WriteCheckedValues(); }

// ---- list files ---------------------------------------------------------------------------

void TfmDumpMem::btSaveClick(TObject*) {
  if (LV->Count() == 0) return;
  PrepareListDialog(*sd);
  sd->SetOverwritePrompt(true);
  if (!sd->Execute()) return;
  WatchListFile list{FProcessName, {}};
  list.rows.reserve(static_cast<size_t>(LV->Count()));
  for (int i = 0; i < LV->Count(); ++i) {
    const TListItem* row = LV->Item(i);
    list.rows.push_back({row->Caption(), row->Text(kWatchType), row->Text(kWatchOldValue),
                         row->Text(kWatchNewValue), row->Text(kWatchHint)});
  }
  const std::string bytes = EncodeWatchList(list);
  const std::string name = sd->FileName();
  auto file = platform::OutputFile::Create(name);
  if (!file) {
    Application->HandleException(std::runtime_error("Cannot create file " + name));
    return;
  }
  if (!file->Write(bytes.data(), bytes.size())) ShowError(platform::SystemErrorText());
}

void TfmDumpMem::btLoadClick(TObject*) {
  PrepareListDialog(*od);
  if (!od->Execute()) return;
  const std::string name = od->FileName();
  std::string bytes;
  if (!platform::ReadWholeFile(name, bytes)) {
    Application->HandleException(std::runtime_error("Cannot open file " + name));
    return;
  }
  WatchListReadResult read = DecodeWatchList(bytes);
  if (!read.path_read) {
    ShowError(BadFormatFileText(name));
    return;
  }
  if (!SameProcessPath(read.list.process_path, FProcessName, SystemUpper()) &&
      Application->MessageBox(LoadingListQuestion(read.list.process_path), "Warning",
                              MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  std::vector<TListRow> rows;
  rows.reserve(read.list.rows.size());
  for (WatchFileRow& r : read.list.rows)
    rows.push_back({std::move(r.address),
                    {std::move(r.type), std::move(r.old_value), std::move(r.new_value), std::move(r.hint)}});
  {
    TWaitCursor wait;
    LV->BeginUpdate();
    LV->Clear();
    LV->AddItems(std::move(rows));
    LV->EndUpdate();
    FWatchIndex.Clear();
  }
  if (!read.complete) ShowError(BadFormatFileText(name));
  UpdateCount();
}

}  // namespace ts::memory
