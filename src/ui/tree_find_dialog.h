#pragma once
// The search of a tree view through a find dialog, as the tree windows run
// it: opening the dialog, and one step per "Find Next".
#include "base/tree_find.h"
#include "ui/find_dialog.h"
#include "ui/treeview.h"

namespace ts::ui {

// The dialog gets the last text found; with a node selected the next step
// starts after it. Then the dialog is shown.
void OpenTreeFind(TTreeView& tree, TFindDialog& dialog, TreeFindState& state);

// One step with the dialog's text and options; a found node is made visible,
// expanded one level and selected. False when nothing was found.
bool TreeFindStep(TTreeView& tree, const TFindDialog& dialog, TreeFindState& state);

}  // namespace ts::ui
