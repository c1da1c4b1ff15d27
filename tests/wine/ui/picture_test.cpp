// The picture classes: bitmaps and icons read from their files' bytes, the
// malformed ones refused with the kind's reason, the clipboard form, and
// the picture view that sizes itself to its picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/icon_file.h"
#include "ui/image.h"
#include "ui/picture.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); }
void Put16(std::vector<uint8_t>& f, size_t at, uint16_t v) { std::memcpy(f.data() + at, &v, 2); }

// A 24-bit .bmp file of width x height, pixels counting up from `seed`.
std::vector<uint8_t> Bmp24(int width, int height, uint8_t seed) {
  const int stride = ((width * 24 + 31) / 32) * 4;
  std::vector<uint8_t> f(54 + static_cast<size_t>(stride) * height);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 10, 54);
  Put32(f, 14, 40);
  Put32(f, 18, static_cast<uint32_t>(width));
  Put32(f, 22, static_cast<uint32_t>(height));
  Put16(f, 26, 1);
  Put16(f, 28, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x) f[54 + static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(seed + x + y);
  return f;
}

std::vector<uint8_t> Ico(int size) {
  return IconFileBytes(size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size, 0xFF336699), {});
}

struct Spoiled {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> spoil;
};

// Each spoiled copy of `good` is refused with `reason`, and the graphic
// keeps the image it read from `good`.
template <class G>
void ExpectEachRefused(const std::vector<uint8_t>& good, const std::vector<Spoiled>& cases, const char* reason) {
  for (const Spoiled& c : cases) {
    G graphic;
    graphic.LoadFromBytes(good);
    const int width = graphic.Width();
    std::vector<uint8_t> bad = good;
    c.spoil(bad);
    try {
      graphic.LoadFromBytes(bad);
      ADD_FAILURE() << c.what << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), reason) << c.what;
    }
    EXPECT_EQ(graphic.Width(), width) << c.what;
    EXPECT_EQ(graphic.SaveToBytes(), good) << c.what;
  }
}

TEST(Bitmap, MalformedFilesAreRefusedAndTheOldImageStays) {
  ExpectEachRefused<TBitmap>(Bmp24(4, 3, 0), {
      {"not BM", [](auto& f) { f[0] = 'X'; }},
      {"too short for a header", [](auto& f) { f.resize(20); }},
      {"header size 20", [](auto& f) { Put32(f, 14, 20); }},
      {"zero width", [](auto& f) { Put32(f, 18, 0); }},
      {"negative width", [](auto& f) { Put32(f, 18, static_cast<uint32_t>(-4)); }},
      {"zero height", [](auto& f) { Put32(f, 22, 0); }},
      {"two planes", [](auto& f) { Put16(f, 26, 2); }},
      {"7 bits per pixel", [](auto& f) { Put16(f, 28, 7); }},
      {"unknown compression", [](auto& f) { Put32(f, 30, 9); }},
      {"8 bits with 300 colours", [](auto& f) { Put16(f, 28, 8); Put32(f, 46, 300); }},
      {"pixels cut short", [](auto& f) { f.pop_back(); }},
      {"pixels offset past the end", [](auto& f) { Put32(f, 10, static_cast<uint32_t>(f.size() + 1)); }},
      {"pixels offset inside the header", [](auto& f) { Put32(f, 10, 40); }},
      {"huge height", [](auto& f) { Put32(f, 22, 0x7FFFFFFF); }},
  }, "Bitmap image is not valid");
}

TEST(Bitmap, AGapBeforeThePixelsIsClosedWhenSaved) {
  const std::vector<uint8_t> plain = Bmp24(5, 2, 7);
  std::vector<uint8_t> gapped(plain.begin(), plain.begin() + 54);
  gapped.insert(gapped.end(), 10, 0xEE);
  gapped.insert(gapped.end(), plain.begin() + 54, plain.end());
  Put32(gapped, 10, 64);
  Put32(gapped, 2, static_cast<uint32_t>(gapped.size()));
  TBitmap b;
  b.LoadFromBytes(gapped);
  EXPECT_EQ(b.SaveToBytes(), plain);
  // Top-down rows (a negative height) keep their order and sign.
  std::vector<uint8_t> topDown = plain;
  Put32(topDown, 22, static_cast<uint32_t>(-2));
  b.LoadFromBytes(topDown);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(b.SaveToBytes(), topDown);
}

TEST(Icon, MalformedFilesAreRefusedAndTheOldImageStays) {
  ExpectEachRefused<TIcon>(Ico(16), {
      {"reserved word set", [](auto& f) { f[0] = 1; }},
      {"a cursor file", [](auto& f) { f[2] = 2; }},
      {"no images", [](auto& f) { f[4] = 0; }},
      {"more entries than bytes", [](auto& f) { f[4] = 200; }},
      {"image past the end", [](auto& f) { Put32(f, 6 + 12, static_cast<uint32_t>(f.size())); }},
      {"image longer than the file", [](auto& f) { Put32(f, 6 + 8, static_cast<uint32_t>(f.size())); }},
      {"image bytes garbage", [](auto& f) { std::memset(f.data() + 22, 0x5A, 40); }},
      {"empty", [](auto& f) { f.clear(); }},
  }, "Icon image is not valid");
}

