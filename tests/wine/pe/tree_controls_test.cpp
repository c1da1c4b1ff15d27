// The toolkit controls the PE window is made of: the tree view, the splitter
// and the notebook.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/notebook.h"
#include "ui/splitter.h"
#include "ui/treeview.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

void Pump() { TestApplication().ProcessMessages(); }

std::vector<std::string> FlatTexts(const TTreeView& tv) {
  std::vector<std::string> out;
  for (int i = 0; i < tv.Count(); ++i) out.push_back(tv.NodeAt(i)->Text());
  return out;
}

class Controls : public testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 400, 300);
  }
  std::unique_ptr<TForm> form;
};

TEST_F(Controls, TreeFlatOrderIsTopToBottomWhateverTheInsertOrder) {
  TTreeView* tv = Make<TTreeView>(form.get(), "tv");
  // Nodes made before the window exist in it once it is made.
  TTreeNode* a = tv->AddChild(nullptr, "A", 10);
  TTreeNode* b = tv->AddChild(nullptr, "B", 20);
  tv->SetParent(form.get());
  form->Show();
  TTreeNode* a1 = tv->AddChild(a, "A1");
  TTreeNode* b1 = tv->AddChild(b, "B1");
  tv->AddChild(a1, "A1a");
  tv->AddChild(b1, "B1a");  // on the last path: appended without a rebuild
  EXPECT_EQ(FlatTexts(*tv), (std::vector<std::string>{"A", "A1", "A1a", "B", "B1", "B1a"}));
  for (int i = 0; i < tv->Count(); ++i) EXPECT_EQ(tv->IndexOf(tv->NodeAt(i)), i);
  EXPECT_EQ(b->AbsoluteIndex(), 3);
  EXPECT_EQ(b->Data(), 20);
  EXPECT_EQ(a1->Level(), 1);
  EXPECT_EQ(tv->NodeAt(6), nullptr);
  EXPECT_EQ(tv->NodeAt(-1), nullptr);
  // The control holds the same tree: its first visible child of A is A1.
  a->Expand(false);
  EXPECT_TRUE(a->Expanded());
  auto child = reinterpret_cast<HTREEITEM>(SendMessageA(tv->Handle(), TVM_GETNEXTITEM, TVGN_CHILD,
                                                        reinterpret_cast<LPARAM>(a->Handle())));
  EXPECT_EQ(child, a1->Handle());
  tv->Clear();
  EXPECT_EQ(tv->Count(), 0);
  EXPECT_EQ(tv->NodeAt(0), nullptr);
  EXPECT_EQ(tv->Selected(), nullptr);
}

TEST_F(Controls, TreeSelectionAndExpansionOfSubtrees) {
  TTreeView* tv = Make<TTreeView>(form.get(), "tv");
  tv->SetParent(form.get());
  form->Show();
  int changes = 0;
  tv->OnChange = [&](TObject*) { ++changes; };
  TTreeNode* root = tv->AddChild(nullptr, "root");
  TTreeNode* left = tv->AddChild(root, "left");
  TTreeNode* deep = tv->AddChild(tv->AddChild(left, "left.1"), "left.1.1");
  tv->AddChild(deep, "left.1.1.1");
  TTreeNode* right = tv->AddChild(root, "right");
  tv->AddChild(right, "right.1");
  tv->SetSelected(deep);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(tv->Selected(), deep);
  EXPECT_TRUE(deep->Selected());
  left->Expand(true);
  for (TTreeNode* n : {left, left->Children()[0], deep}) EXPECT_TRUE(n->Expanded()) << n->Text();
  EXPECT_FALSE(right->Expanded());
  tv->FullExpand();
  for (int i = 0; i < tv->Count(); ++i)
    EXPECT_EQ(tv->NodeAt(i)->Expanded(), tv->NodeAt(i)->HasChildren()) << tv->NodeAt(i)->Text();
  left->Collapse(true);
  EXPECT_FALSE(left->Expanded());
  EXPECT_FALSE(deep->Expanded());
  EXPECT_TRUE(right->Expanded());
  tv->FullCollapse();
  for (int i = 0; i < tv->Count(); ++i) EXPECT_FALSE(tv->NodeAt(i)->Expanded()) << tv->NodeAt(i)->Text();
  // Clearing a tree with a selection tells nobody about the freed nodes.
  tv->Clear();
  EXPECT_EQ(changes, 1);
  tv->OnChange = nullptr;
}

