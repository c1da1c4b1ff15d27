#include "scan/UValueScan.h"

#include <algorithm>
#include <stdexcept>

#include "base/address_width.h"
#include "platform/process.h"
#include "platform/process_memory_source.h"
#include "platform/psapi.h"
#include "platform/system_error.h"
#include "platform/temp_spill_file.h"
#include "platform/wide_text.h"
#include "scan/scan_console.h"
#include "scan/snapshot.h"
#include "ui/message_hooks.h"

namespace ts::scan {

using namespace ts::ui;

namespace {

const char kCaption[] = "Value scan";
const char* const kModuleItems[] = {"All memory", "Modules only", "Without modules"};

std::vector<TfmValueScan*>& Windows() {
  static std::vector<TfmValueScan*> list;
  return list;
}

// A closed window is freed from the message posted to it.
UINT FreeMessage() {
  static const UINT msg = [] {
    const UINT m = ::RegisterWindowMessageW(L"TsValueScanFree");
    SetRegisteredMessageHandler(m, [](HWND h, WPARAM, LPARAM) -> LRESULT {
      for (TfmValueScan* w : Windows())
        if (w->HandleAllocated() && w->Handle() == h && !w->Visible()) {
          delete w;
          break;
        }
      return 0;
    });
    return m;
  }();
  return msg;
}

std::unique_ptr<SnapshotStore> SpillingSnapshot() {
  return MakeSpillingSnapshot(kSnapshotMemoryBudget, []() -> std::unique_ptr<SpillFile> {
    std::string error;
    std::unique_ptr<platform::TempSpillFile> file = platform::TempSpillFile::Create(error);
    if (!file) throw ScanValueError(SpillFailedText(error));
    return file;
  });
}

std::vector<AddressRange> ModuleRanges(const platform::ProcessIdentity& who) {
  std::vector<AddressRange> ranges;
  platform::UniqueHandle process = platform::OpenIdentifiedProcess(who, platform::kProcessAllAccess);
  if (!process) return ranges;
  for (HMODULE m : platform::EnumProcessModules(process.get()))
    if (const std::optional<MODULEINFO> info = platform::GetModuleInformation(process.get(), m)) {
      const uint64_t base = reinterpret_cast<uintptr_t>(info->lpBaseOfDll);
      ranges.push_back({base, base + info->SizeOfImage});
    }
  std::sort(ranges.begin(), ranges.end(), [](const AddressRange& a, const AddressRange& b) { return a.start < b.start; });
  // Ranges that overlap join.
  std::vector<AddressRange> joined;
  for (const AddressRange& r : ranges)
    if (!joined.empty() && r.start <= joined.back().end)
      joined.back().end = std::max(joined.back().end, r.end);
    else
      joined.push_back(r);
  return joined;
}

}  // namespace

const TClassInfo& TfmValueScan::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmValueScan", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmValueScan, btFirstClick),
        TS_METHOD(TfmValueScan, btNextClick),
        TS_METHOD(TfmValueScan, btUndoClick),
        TS_METHOD(TfmValueScan, btRedoClick),
        TS_METHOD(TfmValueScan, btNewClick),
        TS_METHOD(TfmValueScan, btStopClick),
        TS_METHOD(TfmValueScan, btAddWatchClick),
        TS_METHOD(TfmValueScan, OptionChange),
        TS_METHOD(TfmValueScan, ControlKeyDown),
        TS_METHOD(TfmValueScan, LVDblClick),
        TS_METHOD(TfmValueScan, tmScanTimer),
        TS_METHOD(TfmValueScan, tmValuesTimer),
        TS_METHOD(TfmValueScan, chbReadValuesClick),
        TS_METHOD(TfmValueScan, FormClose),
    });
    return c;
  }();
  return info;
}

