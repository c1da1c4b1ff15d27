#pragma once
// The memory viewer: one page of a process's memory as a hex grid with its
// region information, the watch list below it, saving memory and recoding
// the page's text.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/module_list.h"
#include "memory/code_pages.h"
#include "memory/page_model.h"
#include "memory/watch_model.h"
#include "memory/watch_rows.h"
#include "platform/handles.h"
#include "platform/process_entry.h"
#include "platform/process_identity.h"
#include "platform/process_memory_source.h"
#include "scan/value_scan_model.h"
#include "search/search_options.h"
#include "search/search_results.h"
#include "ui/combobox.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/listview.h"
#include "ui/menus.h"
#include "ui/pagectrl.h"
#include "ui/timer.h"

namespace ts::memory {

class TfmDumpMem : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmDumpMem(ui::TComponent* owner);

  // Upper area: the grid, the text view behind it, the buttons at the right.
  ui::TStringGrid* sg;
  ui::TPanel *pnMemo, *pnMemoTop, *pnUpper, *pnButtons, *pnLower;
  ui::TMemo* re;
  ui::TLabel* lbCoding;
  ui::TComboBox* cmbCoding;
  ui::TBitBtn *bibCodingBack, *bibCodingDefault;
  ui::TCheckBox* chbCodingClear;
  ui::TButton *btPrev, *btNext, *btrefresh, *btSearch, *btValueScan, *btClearMem, *btApply, *btSaveMem;
  ui::TCheckBox* cbMulti;
  // Lower area: start address and region information.
  ui::TComboBox* cbStart;
  ui::TButton* btGo;
  ui::TGroupBox* gbInfo;
  ui::TLabel *lbBaseAddress, *lbAllocationBase, *lbAllocProtect, *lbRegionSize, *lbState, *lbType_9, *lbModule;
  ui::TComboBox* cbProtect;
  // The watch list.
  ui::TCheckBox *cbRef, *cbOnTimer;
  ui::TEdit* edTime;
  ui::TUpDown* udTime;
  ui::TTimer* tm;
  ui::TListView* LV;
  ui::TLabel* lbCount;
  ui::TButton *btStopFill, *btSave, *btLoad, *btInfo, *btClose;
  // Menus and dialogs.
  ui::TPopupMenu *pmRO, *pm;
  ui::TMenuItem *miAddToLV, *miView, *miViewHex, *miViewString, *miFont;
  ui::TMenuItem *miGotoAddr, *miAdd, *miChange, *miRemove, *miSpec, *miRemoveAll;
  ui::TFontDialog* fd;
  ui::TSaveDialog* sd;
  ui::TOpenDialog* od;

  // ---- page, grid, region (UDump.cpp) ----
  void FormCreate(ui::TObject* sender);
  void FormDestroy(ui::TObject* sender);
  void btGoClick(ui::TObject* sender);
  void btPrevClick(ui::TObject* sender);
  void btNextClick(ui::TObject* sender);
  void btrefreshClick(ui::TObject* sender);
  void cbProtectChange(ui::TObject* sender);
  void btInfoClick(ui::TObject* sender);
  void btCloseClick(ui::TObject* sender);
  void edStartKeyPress(ui::TObject* sender, char& key);
  void edStartKeyDown(ui::TObject* sender, WORD& key, ui::TShiftState shift);
  void sgDrawCell(ui::TObject* sender, int col, int row, RECT rect, ui::TGridDrawState state);
  void sgSelectCell(ui::TObject* sender, int col, int row, bool& canSelect);
  void sgKeyPress(ui::TObject* sender, char& key);
  void sgKeyDown(ui::TObject* sender, WORD& key, ui::TShiftState shift);
  void sgSetEditText(ui::TObject* sender, int col, int row, const std::string& value);
  void sgExit(ui::TObject* sender);
  void sgMouseDown(ui::TObject* sender, ui::TMouseButton button, ui::TShiftState shift, int x, int y);
  void btApplyClick(ui::TObject* sender);
  void cbMultiClick(ui::TObject* sender);
  void pmROPopup(ui::TObject* sender);
  void miViewStringClick(ui::TObject* sender);
  void miFontClick(ui::TObject* sender);
  void cmbCodingChange(ui::TObject* sender);
  void bibCodingBackClick(ui::TObject* sender);
  void bibCodingDefaultClick(ui::TObject* sender);
  void btSaveMemClick(ui::TObject* sender);
  void btClearMemClick(ui::TObject* sender);

  void GetPageSize();
  void FillModulesPsapi();
  void FillModulesToolHelp();
  void ClearModules();
  void ShowAddress(uint64_t address);
  void ReadPage(MemorySource& source, uint64_t address, bool readOnly, uint64_t size);
  void FillPage(const unsigned char* buffer, uint64_t size, uint64_t address);
  void FillUnreadablePage(uint64_t size, uint64_t address);
  void SelectAddress(uint64_t pageAddress, uint64_t address);
  const TInfoModules* FindModule(uint64_t address) const;
  void InitGrid();
  std::string GridText(int col, int row) const;
  // A page has been shown (the grid has more than its two start rows).
  bool PageShown() const;
  // Writes pending edits, after "Apply changes ?" when `ask`. False when a
  // write failed: the edits stay, Apply stays enabled, and a navigation that
  // asked stops there.
  bool ApplyChanges(bool ask);
  // Writes the page's edited bytes that differ from those read; false
  // (after the system's error text) when the process refused a write.
  bool WritePage();
  static bool InSelection(const ui::TGridRect& selection, int col, int row);
  // The grid's cells of a row from the page model (with `text`, its Text
  // cell; with `bytes`, its byte cells).
  // Apply's state follows the model's pending edits.
  void ShowEditState();
  void RebuildTextCell(bool closeEditor);
  std::string RecodedPageText() const;
  // The text view shows the page's text; while it is hidden the text waits
  // until it is shown.
  void ShowPageText();
  void SaveMemory(const std::string& fileName, uint64_t start, uint64_t finish);
  void ShowFoundCount();
  void ClearFound();

