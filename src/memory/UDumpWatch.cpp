// The memory viewer's watch list: rows of addresses with their values, the
// timer that writes the checked values, Refresh reading them, the list's
// commands and dialogs, and the list files.
#include <windows.h>

#include <stdexcept>

#include "base/ansi_case.h"
#include "base/ansi_text.h"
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
#include "ui/message_gate.h"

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
  auto dialog = ui::CreateUnique<F>(&owner);
  dialog->SetFormStyle(owner.FormStyle());
  return dialog;
}

}  // namespace

// ---- rows ----------------------------------------------------------------------------------

size_t TfmDumpMem::AddWatch(uint64_t address, bool isString, const std::string& oldValue,
                            const std::string& newValue) {
  const std::string text = AddressText(address);
  const long found = FWatch.Find(text);
  if (found >= 0 &&
      Application->MessageBox(RewriteQuestion(text), "Warning", MB_YESNO | MB_ICONWARNING) == IDYES) {
    const size_t row = static_cast<size_t>(found);
    FWatch.Rewrite(row, isString, oldValue, newValue);
    ShowWatchRows();
    return row;
  }
  const size_t row = FWatch.Append(address, isString, oldValue, newValue);
  LV->SetDataCount(static_cast<int>(FWatch.Count()));
  return row;
}

void TfmDumpMem::ShowWatchRows() { LV->SetDataCount(static_cast<int>(FWatch.Count())); }

void TfmDumpMem::UpdateCount() {
  LV->AutoSizeColumns();
  lbCount->SetCaption(CountText(FWatch.Count()));
}

// ---- reading and writing the process --------------------------------------------------------

void TfmDumpMem::ReadWatchValues() {
  std::unique_ptr<platform::ProcessMemorySource> source = OpenViewedProcess();
  if (!source) return;
  struct Shown {
    TfmDumpMem& fm;
    ~Shown() { fm.ShowWatchRows(); }
  } shown{*this};  // also the rows read before a bad address
  FWatch.ReadValues(*source);
  source.reset();
  UpdateCount();
}

// The timer stays off while a step runs, so a message box of the step is
// shown once and no step starts inside another; a step that fails leaves it
// off with cbOnTimer unchecked.
void TfmDumpMem::WriteCheckedValues() {
  tm->SetEnabled(false);
  const auto stop = [&] { cbOnTimer->SetChecked(false); };
  if (FWatch.Count() == 0) return stop();
  // One opening for the whole step.
  const std::unique_ptr<platform::ProcessMemorySource> source = OpenViewedProcess(false);
  if (!source) {
    stop();
    Application->MessageBox("Process closed", "Warning", MB_OK | MB_ICONWARNING);
    return;
  }
  std::string error;
  try {
    if (!FWatch.WriteChecked(*source, error)) {
      ShowError(error);
      return stop();
    }
  } catch (const EConvertError& e) {
    stop();
    Application->HandleException(e);
    return;
  }
  tm->SetEnabled(cbOnTimer->Checked());
}

// ---- the list's commands ------------------------------------------------------------------

void TfmDumpMem::pmPopup(TObject*) {
  const WatchMenuState s = WatchMenu(LV->SelectedIndex() >= 0, FWatch.Count());
  miGotoAddr->SetEnabled(s.gotoAddress);
  miAdd->SetEnabled(s.add);
  miChange->SetEnabled(s.change);
  miRemove->SetEnabled(s.remove);
  miSpec->SetEnabled(s.specific);
  miRemoveAll->SetEnabled(s.removeAll);
}

void TfmDumpMem::miGotoAddrClick(TObject*) {
  const int row = LV->SelectedIndex();
  if (row < 0) return;
  const uint64_t address = FWatch.Entry(static_cast<size_t>(row)).Address(kEditionAddress);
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
  // The row added, or the one rewritten.
  const size_t row = AddWatch(address, fm->cbType->ItemIndex() == TfmChange::kTypeString, BoxBytes(*fm->edOldValue),
                              BoxBytes(*fm->edNewValue));
  FWatch.SetHint(row, BoxBytes(*fm->edHint));
  ShowWatchRows();
  UpdateCount();
}

void TfmDumpMem::miChangeClick(TObject*) {
  const int index = LV->SelectedIndex();
  if (index < 0) return;
  const size_t row = static_cast<size_t>(index);
  const WatchEntry& entry = FWatch.Entry(row);
  auto fm = WatchDialog<TfmChange>(*this);
  fm->edAddr->SetText(entry.AddressText());
  fm->SetTypeIndex(entry.IsString() ? TfmChange::kTypeString : TfmChange::kTypeHex);
  SetBoxBytes(*fm->edOldValue, entry.OldValue());
  SetBoxBytes(*fm->edNewValue, entry.NewValue());
  SetBoxBytes(*fm->edHint, entry.Hint());
  if (fm->ShowModal() != mrOk) return;
  FWatch.Change(row, {fm->edAddr->Text(), fm->cbType->Text(), BoxBytes(*fm->edOldValue), BoxBytes(*fm->edNewValue),
                      BoxBytes(*fm->edHint)});
  ShowWatchRows();
  UpdateCount();
}

