#include "ui/menus.h"

#include <map>
#include <unordered_set>

#include "platform/handles.h"
#include "platform/wide_text.h"
#include "ui/controls.h"
#include "ui/imglist.h"
#include "ui/message_hooks.h"

namespace ts::ui {

// ---- TMenuItem ----------------------------------------------------------------

const TClassInfo& TMenuItem::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TMenuItem", &TComponent::StaticClass());
    c.Property(StrProp<TMenuItem>("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, "TCaption"));
    c.Property(BoolProp<TMenuItem>("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked));
    c.Property(BoolProp<TMenuItem>("Default", &TMenuItem::Default, &TMenuItem::SetDefault));
    c.Property(BoolProp<TMenuItem>("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled));
    c.Property(IntProp<TMenuItem>("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, "Byte"));
    c.Property(IntProp<TMenuItem>("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, "TImageIndex"));
    c.Property(BoolProp<TMenuItem>("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem));
    c.Property(IntProp<TMenuItem>("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, "TShortCut"));
    c.Property(BoolProp<TMenuItem>("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible));
    c.Property(EventProp<TMenuItem>("OnClick", "TNotifyEvent", &TMenuItem::OnClick));
    return c;
  }();
  return info;
}

namespace {
// The items that exist: an owner-drawn menu item whose data is none of them
// is another menu's.
std::unordered_set<const TMenuItem*>& LiveItems() {
  static std::unordered_set<const TMenuItem*> items;
  return items;
}

TMenuItem* ItemOf(ULONG_PTR data) {
  auto* item = reinterpret_cast<TMenuItem*>(data);
  return LiveItems().count(item) ? item : nullptr;
}
}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) { LiveItems().insert(this); }

TMenuItem::~TMenuItem() {
  LiveItems().erase(this);
  for (TMenuItem* i : items_) i->parentItem_ = nullptr;
  if (parentItem_) std::erase(parentItem_->items_, this);
}

void TMenuItem::Add(TMenuItem* item) {
  item->parentItem_ = this;
  items_.push_back(item);
}

void TMenuItem::SetChecked(bool v) {
  checked_ = v;
  if (v && radio_ && parentItem_)
    for (TMenuItem* s : parentItem_->items_)
      if (s != this && s->radio_ && s->group_ == group_) s->checked_ = false;
}

TImageList* TMenuItem::Images() const {
  const TMenuItem* i = this;
  while (i->parentItem_) i = i->parentItem_;
  return i->images_;
}

void TMenuItem::Click() {
  if (enabled_ && OnClick) OnClick(this);
}

TMenuItem* NewItem(TComponent* owner, const std::string& name, const std::string& caption, TMenuItem* parent,
                   TNotifyEvent onClick) {
  auto* item = Make<TMenuItem>(owner, name);
  item->SetCaption(caption);
  item->OnClick = std::move(onClick);
  if (parent) parent->Add(item);
  return item;
}

// ---- TPopupMenu -----------------------------------------------------------------

const TClassInfo& TPopupMenu::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TPopupMenu", &TComponent::StaticClass());
    c.Property(ClassProp<TPopupMenu, TImageList>("Images", &TPopupMenu::Images, &TPopupMenu::SetImages));
    c.Property(ClassProp<TPopupMenu, TMenuItem>("Items", &TPopupMenu::Items, nullptr));
    c.Property(EventProp<TPopupMenu>("OnPopup", "TNotifyEvent", &TPopupMenu::OnPopup));
    return c;
  }();
  return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(this)) {
  // The windows measure and draw the items through the owner-draw hook.
  static const int painter = AddMenuItemPainter({MeasureMenuItem, DrawMenuItem});
  (void)painter;
}

void TPopupMenu::Add(TMenuItem* item) { root_->Add(item); }
TImageList* TPopupMenu::Images() const { return root_->images_; }
void TPopupMenu::SetImages(TImageList* il) { root_->images_ = il; }

void TPopupMenu::DoPopup(TWinControl* component) {
  popupComponent_ = component;
  if (OnPopup) OnPopup(this);
}

namespace {
TMenuItem* FindShortCut(TMenuItem* parent, TShortCut shortCut) {
  for (TMenuItem* item : parent->Items()) {
    if (!item->Visible() || !item->Enabled()) continue;
    if (item->ShortCut() == shortCut && item->Count() == 0) return item;
    if (TMenuItem* found = FindShortCut(item, shortCut)) return found;
  }
  return nullptr;
}
}  // namespace

bool TPopupMenu::IsShortCut(TShortCut shortCut, TWinControl* component) {
  if (shortCut == 0 || !FindShortCut(root_, shortCut)) return false;
  DoPopup(component);
  TMenuItem* item = FindShortCut(root_, shortCut);
  if (!item) return false;
  item->Click();
  return true;
}

namespace {
void BuildMenu(HMENU menu, TMenuItem* parent, std::map<UINT, TMenuItem*>& ids) {
  for (TMenuItem* item : parent->Items()) {
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_OWNERDRAW | (item->Enabled() ? 0 : MF_GRAYED) | (item->Checked() ? MF_CHECKED : 0);
    if (item->Count() > 0) {
      platform::UniqueMenu sub(::CreatePopupMenu());
      BuildMenu(sub.get(), item, ids);
      // The menu destroys its submenus.
      if (::AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.get()), reinterpret_cast<LPCWSTR>(item)))
        sub.release();
    } else {
      const UINT id = static_cast<UINT>(ids.size() + 1);
      ids[id] = item;
      ::AppendMenuW(menu, flags, id, reinterpret_cast<LPCWSTR>(item));
    }
    if (item->Default()) ::SetMenuDefaultItem(menu, static_cast<UINT>(::GetMenuItemCount(menu) - 1), TRUE);
  }
}
}  // namespace

void TPopupMenu::Popup(int x, int y, TWinControl* component) {
  DoPopup(component);
  std::map<UINT, TMenuItem*> ids;
  platform::UniqueMenu menu(::CreatePopupMenu());
  BuildMenu(menu.get(), root_, ids);
  HWND owner = component && component->Handle() ? ::GetAncestor(component->Handle(), GA_ROOT) : nullptr;
  if (owner) ::SetForegroundWindow(owner);
  const UINT id = static_cast<UINT>(
      ::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, x, y, 0, owner, nullptr));
  menu.reset();
  if (auto it = ids.find(id); it != ids.end()) it->second->Click();
}

// ---- owner drawing ---------------------------------------------------------------

namespace {
constexpr int kImageArea = 24;

HFONT MenuFont(bool bold) {
  static platform::UniqueGdiObject fonts[2];
  auto& f = fonts[bold ? 1 : 0];
  if (!f) {
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof(m);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0);
    if (bold) m.lfMenuFont.lfWeight = FW_BOLD;
    f.reset(::CreateFontIndirectW(&m.lfMenuFont));
  }
  return static_cast<HFONT>(f.get());
}
}  // namespace

bool MeasureMenuItem(MEASUREITEMSTRUCT& mi) {
  TMenuItem* item = ItemOf(mi.itemData);
  if (!item) return false;
  const platform::UniqueWindowDc screen = platform::GetDC(nullptr);
  const HDC dc = screen.hdc();
  HGDIOBJ old = ::SelectObject(dc, MenuFont(item->Default()));
  SIZE sz{};
  const std::wstring text = platform::ToWide(item->Caption());
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &sz);
  ::SelectObject(dc, old);
  mi.itemWidth = static_cast<UINT>(kImageArea + 8 + sz.cx + 24);
  mi.itemHeight = static_cast<UINT>(sz.cy + 8 > 22 ? sz.cy + 8 : 22);
  return true;
}

bool DrawMenuItem(const DRAWITEMSTRUCT& di) {
  TMenuItem* item = ItemOf(di.itemData);
  if (!item) return false;
  HDC dc = di.hDC;
  RECT r = di.rcItem;
  const bool selected = (di.itemState & ODS_SELECTED) != 0;
  const bool enabled = item->Enabled();
  ::FillRect(dc, &r, ::GetSysColorBrush(selected && enabled ? COLOR_HIGHLIGHT : COLOR_MENU));

  RECT box{r.left + 2, r.top + 1, r.left + kImageArea, r.bottom - 1};
  TImageList* images = item->Images();
  const bool hasImage = images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count();
  if (hasImage) {
    const int x = box.left + (box.right - box.left - images->Width()) / 2;
    const int y = box.top + (box.bottom - box.top - images->Height()) / 2;
    images->Draw(dc, x, y, item->ImageIndex(), enabled);
    if (item->Checked()) ::DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
  } else if (item->Checked()) {
    HBRUSH brush = ::GetSysColorBrush(enabled ? (selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT) : COLOR_GRAYTEXT);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    if (item->RadioItem()) {
      HGDIOBJ oldBrush = ::SelectObject(dc, brush);
      HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
      ::Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
      ::SelectObject(dc, oldPen);
      ::SelectObject(dc, oldBrush);
    } else {
      // A check mark of two strokes.
      for (int i = 0; i < 3; ++i) {
        RECT a{cx - 4 + i, cy - 1 + i, cx - 3 + i, cy + 2 + i};
        ::FillRect(dc, &a, brush);
      }
      for (int i = 0; i < 5; ++i) {
        RECT b{cx - 1 + i, cy + 1 - i, cx + i, cy + 4 - i};
        ::FillRect(dc, &b, brush);
      }
    }
  }

  RECT text = r;
  text.left += kImageArea + 8;
  ::SetBkMode(dc, TRANSPARENT);
  int color = COLOR_MENUTEXT;
  if (!enabled) color = COLOR_GRAYTEXT;
  else if (selected) color = COLOR_HIGHLIGHTTEXT;
  ::SetTextColor(dc, ::GetSysColor(color));
  HGDIOBJ old = ::SelectObject(dc, MenuFont(item->Default()));
  const std::wstring caption = platform::ToWide(item->Caption());
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  ::SelectObject(dc, old);
  return true;
}

}  // namespace ts::ui