  // ---- search (UDumpSearch.cpp) ----
  void btSearchClick(ui::TObject* sender);
  // The value scan window of the process, with this viewer as the place its
  // addresses go and its rows join the watch list.
  void btValueScanClick(ui::TObject* sender);
  // Rows of a value scan into the watch list, the value's type as the hint.
  void AddScanRows(const std::vector<scan::WatchAdd>& rows);
  // Everything after the options dialog closed with OK: the priorities of
  // the options for the search and NORMAL again afterwards, the dispatch to
  // the variant or the pre-search check.
  void RunSearch(const SearchOptions& options);

  // ---- stored results (UDumpFound.cpp) ----
  // "Found is: " <count> "Insert to ListView ?" when results are stored
  // (Yes: InsertFound), then ShowFoundCount.
  void AskInsertFound();
  // The stored results into the watch list; "Stop Fill" ends it.
  void InsertFound();
  // The pre-search check of the stored results against `value`.
  void CheckFound(const std::string& value, bool caseSensitive);
  // True while InsertFound runs: the stored results must not change.
  bool FoundInUse() const { return FFilling; }

  // The process's memory for one operation: opened by identifier with all
  // access and kept only when it is still the process the viewer was opened
  // for. Null when it cannot be opened; with `warn`, "Process closed" is
  // shown then.
  std::unique_ptr<platform::ProcessMemorySource> OpenViewedProcess(bool warn = true);
  // The process identifier (NT: FProcessID, 9x: the entry's).
  DWORD ProcessId() const;

  // ---- watch list (UDumpWatch.cpp) ----
  void pmPopup(ui::TObject* sender);
  void miGotoAddrClick(ui::TObject* sender);
  void miAddClick(ui::TObject* sender);
  void miChangeClick(ui::TObject* sender);
  void miRemoveClick(ui::TObject* sender);
  void miRemoveAllClick(ui::TObject* sender);
  void miSpecClick(ui::TObject* sender);
  void miAddToLVClick(ui::TObject* sender);
  void LVKeyDown(ui::TObject* sender, WORD& key, ui::TShiftState shift);
  void LVDblClick(ui::TObject* sender);
  void LVColumnClick(ui::TObject* sender, int column);
  void LVCustomDrawItem(ui::TObject* sender, ui::TCustomDrawItem& info);
  void cbOnTimerClick(ui::TObject* sender);
  void udTimeChanging(ui::TObject* sender, bool& allowChange, int newPosition);
  void tmTimer(ui::TObject* sender);
  void btSaveClick(ui::TObject* sender);
  void btLoadClick(ui::TObject* sender);
  void btStopFillClick(ui::TObject* sender);

  // Adds a row, or after "Rewrite ?" gives an existing row of the address the
  // new values; answers the row's index.
  size_t AddWatch(uint64_t address, bool isString, const std::string& oldValue, const std::string& newValue);
  // Adds `count` rows by add(i) with the list's updates held, pumping
  // messages and showing the count every few milliseconds; "Stop Fill" ends it.
  void FillWatch(size_t count, const std::function<void(size_t)>& add);
  void UpdateCount();
  void ReadWatchValues();
  void WriteCheckedValues();
  void ApplySpecific(SpecificColumn column, SpecificOperation operation, const std::string& value);
  // The list shows the model's rows anew (count and texts).
  void ShowWatchRows();

  // ---- state ----
  std::string FProcessName;
  DWORD FProcessID = 0;
  std::unique_ptr<PROCESSENTRY32W> FProcessEntry;
  platform::ProcessIdentity FIdentity;  // remembered when the viewer opens
  uint64_t FPageSize = 4096;
  uint64_t FAddress = 0;
  int FProtectIndex = -1;
  std::string FPageText;   // the last page read, one character per byte
  PageModel FPage;         // the page shown: bytes as read and as edited, the cursor
  bool FPageTextStale = false;  // the hidden text view does not show FPageText yet
  ModuleList FModules;     // ascending Base; cbStart's items point into it
  bool FTextEdited = false;
  RecodingChain FCodings;
  SearchResults FFound;
  bool FFilling = false;  // InsertFound is running
  bool FStop = false;
  WatchModel FWatch{kEditionAddress};  // the watch list's rows; LV draws them
  // The watch cell the list asked for last, as text.
  std::string FShownCell;

 private:
  void CreateControls();
  void CreateMenus();
  void CreateWatchControls();
};

// Makes the viewer for a main-list row by its opening protocol, up to the
// first page shown: `useFirstModule` starts at the lowest module, else at `address`.
// The opener's form style is handed on. Errors of the opening (the process
// cannot be opened, no module to start at) are raised unseen.
std::unique_ptr<TfmDumpMem> OpenDumpMemory(const platform::ProcessEntry& entry, const std::string& path,
                                           uint64_t address, bool useFirstModule,
                                           std::optional<ui::TFormStyle> style);
// The same, shown modally and freed.
void ExecuteDumpMemory(const platform::ProcessEntry& entry, const std::string& path, uint64_t address,
                       bool useFirstModule, std::optional<ui::TFormStyle> style);

}  // namespace ts::memory
