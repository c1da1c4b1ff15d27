#include "windows/UThreadWin.h"

#include <memory>

#include "base/hex_text.h"
#include "platform/system_error.h"
#include "platform/window_info.h"
#include "ui/tree_find_dialog.h"
#include "windows/USendMessage.h"
#include "windows/style_tables.h"
#include "windows/window_nodes.h"

namespace ts::windows {

using namespace ts::ui;

namespace {

enum StyleList { kStyles, kExStyles, kClassStyles };

std::span<const StyleRow> Rows(int which) {
  return which == kStyles ? WindowStyleRows() : which == kExStyles ? ExStyleRows() : ClassStyleRows();
}

// The window's word a list shows: its style, extended style, or its class's style.
platform::StyleWord Word(int which) {
  return which == kStyles ? platform::StyleWord::Style
         : which == kExStyles ? platform::StyleWord::ExStyle
                              : platform::StyleWord::ClassStyle;
}

// A button of the bottom row, with its hint when it has one.
TButton* MakeButton(TfmThWin* form, const char* name, const char* caption, const char* hint,
                    TWinControl* parent, int left) {
  TButton* b = Make<TButton>(form, name, parent, {left, 8, 90, 25}, caption);
  if (*hint) {
    b->SetHint(hint);
    b->SetShowHint(true);
  }
  return b;
}

}  // namespace

const TClassInfo& TfmThWin::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmThWin", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmThWin, FormCreate),
        TS_METHOD(TfmThWin, btRefreshClick),
        TS_METHOD(TfmThWin, btSearchClick),
        TS_METHOD(TfmThWin, fdFind),
        TS_METHOD(TfmThWin, miSendClick),
        TS_METHOD(TfmThWin, btCloseClick),
        TS_METHOD(TfmThWin, pmTVPopup),
        TS_METHOD(TfmThWin, tvChange),
        TS_METHOD(TfmThWin, tvAdvancedCustomDrawItem),
        TS_METHOD(TfmThWin, clbStylesClickCheck),
        TS_METHOD(TfmThWin, clbExStylesClickCheck),
        TS_METHOD(TfmThWin, clbClsStylesClickCheck),
    });
    return c;
  }();
  return info;
}

TfmThWin::TfmThWin(TComponent* owner) : TForm(owner) {
  SetName("fmThWin");
  SetCaption("Windows from Thread");
  SetBounds(0, 0, 550, 400);
  SetConstraints(500, 350);
  SetPosition(poScreenCenter);

  il = Make<TImageList>(this, "il", 16);
  for (LPCSTR id : {IDI_APPLICATION, IDI_WINLOGO})
    il->AddIcon(static_cast<HICON>(::LoadImageA(nullptr, id, IMAGE_ICON, 16, 16, LR_SHARED)));

  pnBottom = Make<TPanel>(this, "pnBottom");
  pnBottom->SetBevelOuter(bvNone);
  pnBottom->SetHeight(41);
  pnBottom->SetAlign(alBottom);
  pnBottom->SetParent(this);
  btRefresh = MakeButton(this, "btRefresh", "Refresh", "Refresh list", pnBottom, 8);
  btSearch = MakeButton(this, "btSearch", "Search", "", pnBottom, 104);
  btSendMessage = MakeButton(this, "btSendMessage", "Send Message", "Send Message", pnBottom, 200);
  pnClose = Make<TPanel>(this, "pnClose");
  pnClose->SetBevelOuter(bvNone);
  pnClose->SetWidth(104);
  pnClose->SetAlign(alRight);
  pnClose->SetParent(pnBottom);
  btClose = MakeButton(this, "btClose", "Close", "", pnClose, 6);
  btClose->SetCancel(true);

  pnProp = Make<TPanel>(this, "pnProp");
  pnProp->SetBevelOuter(bvNone);
  pnProp->SetWidth(185);
  pnProp->SetAlign(alRight);
  pnProp->SetParent(this);
  Splitter1 = Make<TSplitter>(this, "Splitter1");
  Splitter1->SetWidth(3);
  Splitter1->SetMinSize(35);
  Splitter1->SetAlign(alRight);
  Splitter1->SetParent(this);
  tv = Make<TTreeView>(this, "tv");
  tv->SetHotTrack(true);
  tv->SetReadOnly(true);
  tv->SetIndent(19);
  tv->SetImages(il);
  tv->SetAlign(alClient);
  tv->SetParent(this);

  pcProp = Make<TPageControl>(this, "pcProp");
  pcProp->SetAlign(alClient);
  pcProp->SetParent(pnProp);
  auto page = [&](const char* name, const char* caption, const char* listName, TCheckListBox*& list) {
    TTabSheet* t = Make<TTabSheet>(this, name);
    t->SetCaption(caption);
    t->SetPageControl(pcProp);
    list = Make<TCheckListBox>(this, listName);
    list->SetAlign(alClient);
    list->SetParent(t);
    return t;
  };
  tbsStyles = page("tbsStyles", "Styles", "clbStyles", clbStyles);
  tbsExStyles = page("tbsExStyles", "ExStyles", "clbExStyles", clbExStyles);
  tbsClsStyle = page("tbsClsStyle", "ClsStyle", "clbClsStyles", clbClsStyles);
  pcProp->SetActivePage(tbsStyles);

  pmTV = Make<TPopupMenu>(this, "pmTV");
  TMenuItem* root = pmTV->Items();
  miRefresh = NewItem(this, "miRefresh", "Refresh", root);
  NewItem(this, "N1", "-", root);
  miSend = NewItem(this, "miSend", "Send Message", root);
  miSearch = NewItem(this, "miSearch", "Search", root);
  tv->SetPopupMenu(pmTV);
  fd = Make<TFindDialog>(this, "fd");

  Bind(OnCreate, &TfmThWin::FormCreate);
  Bind(btRefresh->OnClick, &TfmThWin::btRefreshClick);
  Bind(miRefresh->OnClick, &TfmThWin::btRefreshClick);
  Bind(btSearch->OnClick, &TfmThWin::btSearchClick);
  Bind(miSearch->OnClick, &TfmThWin::btSearchClick);
  Bind(btSendMessage->OnClick, &TfmThWin::miSendClick);
  Bind(miSend->OnClick, &TfmThWin::miSendClick);
  Bind(btClose->OnClick, &TfmThWin::btCloseClick);
  Bind(pmTV->OnPopup, &TfmThWin::pmTVPopup);
  Bind(fd->OnFind, &TfmThWin::fdFind);
  Bind(tv->OnChange, &TfmThWin::tvChange);
  Bind(tv->OnAdvancedCustomDrawItem, &TfmThWin::tvAdvancedCustomDrawItem);
  Bind(clbStyles->OnClickCheck, &TfmThWin::clbStylesClickCheck);
  Bind(clbExStyles->OnClickCheck, &TfmThWin::clbExStylesClickCheck);
  Bind(clbClsStyles->OnClickCheck, &TfmThWin::clbClsStylesClickCheck);
}