TEST(Icon, OneMadeFromAHandleSavesAFileThatReadsBack) {
  TIcon from;
  from.LoadFromBytes(Ico(32));
  TIcon copy;
  copy.SetHandle(from.Handle());
  EXPECT_NE(copy.Handle(), from.Handle()) << "a copy of its own";
  TIcon back;
  back.LoadFromBytes(copy.SaveToBytes());
  EXPECT_EQ(back.Width(), 32);
  EXPECT_EQ(back.Height(), 32);
}

TEST(Picture, TheClipboardFormTakesBitmapsAndIconsOnly) {
  struct {
    UINT format;
    bool accepted;
  } formats[] = {{CF_DIB, true}, {IconClipboardFormat(), true}, {PictureClipboardFormat(), false},
                 {CF_BITMAP, false}, {CF_TEXT, false}};
  for (const auto& f : formats) EXPECT_EQ(TPicture::SupportsClipboardFormat(f.format), f.accepted) << f.format;
  EXPECT_NE(PictureClipboardFormat(), 0u);

  const std::vector<uint8_t> bmp = Bmp24(3, 3, 1), ico = Ico(16);
  for (const std::vector<uint8_t>* file : {&bmp, &ico}) {
    TPicture from;
    if (file == &bmp)
      from.Bitmap().LoadFromBytes(*file);
    else
      from.Icon().LoadFromBytes(*file);
    UINT format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    from.SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(format, file == &bmp ? static_cast<UINT>(CF_DIB) : IconClipboardFormat());
    ASSERT_NE(data, nullptr);
    TPicture to;
    to.LoadFromClipboardFormat(format, data, palette);
    GlobalFree(data);
    EXPECT_EQ(to.Graphic()->SaveToBytes(), *file);
  }

  TPicture kept;
  kept.Bitmap().LoadFromBytes(bmp);
  try {
    kept.LoadFromClipboardFormat(PictureClipboardFormat(), nullptr, nullptr);
    ADD_FAILURE() << "the toolkit's own format was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unsupported clipboard format");
  }
  EXPECT_EQ(kept.Graphic()->SaveToBytes(), bmp);
}

TEST(Picture, AssignCopiesAndTheKindAccessorsReplaceAnotherKind) {
  TPicture a, b;
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  a.Icon().LoadFromBytes(Ico(16));
  b.Assign(a);
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(As<TIcon>(b.Graphic()));
  EXPECT_NE(b.Graphic(), a.Graphic());
  a.Icon().LoadFromBytes(Ico(32));
  EXPECT_EQ(b.Width(), 16) << "the copy is its own";
  b.Bitmap().LoadFromBytes(Bmp24(2, 2, 0));  // an icon gives way to a bitmap
  EXPECT_TRUE(As<TBitmap>(b.Graphic()));
  EXPECT_EQ(b.Width(), 2);
  EXPECT_GE(changes, 3) << "a change inside the graphic reaches the picture";
  b.Assign(static_cast<const TGraphic*>(nullptr));
  EXPECT_TRUE(b.Empty());

  // A bitmap or icon takes another's image as a copy; an empty one empties it.
  TBitmap bits, other;
  bits.LoadFromBytes(Bmp24(3, 2, 9));
  other.Assign(bits);
  EXPECT_NE(other.Handle(), bits.Handle());
  EXPECT_EQ(other.SaveToBytes(), bits.SaveToBytes());
  other.Assign(TBitmap());
  EXPECT_TRUE(other.Empty());
  TIcon made, taken;
  made.SetHandle(a.Icon().Handle());
  taken.Assign(made);
  EXPECT_EQ(taken.Width(), 32);
  EXPECT_NE(taken.Handle(), made.Handle());
  EXPECT_EQ(GraphicFilter(), "All (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico");
}

TEST(Picture, AnImageWithAutoSizeTakesThePicturesSize) {
  TestApplication();
  TImage image(nullptr);
  image.SetBounds(3, 4, 50, 50);
  image.SetAutoSize(true);
  EXPECT_EQ(image.Width(), 0);
  image.Picture().Bitmap().LoadFromBytes(Bmp24(30, 20, 0));
  EXPECT_EQ(image.Width(), 30);
  EXPECT_EQ(image.Height(), 20);
  EXPECT_EQ(image.Left(), 3);
  EXPECT_EQ(image.Kind(), TPictureKind::Bitmap);
  image.Picture().Icon().LoadFromBytes(Ico(16));
  EXPECT_EQ(image.Kind(), TPictureKind::Icon);
  EXPECT_NE(image.IconHandle(), nullptr);
  EXPECT_EQ(image.Width(), 16);
}

}  // namespace
}  // namespace ts::test
