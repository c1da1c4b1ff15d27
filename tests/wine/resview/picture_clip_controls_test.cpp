// The picture view and the animation view on their own: which bitmap files
// the picture takes and which it refuses, how it draws, and the animation
// view's open, play, stop and close.
#include <gtest/gtest.h>

#include <cstring>

#include "pe/resource_data.h"
#include "platform/private_temp_file.h"
#include "ui/animate.h"
#include "ui/forms.h"
#include "ui/image.h"
#include "wine/resview/resview_support.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

struct Dib {
  int width = 8, height = 6, bits = 8;
  uint32_t colours = 0;       // the header's colour count
  int tableEntries = 256;     // colour entries actually present
  int pixelBytesCut = 0;      // bytes missing at the end
  bool core = false;          // a 12-byte header
};

// A bitmap resource (no file header) as its header describes it, then cut.
std::vector<uint8_t> DibBytes(const Dib& d) {
  std::vector<uint8_t> b;
  auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  if (d.core) {
    put(12, 4), put(static_cast<uint32_t>(d.width), 2), put(static_cast<uint32_t>(d.height), 2);
    put(1, 2), put(static_cast<uint32_t>(d.bits), 2);
  } else {
    put(40, 4), put(static_cast<uint32_t>(d.width), 4), put(static_cast<uint32_t>(d.height), 4);
    put(1, 2), put(static_cast<uint32_t>(d.bits), 2);
    put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(d.colours, 4), put(0, 4);
  }
  for (int i = 0; i < d.tableEntries; ++i) put(static_cast<uint32_t>(i * 0x010203), d.core ? 3 : 4);
  const int stride = ((d.width * d.bits + 31) / 32) * 4;
  const int rows = d.height < 0 ? -d.height : d.height;
  for (int i = 0; i < stride * rows - d.pixelBytesCut; ++i) b.push_back(static_cast<uint8_t>(i));
  return b;
}

TEST(PictureView, TakesWholeBitmapsAndRefusesShortOnes) {
  struct Case {
    const char* what;
    Dib dib;
    bool taken;
  };
  const Case cases[] = {
      {"8 bits with a full colour table", {}, true},
      {"24 bits, no colour table", {.width = 5, .height = 3, .bits = 24, .tableEntries = 0}, true},
      {"top-down rows", {.height = -6}, true},
      {"a core header", {.core = true}, true},
      {"4 bits with 3 colours named", {.bits = 4, .colours = 3, .tableEntries = 3}, true},
      {"pixels one byte short", {.pixelBytesCut = 1}, false},
      {"colour table short", {.tableEntries = 100}, false},
      {"more colours named than 8 bits have", {.colours = 300, .tableEntries = 256}, false},
      {"zero width", {.width = 0}, false},
  };
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  auto* picture = Make<TImage>(form.get(), "img");
  picture->SetParent(form.get());
  picture->SetBounds(0, 0, 100, 80);
  form->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> file = pe::BitmapFile(DibBytes(c.dib));
    EXPECT_EQ(picture->LoadBitmapFile(file), c.taken);
    EXPECT_EQ(picture->Empty(), !c.taken);
    if (c.taken) {
      EXPECT_EQ(picture->Kind(), TPictureKind::Bitmap);
      EXPECT_EQ(picture->PictureWidth(), c.dib.width);
      EXPECT_EQ(picture->PictureHeight(), c.dib.height < 0 ? -c.dib.height : c.dib.height);
    }
  }
  // A file too short for its own header, and no file at all.
  EXPECT_FALSE(picture->LoadBitmapFile(std::vector<uint8_t>{'B', 'M', 0, 0}));
  EXPECT_FALSE(picture->LoadBitmapFile({}));
}

