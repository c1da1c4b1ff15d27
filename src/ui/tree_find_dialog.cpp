#include "ui/tree_find_dialog.h"

namespace ts::ui {

void OpenTreeFind(TTreeView& tree, TFindDialog& dialog, TreeFindState& state) {
  dialog.SetText(state.lastFound);
  if (TTreeNode* n = tree.Selected()) state.StartAfter(static_cast<size_t>(tree.IndexOf(n)));
  dialog.Execute();
}

bool TreeFindStep(TTreeView& tree, const TFindDialog& dialog, TreeFindState& state) {
  const TreeFindQuery q{dialog.Text(), dialog.Down(), dialog.MatchCase(), dialog.WholeWord()};
  const auto found = FindTreeNode(state, q, static_cast<size_t>(tree.Count()),
                                  [&](size_t i) { return tree.NodeAt(static_cast<int>(i))->Text(); });
  if (!found) return false;
  TTreeNode* n = tree.NodeAt(static_cast<int>(*found));
  n->MakeVisible();
  n->Expand(false);
  tree.SetSelected(n);
  return true;
}

}  // namespace ts::ui
