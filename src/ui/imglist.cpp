#include "ui/imglist.h"

#include <vector>

namespace ts::ui {

const TClassInfo& TImageList::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TImageList", &TComponent::StaticClass());
    c.Property(IntProp<TImageList>("Width", &TImageList::Width, nullptr));
    c.Property(IntProp<TImageList>("Height", &TImageList::Height, nullptr));
    return c;
  }();
  return info;
}

TImageList::TImageList(TComponent* owner, int size)
    : TComponent(owner), size_(size), handle_(::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 16, 16)) {}

TImageList::~TImageList() = default;

int TImageList::Count() const { return handle_ ? ::ImageList_GetImageCount(handle_.get()) : 0; }

void TImageList::Clear() {
  if (handle_) ::ImageList_Remove(handle_.get(), -1);
}

int TImageList::AddIcon(HICON icon) { return handle_ ? ::ImageList_ReplaceIcon(handle_.get(), -1, icon) : -1; }

HICON TImageList::GetIcon(int index) const {
  return handle_ ? ::ImageList_GetIcon(handle_.get(), index, ILD_NORMAL) : nullptr;
}

void TImageList::Draw(HDC dc, int x, int y, int index, bool enabled) const {
  if (!handle_ || index < 0) return;
  if (enabled) {
    ::ImageList_Draw(handle_.get(), index, dc, x, y, ILD_TRANSPARENT);
  } else {
    const platform::UniqueIcon icon(GetIcon(index));
    if (!icon) return;
    ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.get()), 0, x, y, size_, size_,
                 DST_ICON | DSS_DISABLED);
  }
}

int TImageList::PutIcon(int index, HICON icon) {
  if (!handle_ || index < 0 || index > Count()) return -1;
  return ::ImageList_ReplaceIcon(handle_.get(), index == Count() ? -1 : index, icon);
}

void TImageList::ChangeScale(int dpi) {
  if (dpi == dpi_) return;
  const int size = design_.Rescale(size_, dpi_, dpi);
  dpi_ = dpi;
  if (size == size_ || !handle_) return;
  std::vector<platform::UniqueIcon> icons;
  for (int i = 0; i < Count(); ++i) icons.emplace_back(GetIcon(i));
  // The same list (those who show it keep its handle), emptied at the size.
  ::ImageList_SetIconSize(handle_.get(), size, size);
  size_ = size;
  for (const auto& icon : icons) ::ImageList_ReplaceIcon(handle_.get(), -1, icon.get());
}

void TImageList::Truncate(int count) {
  if (count < 0) count = 0;
  // From the end, so no image moves.
  for (int n = Count(); n > count; --n) ::ImageList_Remove(handle_.get(), n - 1);
}

}  // namespace ts::ui
