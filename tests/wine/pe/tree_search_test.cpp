// The search in the tree: "Search" on the tree's menu opens the dialog from
// the selected node; each "Find Next" selects the next match.
#include "wine/pe/file_info_fixture.h"

namespace ts::test {
namespace {

struct Options {
  bool down = true, matchCase = false, wholeWord = false;
};

class TreeSearch : public FileInfoWindow {
 protected:
  void SetUp() override {
    FileInfoWindow::SetUp();
    Load("user.exe");
  }
  void TearDown() override {
    fm->fdTvFileInfo->CloseDialog();
    FileInfoWindow::TearDown();
  }
  // "Search" from the tree's menu with node `from` selected.
  void OpenSearch(size_t from) {
    Select(from);
    fm->pmTVView->DoPopup(fm->TV);
    ASSERT_TRUE(fm->miViewFindInTv->Enabled());
    fm->miViewFindInTv->Click();
    Pump();
  }
  // One "Find Next": the selected node's text, or "-" when nothing was found.
  std::string FindNext(const std::string& text, Options o = {}) {
    ui::TFindDialog& d = *fm->fdTvFileInfo;
    d.SetText(text);
    d.SetDown(o.down);
    d.SetMatchCase(o.matchCase);
    d.SetWholeWord(o.wholeWord);
    ui::TTreeNode* before = fm->TV->Selected();
    d.OnFind(&d);
    Pump();
    if (!fm->TreeFind().position) {
      EXPECT_EQ(fm->TV->Selected(), before) << "a search without a hit changes nothing";
      return "-";
    }
    ui::TTreeNode* n = fm->TV->Selected();
    if (!n) return "?";
    EXPECT_TRUE(n->Parent() == nullptr || n->Parent()->Expanded()) << "the found node is in view";
    // The page follows the selection.
    EXPECT_EQ(fm->lbTopStatus->Caption(), n->Text());
    return n->Text();
  }
};

TEST_F(TreeSearch, HeadersDownFromTheFileNodeThenStartOver) {
  OpenSearch(0);
  EXPECT_TRUE(fm->fdTvFileInfo->IsOpen());
  const std::vector<std::string> expected = {"Dos header", "Nt header", "File header", "Optional header", "-",
                                             "Dos header"};
  std::vector<std::string> found;
  for (size_t i = 0; i < expected.size(); ++i) found.push_back(FindNext("header"));
  EXPECT_EQ(found, expected);
  // The dialog offers the last text found when it opens again.
  fm->fdTvFileInfo->SetText("");
  OpenSearch(0);
  EXPECT_EQ(fm->fdTvFileInfo->Text(), "header");
}

TEST_F(TreeSearch, CaseAndWholeWordOptions) {
  struct Case {
    const char* text;
    Options options;
    const char* found;
  };
  const Case cases[] = {
      {"HEADER", {}, "Dos header"},
      {"HEADER", {true, true, false}, "-"},
      {"header", {true, true, false}, "Dos header"},
      {"Sections", {true, false, true}, "Sections"},
      {"header", {true, false, true}, "-"},  // no node is just "header"
      {"dos HEADER", {true, false, true}, "Dos header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OpenSearch(0);
    EXPECT_EQ(FindNext(c.text, c.options), c.found);
  }
}

TEST_F(TreeSearch, LastNodeIsFoundFromTheNodeBeforeItAndTheSearchWraps) {
  const auto& nodes = fm->PeTree().nodes;
  ASSERT_GE(nodes.size(), 3u);
  const size_t last = nodes.size() - 1;
  const std::string text = nodes[last].text;
  size_t matches = 0;
  for (const auto& n : nodes) matches += n.text.find(text) != std::string::npos;
  ASSERT_EQ(matches, 1u) << "the last node's text names it alone";
  OpenSearch(last - 1);
  EXPECT_EQ(FindNext(text, {true, true, true}), text);
  EXPECT_EQ(fm->TV->Selected(), fm->NodeOf(last));
  // Past the last node the next search wraps to the first and finds it again.
  EXPECT_EQ(FindNext(text, {true, true, true}), text);
  EXPECT_EQ(fm->TV->Selected(), fm->NodeOf(last));
  // Up from the file node: the node after it, then the first node, then
  // nothing; the next search starts at the last node.
  OpenSearch(0);
  EXPECT_EQ(FindNext("header", {false}), "Dos header");
  EXPECT_EQ(FindNext("header", {false}), "-");
  EXPECT_EQ(FindNext("header", {false}), "Optional header");
}

}  // namespace
}  // namespace ts::test
