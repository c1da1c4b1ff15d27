#pragma once
// Image lists: icons of one size kept by the common controls.
#include <windows.h>
#include <commctrl.h>

#include "platform/handles.h"
#include "ui/component.h"
#include "ui/controls.h"

namespace ts::ui {

class TImageList : public TComponent {
  TS_CLASS_INFO()
 public:
  TImageList(TComponent* owner, int size);
  ~TImageList() override;
  HIMAGELIST Handle() const { return handle_.get(); }
  int Width() const { return size_; }
  int Height() const { return size_; }
  int Count() const;
  void Clear();
  // Appends a copy of the icon; returns its index (-1 on failure).
  int AddIcon(HICON icon);
  // A new icon of image `index` (the caller destroys it), or null.
  HICON GetIcon(int index) const;
  void Draw(HDC dc, int x, int y, int index, bool enabled = true) const;

  // Puts a copy of the icon at `index`, replacing the image there or
  // appending when index is Count(); answers the index (-1 on failure).
  int PutIcon(int index, HICON icon);
  // Drops the images from `count` on.
  void Truncate(int count);
  // The size given is at 96 DPI; at another the images are made again at
  // the size scaled, in the same order.
  void ChangeScale(int dpi);

 private:
  int size_;
  int dpi_ = 96;
  TDesignLength design_;
  platform::UniqueImageList handle_;
};

}  // namespace ts::ui
