// The object tree window: the atom test, the two branches of this program's
// own objects, node texts, search, Refresh, clicks and keys, the mark of the
// selected node, and what opening and closing it leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/UMain.h"
#include "inspector/UObjectTree.h"
#include "platform/atoms.h"
#include "ui/stdctrls.h"
#include "ui/velgrid.h"
#include "windows/USendMessage.h"
#include "wine/inspector/otree_fixture.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using inspector::TfmObjectTree;

// A form of known shape: a panel holding a button, a popup menu (not a
// control), and controls whose names are empty or blank.
struct ProbeForm {
  ProbeForm() {
    form = Create<TForm>(&TestApplication());
    form->SetName("fmOtreeProbe");
    panel = Make<TPanel>(form, "pnProbe");
    panel->SetParent(form);
    button = Make<TButton>(form, "btInPanel");
    button->SetParent(panel);
    menu = Make<TPopupMenu>(form, "pmProbe");
    blank = Make<TButton>(form, "   ");
    blank->SetParent(form);
    unnamed = Make<TLabel>(form, "");
    unnamed->SetParent(panel);
  }
  ~ProbeForm() { delete form; }
  TForm* form;
  TPanel* panel;
  TButton *button, *blank;
  TPopupMenu* menu;
  TLabel* unnamed;
};

// A component whose class cannot be told: a tree built over it fails.
class TBrokenComponent : public TComponent {
 public:
  using TComponent::TComponent;
  const TClassInfo& ClassType() const override { throw std::runtime_error("No class"); }
};