// The style lists, each row a name with its value.
TCheckListBox* TfmThWin::ListOf(int which) const {
  return which == kStyles ? clbStyles : which == kExStyles ? clbExStyles : clbClsStyles;
}

void TfmThWin::FormCreate(TObject*) {
  for (int which : {kStyles, kExStyles, kClassStyles})
    for (const StyleRow& row : Rows(which)) ListOf(which)->AddItem(row.name);
  SetStyleLists(false, clBtnFace);
}

void TfmThWin::ClearTree() {
  tv->Clear();
  SetStyleLists(false, clBtnFace);
}

void TfmThWin::LoadProcessThreads(DWORD pid) {
  FProcessID = pid;
  bool ok = true;
  const std::vector<DWORD> ids = platform::ProcessThreadIds(pid, &ok);
  if (!ok) {
    Application->MessageBox(platform::SystemErrorText(), nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  ClearTree();
  for (DWORD tid : ids) AddThreadWindows(tid);
}

void TfmThWin::AddThreadWindows(DWORD tid) {
  TWaitCursor wait;
  tv->BeginUpdate();
  struct EndUpdate {
    TTreeView* tv;
    ~EndUpdate() { tv->EndUpdate(); }
  } end{tv};
  VisitedWindows.clear();
  FThreadID = tid;
  TTreeNode* thread = tv->AddChild(nullptr, ThreadNodeText(tid));
  thread->SetImages(0, 0);
  for (HWND w : platform::ThreadWindows(tid)) AddWindow(w, thread);
  thread->Expand(false);
}

// Each window once, under its own parent.
void TfmThWin::AddWindow(HWND window, TTreeNode* parent) {
  if (!VisitedWindows.insert(window).second) return;
  const std::string text =
      WindowNodeText(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), platform::WindowClassName(window),
                     platform::WindowTitle(window), platform::WindowInstance(window));
  TTreeNode* node = tv->AddChild(parent, text, reinterpret_cast<intptr_t>(window));
  node->SetImages(1, 1);
  // Depth first: each child comes before its own descendants, which its
  // walk places under it.
  for (HWND child : platform::ChildWindows(window)) AddWindow(child, node);
}

void TfmThWin::btRefreshClick(TObject*) {
  if (FForProcess) {
    LoadProcessThreads(FProcessID);
    return;
  }
  ClearTree();
  AddThreadWindows(FThreadID);
}

HWND TfmThWin::SelectedWindow() const {
  const TTreeNode* n = tv->Selected();
  return n ? reinterpret_cast<HWND>(n->Data()) : nullptr;
}

void TfmThWin::SetStyleLists(bool enabled, TColor color) {
  for (TCheckListBox* list : {clbStyles, clbExStyles, clbClsStyles}) {
    for (int i = 0; i < list->ItemCount(); ++i) list->SetChecked(i, false);
    list->SetEnabled(enabled);
    list->SetColor(color);
  }
}

void TfmThWin::ShowStyles(HWND window) {
  for (int which : {kStyles, kExStyles, kClassStyles}) {
    const std::vector<bool> checked = CheckedStyleRows(Rows(which), platform::ReadStyleWord(window, Word(which)));
    for (size_t i = 0; i < checked.size(); ++i) ListOf(which)->SetChecked(static_cast<int>(i), checked[i]);
  }
}

void TfmThWin::tvChange(TObject*) {
  if (HWND w = SelectedWindow()) {
    SetStyleLists(true, clWindow);
    ShowStyles(w);
  } else {
    SetStyleLists(false, clBtnFace);
  }
}

void TfmThWin::tvAdvancedCustomDrawItem(TObject*, TTreeCustomDraw& info) { tv->MarkSelectedNode(info); }

// Only the toggled row's bits change: the bits no row names (a control's own
// style) and those of other rows stay. The lists then show the window's
// value as it is now.
void TfmThWin::WriteStyle(TCheckListBox* list, int which) {
  HWND w = SelectedWindow();
  if (!w) return;
  const int row = list->ItemIndex();
  if (row < 0) return;
  std::vector<bool> checked;
  for (int i = 0; i < list->ItemCount(); ++i) checked.push_back(list->Checked(i));
  const uint32_t now = platform::ReadStyleWord(w, Word(which));
  const uint32_t value = ToggledStyleValue(Rows(which), checked, now, static_cast<size_t>(row));
  const bool written = platform::WriteStyleWord(w, Word(which), value);
  const std::string error = written ? std::string() : platform::SystemErrorText();
  ShowStyles(w);
  if (!written) Application->MessageBox(error, nullptr, MB_OK | MB_ICONERROR);
}

void TfmThWin::clbStylesClickCheck(TObject*) { WriteStyle(clbStyles, kStyles); }
void TfmThWin::clbExStylesClickCheck(TObject*) { WriteStyle(clbExStyles, kExStyles); }
void TfmThWin::clbClsStylesClickCheck(TObject*) { WriteStyle(clbClsStyles, kClassStyles); }

void TfmThWin::pmTVPopup(TObject*) {
  miRefresh->SetEnabled(true);
  miSearch->SetEnabled(true);
  miSend->SetEnabled(SelectedWindow() != nullptr);
}

void TfmThWin::btSearchClick(TObject*) { OpenTreeFind(*tv, *fd, FFind); }

void TfmThWin::fdFind(TObject*) { TreeFindStep(*tv, *fd, FFind); }

// The send waits for the window's thread at most kSendTimeoutMs.
void TfmThWin::miSendClick(TObject*) {
  HWND w = SelectedWindow();
  if (!w || !fmSendMes) return;
  const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(w));
  fmSendMes->edHWND->SetText(fmSendMes->rbHex->Checked() ? IntToHex(handle, kIdDigits)
                                                          : std::to_string(static_cast<int32_t>(handle)));
  fmSendMes->SetFormStyle(FormStyle());
  if (fmSendMes->ShowModal() != mrOk) return;
  const TfmSendMes::Values v = fmSendMes->Read();
  LRESULT result = 0;
  if (platform::SendMessageBounded(w, static_cast<UINT>(v.message), static_cast<WPARAM>(static_cast<intptr_t>(v.wParam)),
                                   static_cast<LPARAM>(v.lParam), kSendTimeoutMs, &result))
    return;
  const DWORD code = ::GetLastError();
  Application->MessageBox(code == ERROR_TIMEOUT ? std::string(kNoAnswerText) : platform::SystemErrorText(code),
                          nullptr, MB_OK | MB_ICONERROR);
}

void TfmThWin::btCloseClick(TObject*) { Close(); }

void ExecuteThreadWindowsForProcess(DWORD pid, const std::string& caption, TFormStyle style) {
  auto fm = ui::CreateUnique<TfmThWin>(Application);
  fm->SetFormStyle(style);
  if (!caption.empty()) fm->SetCaption(fm->Caption() + " - " + caption);
  fm->FForProcess = true;
  fm->LoadProcessThreads(pid);
  fm->ShowModal();
}

void ExecuteThreadWindowsForThread(DWORD tid, TFormStyle style) {
  auto fm = ui::CreateUnique<TfmThWin>(Application);
  fm->SetFormStyle(style);
  fm->ClearTree();
  fm->FForProcess = false;
  fm->AddThreadWindows(tid);
  fm->ShowModal();
}

}  // namespace ts::windows
