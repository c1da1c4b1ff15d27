#pragma once
// Popup menus built from TMenuItem trees, drawn by the toolkit itself: each
// item shows its caption, image, check or radio mark, default mark (bold) and
// enabled state.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/popup_menu.h"

namespace ts::ui {

class TImageList;
class TWinControl;

class TMenuItem : public TComponent {
  TS_CLASS_INFO()
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& c) { caption_ = c; }
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; }
  bool RadioItem() const { return radio_; }
  void SetRadioItem(bool v) { radio_ = v; }
  int GroupIndex() const { return group_; }
  void SetGroupIndex(int g) { group_ = g; }
  int ImageIndex() const { return image_; }
  void SetImageIndex(int i) { image_ = i; }
  // The key that clicks the item while the control whose menu it is has the
  // focus (0: none).
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut s) { shortCut_ = s; }
  bool IsLine() const { return caption_ == "-"; }

  TMenuItem* ParentItem() const { return parentItem_; }
  const std::vector<TMenuItem*>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void Add(TMenuItem* item);
  // The menu whose images this item draws.
  TImageList* Images() const;
  void Click();

  TNotifyEvent OnClick;

 private:
  friend class TPopupMenu;
  std::string caption_;
  bool checked_ = false, enabled_ = true, visible_ = true, default_ = false, radio_ = false;
  int group_ = 0;
  int image_ = -1;
  TShortCut shortCut_ = 0;
  TMenuItem* parentItem_ = nullptr;
  std::vector<TMenuItem*> items_;
  TImageList* images_ = nullptr;  // set on the root item of a menu
};


// Creates a menu item with a caption and a handler under `parent`.
TMenuItem* NewItem(TComponent* owner, const std::string& name, const std::string& caption, TMenuItem* parent,
                   TNotifyEvent onClick = nullptr);

// Owner drawing of the toolkit's menu items (registered with the windows'
// owner-draw hook by the first popup menu); false for an item that is not
// one of the toolkit's.
bool MeasureMenuItem(MEASUREITEMSTRUCT& mi);
bool DrawMenuItem(const DRAWITEMSTRUCT& di);

}  // namespace ts::ui
