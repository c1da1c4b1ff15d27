#include "ui/combobox.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/wide_text.h"
#include "ui/system_boundary.h"

namespace ts::ui {

const TClassInfo& TComboBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TComboBox", &TWinControl::StaticClass());
    c.Property(EnumProp<TComboBox, TComboBoxStyle>("Style", "TComboBoxStyle", {"csDropDown", "csDropDownList"},
                                                   &TComboBox::Style, &TComboBox::SetStyle));
    c.Property(BoolProp<TComboBox>("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted));
    c.Property(IntProp<TComboBox>("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength));
    c.Property(IntProp<TComboBox>("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount));
    c.Property(IntProp<TComboBox>("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex));
    c.Property(StrProp<TComboBox>("Text", &TComboBox::Text, &TComboBox::SetText, "TCaption"));
    c.Property(OwnedProp<TComboBox, TStrings>("Items", &TComboBox::Items));
    c.Property(EventProp<TComboBox>("OnChange", "TNotifyEvent", &TComboBox::OnChange));
    return c;
  }();
  return info;
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 145, 21);
  color_ = clWindow;
}

// The edit part goes with the window after this object is gone.
TComboBox::~TComboBox() {
  if (edit_) ::RemoveWindowSubclass(edit_, EditProc, 1);
}

void TComboBox::GetCreateParams(CreateParams& p) {
  p.className = L"COMBOBOX";
  p.style |= WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | (style_ == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
}

void TComboBox::HandleCreated() {
  for (const Item& it : items_) AddString(it.text);
  ::SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
  if (style_ == csDropDown) {
    ::SendMessageW(hwnd_, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    ::SetWindowTextW(hwnd_, platform::ToWide(text_).c_str());
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (::GetComboBoxInfo(hwnd_, &info) && info.hwndItem) {
      edit_ = info.hwndItem;
      ::SetWindowSubclass(edit_, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  PlaceWindow();
}

// The window's height is the closed box and its open list together.
void TComboBox::PlaceWindow() {
  // Version 6 of the common controls opens the list to the count given
  // here; older ones to the window's height.
  ::SendMessageW(hwnd_, CB_SETMINVISIBLE, static_cast<WPARAM>(std::max(dropDownCount_, 1)), 0);
  const int item = static_cast<int>(::SendMessageW(hwnd_, CB_GETITEMHEIGHT, 0, 0));
  ::MoveWindow(hwnd_, left_, top_, width_, height_ + std::max(dropDownCount_, 1) * item + 2, TRUE);
  RECT r;
  ::GetWindowRect(hwnd_, &r);
  height_ = r.bottom - r.top;
}

void TComboBox::SetBounds(int l, int t, int w, int h) {
  TWinControl::SetBounds(l, t, w, h);
  if (hwnd_) PlaceWindow();
}

// The closed box and its list follow the font at the new DPI.
void TComboBox::ScaleChanged(int) {
  if (hwnd_) PlaceWindow();
}

void TComboBox::SetDropDownCount(int n) {
  if (dropDownCount_ == n) return;
  dropDownCount_ = n;
  if (hwnd_) PlaceWindow();
}

// Keys typed into the edit part reach the combo box's key events.
LRESULT CALLBACK TComboBox::EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TComboBox*>(data);
  switch (msg) {
    case WM_KEYDOWN:
      if (!CallFromSystem(false, [&] { return self->KeyDown(wp); })) return 0;
      break;
    case WM_CHAR:
      if (!CallFromSystem(false, [&] { return self->KeyPress(wp); })) return 0;
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(h, EditProc, 1);
      if (self->edit_ == h) self->edit_ = nullptr;
      break;
    default:
      break;
  }
  return ::DefSubclassProc(h, msg, wp, lp);
}

void TComboBox::AddString(const std::string& text) {
  const std::wstring wide = platform::ToWide(text);
  ::SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void TComboBox::SaveState() {
  if (!hwnd_) return;
  itemIndex_ = ItemIndex();
  text_ = Text();
}

void TComboBox::SetStyle(TComboBoxStyle s) {
  if (style_ == s) return;
  SaveState();
  style_ = s;
  RecreateWnd();
}

bool TComboBox::Before(const std::string& a, const std::string& b) {
  return ::lstrcmpiW(platform::ToWide(a).c_str(), platform::ToWide(b).c_str()) < 0;
}

void TComboBox::SetSorted(bool v) {
  if (sorted_ == v) return;
  sorted_ = v;
  if (!v) return;
  SaveState();
  void* selected = itemIndex_ >= 0 ? &items_[static_cast<size_t>(itemIndex_)] : nullptr;
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Before(items_[a].text, items_[b].text); });
  std::vector<Item> sorted;
  int index = -1;
  for (size_t i : order) {
    if (&items_[i] == selected) index = static_cast<int>(sorted.size());
    sorted.push_back(items_[i]);
  }
  const std::string text = text_;
  items_ = std::move(sorted);
  if (hwnd_) {
    ::SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
    for (const Item& it : items_) AddString(it.text);
  }
  SetItemIndex(index);
  if (index < 0 && style_ == csDropDown) SetText(text);
}

void TComboBox::SetMaxLength(int n) {
  maxLength_ = n < 0 ? 0 : n;
  if (hwnd_ && style_ == csDropDown) ::SendMessageW(hwnd_, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

int TComboBox::AddItem(const std::string& text, void* data) {
  auto at = items_.end();
  if (sorted_)
    at = std::upper_bound(items_.begin(), items_.end(), text,
                          [](const std::string& t, const Item& it) { return Before(t, it.text); });
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, Item{text, data});
  if (hwnd_) {
    const std::wstring wide = platform::ToWide(text);
    ::SendMessageW(hwnd_, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.c_str()));
  } else if (itemIndex_ >= index) {
    ++itemIndex_;
  }
  return index;
}

void TComboBox::SetItems(const std::vector<std::string>& texts) {
  const int index = ItemIndex();
  const std::string text = Text();
  ClearItems();
  for (const std::string& t : texts) AddItem(t);
  if (index >= 0 && index < ItemCount()) SetItemIndex(index);
  if (style_ == csDropDown && Text() != text) SetText(text);
}

std::vector<std::string> TComboBox::ItemTexts() const {
  std::vector<std::string> texts;
  texts.reserve(items_.size());
  for (const Item& it : items_) texts.push_back(it.text);
  return texts;
}

void TComboBox::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
  text_.clear();
  if (hwnd_) ::SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
}

int TComboBox::IndexOf(const std::string& text) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].text == text) return static_cast<int>(i);
  return -1;
}

int TComboBox::ItemIndex() const {
  if (!hwnd_) return itemIndex_;
  return static_cast<int>(::SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= ItemCount()) i = -1;
  itemIndex_ = i;
  text_ = i >= 0 ? items_[static_cast<size_t>(i)].text : std::string();
  if (hwnd_) ::SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

std::string TComboBox::Text() const {
  if (!hwnd_) return text_;
  if (style_ == csDropDownList) {
    const int i = ItemIndex();
    return i >= 0 ? items_[static_cast<size_t>(i)].text : std::string();
  }
  return WindowText();
}

void TComboBox::SetText(const std::string& t) {
  if (style_ == csDropDownList) {
    SetItemIndex(IndexOf(t));
    return;
  }
  text_ = t;
  if (hwnd_) ::SetWindowTextW(hwnd_, platform::ToWide(t).c_str());
}

void TComboBox::Pick(int i) {
  if (!enabled_) return;
  SetItemIndex(i);
  if (OnChange) OnChange(this);
}

bool TComboBox::HandleNotify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg != WM_COMMAND) return false;
  switch (HIWORD(wp)) {
    case CBN_SELCHANGE:
      // The edit part shows the picked item only after this notification.
      SetItemIndex(ItemIndex());
      break;
    case CBN_EDITCHANGE: {
      // Some controls report a key refused at the limit as a change.
      std::string text = Text();
      if (text == text_) {
        result = 0;
        return true;
      }
      text_ = std::move(text);
      break;
    }
    default:
      return false;
  }
  if (OnChange) OnChange(this);
  result = 0;
  return true;
}

}  // namespace ts::ui