class ObjectTreeWindow : public ObjectTreeTest {
 protected:
  // The subtree under `node` is `c` and what it owns, in list order.
  static void ExpectOwnership(const TTreeNode* node, TComponent* c) {
    ASSERT_EQ(ObjectOf(node), c) << node->Text();
    EXPECT_EQ(node->Text(), TextOf(c));
    ASSERT_EQ(node->Children().size(), c->Components().size()) << node->Text();
    for (size_t i = 0; i < node->Children().size(); ++i) ExpectOwnership(node->Children()[i], c->Components()[i]);
  }
  // One step of the find dialog as a person works it: the text typed, the
  // direction chosen, "Find Next".
  static void FindNext(TfmObjectTree& fm, const std::string& text, bool down) {
    ASSERT_TRUE(fm.fd->IsOpen());
    const HWND dlg = fm.fd->Handle();
    SetDlgItemTextA(dlg, 0x480, text.c_str());
    SendMessageA(GetDlgItem(dlg, down ? 0x421 : 0x420), BM_CLICK, 0, 0);
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    PumpMessages();
  }
  // A left click on the node's text.
  static void ClickNode(TTreeView& tree, TTreeNode* node) {
    node->MakeVisible();
    const RECT r = node->DisplayRect();
    ASSERT_LT(r.left, r.right) << node->Text();
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The control waits for the button to come up before it selects.
    PostMessageA(tree.Handle(), WM_LBUTTONUP, 0, at);
    SendMessageA(tree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpMessages();
  }
};

TEST_F(ObjectTreeWindow, TheAtomOfTheProcessDecidesWhetherTheTreeIsBuilt) {
  EXPECT_TRUE(platform::GlobalAtomExists(DelphiAtomName(delphi->pid())));
  EXPECT_FALSE(platform::GlobalAtomExists(DelphiAtomName(plain->pid())));
  struct Case {
    FixtureProcess* target;
    bool delphi;
  } cases[] = {{delphi, true}, {plain, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delphi ? "with the atom" : "without the atom");
    ScriptedResponder nothingAsked;
    auto fm = ui::CreateUnique<TfmObjectTree>(&TestApplication());
    fm->Prepare(c.target->pid());
    EXPECT_EQ(fm->FCompiler, c.delphi ? 1 : 0);
    EXPECT_EQ(fm->FShown, c.delphi);
    EXPECT_EQ(fm->lbCompiler->Caption(), c.delphi ? "Compiler: Borland Delphi" : "Compiler: Unknown");
    EXPECT_EQ(fm->ntb->ActivePage(), c.delphi ? fm->pgDelphi : fm->pgUnknown);
    EXPECT_EQ(fm->btRefresh->Visible(), c.delphi);
    EXPECT_EQ(fm->btSearch->Visible(), c.delphi);
    EXPECT_EQ(fm->TV->Count() > 0, c.delphi);
    EXPECT_EQ(fm->FApplicationRoot, Application);
    EXPECT_EQ(fm->FScreenRoot, Screen);
  }
}

TEST_F(ObjectTreeWindow, TheTreeHoldsThisProgramsObjectsByOwnershipAndByContainment) {
  auto main = ui::CreateUnique<app::TfmProcess>(&TestApplication());
  auto dialog = ui::CreateUnique<windows::TfmSendMes>(&TestApplication());
  ProbeForm probe;
  auto fm = Open();
  TTreeView& tv = *fm->TV;
  ASSERT_EQ(tv.Roots().size(), 2u);
  TTreeNode* app = tv.Roots()[0];
  TTreeNode* screen = tv.Roots()[1];
  EXPECT_EQ(app->Text(), "None: TApplication");
  EXPECT_EQ(screen->Text(), "None: TScreen");
  EXPECT_EQ(ObjectOf(screen), Screen);

  // The application: everything it owns, to any depth.
  ExpectOwnership(app, Application);

  // The screen: its forms in order, each with the controls it contains.
  ASSERT_EQ(screen->Children().size(), Screen->Forms().size());
  for (size_t i = 0; i < Screen->Forms().size(); ++i)
    EXPECT_EQ(ObjectOf(screen->Children()[i]), Screen->Forms()[i]) << i;
  const std::vector<TTreeNode*> forms = NodesOf(tv, probe.form);
  ASSERT_EQ(forms.size(), 2u);
  TTreeNode* contained = forms[1];
  EXPECT_EQ(contained->Parent(), screen);
  std::vector<std::string> children;
  for (TTreeNode* n : contained->Children()) children.push_back(n->Text());
  EXPECT_EQ(children, (std::vector<std::string>{"pnProbe: TPanel", "None: TButton"}));
  TTreeNode* panel = contained->Children()[0];
  children.clear();
  for (TTreeNode* n : panel->Children()) children.push_back(n->Text());
  EXPECT_EQ(children, (std::vector<std::string>{"btInPanel: TButton", "None: TLabel"}));

  // Controls show in both branches, a component that is no control only
  // under its owner.
  for (TComponent* c : std::initializer_list<TComponent*>{probe.button, main->LV, dialog->edHWND, main.get(), dialog.get(), fm.get()})
    EXPECT_EQ(NodesOf(tv, c).size(), 2u) << TextOf(c);
  for (TComponent* c : std::initializer_list<TComponent*>{probe.menu, main->pm, main->tm})
    EXPECT_EQ(NodesOf(tv, c).size(), 1u) << TextOf(c);
  EXPECT_EQ(NodesOf(tv, main.get())[0]->Text(), "fmProcess: TfmProcess");

  // The application root is selected, expanded and shown; the screen root
  // expanded; every node with images 0 and 1.
  EXPECT_EQ(tv.Selected(), app);
  EXPECT_EQ(fm->FCurrentNode, app);
  EXPECT_EQ(fm->Inspector->Inspected(), Application);
  EXPECT_TRUE(app->Expanded());
  EXPECT_TRUE(screen->Expanded());
  EXPECT_FALSE(contained->Expanded());
  for (int i = 0; i < tv.Count(); ++i) {
    EXPECT_EQ(tv.NodeAt(i)->ImageIndex(), 0);
    EXPECT_EQ(tv.NodeAt(i)->SelectedIndex(), 1);
  }
}

TEST_F(ObjectTreeWindow, TheInspectorStandsBesideTheTreeWithItsPropertiesOnly) {
  EXPECT_FALSE(inspector::ObjectTreeRefresher());
  {
    auto fm = Open();
    EXPECT_EQ(fm->Caption(), "Object Tree");
    EXPECT_EQ(fm->Width(), 544);
    EXPECT_EQ(fm->Height(), 445);
    EXPECT_FALSE(GetWindowLongA(fm->Handle(), GWL_STYLE) & WS_MINIMIZEBOX);
    EXPECT_TRUE(GetWindowLongA(fm->Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
    inspector::TvelPnlInspector* in = fm->Inspector;
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Parent(), fm->pnR);
    EXPECT_EQ(fm->pnR->Width(), 240);
    EXPECT_EQ(fm->pnR->Align(), alRight);
    EXPECT_FALSE(in->ObjectSelector()->Visible());
    EXPECT_FALSE(in->TitleLabel()->Visible());
    const auto& pages = in->Pages()->Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->Caption(), "Properties");
    EXPECT_TRUE(pages[0]->TabVisible());
    EXPECT_EQ(pages[1]->Caption(), "1");
    EXPECT_FALSE(pages[1]->TabVisible());
    EXPECT_EQ(in->PropertiesGrid()->ColWidth(0), 140);
    EXPECT_EQ(fm->btRefresh->Caption(), "Refresh");
    EXPECT_EQ(fm->btRefresh->Hint(), "Refresh list");
    EXPECT_EQ(fm->BitBtn2->Caption(), "Close");
    EXPECT_TRUE(fm->BitBtn2->Cancel());
    EXPECT_FALSE(fm->pnOwner->Visible());
    EXPECT_FALSE(fm->btOk->Visible());
    EXPECT_TRUE(inspector::ObjectTreeRefresher());
  }
  EXPECT_FALSE(inspector::ObjectTreeRefresher()) << "cleared with the window";
}

TEST_F(ObjectTreeWindow, ARenameReachesTheNodesOfBothBranches) {
  ProbeForm probe;
  auto fm = Open();
  const std::vector<TTreeNode*> nodes = NodesOf(*fm->TV, probe.button);
  ASSERT_EQ(nodes.size(), 2u);
  const std::string panelText = NodesOf(*fm->TV, probe.panel)[0]->Text();
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {{" ", "None: TButton"}, {"btRenamed", "btRenamed: TButton"}, {"", "None: TButton"}};
  for (const Case& c : cases) {
    probe.button->SetName(c.name);
    inspector::ObjectTreeRefresher()(probe.button);
    for (TTreeNode* n : nodes) EXPECT_EQ(n->Text(), c.text) << '"' << c.name << '"';
  }
  EXPECT_EQ(NodesOf(*fm->TV, probe.panel)[0]->Text(), panelText) << "other nodes keep their texts";
}

// The Name row of the inspector typed into as a person types: the nodes of
// the component in both branches take the new name at once.
TEST_F(ObjectTreeWindow, RenamingInTheInspectorRenamesTheNodesOfBothBranches) {
  ProbeForm probe;
  auto fm = Open();
  PumpMessages();
  const std::vector<TTreeNode*> nodes = NodesOf(*fm->TV, probe.button);
  ASSERT_EQ(nodes.size(), 2u);
  ClickNode(*fm->TV, nodes[1]);
  ASSERT_EQ(fm->Inspector->Inspected(), probe.button);
  TvelStringGrid* grid = fm->Inspector->PropertiesGrid();
  struct Case {
    const char* typed;
    const char* text;
  } cases[] = {{"btViaGrid", "btViaGrid: TButton"}, {" ", "None: TButton"}, {"btAgain", "btAgain: TButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    int row = -1;
    for (int r = 0; r < grid->Rows() && row < 0; ++r)
      if (grid->Record(r)->propName == "Name") row = r;
    ASSERT_GE(row, 0);
    grid->SetFocus();
    grid->FocusCell(1, row);
    grid->SetEditorMode(true);
    PumpMessages();
    ASSERT_TRUE(grid->EditorMode());
    const HWND edit = grid->Editor()->Handle();
    SendMessageA(edit, EM_SETSEL, 0, -1);
    TypeKeys(edit, std::string("\b") + c.typed);
    PressKey(edit, VK_RETURN);
    PumpMessages();
    EXPECT_EQ(probe.button->Name(), c.typed);
    for (TTreeNode* n : nodes) EXPECT_EQ(n->Text(), c.text);
  }
}

// Where a search step lands, from the selection the dialog opened with.
TEST_F(ObjectTreeWindow, SearchStepsFromTheSelectionAndWrapAfterTheLastNode) {
  enum Start { kNone, kSecondToLast, kLast };
  enum Want { kLastNode, kFirstNode, kFirstOfLastText };
  struct Case {
    const char* what;
    Start start;
    bool down;
    bool lastText;  // the last node's text, else the application root's
    Want want;
  } cases[] = {
      {"down from the second-to-last node examines the last", kSecondToLast, true, true, kLastNode},
      {"down from the last node wraps to the first", kLast, true, false, kFirstNode},
      {"up with no selection starts at the last node", kNone, false, true, kLastNode},
      {"down with no selection starts at the first node", kNone, true, true, kFirstOfLastText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedResponder nothingAsked;
    auto fm = Open();
    TTreeView& tv = *fm->TV;
    const int last = tv.Count() - 1;
    const std::string lastText = tv.NodeAt(last)->Text();
    int firstOfLastText = -1;
    for (int i = 0; i < last && firstOfLastText < 0; ++i)
      if (tv.NodeAt(i)->Text() == lastText) firstOfLastText = i;
    ASSERT_GE(firstOfLastText, 0) << "the last node stands in both branches";
    tv.SetSelected(c.start == kNone ? nullptr : tv.NodeAt(c.start == kLast ? last : last - 1));
    ClickButton(*fm->btSearch);
    FindNext(*fm, c.lastText ? lastText : tv.NodeAt(0)->Text(), c.down);
    const int want = c.want == kLastNode ? last : c.want == kFirstNode ? 0 : firstOfLastText;
    EXPECT_EQ(tv.IndexOf(tv.Selected()), want);
    EXPECT_EQ(fm->FCurrentNode, tv.NodeAt(want));
    EXPECT_EQ(fm->Inspector->Inspected(), ObjectOf(tv.NodeAt(want))) << "the node found is shown";
    fm->fd->CloseDialog();
  }
}

TEST_F(ObjectTreeWindow, ASearchThatFindsNothingSaysNothingAndStartsOver) {
  ScriptedResponder nothingAsked;
  ProbeForm probe;
  auto fm = Open();
  TTreeView& tv = *fm->TV;
  const std::vector<TTreeNode*> nodes = NodesOf(tv, probe.button);
  ASSERT_EQ(nodes.size(), 2u);
  ClickButton(*fm->btSearch);
  FindNext(*fm, "btinpanel", true);
  EXPECT_EQ(tv.Selected(), nodes[0]);
  FindNext(*fm, "no such node", true);
  EXPECT_EQ(tv.Selected(), nodes[0]);
  EXPECT_EQ(fm->Inspector->Inspected(), probe.button);
  FindNext(*fm, "btinpanel", true);
  EXPECT_EQ(tv.Selected(), nodes[0]) << "from the first node again";
  FindNext(*fm, "btinpanel", true);
  EXPECT_EQ(tv.Selected(), nodes[1]);
  fm->fd->CloseDialog();
  // Reopened, the dialog offers the text last found and starts after the
  // selection.
  tv.SetSelected(nodes[0]);
  ClickButton(*fm->btSearch);
  EXPECT_EQ(fm->fd->Text(), "btinpanel");
  ASSERT_TRUE(fm->fd->IsOpen());
  SendMessageA(fm->fd->Handle(), WM_COMMAND, IDOK, 0);
  PumpMessages();
  EXPECT_EQ(tv.Selected(), nodes[1]);
  fm->fd->CloseDialog();
}

TEST_F(ObjectTreeWindow, RefreshRebuildsTheTreeFromScratch) {
  ProbeForm probe;
  auto fm = Open();
  TTreeView& tv = *fm->TV;
  const int before = tv.Count();
  TTreeNode* old = NodesOf(tv, probe.form)[1];
  old->Expand(false);
  tv.SetSelected(old);
  fm->Inspector->ShowObject(probe.form);
  TButton* late = Make<TButton>(probe.form, "btLate");
  late->SetParent(probe.panel);
  EXPECT_TRUE(NodesOf(tv, late).empty());
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "menu" : "button");
    if (menu)
      fm->miRefresh->Click();
    else
      ClickButton(*fm->btRefresh);
    EXPECT_EQ(tv.Count(), before + 2);
    const std::vector<TTreeNode*> nodes = NodesOf(tv, late);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(ObjectOf(nodes[1]->Parent()), probe.panel);
    EXPECT_EQ(tv.Selected(), tv.Roots()[0]);
    EXPECT_EQ(fm->Inspector->Inspected(), Application);
    EXPECT_FALSE(NodesOf(tv, probe.form)[1]->Expanded());
  }
}

TEST_F(ObjectTreeWindow, RefreshRunsTheAtomTestAgain) {
  ScriptedResponder nothingAsked;
  auto target = std::make_unique<FixtureProcess>(FixtureOptions{.delphiAtom = true});
  ASSERT_TRUE(target->ok()) << target->error();
  const DWORD pid = target->pid();
  auto fm = ui::CreateUnique<TfmObjectTree>(&TestApplication());
  fm->Prepare(pid);
  fm->Show();
  ASSERT_TRUE(fm->FShown);
  EXPECT_EQ(target->Stop(), 0u);
  EXPECT_FALSE(platform::GlobalAtomExists(DelphiAtomName(pid))) << "the target takes its atom with it";
  ClickButton(*fm->btRefresh);
  EXPECT_EQ(fm->FCompiler, 0);
  EXPECT_EQ(fm->lbCompiler->Caption(), "Compiler: Unknown");
  EXPECT_EQ(fm->ntb->ActivePage(), fm->pgUnknown);
  EXPECT_FALSE(fm->btRefresh->Visible());
  EXPECT_FALSE(fm->btSearch->Visible());
}

TEST_F(ObjectTreeWindow, AFailedBuildLeavesTheTreeDrawing) {
  ProbeForm probe;
  auto fm = Open();
  TTreeView& tv = *fm->TV;
  auto* broken = new TBrokenComponent(probe.form);
  {
    ScriptedResponder responder;
    responder.ExpectMessageBox(IDOK);
    ClickButton(*fm->btRefresh);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, "No class.");
  }
  EXPECT_FALSE(fm->FShown);
  EXPECT_FALSE(tv.Updating()) << "the tree draws again";
  delete broken;
  ClickButton(*fm->btRefresh);
  EXPECT_TRUE(fm->FShown);
  EXPECT_FALSE(tv.Updating());
}

