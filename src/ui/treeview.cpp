#include "ui/treeview.h"

#include <cstring>

#include "platform/wide_text.h"
#include "ui/imglist.h"

namespace ts::ui {

// ---- TTreeNode ----------------------------------------------------------------

void TTreeNode::SetText(const std::string& t) {
  text_ = t;
  if (!item_) return;
  std::wstring text = platform::ToWide(text_);
  TVITEMW it{};
  it.mask = TVIF_TEXT;
  it.hItem = item_;
  it.pszText = text.data();
  owner_->Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

void TTreeNode::SetImages(int image, int selected) {
  image_ = image;
  selectedImage_ = selected;
  if (!item_) return;
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it.hItem = item_;
  it.iImage = image;
  it.iSelectedImage = selected;
  owner_->Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

int TTreeNode::AbsoluteIndex() const { return owner_->IndexOf(this); }

bool TTreeNode::Expanded() const {
  return item_ && (owner_->Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item_), TVIS_EXPANDED) & TVIS_EXPANDED);
}

void TTreeNode::Expand(bool recurse) { owner_->ExpandNode(this, TVE_EXPAND, recurse); }

void TTreeNode::Collapse(bool recurse) { owner_->ExpandNode(this, TVE_COLLAPSE, recurse); }

bool TTreeNode::Selected() const { return owner_->Selected() == this; }

void TTreeNode::SetSelected(bool v) {
  if (v) owner_->SetSelected(this);
  else if (Selected()) owner_->SetSelected(nullptr);
}

void TTreeNode::MakeVisible() {
  if (item_) owner_->Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item_));
}

RECT TTreeNode::DisplayRect() const {
  RECT r{};
  if (!item_) return r;
  // The message takes the item in the rectangle's first bytes.
  std::memcpy(&r, &item_, sizeof item_);
  if (!owner_->Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) r = RECT{};
  return r;
}

// ---- TTreeView ----------------------------------------------------------------

const TClassInfo& TTreeView::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TTreeView", &TWinControl::StaticClass());
    c.Property(BoolProp<TTreeView>("HotTrack", &TTreeView::HotTrack, &TTreeView::SetHotTrack));
    c.Property(BoolProp<TTreeView>("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly));
    c.Property(ClassProp<TTreeView, TImageList>("Images", &TTreeView::Images, &TTreeView::SetImages));
    c.Property(IntProp<TTreeView>("Indent", &TTreeView::Indent, &TTreeView::SetIndent));
    c.Property(EventProp<TTreeView>("OnAdvancedCustomDrawItem", "TTVAdvancedCustomDrawItemEvent",
                                    &TTreeView::OnAdvancedCustomDrawItem));
    c.Property(EventProp<TTreeView>("OnChange", "TTVChangedEvent", &TTreeView::OnChange));
    return c;
  }();
  return info;
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 97);
  color_ = clWindow;
}

TTreeView::~TTreeView() {
  // The control's deletions reach a tree that is going away.
  clearing_ = true;
  if (hwnd_) Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

LRESULT TTreeView::Send(UINT msg, WPARAM wp, LPARAM lp) const {
  return hwnd_ ? ::SendMessageW(hwnd_, msg, wp, lp) : 0;
}

void TTreeView::GetCreateParams(CreateParams& p) {
  p.className = WC_TREEVIEWW;
  p.style |= WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
             (hotTrack_ ? TVS_TRACKSELECT : 0) | (readOnly_ ? 0 : TVS_EDITLABELS);
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TTreeView::HandleCreated() {
  if (updates_ > 0) Send(WM_SETREDRAW, FALSE);
  if (images_) Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_->Handle()));
  Send(TVM_SETINDENT, static_cast<WPARAM>(indent_));
  BeginUpdate();
  for (const auto& n : nodes_) n->item_ = nullptr;
  EnsureFlat();
  for (TTreeNode* n : flat_) PutNode(n);
  EndUpdate();
}

