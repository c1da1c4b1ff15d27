#pragma once
// The main window: the process or driver list and the actions on it.
#include <windows.h>
#include <tlhelp32.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/process_rows.h"
#include "platform/process_entry.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/icon_cache.h"
#include "ui/imglist.h"
#include "ui/listview.h"
#include "ui/menus.h"
#include "ui/timer.h"

namespace ts::app {

class TfmProcess : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmProcess(ui::TComponent* owner);
  ~TfmProcess() override;

  // Controls.
  ui::TPanel* pnRight;
  ui::TPanel* pnButtons;
  ui::TPanel* pnClose;
  ui::TButton* btKill;
  ui::TBitBtn* bibNew;
  ui::TButton* btRefresh;
  ui::TButton* btExrract;
  ui::TButton* btDumpMem;
  ui::TButton* btValueScan;
  ui::TButton* btProcInfo;
  ui::TButton* btWindows;
  ui::TButton* btFileInfo;
  ui::TButton* btAbout;
  ui::TButton* btClose;
  ui::TListView* LV;
  ui::TPanel* pnBottom;
  ui::TRadioButton* rbProc;
  ui::TRadioButton* rbDriv;
  ui::TCheckBox* chbStayOnTop;
  ui::TLabel* lbCount;
  ui::TPopupMenu* pm;
  ui::TMenuItem *miKill, *miNew, *miRefresh, *miAutoRefresh, *miExtractIcon, *miDump, *miValueScan, *miInfo, *miWindows, *miPEInfo,
      *miObjectTree, *miMapFile, *miUnmapfile, *miPrioritet, *miIdle, *miNormal, *miHigh, *miRealTime, *miView,
      *miViewIcon, *miViewSmallIcon, *miViewList, *miViewReport, *miCopyPath;
  ui::TTimer* tm;
  ui::TOpenDialog* od;
  ui::TSaveDialog* sd;
  ui::TImageList* ilSmall;
  ui::TImageList* ilLarge;
  ui::TImageList* ilMenu;

  // Event handlers.
  void FormCreate(ui::TObject* sender);
  void FormClose(ui::TObject* sender, ui::TCloseAction& action);
  void btCloseClick(ui::TObject* sender);
  void btRefreshClick(ui::TObject* sender);
  void miRefreshClick(ui::TObject* sender);
  void tmTimer(ui::TObject* sender);
  void rbProcClick(ui::TObject* sender);
  void miAutoRefreshClick(ui::TObject* sender);
  void chbStayOnTopClick(ui::TObject* sender);
  void miViewReportClick(ui::TObject* sender);
  void LVColumnClick(ui::TObject* sender, int column);
  void LVCustomDrawItem(ui::TObject* sender, ui::TCustomDrawItem& info);
  void pmPopup(ui::TObject* sender);
  void btKillClick(ui::TObject* sender);
  void miRealTimeClick(ui::TObject* sender);
  void bibNewClick(ui::TObject* sender);
  void btExrractClick(ui::TObject* sender);
  void miCopyPathClick(ui::TObject* sender);
  void miMapFileClick(ui::TObject* sender);
  void miUnmapfileClick(ui::TObject* sender);
  void btDumpMemClick(ui::TObject* sender);
  void btValueScanClick(ui::TObject* sender);
  void btProcInfoClick(ui::TObject* sender);
  void miWindowsClick(ui::TObject* sender);
  void btFileInfoClick(ui::TObject* sender);
  void miObjectTreeClick(ui::TObject* sender);
  void btAboutClick(ui::TObject* sender);
  void AppRestore(ui::TObject* sender);

  // Operations.
  // Maps the file read-write into the program's own memory; false with the
  // system's error code set when a step fails (what was opened is closed).
  static bool MapFile(const std::string& fileName);
  static void UnmapFile();
  // The view address of the mapped file (0: none).
  static uintptr_t MapViewAddress();
  ui::TListItem* FindOwnProcessItem() const;
  void OpenDumpWindow(uintptr_t address, bool useFirstModule);
  void Refresh();
  void ShowCount();
  int CompareItems(ui::TListItem* a, ui::TListItem* b) const;
  void ClearList();
  // The process identifier of a row (0 for none).
  DWORD RowProcessId(ui::TListItem* item) const;
  const platform::ProcessEntry* RowEntry(ui::TListItem* item) const;
  bool DriversMode() const { return rbDriv->Checked(); }
  // The row icons (null before the first refresh).
  const ui::TIconCache* RowIcons() const { return icons_.get(); }

  ColumnSort FSort;  // FSortColumn, FSortAscending
  std::vector<DWORD> FProcessIds;
  std::vector<uintptr_t> FDriverBases;
  HICON FDefaultIcon = nullptr;
  std::string FLastExe;
  std::string FLastMapped;

 private:
  void CreateControls();
  void CreateMenu();
  void FillProcessesNT();
  void FillDriversNT();
  void FillProcesses9x();
  // The row of an entry and path (the icon of the file `path`): the list's
  // row of the last refresh when it has one, else a new row with these texts,
  // held for AddNewRows.
  void PutRow(const std::string& caption, std::vector<std::string> subItems, std::unique_ptr<platform::ProcessEntry> entry,
              const std::string& path);
  // The new rows of a refresh, in one insert at the list's end.
  void AddNewRows();
  void AddRowIcon(ui::TListItem* row, const std::string& path);
  // Rows of the last refresh not built again go; the rest stand in the order
  // built.
  void DropOldRows();
  void FitColumns();
  std::vector<int> ColumnWidths() const;
  // Starts the batch update of the rows at a refresh's first change.
  void RowsChanging();
  void DeleteRow(ui::TListItem* item);
  // Applies the main window's form style to a window opened from it.
  void TakeOverStyle(ui::TForm& form, bool extendCaption);

  std::vector<std::unique_ptr<platform::ProcessEntry>> entries_;
  // A row is the same from one refresh to the next while its identifier and
  // path are (no two rows of one refresh share both).
  using RowKey = std::pair<uintptr_t, std::string>;
  RowKey KeyOf(ui::TListItem* row) const;

  // What the rows list: the platform family and mode they were built for.
  enum class Listing { None, Processes, Drivers, Processes9x, Drivers9x };
  Listing listing_ = Listing::None;
  // The rows by key, and in list order while orderKnown_ (a column click
  // sorts them otherwise).
  std::map<RowKey, ui::TListItem*> rows_;
  std::vector<ui::TListItem*> order_;
  bool orderKnown_ = true;
  // During a refresh: the rows of the last one not built again yet, and the
  // rows built, in order.
  std::map<RowKey, ui::TListItem*> oldRows_;
  std::vector<ui::TListItem*> built_;  // null: the next of newRows_
  std::vector<ui::TListRow> newRows_;
  // Set at a refresh's first change: the row at the top of the view then.
  bool rowsChanging_ = false;
  RowKey topRow_;
  std::vector<int> fittedWidths_;
  std::unique_ptr<ui::TIconCache> icons_;
};

}  // namespace ts::app