TEST(PictureView, DrawsTheBitmapCentredOnItsColour) {
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  auto* picture = Make<TImage>(form.get(), "img");
  picture->SetParent(form.get());
  picture->SetBounds(0, 0, 100, 80);
  picture->SetColor(clWhite);
  form->Show();
  // 4 x 2 pixels of pure red, 24 bits.
  std::vector<uint8_t> dib = DibBytes({.width = 4, .height = 2, .bits = 24, .tableEntries = 0});
  for (size_t i = 40; i < dib.size(); i += 3) dib[i] = 0, dib[i + 1] = 0, dib[i + 2] = 0xFF;
  ASSERT_TRUE(picture->LoadBitmapFile(pe::BitmapFile(dib)));
  const RECT r = picture->PictureRect();
  EXPECT_EQ(r.left, 48);
  EXPECT_EQ(r.top, 39);
  RedrawWindow(picture->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(picture->Handle());
  EXPECT_EQ(GetPixel(dc, r.left, r.top), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, r.right - 1, r.bottom - 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, r.left - 1, r.top), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, r.right, r.bottom - 1), RGB(255, 255, 255));
  ReleaseDC(picture->Handle(), dc);
  picture->Clear();
  EXPECT_TRUE(picture->Empty());
}

TEST(AnimationView, OpensPlaysStopsAndLetsGoOfItsFile) {
  const std::vector<uint8_t> clip = PlayableClip(16, 16, 3);
  auto file = platform::PrivateTempFile::Create("clip.avi", clip.data(), clip.size());
  ASSERT_TRUE(file);
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  auto* animation = Make<TAnimate>(form.get(), "ani");
  animation->SetParent(form.get());
  animation->SetBounds(0, 0, 100, 80);
  int starts = 0, stops = 0;
  animation->OnStart = [&](TObject*) { ++starts; };
  animation->OnStop = [&](TObject*) { ++stops; };
  form->Show();

  EXPECT_FALSE(animation->Open(TempFolder() + "no such clip.avi"));
  EXPECT_FALSE(animation->IsOpen());
  EXPECT_FALSE(animation->Play());

  ASSERT_TRUE(animation->Open(file->Path()));
  EXPECT_EQ(animation->FileName(), file->Path());
  EXPECT_TRUE(animation->Play());
  EXPECT_TRUE(WaitFor([&] { return animation->Playing(); }, 5000));
  EXPECT_EQ(starts, 1);
  animation->Stop();
  EXPECT_TRUE(WaitFor([&] { return !animation->Playing(); }, 5000));
  EXPECT_EQ(stops, 1);
  // Played once from frame 0 to 2: it stops by itself.
  EXPECT_TRUE(animation->Play(0, 2, 1));
  EXPECT_TRUE(WaitFor([&] { return stops == 2; }, 5000));
  animation->Close();
  EXPECT_FALSE(animation->IsOpen());
  const std::string path = file->Path();
  file.reset();
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(PictureAndAnimationViews, MadeAndFreedManyTimesLeaveNothing) {
  const std::vector<uint8_t> clip = PlayableClip(16, 16, 2);
  const std::vector<uint8_t> bmp = pe::BitmapFile(DibBytes({}));
  const DataNode& icon = FixtureNode("ICON", "1");
  auto cycle = [&] {
    auto file = platform::PrivateTempFile::Create("clip.avi", clip.data(), clip.size());
    auto form = ui::CreateUnique<TForm>(&TestApplication());
    auto* picture = Make<TImage>(form.get(), "img");
    picture->SetParent(form.get());
    auto* animation = Make<TAnimate>(form.get(), "ani");
    animation->SetParent(form.get());
    form->Show();
    picture->LoadBitmapFile(bmp);
    UpdateWindow(form->Handle());
    picture->LoadIconResource(*icon.page.data, true, pe::kIconResourceVersion);
    UpdateWindow(form->Handle());
    animation->Open(file->Path());
    animation->Play();
    PumpMessages();
  };
  EXPECT_TRUE(LeavesNothing(cycle, 40));
}

}  // namespace
}  // namespace ts::test
