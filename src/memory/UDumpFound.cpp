// The memory viewer's stored search results: the question after a super
// fast search, their insertion into the watch list, the pre-search check.
#include "memory/UDump.h"
#include "platform/process_memory_source.h"
#include "base/hex_text.h"
#include "scan/UValueScan.h"

namespace ts::memory {

using namespace ts::ui;

void TfmDumpMem::AskInsertFound() {
  if (!FFound.Empty() &&
      Application->MessageBox(FoundQuestionText(FFound.Count()), "Question", MB_YESNO | MB_ICONQUESTION) == IDYES)
    InsertFound();
  ShowFoundCount();
}

// The loop pumps messages; meanwhile FoundInUse() holds, and the "0" button,
// the pre-search check and a new search ignore the stored list rather than
// change it under the loop.
void TfmDumpMem::InsertFound() {
  if (FFilling) return;
  FFilling = true;
  struct Done {
    bool& f;
    ~Done() { f = false; }
  } done{FFilling};
  FillWatch(FFound.Count(), [&](size_t i) {
    const TInfoSearch r = FFound.At(i);
    AddWatch(r.Address, r.IsHex == 0, r.Value, "");
  });
}

void TfmDumpMem::CheckFound(const std::string& value, bool caseSensitive) {
  if (FFilling) return;
  if (RefineFound(FFound, platform::ProcessMemoryOpener(FIdentity), value, caseSensitive, SystemUpper()) ==
      RefineResult::ProcessClosed) {
    Application->MessageBox("Process closed", "Warning", MB_OK | MB_ICONWARNING);
    return;
  }
  AskInsertFound();
}

void TfmDumpMem::btValueScanClick(TObject*) {
  scan::ValueScanHost host;
  host.owner = this;
  host.goTo = [this](uint64_t address) {
    cbStart->SetText(AddressText(address));
    ShowAddress(address);
    if (HandleAllocated()) ::SetForegroundWindow(Handle());
  };
  host.addToWatch = [this](std::vector<scan::WatchAdd> rows) { AddScanRows(rows); };
  scan::ShowValueScan(ProcessId(), FProcessName, std::move(host), FormStyle());
}

void TfmDumpMem::AddScanRows(const std::vector<scan::WatchAdd>& rows) {
  FillWatch(rows.size(), [&](size_t i) {
    const scan::WatchAdd& r = rows[i];
    FWatch.SetHint(AddWatch(r.address, r.isString, r.value, r.value), r.hint);
  });
  ShowWatchRows();
}

}  // namespace ts::memory
