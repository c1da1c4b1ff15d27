#pragma once
// The owner-drawn list box of fixed item height the toolkit's lists share:
// the item texts with an object and a value each, kept while the window is
// made anew, the selected index and the item height.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace ts::ui {

class TCustomListBox : public TWinControl {
  TS_CLASS_INFO()
 public:
  int ItemCount() const { return static_cast<int>(items_.size()); }
  std::string ItemText(int i) const { return items_[static_cast<size_t>(i)].text; }
  TObject* ItemObject(int i) const { return items_[static_cast<size_t>(i)].object; }
  int AddItem(const std::string& text, TObject* object = nullptr);
  void ClearItems();
  // -1: none.
  int ItemIndex() const;
  void SetItemIndex(int i);
  int TopIndex() const;
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int h);
  // The height of a line of text in the list's font.
  int StandardItemHeight();
  // The item's rectangle in client coordinates (empty when out of view).
  RECT ItemRect(int i) const;

  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  explicit TCustomListBox(TComponent* owner);
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  // Paints one item; the whole rectangle is the item's.
  virtual void DrawItem(const DRAWITEMSTRUCT& di) = 0;
  void InvalidateItem(int i);
  // A value of the subclass's own kept with each item (0 for a new one).
  std::intptr_t ItemValue(int i) const { return items_[static_cast<size_t>(i)].value; }
  void SetItemValue(int i, std::intptr_t v) { items_[static_cast<size_t>(i)].value = v; }

 private:
  struct Item {
    std::string text;
    TObject* object;
    std::intptr_t value;
  };
  std::vector<Item> items_;
  int itemIndex_ = -1;
  int itemHeight_ = 16;
};

}  // namespace ts::ui