TEST_F(ObjectTreeWindow, ClicksAndKeysShowTheSelectedNode) {
  ProbeForm probe;
  auto fm = Open();
  TTreeView& tv = *fm->TV;
  PumpMessages();
  TTreeNode* screen = tv.Roots()[1];
  ClickNode(tv, screen);
  EXPECT_EQ(tv.Selected(), screen);
  EXPECT_EQ(fm->Inspector->Inspected(), Screen);
  EXPECT_EQ(fm->FCurrentNode, screen);

  // Down moves to the screen's first form and shows it.
  PressKey(tv.Handle(), VK_DOWN);
  ASSERT_EQ(tv.Selected(), screen->Children()[0]);
  EXPECT_EQ(fm->Inspector->Inspected(), ObjectOf(screen->Children()[0]));

  // A key that is neither Enter nor an arrow shows nothing; Enter shows the
  // selection; an arrow that moves nothing shows nothing.
  tv.SetSelected(tv.Roots()[0]);
  PressKey(tv.Handle(), VK_SHIFT);
  EXPECT_EQ(fm->Inspector->Inspected(), ObjectOf(screen->Children()[0]));
  PressKey(tv.Handle(), VK_RETURN);
  EXPECT_EQ(fm->Inspector->Inspected(), Application);
  fm->Inspector->ShowObject(probe.form);
  PressKey(tv.Handle(), VK_UP);
  EXPECT_EQ(tv.Selected(), tv.Roots()[0]);
  EXPECT_EQ(fm->Inspector->Inspected(), probe.form);
  PressKey(tv.Handle(), VK_RETURN);
  EXPECT_EQ(fm->Inspector->Inspected(), Application) << "Enter shows the node even when it is current";
}