void TTreeView::ApplyStyle() {
  if (!hwnd_) return;
  LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
  style = (style & ~(TVS_TRACKSELECT | TVS_EDITLABELS)) | (hotTrack_ ? TVS_TRACKSELECT : 0) |
          (readOnly_ ? 0 : TVS_EDITLABELS);
  ::SetWindowLongW(hwnd_, GWL_STYLE, style);
}

void TTreeView::SetHotTrack(bool v) {
  hotTrack_ = v;
  ApplyStyle();
}

void TTreeView::SetReadOnly(bool v) {
  readOnly_ = v;
  ApplyStyle();
}

void TTreeView::SetIndent(int v) {
  indent_ = v;
  Send(TVM_SETINDENT, static_cast<WPARAM>(v));
}

void TTreeView::SetImages(TImageList* il) {
  images_ = il;
  Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(il ? il->Handle() : nullptr));
}

void TTreeView::PutNode(TTreeNode* node) {
  std::wstring text = platform::ToWide(node->text_);
  TVINSERTSTRUCTW ins{};
  ins.hParent = node->parent_ ? node->parent_->item_ : TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  ins.item.pszText = text.data();
  ins.item.lParam = reinterpret_cast<LPARAM>(node);
  ins.item.iImage = node->image_;
  ins.item.iSelectedImage = node->selectedImage_;
  node->item_ = reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const std::string& text, intptr_t data) {
  nodes_.push_back(std::unique_ptr<TTreeNode>(new TTreeNode(this)));
  TTreeNode* node = nodes_.back().get();
  node->text_ = text;
  node->data_ = data;
  node->image_ = defaultImage_;
  node->selectedImage_ = defaultSelected_;
  node->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(node);
  // A node that lands at the very end of the flat order (its parent on the
  // rightmost path of the tree) extends the order without a rebuild.
  if (!flatDirty_ && flat_.size() + 1 == nodes_.size() && OnLastPath(parent)) {
    node->flatIndex_ = flat_.size();
    flat_.push_back(node);
  } else {
    flatDirty_ = true;
  }
  if (hwnd_ && (!parent || parent->item_)) PutNode(node);
  return node;
}

bool TTreeView::OnLastPath(const TTreeNode* node) const {
  for (; node; node = node->parent_) {
    const auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
    if (siblings.back() != node) return false;
  }
  return true;
}

void TTreeView::OwnerDestroying() {
  Clear();
  TWinControl::OwnerDestroying();
}

void TTreeView::Clear() {
  BeginUpdate();
  clearing_ = true;
  Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  clearing_ = false;
  nodes_.clear();
  roots_.clear();
  flat_.clear();
  flatDirty_ = false;
  EndUpdate();
}

void TTreeView::EnsureFlat() const {
  if (!flatDirty_ && flat_.size() == nodes_.size()) return;
  flat_.clear();
  flat_.reserve(nodes_.size());
  std::vector<TTreeNode*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    stack.pop_back();
    n->flatIndex_ = flat_.size();
    flat_.push_back(n);
    stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
  }
  flatDirty_ = false;
}

TTreeNode* TTreeView::NodeAt(int index) const {
  EnsureFlat();
  return index >= 0 && index < static_cast<int>(flat_.size()) ? flat_[static_cast<size_t>(index)] : nullptr;
}

int TTreeView::IndexOf(const TTreeNode* node) const {
  if (!node || node->owner_ != this) return -1;
  EnsureFlat();
  return static_cast<int>(node->flatIndex_);
}

TTreeNode* TTreeView::Selected() const {
  auto item = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return nullptr;
  TVITEMW it{};
  it.mask = TVIF_PARAM;
  it.hItem = item;
  if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<TTreeNode*>(it.lParam);
}

void TTreeView::SetSelected(TTreeNode* node) {
  Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node ? node->item_ : nullptr));
}

void TTreeView::ExpandNode(TTreeNode* node, UINT code, bool recurse) {
  if (!recurse) {
    if (node->item_) Send(TVM_EXPAND, code, reinterpret_cast<LPARAM>(node->item_));
    return;
  }
  BeginUpdate();
  ExpandTree(node, code);
  EndUpdate();
}

