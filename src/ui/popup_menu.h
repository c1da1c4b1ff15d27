#pragma once
// The popup menu as every control knows it (its PopupMenu): showing it at a
// point and its shortcuts. The items and their drawing are in ui/menus.h.
#include <functional>

#include "ui/component.h"
#include "ui/shortcut.h"

namespace ts::ui {

class TImageList;
class TMenuItem;
class TWinControl;
using TNotifyEvent = std::function<void(TObject* sender)>;

class TPopupMenu : public TComponent {
  TS_CLASS_INFO()
 public:
  explicit TPopupMenu(TComponent* owner);
  TMenuItem* Items() const { return root_; }
  void Add(TMenuItem* item);
  TImageList* Images() const;
  void SetImages(TImageList* il);
  // The control whose context menu is showing.
  TWinControl* PopupComponent() const { return popupComponent_; }
  // Runs OnPopup (so the items' states are current) and returns; tests and
  // Popup share it.
  void DoPopup(TWinControl* component = nullptr);
  // Shows the menu at screen coordinates and runs the chosen item's click.
  void Popup(int x, int y, TWinControl* component = nullptr);
  // Clicks the visible, enabled item whose shortcut is `shortCut` (after
  // OnPopup, so that the states are current); false when there is none.
  bool IsShortCut(TShortCut shortCut, TWinControl* component);

  TNotifyEvent OnPopup;

 private:
  TMenuItem* root_;
  TWinControl* popupComponent_ = nullptr;
};

}  // namespace ts::ui
