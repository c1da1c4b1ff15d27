#pragma once
// The object tree window over two fixture targets: one that carries the
// Delphi atom and one that does not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "inspector/UObjectTree.h"
#include "inspector/object_nodes.h"
#include "wine/support/fixture_process.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {

class ObjectTreeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    delphi = new FixtureProcess({.delphiAtom = true});
    plain = new FixtureProcess();
  }
  static void TearDownTestSuite() {
    delete delphi;
    delete plain;
    delphi = plain = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(delphi->ok()) << delphi->error();
    ASSERT_TRUE(plain->ok()) << plain->error();
  }

  // The window prepared for the Delphi target and shown (not modally).
  std::unique_ptr<inspector::TfmObjectTree> Open() {
    auto fm = ui::CreateUnique<inspector::TfmObjectTree>(&TestApplication());
    fm->Prepare(delphi->pid());
    fm->Show();
    return fm;
  }

  static std::string TextOf(ui::TComponent* c) { return ObjectNodeText(c->Name(), c->ClassName()); }
  static ui::TObject* ObjectOf(const ui::TTreeNode* n) {
    return n ? reinterpret_cast<ui::TObject*>(n->Data()) : nullptr;
  }
  // The nodes of `tree` that stand for `o`, in flat order.
  static std::vector<ui::TTreeNode*> NodesOf(const ui::TTreeView& tree, const ui::TObject* o) {
    std::vector<ui::TTreeNode*> found;
    for (int i = 0; i < tree.Count(); ++i)
      if (ObjectOf(tree.NodeAt(i)) == o) found.push_back(tree.NodeAt(i));
    return found;
  }

  static inline FixtureProcess* delphi = nullptr;
  static inline FixtureProcess* plain = nullptr;
};

}  // namespace ts::test
