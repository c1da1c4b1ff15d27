#pragma once
// "Object Tree": opened for a process that carries the Delphi atom, it shows
// this program's own components as a tree (the application by ownership,
// the screen by containment) with the property inspector beside it.
#include <windows.h>

#include "base/tree_find.h"
#include "inspector/velGrids.h"
#include "ui/find_dialog.h"
#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/notebook.h"
#include "ui/splitter.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace ts::inspector {

class TfmObjectTree : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmObjectTree(ui::TComponent* owner);

  ui::TImageList* il;
  ui::TPanel* pnTop;
  ui::TLabel* lbCompiler;
  ui::TNotebook* ntb;
  ui::TNotebookPage *pgUnknown, *pgDelphi;
  ui::TTreeView* TV;
  ui::TSplitter* Splitter1;
  ui::TPanel* pnR;
  ui::TPanel *pnBottom, *pnOwner;
  ui::TRadioButton *rbtOwner, *rbtParent;
  ui::TButton *btRefresh, *btSearch, *btOk;
  ui::TBitBtn* BitBtn2;
  ui::TPopupMenu* pmTV;
  ui::TMenuItem *miRefresh, *miSearch;
  ui::TFindDialog* fd;
  TvelPnlInspector* Inspector = nullptr;

  DWORD FProcessID = 0;
  int FCompiler = 0;  // 1: the process carries the Delphi atom
  bool FShown = false;  // the tree page was built
  ui::TComponent* FApplicationRoot = nullptr;
  ui::TComponent* FScreenRoot = nullptr;
  ui::TTreeNode* FCurrentNode = nullptr;

  // The toolkit test for the process, then the page it decides.
  void Prepare(DWORD processId);
  void CheckCompiler();
  void BuildTree();
  // Every node of `component` takes its text again.
  void RefreshNodeTexts(ui::TComponent* component);

  void FormCreate(ui::TObject* sender);
  void FormDestroy(ui::TObject* sender);
  void TVClick(ui::TObject* sender);
  void TVKeyUp(ui::TObject* sender, WORD& key, ui::TShiftState shift);
  void TVAdvancedCustomDrawItem(ui::TObject* sender, ui::TTreeCustomDraw& info);
  void btRefreshClick(ui::TObject* sender);
  void rbtOwnerClick(ui::TObject* sender);
  void btSearchClick(ui::TObject* sender);
  void fdFind(ui::TObject* sender);

 protected:
  void GetCreateParams(CreateParams& p) override;

 private:
  ui::TTreeNode* AddNode(ui::TTreeNode* parent, ui::TComponent* component);
  void AddOwned(ui::TTreeNode* parent, ui::TComponent* component);
  void AddContained(ui::TTreeNode* parent, ui::TComponent* component);
  void ShowNode(ui::TTreeNode* node);

  TreeFindState FFind;
};

// Opens the window for the process with the given form style, modally when
// its tree page was built; nothing shows otherwise.
void ExecuteObjectTree(DWORD processId, ui::TFormStyle style);

}  // namespace ts::inspector
