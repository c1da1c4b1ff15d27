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

// The toolkit's names these windows are declared with.
using ui::TForm;
using ui::TComponent;
using ui::TPanel;
using ui::TButton;
using ui::TBitBtn;
using ui::TListView;
using ui::TRadioButton;
using ui::TCheckBox;
using ui::TLabel;
using ui::TPopupMenu;
using ui::TMenuItem;
using ui::TTimer;
using ui::TOpenDialog;
using ui::TSaveDialog;
using ui::TImageList;
using ui::TObject;
using ui::TCloseAction;
using ui::TCustomDrawItem;
using ui::TListItem;
using ui::TIconCache;

using platform::ProcessEntry;

class TfmProcess : public TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmProcess(TComponent* owner);
  ~TfmProcess() override;

  // Controls.
  TPanel* pnRight;
  TPanel* pnButtons;
  TPanel* pnClose;
  TButton* btKill;
  TBitBtn* bibNew;
  TButton* btRefresh;
  TButton* btExrract;
  TButton* btDumpMem;
  TButton* btProcInfo;
  TButton* btWindows;
  TButton* btFileInfo;
  TButton* btAbout;
  TButton* btClose;
  TListView* LV;
  TPanel* pnBottom;
  TRadioButton* rbProc;
  TRadioButton* rbDriv;
  TCheckBox* chbStayOnTop;
  TLabel* lbCount;
  TPopupMenu* pm;
  TMenuItem *miKill, *miNew, *miRefresh, *miAutoRefresh, *miExtractIcon, *miDump, *miInfo, *miWindows, *miPEInfo,
      *miObjectTree, *miMapFile, *miUnmapfile, *miPrioritet, *miIdle, *miNormal, *miHigh, *miRealTime, *miView,
      *miViewIcon, *miViewSmallIcon, *miViewList, *miViewReport, *miCopyPath;
  TTimer* tm;
  TOpenDialog* od;
  TSaveDialog* sd;
  TImageList* ilSmall;
  TImageList* ilLarge;
  TImageList* ilMenu;

  // Event handlers.
  void FormCreate(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void btCloseClick(TObject* sender);
  void btRefreshClick(TObject* sender);
  void miRefreshClick(TObject* sender);
  void tmTimer(TObject* sender);
  void rbProcClick(TObject* sender);
  void miAutoRefreshClick(TObject* sender);
  void chbStayOnTopClick(TObject* sender);
  void miViewReportClick(TObject* sender);
  void LVColumnClick(TObject* sender, int column);
  void LVCustomDrawItem(TObject* sender, TCustomDrawItem& info);
  void pmPopup(TObject* sender);
  void btKillClick(TObject* sender);
  void miRealTimeClick(TObject* sender);
  void bibNewClick(TObject* sender);
  void btExrractClick(TObject* sender);
  void miCopyPathClick(TObject* sender);
  void miMapFileClick(TObject* sender);
  void miUnmapfileClick(TObject* sender);
  void btDumpMemClick(TObject* sender);
  void btProcInfoClick(TObject* sender);
  void miWindowsClick(TObject* sender);
  void btFileInfoClick(TObject* sender);
  void miObjectTreeClick(TObject* sender);
  void btAboutClick(TObject* sender);
  void AppRestore(TObject* sender);

  // Operations.
  // Maps the file read-write into the program's own memory; false with the
  // system's error code set when a step fails (what was opened is closed).
  static bool MapFile(const std::string& fileName);
  static void UnmapFile();
  // The view address of the mapped file (0: none).
  static uintptr_t MapViewAddress();
  TListItem* FindOwnProcessItem() const;
  void OpenDumpWindow(uintptr_t address, bool useFirstModule);
  void Refresh();
  void ShowCount();
  int CompareItems(TListItem* a, TListItem* b) const;
  void ClearList();
  // The process identifier of a row (0 for none).
  DWORD RowProcessId(TListItem* item) const;
  const ProcessEntry* RowEntry(TListItem* item) const;
  bool DriversMode() const { return rbDriv->Checked(); }
  // The row icons (null before the first refresh).
  const TIconCache* RowIcons() const { return icons_.get(); }

  SortState FSort;  // FSortColumn, FSortAscending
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
  void PutRow(const std::string& caption, std::vector<std::string> subItems, std::unique_ptr<ProcessEntry> entry,
              const std::string& path);
  // The new rows of a refresh, in one insert at the list's end.
  void AddNewRows();
  void AddRowIcon(TListItem* row, const std::string& path);
  // Rows of the last refresh not built again go; the rest stand in the order
  // built.
  void DropOldRows();
  void FitColumns();
  std::vector<int> ColumnWidths() const;
  // Starts the batch update of the rows at a refresh's first change.
  void RowsChanging();
  void DeleteRow(TListItem* item);
  // Applies the main window's form style to a window opened from it.
  void TakeOverStyle(TForm& form, bool extendCaption);

  std::vector<std::unique_ptr<ProcessEntry>> entries_;
  // A row is the same from one refresh to the next while its identifier and
  // path are (no two rows of one refresh share both).
  using RowKey = std::pair<uintptr_t, std::string>;
  RowKey KeyOf(TListItem* row) const;

  // What the rows list: the platform family and mode they were built for.
  enum class Listing { None, Processes, Drivers, Processes9x, Drivers9x };
  Listing listing_ = Listing::None;
  // The rows by key, and in list order while orderKnown_ (a column click
  // sorts them otherwise).
  std::map<RowKey, TListItem*> rows_;
  std::vector<TListItem*> order_;
  bool orderKnown_ = true;
  // During a refresh: the rows of the last one not built again yet, and the
  // rows built, in order.
  std::map<RowKey, TListItem*> oldRows_;
  std::vector<TListItem*> built_;  // null: the next of newRows_
  std::vector<ui::TListRow> newRows_;
  // Set at a refresh's first change: the row at the top of the view then.
  bool rowsChanging_ = false;
  RowKey topRow_;
  std::vector<int> fittedWidths_;
  std::unique_ptr<TIconCache> icons_;
};

}  // namespace ts::app
