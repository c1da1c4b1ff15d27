#pragma once
// A list box whose items each carry a check box (owner drawn). Clicking the
// box or pressing Space on an item toggles it and fires OnClickCheck.
#include <string>
#include <vector>

#include "ui/listbox.h"
#include "ui/strings.h"

namespace ts::ui {

class TCheckListBox : public TCustomListBox {
  TS_CLASS_INFO()
 public:
  explicit TCheckListBox(TComponent* owner);

  // The item texts as a list of lines; new texts keep the check marks and
  // the selected index of the places that are still there.
  TStrings& Items() { return itemStrings_; }
  bool Checked(int i) const { return ItemValue(i) != 0; }
  // Changes the check alone: no OnClickCheck.
  void SetChecked(int i, bool v);
  // The item's box in client coordinates (empty when out of view).
  RECT CheckRect(int i) const;

  // A person toggled an item (ItemIndex is that item).
  TNotifyEvent OnClickCheck;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void FontChanged() override;
  void DrawItem(const DRAWITEMSTRUCT& di) override;

 private:
  int FontItemHeight();
  void Toggle(int i);
  TControlStrings itemStrings_{[this] { return ItemTexts(); },
                               [this](const std::vector<std::string>& texts) { SetItemTexts(texts); }};
  std::vector<std::string> ItemTexts() const;
  void SetItemTexts(const std::vector<std::string>& texts);
};

}  // namespace ts::ui
