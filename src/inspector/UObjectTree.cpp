#include "inspector/UObjectTree.h"

#include <memory>

#include "inspector/object_nodes.h"
#include "platform/atoms.h"
#include "ui/tree_find_dialog.h"

namespace ts::inspector {

using namespace ts::ui;

namespace {

enum NotebookPage { kUnknownPage, kDelphiPage };

TObject* NodeObject(const TTreeNode* node) { return node ? reinterpret_cast<TObject*>(node->Data()) : nullptr; }

}  // namespace

const TClassInfo& TfmObjectTree::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmObjectTree", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmObjectTree, FormCreate),
        TS_METHOD(TfmObjectTree, FormDestroy),
        TS_METHOD(TfmObjectTree, TVClick),
        TS_METHOD(TfmObjectTree, TVKeyUp),
        TS_METHOD(TfmObjectTree, TVAdvancedCustomDrawItem),
        TS_METHOD(TfmObjectTree, btRefreshClick),
        TS_METHOD(TfmObjectTree, rbtOwnerClick),
        TS_METHOD(TfmObjectTree, btSearchClick),
        TS_METHOD(TfmObjectTree, fdFind),
    });
    return c;
  }();
  return info;
}

TfmObjectTree::TfmObjectTree(TComponent* owner) : TForm(owner) {
  SetName("fmObjectTree");
  SetCaption("Object Tree");
  SetBounds(0, 0, 544, 445);
  SetConstraints(400, 300);
  SetPosition(poScreenCenter);

  il = Make<TImageList>(this, "il", 16);
  for (LPCSTR id : {IDI_APPLICATION, IDI_WINLOGO})
    il->AddIcon(static_cast<HICON>(::LoadImageA(nullptr, id, IMAGE_ICON, 16, 16, LR_SHARED)));

  pnTop = Make<TPanel>(this, "pnTop");
  pnTop->SetBevelOuter(bvNone);
  pnTop->SetHeight(25);
  pnTop->SetAlign(alTop);
  pnTop->SetParent(this);
  lbCompiler = Make<TLabel>(this, "lbCompiler");
  lbCompiler->SetBounds(8, 6, 300, 13);
  lbCompiler->SetParent(pnTop);

  pnBottom = Make<TPanel>(this, "pnBottom");
  pnBottom->SetBevelOuter(bvNone);
  pnBottom->SetHeight(41);
  pnBottom->SetAlign(alBottom);
  pnBottom->SetParent(this);
  btRefresh = Make<TButton>(this, "btRefresh", pnBottom, {8, 8, 75, 25}, "Refresh");
  btRefresh->SetHint("Refresh list");
  btRefresh->SetShowHint(true);
  btSearch = Make<TButton>(this, "btSearch", pnBottom, {88, 8, 75, 25}, "Search");
  for (TButton* b : {btRefresh, btSearch}) b->SetVisible(false);
  BitBtn2 = Make<TBitBtn>(this, "BitBtn2");
  BitBtn2->SetKind(bkClose);
  BitBtn2->SetBounds(452, 8, 75, 25);
  BitBtn2->SetParent(pnBottom);

  // Never shown.
  pnOwner = Make<TPanel>(this, "pnOwner");
  pnOwner->SetVisible(false);
  pnOwner->SetBounds(168, 4, 180, 33);
  pnOwner->SetParent(pnBottom);
  rbtOwner = Make<TRadioButton>(this, "rbtOwner");
  rbtOwner->SetCaption("Owner");
  rbtOwner->SetChecked(true);
  rbtOwner->SetBounds(4, 8, 60, 17);
  rbtOwner->SetParent(pnOwner);
  rbtParent = Make<TRadioButton>(this, "rbtParent");
  rbtParent->SetCaption("Parent");
  rbtParent->SetBounds(72, 8, 60, 17);
  rbtParent->SetParent(pnOwner);
  btOk = Make<TButton>(this, "btOk", pnBottom, {360, 8, 75, 25}, "OK");
  btOk->SetVisible(false);

  ntb = Make<TNotebook>(this, "ntb");
  ntb->SetAlign(alClient);
  ntb->SetParent(this);
  pgUnknown = ntb->AddPage(this, "Unknown");
  pgDelphi = ntb->AddPage(this, "Borland Delphi");

  pnR = Make<TPanel>(this, "pnR");
  pnR->SetBevelOuter(bvNone);
  pnR->SetWidth(240);
  pnR->SetAlign(alRight);
  pnR->SetParent(pgDelphi);
  Splitter1 = Make<TSplitter>(this, "Splitter1");
  Splitter1->SetWidth(3);
  Splitter1->SetAlign(alRight);
  Splitter1->SetParent(pgDelphi);
  TV = Make<TTreeView>(this, "TV");
  TV->SetReadOnly(true);
  TV->SetHotTrack(true);
  TV->SetIndent(19);
  TV->SetImages(il);
  TV->SetDefaultImages(0, 1);
  TV->SetAlign(alClient);
  TV->SetParent(pgDelphi);

  pmTV = Make<TPopupMenu>(this, "pmTV");
  miRefresh = NewItem(this, "miRefresh", "Refresh", pmTV->Items());
  miSearch = NewItem(this, "miSearch", "Search", pmTV->Items());
  TV->SetPopupMenu(pmTV);
  fd = Make<TFindDialog>(this, "fd");

  Bind(OnCreate, &TfmObjectTree::FormCreate);
  Bind(OnDestroy, &TfmObjectTree::FormDestroy);
  Bind(TV->OnClick, &TfmObjectTree::TVClick);
  Bind(TV->OnKeyUp, &TfmObjectTree::TVKeyUp);
  Bind(TV->OnAdvancedCustomDrawItem, &TfmObjectTree::TVAdvancedCustomDrawItem);
  Bind(btRefresh->OnClick, &TfmObjectTree::btRefreshClick);
  Bind(miRefresh->OnClick, &TfmObjectTree::btRefreshClick);
  Bind(rbtOwner->OnClick, &TfmObjectTree::rbtOwnerClick);
  Bind(rbtParent->OnClick, &TfmObjectTree::rbtOwnerClick);
  Bind(btSearch->OnClick, &TfmObjectTree::btSearchClick);
  Bind(miSearch->OnClick, &TfmObjectTree::btSearchClick);
  Bind(fd->OnFind, &TfmObjectTree::fdFind);
}

