#pragma once
// Pictures: the graphic kinds (bitmap, icon), the picture that holds one of
// them, their files and their clipboard form (format, data handle, palette).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "ui/component.h"

namespace ts::ui {

// One kind of picture. Loading raises std::runtime_error with the reason
// when the bytes are not a picture of the kind, and then keeps what it had.
class TGraphic : public TPersistent {
  TS_CLASS_INFO()
 public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Draws at its own size with the top left corner at (x, y).
  virtual void Draw(HDC dc, int x, int y) const = 0;
  // The bytes of the kind's file.
  virtual void LoadFromBytes(std::span<const uint8_t> file) = 0;
  virtual std::vector<uint8_t> SaveToBytes() const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // The kind's file extension, without the dot.
  virtual std::string DefaultExtension() const = 0;

  // Errors name the file: "Cannot open file "<path>". <system text>",
  // "Cannot load picture "<path>". <reason>".
  void LoadFromFile(const std::string& path);
  // "Cannot save picture "<path>". <reason>" for an empty picture; the
  // file's own errors as "Cannot create file ...".
  void SaveToFile(const std::string& path) const;

  // After every change of the image.
  std::function<void(TObject* sender)> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};

// A device-independent bitmap, kept as it was read: header, colour table
// and pixels, with a bitmap handle made from them for drawing.
class TBitmap : public TGraphic {
  TS_CLASS_INFO()
 public:
  bool Empty() const override { return dib_.empty(); }
  int Width() const override { return size_.cx; }
  int Height() const override { return size_.cy; }
  void Draw(HDC dc, int x, int y) const override;
  void LoadFromBytes(std::span<const uint8_t> file) override;
  std::vector<uint8_t> SaveToBytes() const override;
  std::unique_ptr<TGraphic> Clone() const override;
  std::string DefaultExtension() const override { return "bmp"; }

  // The packed bitmap: header, colour table, pixels (empty: no image).
  const std::vector<uint8_t>& Dib() const { return dib_; }
  void LoadFromDib(std::span<const uint8_t> dib);
  HBITMAP Handle() const { return static_cast<HBITMAP>(handle_.get()); }
  void Clear();
  // Takes a copy of the other bitmap's image.
  void Assign(const TBitmap& other);

 private:
  std::vector<uint8_t> dib_;
  platform::UniqueGdiObject handle_;
  SIZE size_{0, 0};
};

// An icon or a cursor. Read from an .ico file it saves the same bytes;
// made from a handle or a resource it saves one 32-bit image.
class TIcon : public TGraphic {
  TS_CLASS_INFO()
 public:
  bool Empty() const override { return !handle_; }
  int Width() const override { return size_.cx; }
  int Height() const override { return size_.cy; }
  void Draw(HDC dc, int x, int y) const override;
  void LoadFromBytes(std::span<const uint8_t> file) override;
  std::vector<uint8_t> SaveToBytes() const override;
  std::unique_ptr<TGraphic> Clone() const override;
  std::string DefaultExtension() const override { return "ico"; }

  HICON Handle() const { return static_cast<HICON>(handle_.get()); }
  // Keeps a copy of `icon` (null: empty).
  void SetHandle(HICON icon);
  // An icon or cursor image resource at the image's own size; false (and
  // empty) when the system cannot read it.
  bool LoadFromResource(std::span<const uint8_t> data, bool icon, uint32_t version);
  bool IsCursor() const { return cursor_; }
  // Takes a copy of the other icon's image.
  void Assign(const TIcon& other);

 private:
  void Take(platform::UniqueIcon icon, bool cursor);
  std::vector<uint8_t> file_;
  platform::UniqueIcon handle_;
  SIZE size_{0, 0};
  bool cursor_ = false;
};

// Holds one graphic (or none) and picks its kind by the file's extension.
class TPicture : public TPersistent {
  TS_CLASS_INFO()
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return graphic_.get(); }
  // Takes the graphic (null: none).
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // The graphic as a bitmap or icon; one of another kind (or none) is first
  // replaced by an empty one.
  TBitmap& Bitmap();
  TIcon& Icon();
  bool Empty() const { return !graphic_ || graphic_->Empty(); }
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }
  void Draw(HDC dc, int x, int y) const {
    if (graphic_) graphic_->Draw(dc, x, y);
  }
  // A copy of the other picture's graphic.
  void Assign(const TPicture& other);
  void Assign(const TGraphic* graphic);

  // By extension (.bmp, .ico, either case); "Cannot load picture "<path>".
  // Unknown picture file extension (.<ext>)" for another. A failed load
  // keeps the graphic the picture had.
  void LoadFromFile(const std::string& path);
  // The graphic in its own kind; "Cannot save picture ..." when empty.
  void SaveToFile(const std::string& path) const;

  // The clipboard form: a bitmap as CF_DIB, an icon as IconClipboardFormat;
  // the data is a new global memory block the receiver frees.
  static bool SupportsClipboardFormat(UINT format);
  void SaveToClipboardFormat(UINT& format, HANDLE& data, HPALETTE& palette) const;
  // Raises "Unsupported clipboard format" for a format no kind accepts, and
  // the kind's error for data it cannot read.
  void LoadFromClipboardFormat(UINT format, HANDLE data, HPALETTE palette);

  std::function<void(TObject* sender)> OnChange;

 private:
  void Changed();
  void Adopt(std::unique_ptr<TGraphic> graphic);
  std::unique_ptr<TGraphic> graphic_;
};

// The toolkit's own picture clipboard format: no kind accepts it.
UINT PictureClipboardFormat();
// Icons on the clipboard: the bytes of an .ico file.
UINT IconClipboardFormat();
// The file dialog filter of the picture kinds: all of them, then each.
std::string GraphicFilter();

}  // namespace ts::ui