TEST_F(Controls, TreeOfTenThousandNodesKeepsItsOrder) {
  TTreeView* tv = Make<TTreeView>(form.get(), "tv");
  tv->SetParent(form.get());
  form->Show();
  tv->BeginUpdate();
  std::vector<TTreeNode*> groups;
  for (int g = 0; g < 100; ++g) groups.push_back(tv->AddChild(nullptr, std::to_string(g).insert(0, 1, 'g')));
  // Children added group by group after every group exists: the order is
  // rebuilt once, not searched per node.
  for (int i = 0; i < 10000; ++i) tv->AddChild(groups[static_cast<size_t>(i % 100)], std::to_string(i));
  tv->EndUpdate();
  ASSERT_EQ(tv->Count(), 10100);
  EXPECT_EQ(tv->NodeAt(0)->Text(), "g0");
  EXPECT_EQ(tv->NodeAt(1)->Text(), "0");
  EXPECT_EQ(tv->NodeAt(2)->Text(), "100");
  EXPECT_EQ(tv->NodeAt(101)->Text(), "g1");
  EXPECT_EQ(tv->NodeAt(10099)->Text(), "9999");
  EXPECT_EQ(tv->IndexOf(groups[99]), 9999);
  tv->SetSelected(tv->NodeAt(10099));
  tv->NodeAt(10099)->MakeVisible();
  EXPECT_TRUE(groups[99]->Expanded());
  EXPECT_EQ(static_cast<int>(SendMessageA(tv->Handle(), TVM_GETCOUNT, 0, 0)), 10100);
}

TEST_F(Controls, SplitterResizesTheControlBeforeItWithinBounds) {
  TPanel* left = Make<TPanel>(form.get(), "left");
  left->SetWidth(100);
  left->SetAlign(alLeft);
  left->SetParent(form.get());
  TSplitter* split = Make<TSplitter>(form.get(), "split");
  split->SetAlign(alLeft);
  split->SetParent(form.get());
  split->SetLeft(100);
  TPanel* rest = Make<TPanel>(form.get(), "rest");
  rest->SetAlign(alClient);
  rest->SetParent(form.get());
  form->Show();
  Pump();
  ASSERT_EQ(split->Target(), left);
  EXPECT_EQ(split->Left(), 100);
  // A drag as the mouse does it: 40 pixels to the right.
  HWND h = split->Handle();
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(41, 10));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(41 - 40, 10));
  EXPECT_EQ(left->Width(), 140);
  EXPECT_EQ(split->Left(), 140);
  EXPECT_EQ(rest->Left(), 143);
  split->MoveBy(-1000);
  EXPECT_EQ(left->Width(), split->MinSize());
  split->MoveBy(1000);
  EXPECT_EQ(rest->Width(), split->MinSize());
}

TEST_F(Controls, NotebookShowsOnePageFillingIt) {
  TNotebook* nb = Make<TNotebook>(form.get(), "nb");
  nb->SetAlign(alClient);
  nb->SetParent(form.get());
  for (const char* name : {"p0", "p1", "p2"}) nb->AddPage(form.get(), name);
  form->Show();
  Pump();
  EXPECT_EQ(nb->PageIndex(), 0);
  for (int i : {2, 1, 0}) {
    nb->SetPageIndex(i);
    EXPECT_EQ(nb->ActivePage(), nb->Pages()[static_cast<size_t>(i)]);
    for (int k = 0; k < nb->PageCount(); ++k) {
      TNotebookPage* p = nb->Pages()[static_cast<size_t>(k)];
      EXPECT_EQ(p->Visible(), k == i);
      EXPECT_EQ(IsWindowVisible(p->Handle()) != 0, k == i);
    }
    EXPECT_EQ(nb->ActivePage()->Width(), nb->ClientWidth());
    EXPECT_EQ(nb->ActivePage()->Height(), nb->ClientHeight());
  }
  nb->SetPageIndex(3);  // no such page: nothing changes
  EXPECT_EQ(nb->PageIndex(), 0);
  EXPECT_EQ(nb->ActivePage()->ClassName(), "TPage");
}

TEST(ControlsLifetime, TreeSplitterAndNotebookLeaveNothing) {
  TestApplication();
  auto once = [] {
    auto form = ui::CreateUnique<TForm>(&TestApplication());
    auto* tv = Make<TTreeView>(form.get(), "tv");
    tv->SetAlign(alLeft);
    tv->SetParent(form.get());
    tv->OnAdvancedCustomDrawItem = [tv](TObject*, TTreeCustomDraw& info) { tv->MarkSelectedNode(info); };
    auto* split = Make<TSplitter>(form.get(), "split");
    split->SetParent(form.get());
    auto* nb = Make<TNotebook>(form.get(), "nb");
    nb->SetAlign(alClient);
    nb->SetParent(form.get());
    nb->AddPage(form.get(), "a");
    nb->SetPageIndex(nb->PageCount() - 1);
    nb->AddPage(form.get(), "b");
    nb->SetPageIndex(1);
    form->Show();
    tv->BeginUpdate();
    TTreeNode* parent = nullptr;
    for (int i = 0; i < 300; ++i) parent = tv->AddChild(i % 10 ? parent : nullptr, std::to_string(i));
    tv->EndUpdate();
    tv->SetSelected(parent);
    TestApplication().ProcessMessages();
  };
  EXPECT_TRUE(LeavesNothing(once, 200));
}

}  // namespace
}  // namespace ts::test
