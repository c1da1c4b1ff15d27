#pragma once
// The tree view of the common controls. The nodes live in the tree's own
// storage; the control holds one item a node with the node as its parameter,
// so a node is found from a notification without a search. The flat order
// (every node top to bottom, expanded or not) is kept as a list that is
// rebuilt once after a change, not searched per look-up.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace ts::ui {

class TImageList;
class TTreeView;

class TTreeNode {
 public:
  const std::string& Text() const { return text_; }
  void SetText(const std::string& t);
  // What the node stands for (an index, a pointer): the owner's to choose.
  intptr_t Data() const { return data_; }
  void SetData(intptr_t d) { data_ = d; }
  int ImageIndex() const { return image_; }
  int SelectedIndex() const { return selectedImage_; }
  void SetImages(int image, int selected);

  TTreeNode* Parent() const { return parent_; }
  const std::vector<TTreeNode*>& Children() const { return children_; }
  bool HasChildren() const { return !children_.empty(); }
  int Level() const;
  // Position in the tree's flat order.
  int AbsoluteIndex() const;

  bool Expanded() const;
  // One level, or with `recurse` every node below too.
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  void SetSelected(bool v);
  void MakeVisible();
  // The rectangle of the node's text (client coordinates); empty when out of
  // view.
  RECT DisplayRect() const;
  HTREEITEM Handle() const { return item_; }

 private:
  friend class TTreeView;
  explicit TTreeNode(TTreeView* owner) : owner_(owner) {}
  TTreeView* owner_;
  TTreeNode* parent_ = nullptr;
  std::vector<TTreeNode*> children_;
  std::string text_;
  intptr_t data_ = 0;
  int image_ = 0, selectedImage_ = 0;
  HTREEITEM item_ = nullptr;
  size_t flatIndex_ = 0;
};

enum TCustomDrawStage { cdPrePaint, cdPostPaint };

struct TTreeCustomDraw {
  HDC dc;
  TTreeNode* node;
  UINT state;  // CDIS_xxx of the node being drawn
  TCustomDrawStage stage;
  bool defaultDraw = true;  // pre-paint: false skips the control's drawing
};

class TTreeView : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;

  void SetImages(TImageList* il);
  TImageList* Images() const { return images_; }
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool v);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  int Indent() const { return indent_; }
  void SetIndent(int v);
  // The images a new node gets.
  void SetDefaultImages(int image, int selected) {
    defaultImage_ = image;
    defaultSelected_ = selected;
  }

  // Appends a child of `parent` (null: a root node).
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text, intptr_t data = 0);
  void Clear();
  int Count() const { return static_cast<int>(nodes_.size()); }
  // Root nodes in order.
  const std::vector<TTreeNode*>& Roots() const { return roots_; }
  // The node at a position of the flat order (null outside).
  TTreeNode* NodeAt(int index) const;
  int IndexOf(const TTreeNode* node) const;

  TTreeNode* Selected() const;
  void SetSelected(TTreeNode* node);
  void FullExpand();
  void FullCollapse();

  // Inserts and clears in between draw nothing; the end draws once.
  void BeginUpdate();
  void EndUpdate();
  // Between a BeginUpdate and its EndUpdate.
  bool Updating() const { return updates_ > 0; }

  // After the selection moved (by the user or the program).
  TNotifyEvent OnChange;
  // OnClick (of TControl): a click of the left button, once the control has
  // moved the selection to the clicked node.
  std::function<void(TObject* sender, TTreeCustomDraw& info)> OnAdvancedCustomDrawItem;

  // Post-paint: the selected node of a tree without the focus gets its text
  // rectangle filled with the button face and its text drawn again on it,
  // 2 pixels from the left and 1 from the top.
  void MarkSelectedNode(const TTreeCustomDraw& info);

  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  // The nodes go, without events, while the owner is still whole.
  void OwnerDestroying() override;
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  friend class TTreeNode;
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
  void PutNode(TTreeNode* node);
  void ApplyStyle();
  void EnsureFlat() const;
  // Whether `node` and each of its ancestors is the last of its siblings.
  bool OnLastPath(const TTreeNode* node) const;
  // TVE_EXPAND or TVE_COLLAPSE of one node, or of it and all below it.
  void ExpandNode(TTreeNode* node, UINT code, bool recurse);
  void ExpandTree(TTreeNode* node, UINT code);

  std::vector<std::unique_ptr<TTreeNode>> nodes_;  // creation order
  std::vector<TTreeNode*> roots_;
  mutable std::vector<TTreeNode*> flat_;
  mutable bool flatDirty_ = false;
  TImageList* images_ = nullptr;
  bool hotTrack_ = false, readOnly_ = true;
  int indent_ = 19;
  int defaultImage_ = 0, defaultSelected_ = 0;
  int updates_ = 0;
  bool clearing_ = false;
  // The control reports a click (NM_CLICK) inside its button-down handling,
  // before it selects; OnClick waits for the handling to end.
  bool inButtonDown_ = false, clicked_ = false;
  TSolidBrush markBrush_;
};

}  // namespace ts::ui