TfmValueScan::TfmValueScan(TComponent* owner, const platform::ProcessIdentity& who, const std::string& path)
    : TForm(owner),
      who_(who),
      model_(platform::ProcessMemoryOpener(who), kEditionAddress, ScanConsole::DefaultBudget(), SpillingSnapshot) {
  SetName("fmValueScan");
  SetCaption(std::string(kCaption) + " - " + path);
  SetBounds(0, 0, 700, 480);
  SetConstraints(700, 360);
  SetPosition(poScreenCenter);
  CreateControls();
  Bind(OnClose, &TfmValueScan::FormClose);
  model_.moduleRanges = ModuleRanges(who);
  Windows().push_back(this);
  FreeMessage();
  ShowState();
}

TfmValueScan::~TfmValueScan() {
  if (worker_.joinable()) {
    job_->stop = true;
    worker_.join();
  }
  auto& list = Windows();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TfmValueScan::CreateControls() {
  pnOptions = Make<TPanel>(this, "pnOptions");
  pnOptions->SetBevelOuter(bvNone);
  pnOptions->SetHeight(176);
  pnOptions->SetAlign(alTop);
  pnOptions->SetParent(this);
  pnStatus = Make<TPanel>(this, "pnStatus");
  pnStatus->SetBevelOuter(bvNone);
  pnStatus->SetHeight(26);
  pnStatus->SetAlign(alBottom);
  pnStatus->SetParent(this);

  auto label = [&](const char* name, const char* caption, TWinControl* parent, int l, int t, int w) {
    return Make<TLabel>(this, name, parent, {l, t, w, 13}, caption);
  };
  auto check = [&](TCheckBox*& c, const char* name, const char* caption, int l, int t, int w, bool on) {
    c = Make<TCheckBox>(this, name, pnOptions, {l, t, w, 17}, caption);
    c->SetChecked(on);
    Bind(c->OnClick, &TfmValueScan::OptionChange);
  };
  auto edit = [&](TEdit*& e, const char* name, int l, int t, int w) {
    e = Make<TEdit>(this, name, pnOptions, {l, t, w, 21});
    Bind(e->OnKeyDown, &TfmValueScan::ControlKeyDown);
  };
  auto combo = [&](TComboBox*& c, const char* name, int l, int t, int w) {
    c = Make<TComboBox>(this, name, pnOptions, {l, t, w, 21});
    c->SetStyle(csDropDownList);
    c->SetDropDownCount(16);
    Bind(c->OnChange, &TfmValueScan::OptionChange);
    Bind(c->OnKeyDown, &TfmValueScan::ControlKeyDown);
  };

  label("lbType", "Type", pnOptions, 8, 11, 60);
  combo(cbType, "cbType", 72, 8, 120);
  for (TypeChoice t : kTypeChoices) cbType->AddItem(std::string(TypeChoiceName(t)));
  cbType->SetItemIndex(2);
  check(chbSigned, "chbSigned", "Signed", 200, 10, 70, true);
  label("lbCompare", "Compare", pnOptions, 280, 11, 60);
  combo(cbCompare, "cbCompare", 344, 8, 150);
  for (Compare c : kCompareChoices) cbCompare->AddItem(std::string(CompareName(c)));
  cbCompare->SetItemIndex(0);
  check(chbVsFirst, "chbVsFirst", "Against the first scan", 502, 10, 170, false);

  label("lbValue", "Value", pnOptions, 8, 39, 60);
  edit(edValue, "edValue", 72, 36, 150);
  label("lbAnd", "and", pnOptions, 230, 39, 24);
  edit(edUpper, "edUpper", 258, 36, 120);
  check(chbCase, "chbCase", "Case sensitive", 388, 38, 110, true);

  check(chbAligned, "chbAligned", "Aligned", 8, 66, 70, true);
  check(chbWritable, "chbWritable", "Writable only", 84, 66, 100, true);
  combo(cbModules, "cbModules", 190, 64, 120);
  for (const char* m : kModuleItems) cbModules->AddItem(m);
  cbModules->SetItemIndex(0);
  label("lbFrom", "From", pnOptions, 320, 67, 30);
  edit(edStart, "edStart", 352, 64, 120);
  label("lbTo", "to", pnOptions, 478, 67, 16);
  edit(edEnd, "edEnd", 496, 64, 120);

  auto button = [&](TButton*& b, const char* name, const char* caption, int l, int w,
                    void (TfmValueScan::*click)(TObject*)) {
    b = Make<TButton>(this, name, pnOptions, {l, 94, w, 25}, caption);
    Bind(b->OnClick, click);
    Bind(b->OnKeyDown, &TfmValueScan::ControlKeyDown);
  };
  button(btFirst, "btFirst", "First scan", 8, 75, &TfmValueScan::btFirstClick);
  button(btNext, "btNext", "Next scan", 87, 75, &TfmValueScan::btNextClick);
  button(btUndo, "btUndo", "Undo", 166, 60, &TfmValueScan::btUndoClick);
  button(btRedo, "btRedo", "Redo", 230, 60, &TfmValueScan::btRedoClick);
  button(btNew, "btNew", "New scan", 294, 75, &TfmValueScan::btNewClick);
  button(btStop, "btStop", "Stop", 373, 60, &TfmValueScan::btStopClick);
  btStop->SetCancel(true);
  button(btAddWatch, "btAddWatch", "Add to watch list", 437, 110, &TfmValueScan::btAddWatchClick);

  gProgress = Make<TGauge>(this, "gProgress", pnOptions, {8, 126, 300, 18});
  gProgress->SetMaxValue(1000);
  lbProgress = label("lbProgress", "", pnOptions, 316, 129, 300);
  lbFloatRule = label("lbFloatRule", kFloatRuleText, pnOptions, 8, 154, 420);
  check(chbReadValues, "chbReadValues", "Read values every (ms)", 430, 152, 170, false);
  Bind(chbReadValues->OnClick, &TfmValueScan::chbReadValuesClick);
  edInterval = Make<TEdit>(this, "edInterval", pnOptions, {604, 150, 60, 21});
  edInterval->SetText("1000");

  lbFound = label("lbFound", "", pnStatus, 8, 6, 130);
  lbSkipped = label("lbSkipped", "", pnStatus, 140, 6, 220);
  lbMessage = label("lbMessage", "", pnStatus, 364, 6, 320);

  LV = Make<TListView>(this, "LV");
  LV->SetAlign(alClient);
  LV->SetOwnerData(true);
  LV->SetMultiSelect(true);
  LV->SetRowSelect(true);
  LV->AddColumn("Address", kEditionAddress.digits * 8 + 24);
  LV->AddColumn("Value", 130);
  LV->AddColumn("Previous", 130);
  LV->AddColumn("First", 130);
  LV->OnData = [this](int row, int column) { return CellText(row, column); };
  Bind(LV->OnDblClick, &TfmValueScan::LVDblClick);
  Bind(LV->OnKeyDown, &TfmValueScan::ControlKeyDown);
  LV->SetParent(this);

  tmScan = Make<TTimer>(this, "tmScan");
  tmScan->SetEnabled(false);
  tmScan->SetInterval(50);
  Bind(tmScan->OnTimer, &TfmValueScan::tmScanTimer);
  tmValues = Make<TTimer>(this, "tmValues");
  tmValues->SetEnabled(false);
  Bind(tmValues->OnTimer, &TfmValueScan::tmValuesTimer);
}

std::string_view TfmValueScan::CellText(int row, int column) {
  cell_ = model_.Cell(static_cast<uint64_t>(row), column);
  return cell_;
}

void TfmValueScan::TakeOptions() {
  ValueScanOptions& o = model_.options;
  o.type = kTypeChoices[std::max(0, cbType->ItemIndex())];
  o.isSigned = chbSigned->Checked();
  o.compare = kCompareChoices[std::max(0, cbCompare->ItemIndex())];
  o.against = chbVsFirst->Checked() ? Against::First : Against::Previous;
  o.value = edValue->Text();
  o.upper = edUpper->Text();
  o.caseSensitive = chbCase->Checked();
  o.aligned = chbAligned->Checked();
  o.writableOnly = chbWritable->Checked();
  o.modules = static_cast<ModuleFilter>(std::max(0, cbModules->ItemIndex()));
  o.start = edStart->Text();
  o.end = edEnd->Text();
}

void TfmValueScan::ShowState() {
  const bool running = model_.Running();
  btFirst->SetEnabled(model_.CanFirst());
  btNext->SetEnabled(model_.CanNext());
  btUndo->SetEnabled(model_.CanUndo());
  btRedo->SetEnabled(model_.CanRedo());
  btNew->SetEnabled(model_.CanNew());
  btStop->SetEnabled(model_.CanStop());
  btAddWatch->SetEnabled(!running && model_.RowCount() > 0);
  // Enter runs the next scan, the first while none is in effect.
  btNext->SetDefault(model_.EnterRunsNext());
  btFirst->SetDefault(!model_.EnterRunsNext());
  const bool canType = model_.CanChangeType();
  cbType->SetEnabled(canType);
  chbSigned->SetEnabled(canType);
  const Compare c = kCompareChoices[std::max(0, cbCompare->ItemIndex())];
  edUpper->SetEnabled(c == Compare::Between);
  const bool typed = !ComparesOlder(c) || c == Compare::IncreasedBy || c == Compare::DecreasedBy;
  edValue->SetEnabled(typed && c != Compare::Unknown);
  for (TWinControl* w : std::initializer_list<TWinControl*>{chbAligned, chbWritable, cbModules, edStart, edEnd})
    w->SetEnabled(!running);
  lbFound->SetCaption(model_.FoundText());
  lbSkipped->SetCaption(model_.SkippedText());
  std::string message = model_.MessageText();
  if (const std::string dropped = model_.DroppedText(); !dropped.empty())
    message = message.empty() ? dropped : message + "; " + dropped;
  lbMessage->SetCaption(message);
  if (!running) LV->SetDataCount(static_cast<int>(model_.RowCount()));
}

bool TfmValueScan::StartScan(bool first) {
  if (Scanning()) return false;
  TakeOptions();
  try {
    job_ = model_.Prepare(first);
  } catch (const std::exception& e) {
    if (!model_.Closed()) model_.Fail(e.what());
    ShowState();
    return false;
  }
  workerDone_ = false;
  result_.reset();
  workerError_.clear();
  started_ = ::GetTickCount64();
  gProgress->SetProgress(0);
  lbProgress->SetCaption("");
  ScanJob* job = job_.get();
  worker_ = std::thread([this, job] {
    try {
      result_ = job->Run();
    } catch (const std::exception& e) {
      workerError_ = e.what();
    }
    workerDone_ = true;
  });
  tmScan->SetEnabled(true);
  ShowState();
  return true;
}

void TfmValueScan::TakeResult() {
  if (!worker_.joinable()) return;
  worker_.join();
  tmScan->SetEnabled(false);
  // The last figures, then the result.
  const uint64_t done = job_->progress.done, total = job_->progress.total;
  gProgress->SetProgress(total ? static_cast<int>(done * 1000 / total) : 0);
  lbProgress->SetCaption(ProgressText(done, total, ::GetTickCount64() - started_));
  if (!workerError_.empty())
    model_.Fail(workerError_);
  else
    model_.Finish(std::move(result_));
  job_.reset();
  ShowState();
}

void TfmValueScan::StopScan() {
  if (!worker_.joinable()) return;
  job_->stop = true;
  TakeResult();
}

void TfmValueScan::tmScanTimer(TObject*) {
  if (!job_) return;
  if (workerDone_) {
    TakeResult();
    return;
  }
  const uint64_t done = job_->progress.done, total = job_->progress.total;
  gProgress->SetProgress(total ? static_cast<int>(std::min(done, total) * 1000 / total) : 0);
  lbProgress->SetCaption(ProgressText(done, total, ::GetTickCount64() - started_));
}

void TfmValueScan::btFirstClick(TObject*) { StartScan(true); }
void TfmValueScan::btNextClick(TObject*) { StartScan(false); }
void TfmValueScan::btStopClick(TObject*) { StopScan(); }

void TfmValueScan::btUndoClick(TObject*) {
  if (model_.Undo()) ShowState();
}
void TfmValueScan::btRedoClick(TObject*) {
  if (model_.Redo()) ShowState();
}
void TfmValueScan::btNewClick(TObject*) {
  model_.NewScan();
  ShowState();
}

void TfmValueScan::OptionChange(TObject*) {
  if (!model_.Running()) ShowState();
}

void TfmValueScan::ControlKeyDown(TObject*, WORD& key, TShiftState shift) {
  if (key == VK_ESCAPE && Scanning()) {
    StopScan();
    key = 0;
  } else if (key == VK_RETURN && !shift) {
    if (!Scanning()) StartScan(!model_.EnterRunsNext());
    key = 0;
  } else if ((shift & ssCtrl) && (key == 'Z' || key == 'Y')) {
    if (key == 'Z')
      btUndoClick(this);
    else
      btRedoClick(this);
    key = 0;
  }
}

void TfmValueScan::LVDblClick(TObject*) {
  const int row = LV->SelectedIndex();
  if (row < 0 || !host_.goTo || static_cast<uint64_t>(row) >= model_.RowCount()) return;
  host_.goTo(model_.RowAddress(static_cast<uint64_t>(row)));
}

void TfmValueScan::btAddWatchClick(TObject*) {
  if (!host_.addToWatch) return;
  const std::vector<int> selected = LV->SelectedIndices();
  if (selected.empty()) return;
  if (selected.size() > kWatchAskRows &&
      Application->MessageBox("Add " + std::to_string(selected.size()) + " rows to the watch list?", "Question",
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  std::vector<uint64_t> rows(selected.begin(), selected.end());
  host_.addToWatch(model_.WatchRows(rows));
}

void TfmValueScan::chbReadValuesClick(TObject*) {
  int ms = 0;
  try {
    ms = std::stoi(edInterval->Text());
  } catch (const std::exception&) {
    ms = 0;
  }
  if (chbReadValues->Checked() && ms <= 0) {
    Application->MessageBox("'" + edInterval->Text() + "' is not a number of milliseconds", "Error",
                            MB_OK | MB_ICONERROR);
    chbReadValues->SetChecked(false);
    return;
  }
  if (ms > 0) tmValues->SetInterval(ms);
  tmValues->SetEnabled(chbReadValues->Checked());
}

void TfmValueScan::tmValuesTimer(TObject*) {
  if (Scanning() || model_.RowCount() == 0 || !LV->HandleAllocated()) return;
  const int top = LV->TopIndex();
  const int inView = static_cast<int>(::SendMessageW(LV->Handle(), LVM_GETCOUNTPERPAGE, 0, 0)) + 1;
  if (!model_.ReadRows(static_cast<uint64_t>(std::max(0, top)), static_cast<uint64_t>(inView))) {
    ShowState();
    return;
  }
  ::InvalidateRect(LV->Handle(), nullptr, FALSE);
}

void TfmValueScan::FormClose(TObject*, TCloseAction& action) {
  StopScan();
  tmValues->SetEnabled(false);
  action = caHide;
  if (HandleAllocated()) ::PostMessageW(Handle(), FreeMessage(), 0, 0);
}

// ---- opening ---------------------------------------------------------------------------

TfmValueScan* FindValueScan(DWORD pid) {
  for (TfmValueScan* w : Windows())
    if (w->Identity().id == pid && w->Visible()) return w;
  return nullptr;
}

TfmValueScan* ShowValueScan(DWORD pid, const std::string& path, ValueScanHost host, std::optional<TFormStyle> style) {
  platform::ProcessIdentity who;
  if (!platform::IdentifyProcess(pid, who)) throw std::runtime_error(platform::SystemErrorText());
  TfmValueScan* window = nullptr;
  for (TfmValueScan* w : Windows())
    if (w->Identity().id == who.id && w->Identity().created == who.created && w->Visible()) window = w;
  if (!window) window = Create<TfmValueScan>(Application, who, path);
  if (style) window->SetFormStyle(*style);
  if (host.goTo || host.addToWatch) window->SetHost(std::move(host));
  // Opened from a modal window it answers while that window is up.
  if (window->HandleAllocated()) ::EnableWindow(window->Handle(), TRUE);
  window->Show();
  return window;
}

void DetachValueScanHost(const void* owner) {
  for (TfmValueScan* w : Windows())
    if (w->Host().owner == owner) w->SetHost({});
}

}  // namespace ts::scan