// The system menu and the maximize box only.
void TfmObjectTree::GetCreateParams(CreateParams& p) {
  TForm::GetCreateParams(p);
  p.style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
}

void TfmObjectTree::FormCreate(TObject*) {
  Inspector = new TvelPnlInspector(this);
  Inspector->SetName("Inspector");
  Inspector->SetAlign(alClient);
  Inspector->SetParent(pnR);
  Inspector->ObjectSelector()->SetVisible(false);
  Inspector->TitleLabel()->SetVisible(false);
  const auto& pages = Inspector->Pages()->Pages();
  pages[1]->SetTabVisible(false);
  pages[1]->SetCaption("1");
  pages[0]->SetCaption("Properties");
  Inspector->PropertiesGrid()->SetColWidth(0, 140);
  ObjectTreeRefresher() = [this](TComponent* c) { RefreshNodeTexts(c); };
}

void TfmObjectTree::FormDestroy(TObject*) {
  // The inspector's parts belong to this form: it goes before them.
  delete Inspector;
  Inspector = nullptr;
  ObjectTreeRefresher() = nullptr;
}

void TfmObjectTree::Prepare(DWORD processId) {
  FProcessID = processId;
  CheckCompiler();
}

void TfmObjectTree::CheckCompiler() {
  FCompiler = platform::GlobalAtomExists(DelphiAtomName(FProcessID)) ? 1 : 0;
  lbCompiler->SetCaption(FCompiler == 1 ? "Compiler: Borland Delphi" : "Compiler: Unknown");
  FApplicationRoot = Application;
  FScreenRoot = Screen;
  const bool delphi = FCompiler == 1;
  btRefresh->SetVisible(delphi);
  btSearch->SetVisible(delphi);
  ntb->SetPageIndex(delphi ? kDelphiPage : kUnknownPage);
  FShown = false;
  if (!delphi) return;
  BuildTree();
  FShown = true;
}

