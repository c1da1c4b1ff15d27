#pragma once
// The picture view: a bitmap, an icon or a cursor drawn by the control
// itself, centred, on the control's colour.
#include <cstdint>
#include <span>

#include "platform/handles.h"
#include "ui/controls.h"

namespace ts::ui {

enum class TPictureKind { None, Bitmap, Icon, Cursor };

class TImage : public TCustomControl {
  TS_CLASS_INFO()
 public:
  explicit TImage(TComponent* owner);

  // The bytes of a .bmp file; false (and an empty picture) when they do not
  // hold a whole bitmap the system can read.
  bool LoadBitmapFile(std::span<const uint8_t> file);
  // An icon or cursor image resource, made with the system's
  // create-icon-from-resource call at the image's own size; false (and an
  // empty picture) when the system cannot read it.
  bool LoadIconResource(std::span<const uint8_t> data, bool icon, uint32_t version);
  void Clear();

  TPictureKind Kind() const { return kind_; }
  bool Empty() const { return kind_ == TPictureKind::None; }
  int PictureWidth() const { return size_.cx; }
  int PictureHeight() const { return size_.cy; }
  // The icon or cursor handle (null for a bitmap or none).
  HICON IconHandle() const { return static_cast<HICON>(icon_.get()); }
  // The picture's place in the client area.
  RECT PictureRect() const;

 protected:
  void Paint(HDC dc) override;

 private:
  TPictureKind kind_ = TPictureKind::None;
  platform::UniqueGdiObject bitmap_;
  platform::UniqueIcon icon_;
  SIZE size_{0, 0};
};

// The bytes a bitmap's pixels take (rows padded to 4 bytes), for an
// uncompressed bitmap; the image size field for a compressed one.
size_t BitmapBitsSize(const BITMAPINFOHEADER& h);

}  // namespace ts::ui