void TTreeView::ExpandTree(TTreeNode* node, UINT code) {
  std::vector<TTreeNode*> stack{node};
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    stack.pop_back();
    if (n->item_ && !n->children_.empty()) Send(TVM_EXPAND, code, reinterpret_cast<LPARAM>(n->item_));
    stack.insert(stack.end(), n->children_.begin(), n->children_.end());
  }
}

void TTreeView::FullExpand() {
  BeginUpdate();
  for (TTreeNode* r : roots_) ExpandTree(r, TVE_EXPAND);
  EndUpdate();
}

void TTreeView::FullCollapse() {
  BeginUpdate();
  for (TTreeNode* r : roots_) ExpandTree(r, TVE_COLLAPSE);
  EndUpdate();
}

void TTreeView::BeginUpdate() {
  if (updates_++ == 0) Send(WM_SETREDRAW, FALSE);
}

void TTreeView::EndUpdate() {
  if (updates_ > 0 && --updates_ == 0 && hwnd_) {
    Send(WM_SETREDRAW, TRUE);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

void TTreeView::MarkSelectedNode(const TTreeCustomDraw& info) {
  if (info.stage != cdPostPaint || !info.node || Focused() || info.node != Selected()) return;
  RECT r = info.node->DisplayRect();
  if (r.right <= r.left) return;
  ::FillRect(info.dc, &r, markBrush_.Handle(clBtnFace));
  // The control's own font: the context may hold another after drawing.
  const auto own = reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT));
  HGDIOBJ font = own ? ::SelectObject(info.dc, own) : nullptr;
  const int mode = ::SetBkMode(info.dc, TRANSPARENT);
  const COLORREF color = ::SetTextColor(info.dc, ColorToRGB(font_.Color()));
  const std::wstring text = platform::ToWide(info.node->Text());
  ::TextOutW(info.dc, r.left + 2, r.top + 1, text.c_str(), static_cast<int>(text.size()));
  ::SetTextColor(info.dc, color);
  ::SetBkMode(info.dc, mode);
  if (font) ::SelectObject(info.dc, font);
}

LRESULT TTreeView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_LBUTTONDOWN || inButtonDown_) return TWinControl::WndProc(msg, wp, lp);
  inButtonDown_ = true;
  clicked_ = false;
  const LRESULT r = TWinControl::WndProc(msg, wp, lp);
  inButtonDown_ = false;
  if (clicked_ && OnClick) OnClick(this);
  clicked_ = false;
  return r;
}

bool TTreeView::HandleNotify(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_NOTIFY || clearing_) return false;
  auto* nm = reinterpret_cast<NMHDR*>(lp);
  switch (nm->code) {
    case NM_CLICK:
      if (inButtonDown_) clicked_ = true;
      else if (OnClick) OnClick(this);
      result = 0;
      return true;
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
      if (OnChange) OnChange(this);
      result = 0;
      return true;
    case NM_CUSTOMDRAW: {
      if (!OnAdvancedCustomDrawItem) return false;
      auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(lp);
      switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: result = CDRF_NOTIFYITEMDRAW; return true;
        case CDDS_ITEMPREPAINT:
        case CDDS_ITEMPOSTPAINT: {
          const bool post = cd->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT;
          TTreeCustomDraw info{cd->nmcd.hdc, reinterpret_cast<TTreeNode*>(cd->nmcd.lItemlParam),
                               cd->nmcd.uItemState, post ? cdPostPaint : cdPrePaint};
          OnAdvancedCustomDrawItem(this, info);
          result = post ? CDRF_DODEFAULT : (info.defaultDraw ? CDRF_NOTIFYPOSTPAINT : CDRF_SKIPDEFAULT);
          return true;
        }
        default: result = CDRF_DODEFAULT; return true;
      }
    }
    default: return false;
  }
}

}  // namespace ts::ui
