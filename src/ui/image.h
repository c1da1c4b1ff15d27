#pragma once
// The picture view: the picture (a bitmap, an icon or a cursor) drawn by the
// control itself, centred, on the control's colour.
#include <cstdint>
#include <span>

#include "ui/controls.h"
#include "ui/picture.h"

namespace ts::ui {

enum class TPictureKind { None, Bitmap, Icon, Cursor };

class TImage : public TCustomControl {
  TS_CLASS_INFO()
 public:
  explicit TImage(TComponent* owner);

  // What the control shows; every change redraws it.
  TPicture& Picture() { return picture_; }
  // The control takes the picture's size whenever the picture changes.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);

  // The bytes of a .bmp file; false (and an empty picture) when they do not
  // hold a whole bitmap the system can read.
  bool LoadBitmapFile(std::span<const uint8_t> file);
  // An icon or cursor image resource, made with the system's
  // create-icon-from-resource call at the image's own size; false (and an
  // empty picture) when the system cannot read it.
  bool LoadIconResource(std::span<const uint8_t> data, bool icon, uint32_t version);
  void Clear() { picture_.SetGraphic(nullptr); }

  TPictureKind Kind() const;
  bool Empty() const { return picture_.Empty(); }
  int PictureWidth() const { return picture_.Width(); }
  int PictureHeight() const { return picture_.Height(); }
  // The icon or cursor handle (null for a bitmap or none).
  HICON IconHandle() const;
  // The picture's place in the client area.
  RECT PictureRect() const;

 protected:
  void Paint(HDC dc) override;

 private:
  void PictureChanged();
  TPicture picture_;
  bool autoSize_ = false;
};

// The bytes a bitmap's pixels take (rows padded to 4 bytes), for an
// uncompressed bitmap; the image size field for a compressed one.
size_t BitmapBitsSize(const BITMAPINFOHEADER& h);

}  // namespace ts::ui
