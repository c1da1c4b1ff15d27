#pragma once
// The process details window: modules, threads, heaps, working-set pages and
// the process and system figures of one process, with the thread actions.
#include <windows.h>
#include <tlhelp32.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "details/details_tables.h"
#include "details/stoppable_fill.h"
#include "platform/process_entry.h"
#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/listview.h"
#include "ui/menus.h"
#include "ui/pagectrl.h"

namespace ts::details {

class TfmPISI : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmPISI(ui::TComponent* owner);
  ~TfmPISI() override;

  // Controls.
  ui::TPageControl* pc;
  ui::TTabSheet *ts1, *ts2, *ts3, *ts4, *tbsInfo;
  ui::TListView* LV;
  ui::TPanel* pnBottom;
  ui::TLabel* lbCount;
  ui::TButton* btFileInfo;
  ui::TButton* btStopFill;
  ui::TBitBtn* BitBtn1;
  ui::TImageList* SmallIl;
  ui::TImageList* ilThread;
  ui::TPopupMenu* pmModules;
  ui::TPopupMenu* pmThreads;
  ui::TMenuItem *miFileInfo, *miModuleUnload;
  ui::TMenuItem *miThreadTerminate, *miThreadPri, *miThIdle, *miThLowest, *miThBelowNormal, *miThNormal,
      *miThAboveNormal, *miThHighest, *miThTimeCritical, *miThreadWindows;
  // The "Information" page.
  ui::TGroupBox *gbSystem, *gbProcess;
  ui::TLabel *lbPageSize, *lbMemLoad, *lbTotalPhys, *lbAvailPhys, *lbTotalPageFile, *lbAvailPageFile,
      *lbTotalVirtual, *lbAvailVirtual;
  ui::TLabel *lbSize, *lbUsage, *lbProcessID, *lbDefaultHeapId, *lbModuleId, *lbCountThreads, *lbProcessPID,
      *lbPrioritet, *lbFlag;

  // Event handlers.
  void FormCreate(ui::TObject* sender);
  void tbChange(ui::TObject* sender);
  void LVColumnClick(ui::TObject* sender, int column);
  void LVCustomDrawItem(ui::TObject* sender, ui::TCustomDrawItem& info);
  void btStopFillClick(ui::TObject* sender);
  void BitBtn1Click(ui::TObject* sender);
  void pmThreadsPopup(ui::TObject* sender);
  void miThreadTerminateClick(ui::TObject* sender);
  void miThTimeCriticalClick(ui::TObject* sender);
  void miThreadWindowsClick(ui::TObject* sender);
  void pmModulesPopup(ui::TObject* sender);
  void miFileInfoClick(ui::TObject* sender);
  void btFileInfoClick(ui::TObject* sender);
  void miModuleUnloadClick(ui::TObject* sender);

  // Operations.
  void ShowProcessInfoNT();
  void ShowProcessInfo9x();
  void ShowSystemInfo();
  void ShowPage();
  void FillModulesNT();
  void FillModules9x();
  void FillThreadsNT();
  void FillThreads9x();
  void FillHeaps9x();
  void FillWorkingSetNT();
  void ShowThreadWindows();
  DetailsPage ActivePage() const { return static_cast<DetailsPage>(pc->ActivePageIndex()); }

  DWORD FProcessID = 0;
  std::unique_ptr<PROCESSENTRY32W> FProcessEntry;
  DetailsSort FSort;  // FSortColumn, FSortAscending
  bool FStop = false;
  HICON FDefaultIcon = nullptr;

  // The long fills give the interface a turn every this many rows.
  static constexpr int kPumpRows = 64;

 private:
  void CreateControls();
  void CreateInfoPage();
  void CreateMenus();
  void ShowProcessTexts(const ProcessInfoTexts& t);
  // The process the window shows.
  DWORD ProcessId() const;
  // The frame of every fill: columns, the rows `rows` makes with AddRow in
  // one insert, count, widths; the batch update ends and FStop clears also
  // when `rows` raises.
  void Fill(DetailsPage page, const std::function<void()>& rows);
  ui::TListRow& AddRow(const std::string& caption, int image = -1);
  // The pacing of the long fills: every kPumpRows rows the waiting messages
  // through the message gate, and the end when FStop is set.
  StoppableFill LongFill();
  void AddModuleIcon(ui::TListRow& row, HICON icon);

  std::vector<ui::TListRow> rows_;  // the fill's rows, not in the list yet
};

// Opens the details window for a process by the opening protocol: caption
// "Process Info and System Info - " + `captionSuffix`, the window's own copy
// of the entry, the information and the "Modules" page, then modal. `style`
// is the opener's form style when it hands its style on. When the opening
// fill fails the window is freed unseen and the error raised to the caller.
void ExecuteProcessDetails(const platform::ProcessEntry& entry, const std::string& captionSuffix,
                           std::optional<ui::TFormStyle> style);

}  // namespace ts::details
