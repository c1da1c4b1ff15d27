#pragma once
// The value scan window: one per process, its scans run on a worker thread
// while the window answers; its state lives in ValueScanModel.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/process_identity.h"
#include "scan/value_scan_model.h"
#include "ui/comctrls.h"
#include "ui/combobox.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/listview.h"
#include "ui/timer.h"

namespace ts::scan {

// Where the window's results go: the memory viewer that opened it, or one the
// main window opens. `owner` names it for DetachValueScanHost.
struct ValueScanHost {
  const void* owner = nullptr;
  std::function<void(uint64_t address)> goTo;
  std::function<void(std::vector<WatchAdd> rows)> addToWatch;
};

class TfmValueScan : public ui::TForm {
  TS_CLASS_INFO()
 public:
  TfmValueScan(ui::TComponent* owner, const platform::ProcessIdentity& who, const std::string& path);
  ~TfmValueScan() override;

  ui::TPanel *pnOptions, *pnStatus;
  ui::TComboBox *cbType, *cbCompare, *cbModules;
  ui::TCheckBox *chbSigned, *chbVsFirst, *chbCase, *chbAligned, *chbWritable, *chbReadValues;
  ui::TEdit *edValue, *edUpper, *edStart, *edEnd, *edInterval;
  ui::TButton *btFirst, *btNext, *btUndo, *btRedo, *btNew, *btStop, *btAddWatch;
  ui::TGauge* gProgress;
  ui::TLabel *lbProgress, *lbFloatRule, *lbFound, *lbSkipped, *lbMessage;
  ui::TListView* LV;
  ui::TTimer *tmScan, *tmValues;

  void btFirstClick(ui::TObject* sender);
  void btNextClick(ui::TObject* sender);
  void btUndoClick(ui::TObject* sender);
  void btRedoClick(ui::TObject* sender);
  void btNewClick(ui::TObject* sender);
  void btStopClick(ui::TObject* sender);
  void btAddWatchClick(ui::TObject* sender);
  void OptionChange(ui::TObject* sender);
  void ControlKeyDown(ui::TObject* sender, WORD& key, ui::TShiftState shift);
  void LVDblClick(ui::TObject* sender);
  void tmScanTimer(ui::TObject* sender);
  void tmValuesTimer(ui::TObject* sender);
  void chbReadValuesClick(ui::TObject* sender);
  void FormClose(ui::TObject* sender, ui::TCloseAction& action);

  // Starts a scan on the worker; false when it could not start (the text
  // shown says why).
  bool StartScan(bool first);
  // Waits for the worker and takes its result (the Stop button's path).
  void StopScan();
  bool Scanning() const { return worker_.joinable(); }
  // The window's state anew from the model: buttons, texts, the list's rows.
  void ShowState();
  void SetHost(ValueScanHost host) { host_ = std::move(host); }
  const ValueScanHost& Host() const { return host_; }
  const platform::ProcessIdentity& Identity() const { return who_; }
  ValueScanModel& Model() { return model_; }

 private:
  void CreateControls();
  void TakeOptions();
  void TakeResult();
  std::string_view CellText(int row, int column);

  platform::ProcessIdentity who_;
  ValueScanModel model_;
  ValueScanHost host_;
  std::unique_ptr<ScanJob> job_;
  std::thread worker_;
  std::atomic<bool> workerDone_{false};
  std::shared_ptr<const ResultSet> result_;
  std::string workerError_;
  ULONGLONG started_ = 0;
  std::string cell_;
};

// The window of the process `pid` (the path names it in the caption): made
// and shown, or, open already, brought to the front. A given host replaces
// the window's. Raises std::runtime_error when the process cannot be opened.
TfmValueScan* ShowValueScan(DWORD pid, const std::string& path, ValueScanHost host,
                            std::optional<ui::TFormStyle> style = std::nullopt);
// The window open for the process `pid`, or null.
TfmValueScan* FindValueScan(DWORD pid);
// Windows whose host is `owner` keep no host (it is going).
void DetachValueScanHost(const void* owner);

}  // namespace ts::scan
