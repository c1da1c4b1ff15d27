#pragma once
// The combo box: an editable box with a drop-down list, or a drop-down list
// alone. Items carry a pointer of the caller's (not owned).
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/strings.h"

namespace ts::ui {

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s);
  // Sorted lists keep their items in ascending text order (case-insensitive).
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  // The edit part's limit for typing (csDropDown); 0 = none.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int n);

  // Items. AddItem answers the index the item took.
  int ItemCount() const { return static_cast<int>(items_.size()); }
  std::string ItemText(int i) const { return items_[i].text; }
  void* ItemData(int i) const { return items_[i].data; }
  int AddItem(const std::string& text, void* data = nullptr);
  // New texts; the selected index stays when it is still in the list, and
  // so does the edit part's text.
  void SetItems(const std::vector<std::string>& texts);
  // The item texts as a list of lines.
  TStrings& Items() { return itemStrings_; }
  void ClearItems();
  // The item whose text equals `text` exactly, or -1.
  int IndexOf(const std::string& text) const;

  // -1: none selected.
  int ItemIndex() const;
  void SetItemIndex(int i);
  // The edit part's text (csDropDown) or the selected item's text.
  std::string Text() const;
  void SetText(const std::string& t);

  // Picks an item as a person does, with OnChange.
  void Pick(int i);
  // A person picked an item or changed the edit part's text.
  TNotifyEvent OnChange;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  // The height given is the closed box's; the system may keep its own.
  void SetBounds(int l, int t, int w, int h) override;
  void ScaleChanged(int fromDpi) override;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;

 private:
  struct Item {
    std::string text;
    void* data;
  };
  static LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
  static bool Before(const std::string& a, const std::string& b);
  void PlaceWindow();
  // Keeps the window's selection and text for a window made again.
  void SaveState();
  void AddString(const std::string& text);
  HWND edit_ = nullptr;
  TComboBoxStyle style_ = csDropDown;
  bool sorted_ = false;
  int maxLength_ = 0;
  int dropDownCount_ = 8;
  int itemIndex_ = -1;
  std::string text_;
  std::vector<Item> items_;
  TControlStrings itemStrings_{[this] { return ItemTexts(); },
                               [this](const std::vector<std::string>& texts) { SetItems(texts); }};
  std::vector<std::string> ItemTexts() const;
};

}  // namespace ts::ui