void TfmDumpMem::miRemoveClick(TObject*) {
  const std::vector<int> selected = LV->SelectedIndices();
  const std::vector<size_t> rows(selected.begin(), selected.end());
  const WatchModel::Moves moves = FWatch.Remove(rows);
  LV->DataRowsMoved(moves, static_cast<int>(FWatch.Count()));
  UpdateCount();
}

void TfmDumpMem::miRemoveAllClick(TObject*) {
  {
    TWaitCursor wait;
    FWatch.Clear();
    LV->Clear();
  }
  UpdateCount();
}

void TfmDumpMem::miSpecClick(TObject*) {
  auto fm = WatchDialog<TfmSpecific>(*this);
  if (const int row = LV->SelectedIndex(); row >= 0) SetBoxBytes(*fm->edValue, FWatch.Entry(static_cast<size_t>(row)).NewValue());
  if (fm->ShowModal() != mrOk) return;
  const SpecificColumn column = fm->rbOldValue->Checked() ? SpecificColumn::OldValue
                                : fm->rbType->Checked()   ? SpecificColumn::Type
                                : fm->rbAddress->Checked() ? SpecificColumn::Address
                                : fm->rbHint->Checked()    ? SpecificColumn::Hint
                                                           : SpecificColumn::NewValue;
  const SpecificOperation operation = fm->rbSelect->Checked()  ? SpecificOperation::Select
                                      : fm->rbCheck->Checked() ? SpecificOperation::Check
                                                               : SpecificOperation::Remove;
  ApplySpecific(column, operation, BoxBytes(*fm->edValue));
  UpdateCount();
}

void TfmDumpMem::ApplySpecific(SpecificColumn column, SpecificOperation operation, const std::string& value) {
  const std::vector<size_t> rows = FWatch.Matching(SpecificListColumn(column), value);
  switch (operation) {
    case SpecificOperation::Remove: {
      const WatchModel::Moves moves = FWatch.Remove(rows);
      LV->DataRowsMoved(moves, static_cast<int>(FWatch.Count()));
      break;
    }
    case SpecificOperation::Select:
      for (size_t i : rows) LV->SetIndexSelected(static_cast<int>(i), true);
      break;
    case SpecificOperation::Check:
      for (size_t i : rows) FWatch.SetChecked(i, true);
      ShowWatchRows();
      break;
  }
}

void TfmDumpMem::miAddToLVClick(TObject*) {
  if (!PageShown()) return;
  const TGridRect sel = sg->Selection();
  const std::vector<GridCellRef> cells =
      AddToListCells(cbMulti->Checked(), {sel.Left, sel.Top, sel.Right, sel.Bottom}, {sg->Col(), sg->Row()});
  FillWatch(cells.size(), [&](size_t i) {
    const GridCellRef& cell = cells[i];
    // The Text cell shows its bytes as text: the row takes the bytes.
    const std::string shown = sg->Cell(cell.col, cell.row);
    const CellWatch w = WatchFromCell(sg->Cell(0, cell.row), cell.col,
                                      cell.col == kGridTextCol ? Utf8ToAnsi(shown) : shown, kEditionAddress);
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
      lbCount->SetCaption(CountText(FWatch.Count()));
      TMessageGate::PumpWaiting();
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
  if (key == VK_RETURN && LV->SelectedIndex() >= 0) miGotoAddrClick(sender);
  else if (key == VK_DELETE) miRemoveClick(sender);
}

void TfmDumpMem::LVDblClick(TObject* sender) {
  if (LV->SelectedIndex() >= 0) miGotoAddrClick(sender);
}

void TfmDumpMem::LVColumnClick(TObject*, int column) {
  const WatchModel::Moves moves = FWatch.Sort(column);
  LV->DataRowsMoved(moves, static_cast<int>(FWatch.Count()));
}

void TfmDumpMem::LVCustomDrawItem(TObject*, TCustomDrawItem& info) { LV->MarkSelectedRow(info); }

// ---- the timer ----------------------------------------------------------------------------

void TfmDumpMem::cbOnTimerClick(TObject*) { tm->SetEnabled(cbOnTimer->Checked()); }

void TfmDumpMem::udTimeChanging(TObject*, bool&, int newPosition) { tm->SetInterval(newPosition); }

void TfmDumpMem::tmTimer(TObject*) { WriteCheckedValues(); }

// ---- list files ---------------------------------------------------------------------------

void TfmDumpMem::btSaveClick(TObject*) {
  if (FWatch.Count() == 0) return;
  PrepareListDialog(*sd);
  sd->SetOverwritePrompt(true);
  if (!sd->Execute()) return;
  // The file holds its texts, the process path too, in the ANSI code page.
  const std::string bytes = EncodeWatchList(FWatch.File(Utf8ToAnsi(FProcessName)));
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
  if (!SameProcessPath(read.list.process_path, Utf8ToAnsi(FProcessName), SystemUpper()) &&
      Application->MessageBox(LoadingListQuestion(AnsiToUtf8(read.list.process_path)), "Warning",
                              MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  {
    TWaitCursor wait;
    FWatch.Load(std::move(read.list.rows));
    LV->Clear();
    ShowWatchRows();
  }
  if (!read.complete) ShowError(BadFormatFileText(name));
  UpdateCount();
}

}  // namespace ts::memory
