#pragma once
// "Windows from Thread": the threads of a process (or one thread), their
// windows and child windows as a tree; the style bits of the selected window
// as check lists written back at once; search; send a message.
#include <set>
#include <string>

#include "base/tree_find.h"
#include "ui/checklst.h"
#include "ui/find_dialog.h"
#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/pagectrl.h"
#include "ui/splitter.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace ts::windows {

class TfmThWin : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmThWin(ui::TComponent* owner);

  ui::TImageList* il;
  ui::TTreeView* tv;
  ui::TSplitter* Splitter1;
  ui::TPanel* pnProp;
  ui::TPageControl* pcProp;
  ui::TTabSheet *tbsStyles, *tbsExStyles, *tbsClsStyle;
  ui::TCheckListBox *clbStyles, *clbExStyles, *clbClsStyles;
  ui::TPanel *pnBottom, *pnClose;
  ui::TButton *btRefresh, *btSearch, *btSendMessage, *btClose;
  ui::TPopupMenu* pmTV;
  ui::TMenuItem *miRefresh, *miSend, *miSearch;
  ui::TFindDialog* fd;

  bool FForProcess = false;
  DWORD FProcessID = 0;
  DWORD FThreadID = 0;

  void LoadProcessThreads(DWORD pid);
  void AddThreadWindows(DWORD tid);
  // Empties the tree (the details window does before AddThreadWindows).
  void ClearTree();

  void FormCreate(ui::TObject* sender);
  void btRefreshClick(ui::TObject* sender);
  void btSearchClick(ui::TObject* sender);
  void fdFind(ui::TObject* sender);
  void miSendClick(ui::TObject* sender);
  void btCloseClick(ui::TObject* sender);
  void pmTVPopup(ui::TObject* sender);
  void tvChange(ui::TObject* sender);
  void tvAdvancedCustomDrawItem(ui::TObject* sender, ui::TTreeCustomDraw& info);
  void clbStylesClickCheck(ui::TObject* sender);
  void clbExStylesClickCheck(ui::TObject* sender);
  void clbClsStylesClickCheck(ui::TObject* sender);

  // The window of the selected node (null for a thread node or none).
  HWND SelectedWindow() const;

 private:
  void AddWindow(HWND window, ui::TTreeNode* parent);
  ui::TCheckListBox* ListOf(int which) const;
  void SetStyleLists(bool enabled, ui::TColor color);
  void ShowStyles(HWND window);
  void WriteStyle(ui::TCheckListBox* list, int which);

  std::set<HWND> VisitedWindows;
  TreeFindState FFind;
};

// How long a sent message may wait for the window's thread.
inline constexpr unsigned kSendTimeoutMs = 5000;
// Said when the window's thread did not answer within kSendTimeoutMs.
inline constexpr char kNoAnswerText[] = "The window's thread did not answer within 5 seconds.";

// Opens the window modally: for a whole process (the main window) or one
// thread (the details window); `caption` empty keeps the window's own.
void ExecuteThreadWindowsForProcess(DWORD pid, const std::string& caption, ui::TFormStyle style);
void ExecuteThreadWindowsForThread(DWORD tid, ui::TFormStyle style);

}  // namespace ts::windows
