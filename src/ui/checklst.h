#pragma once
// A list box whose items each carry a check box (owner drawn). Clicking the
// box or pressing Space on an item toggles it and fires OnClickCheck.
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/strings.h"

namespace ts::ui {

class TCheckListBox : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TCheckListBox(TComponent* owner);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  std::string ItemText(int i) const { return items_[static_cast<size_t>(i)].text; }
  int AddItem(const std::string& text);
  void ClearItems();
  // The item texts as a list of lines; new texts keep the check marks and
  // the selected index of the places that are still there.
  TStrings& Items() { return itemStrings_; }
  bool Checked(int i) const { return items_[static_cast<size_t>(i)].checked; }
  // Changes the check alone: no OnClickCheck.
  void SetChecked(int i, bool v);
  // -1: none.
  int ItemIndex() const;
  void SetItemIndex(int i);
  // The item's box in client coordinates (empty when out of view).
  RECT CheckRect(int i) const;

  // A person toggled an item (ItemIndex is that item).
  TNotifyEvent OnClickCheck;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void FontChanged() override;

 private:
  struct Item {
    std::string text;
    bool checked = false;
  };
  int ItemHeight();
  void Toggle(int i);
  void InvalidateItem(int i);
  std::vector<Item> items_;
  int itemIndex_ = -1;
  TControlStrings itemStrings_{[this] { return ItemTexts(); },
                               [this](const std::vector<std::string>& texts) { SetItemTexts(texts); }};
  std::vector<std::string> ItemTexts() const;
  void SetItemTexts(const std::vector<std::string>& texts);
};

}  // namespace ts::ui