TEST_F(ObjectTreeWindow, TheSelectedNodeKeepsAButtonFaceMarkWhileTheTreeHasNoFocus) {
  auto fm = Open();
  TTreeView& tv = *fm->TV;
  // The mark writes the text in the tree's font colour; the control's own
  // drawing of a selection never does.
  tv.Font().SetColor(RGB(255, 0, 0));
  SetForegroundWindow(fm->Handle());
  TTreeNode* screen = tv.Roots()[1];
  tv.SetSelected(screen);
  struct Look {
    COLORREF background;
    int markText;
  };
  const auto look = [&] {
    RedrawWindow(tv.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const RECT r = screen->DisplayRect();
    HDC dc = GetDC(tv.Handle());
    Look l{GetPixel(dc, r.left + 1, r.top + 1), 0};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) l.markText += GetPixel(dc, x, y) == RGB(255, 0, 0);
    ReleaseDC(tv.Handle(), dc);
    return l;
  };
  fm->BitBtn2->SetFocus();
  ASSERT_FALSE(tv.Focused());
  Look l = look();
  EXPECT_EQ(l.background, GetSysColor(COLOR_BTNFACE));
  EXPECT_GT(l.markText, 0);
  tv.SetFocus();
  ASSERT_TRUE(tv.Focused());
  l = look();
  EXPECT_EQ(l.background, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(l.markText, 0);
}

TEST_F(ObjectTreeWindow, OpeningAndClosingLeavesNothing) {
  EXPECT_TRUE(LeavesNothing(
      [&] {
        auto fm = ui::CreateUnique<TfmObjectTree>(&TestApplication());
        fm->Prepare(delphi->pid());
        fm->Show();
        fm->TV->SetSelected(fm->TV->Roots()[1]);
        fm->TVClick(fm->TV);
        TestApplication().ProcessMessages();
      },
      200));
  EXPECT_FALSE(inspector::ObjectTreeRefresher());
}

}  // namespace
}  // namespace ts::test