TTreeNode* TfmObjectTree::AddNode(TTreeNode* parent, TComponent* component) {
  return TV->AddChild(parent, ObjectNodeText(component->Name(), component->ClassName()),
                      reinterpret_cast<intptr_t>(static_cast<TObject*>(component)));
}

// The component, and below it every component it owns, to any depth.
void TfmObjectTree::AddOwned(TTreeNode* parent, TComponent* component) {
  TTreeNode* node = AddNode(parent, component);
  for (TComponent* c : component->Components()) AddOwned(node, c);
}

// The component, and below it the controls it contains when it is a
// windowed control, else the components it owns.
void TfmObjectTree::AddContained(TTreeNode* parent, TComponent* component) {
  TTreeNode* node = AddNode(parent, component);
  if (auto* w = As<TWinControl>(component)) {
    for (TControl* c : w->Controls()) AddContained(node, c);
  } else {
    for (TComponent* c : component->Components()) AddContained(node, c);
  }
}

void TfmObjectTree::BuildTree() {
  TTreeNode* applicationNode = nullptr;
  TTreeNode* screenNode = nullptr;
  {
    TV->BeginUpdate();
    struct EndUpdate {
      TTreeView* tv;
      ~EndUpdate() { tv->EndUpdate(); }
    } end{TV};
    TV->Clear();
    FCurrentNode = nullptr;
    if (FApplicationRoot) {
      AddOwned(nullptr, FApplicationRoot);
      applicationNode = TV->Roots().back();
    }
    if (FScreenRoot) {
      screenNode = AddNode(nullptr, FScreenRoot);
      if (auto* screen = As<TScreen>(FScreenRoot)) {
        for (TForm* f : screen->Forms()) AddContained(screenNode, f);
        for (TComponent* m : screen->DataModules()) AddContained(screenNode, m);
      }
    }
  }
  if (applicationNode) {
    applicationNode->MakeVisible();
    applicationNode->SetSelected(true);
    applicationNode->Expand(false);
    ShowNode(applicationNode);
  }
  if (screenNode) screenNode->Expand(false);
  if (!applicationNode && !screenNode) Inspector->ShowObject(nullptr);
}

void TfmObjectTree::ShowNode(TTreeNode* node) {
  FCurrentNode = node;
  Inspector->ShowObject(NodeObject(node));
}

void TfmObjectTree::RefreshNodeTexts(TComponent* component) {
  const auto data = reinterpret_cast<intptr_t>(static_cast<TObject*>(component));
  for (int i = 0; i < TV->Count(); ++i) {
    TTreeNode* n = TV->NodeAt(i);
    if (n->Data() == data) n->SetText(ObjectNodeText(component->Name(), component->ClassName()));
  }
}

void TfmObjectTree::TVClick(TObject*) {
  TTreeNode* n = TV->Selected();
  if (n != FCurrentNode) ShowNode(n);
}

void TfmObjectTree::TVKeyUp(TObject*, WORD& key, TShiftState) {
  TTreeNode* n = TV->Selected();
  if (key == VK_RETURN || (key >= VK_LEFT && key <= VK_DOWN && n != FCurrentNode)) ShowNode(n);
}

void TfmObjectTree::TVAdvancedCustomDrawItem(TObject*, TTreeCustomDraw& info) { TV->MarkSelectedNode(info); }

void TfmObjectTree::btRefreshClick(TObject*) { CheckCompiler(); }

void TfmObjectTree::rbtOwnerClick(TObject*) { CheckCompiler(); }

void TfmObjectTree::btSearchClick(TObject*) { OpenTreeFind(*TV, *fd, FFind); }

void TfmObjectTree::fdFind(TObject*) {
  if (TreeFindStep(*TV, *fd, FFind)) ShowNode(TV->Selected());
}

void ExecuteObjectTree(DWORD processId, TFormStyle style) {
  auto fm = ui::CreateUnique<TfmObjectTree>(Application);
  fm->SetFormStyle(style);
  fm->Prepare(processId);
  if (fm->FShown) fm->ShowModal();
}

}  // namespace ts::inspector
