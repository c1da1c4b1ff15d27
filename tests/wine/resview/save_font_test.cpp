// "Save" writes the resource's bytes, with the filter of the view; "Font"
// applies to the text and hex views.
#include <gtest/gtest.h>

#include <richedit.h>

#include "pe/resource_data.h"
#include "platform/files.h"
#include "platform/system_error.h"
#include "ui/dialogs.h"
#include "ui/edits.h"
#include "ui/grids.h"
#include "ui/image.h"
#include "wine/resview/resview_support.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

constexpr TColor kRed = 0x0000FFu;

// The save dialog answered with `path`, its filter recorded.
void AnswerSave(ScriptedResponder& r, const std::string& path, std::string* filter) {
  r.ExpectDialog([=](TCommonDialog& d) {
    auto* sd = As<TSaveDialog>(&d);
    EXPECT_NE(sd, nullptr);
    if (!sd) return false;
    EXPECT_TRUE(sd->OverwritePrompt());
    *filter = sd->Filter();
    sd->SetFileName(path);
    return true;
  });
}

// The file bytes from `from` on.
std::vector<uint8_t> From(const std::vector<uint8_t>& file, size_t from) {
  if (file.size() < from) return {};
  return {file.begin() + static_cast<ptrdiff_t>(from), file.end()};
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each saved file is compared with bytes the test has from elsewhere: the
// files the fixture's resources were compiled from, the resource script's
// texts, or a clip made here.
TEST(ResourceSave, WritesTheResourcesBytesWithTheFilterOfTheView) {
  struct Case {
    const char* what;
    pe::ResourceDataPage page;
    bool hex;
    std::string_view filter;
    std::vector<uint8_t> expected;  // the whole saved file
  };
  const std::vector<uint8_t> clip = PlayableClip();
  const std::vector<uint8_t> cursorFile = FixtureFileBytes("fixture.cur");
  const std::string named = "named type";
  const Case cases[] = {
      // A .bmp file: the resource is the file without its 14-byte header.
      {"bitmap", FixtureNode("BITMAP", "2").page, false, pe::kBitmapFilter, FixtureFileBytes("fixture.bmp")},
      // A .ico file of the one image: the resource is the image.
      {"icon", FixtureNode("ICON", "1").page, false, pe::kIconFilter, FixtureFileBytes("fixture.ico")},
      {"clip", HandPage(clip, true, "AVI", 0), false, pe::kVideoFilter, clip},
      {"custom type as hex", FixtureNode("MYTYPE", "HELLO").page, false, pe::kAllFilesFilter,
       {named.begin(), named.end()}},
      // A cursor resource: the hot spot (3, 5), then the image of the .cur file.
      {"cursor with Hex View", FixtureNode("CURSOR", "1").page, true, pe::kAllFilesFilter,
       Concat({3, 0, 5, 0}, From(cursorFile, 22))},
      {"menu with Hex View", FixtureNode("MENU", "4").page, true, pe::kAllFilesFilter, FixtureMenuTemplate()},
  };
  ResourceViewHost h;
  const std::string path = TempFolder() + "resview_saved.bin";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.expected.size(), 4u);
    DeleteFileA(path.c_str());
    h.view->ShowData(c.page, c.hex);
    ASSERT_TRUE(h.view->CanSave());
    std::string filter;
    {
      ScriptedResponder r;
      AnswerSave(r, path, &filter);
      h.view->Save();
    }
    EXPECT_EQ(filter, c.filter);
    EXPECT_EQ(ReadWholeFile(path), c.expected);
  }
  DeleteFileA(path.c_str());
}

TEST(ResourceSave, TextViewWritesItsLinesAsShown) {
  ResourceViewHost h;
  const DataNode& menu = FixtureNode("MENU", "4");
  h.view->ShowData(menu.page, false);
  const std::string path = TempFolder() + "resview_menu.txt";
  std::string filter;
  {
    ScriptedResponder r;
    AnswerSave(r, path, &filter);
    h.view->Save();
  }
  EXPECT_EQ(filter, pe::kTextFilter);
  const std::vector<uint8_t> file = ReadWholeFile(path);
  // The menu's lines joined with CR LF, as the view shows them.
  const std::string saved(file.begin(), file.end());
  EXPECT_EQ(saved, kFixtureMenuText);
  HWND re = h.Control<TRichEdit>("re")->Handle();
  std::string shown(static_cast<size_t>(GetWindowTextLengthA(re)) + 1, '\0');
  shown.resize(static_cast<size_t>(GetWindowTextA(re, shown.data(), static_cast<int>(shown.size()))));
  EXPECT_EQ(shown, kFixtureMenuText);
  DeleteFileA(path.c_str());
}

TEST(ResourceSave, CancelledDialogAndCursorWriteNothing) {
  ResourceViewHost h;
  const std::string path = TempFolder() + "resview_cancelled.bin";
  DeleteFileA(path.c_str());
  h.view->ShowData(FixtureNode("BITMAP", "2").page, false);
  {
    ScriptedResponder r;
    r.ExpectDialog([&](TCommonDialog& d) {
      As<TSaveDialog>(&d)->SetFileName(path);
      return false;
    });
    h.view->Save();
  }
  EXPECT_FALSE(platform::FileExists(path));
  // A cursor has no save action: no dialog is asked for (the responder
  // fails on one).
  h.view->ShowData(FixtureNode("CURSOR", "1").page, false);
  EXPECT_FALSE(h.view->CanSave());
  ScriptedResponder none;
  h.view->Save();
  h.Control<TBitBtn>("bibSaveToFile")->Click();
}

TEST(ResourceSave, FileThatCannotBeMadeSaysWhy) {
  ResourceViewHost h;
  h.view->ShowData(FixtureNode("MYTYPE", "HELLO").page, false);
  const std::string path = platform::ProgramFolder() + "no such folder\\saved.bin";
  ScriptedResponder r;
  std::string filter;
  AnswerSave(r, path, &filter);
  r.ExpectMessageBox(IDOK);
  h.view->Save();
  ASSERT_EQ(r.Boxes().size(), 1u);
  EXPECT_EQ(r.Boxes()[0].text, platform::SystemErrorText(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(r.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_FALSE(platform::FileExists(path));
}

TEST(ResourceSave, IconSavedAsIcoLoadsAgainWithItsSize) {
  ResourceViewHost h;
  h.view->ShowData(FixtureNode("ICON", "1").page, false);
  auto* picture = h.Control<TImage>("imgResData");
  ASSERT_FALSE(picture->Empty());
  const std::string path = TempFolder() + "resview_icon.ico";
  std::string filter;
  {
    ScriptedResponder r;
    AnswerSave(r, path, &filter);
    // As a person does it: the button of the data bar.
    h.Control<TBitBtn>("bibSaveToFile")->Click();
  }
  EXPECT_EQ(ReadWholeFile(path), FixtureFileBytes("fixture.ico"));
  HICON icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(icon, nullptr) << GetLastError();
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(icon, &ii));
  BITMAP bm{};
  GetObjectA(ii.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, picture->PictureWidth());
  EXPECT_EQ(ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2, picture->PictureHeight());
  EXPECT_EQ(bm.bmWidth, 32);
  EXPECT_EQ(ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2, 32);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyIcon(icon);
  DeleteFileA(path.c_str());
}

// The format of the rich edit's whole text.
CHARFORMATA FormatOfRichEdit(HWND h) {
  SendMessageA(h, EM_SETSEL, 0, -1);
  CHARFORMATA cf{};
  cf.cbSize = sizeof cf;
  SendMessageA(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  SendMessageA(h, EM_SETSEL, 0, 0);
  return cf;
}

TEST(ResourceFont, AppliesToTheTextViewAndTheHexViewOnly) {
  struct Case {
    const char* what;
    pe::ResourceDataPage page;
    bool hex;
    const char* control;
  };
  const Case cases[] = {
      {"text", FixtureNode("VERSION", "1").page, false, "re"},
      {"hex", FixtureNode("MYTYPE", "HELLO").page, false, "sgHexView"},
  };
  ResourceViewHost h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.view->ShowData(c.page, c.hex);
    auto* target = h.Control<TWinControl>(c.control);
    const std::string before = target->Font().Name();
    {
      ScriptedResponder r;
      r.ExpectDialog([&](TCommonDialog& d) {
        auto* fd = As<TFontDialog>(&d);
        EXPECT_NE(fd, nullptr);
        if (!fd) return false;
        EXPECT_EQ(fd->Font().Name(), before);
        fd->Font().SetName("Courier New");
        fd->Font().SetSize(14);
        fd->Font().SetColor(kRed);
        return true;
      });
      h.Control<TBitBtn>("bibFont")->Click();
    }
    EXPECT_EQ(target->Font().Name(), "Courier New");
    EXPECT_EQ(target->Font().Size(), 14);
    EXPECT_EQ(target->Font().Color(), kRed);
    if (std::string(c.control) == "re") {
      // The whole text, also a text shown after the choice.
      for (const char* node : {"VERSION", "MENU"}) {
        h.view->ShowData(FixtureNode(node, node == std::string("MENU") ? "4" : "1").page, false);
        const CHARFORMATA cf = FormatOfRichEdit(target->Handle());
        EXPECT_STREQ(cf.szFaceName, "Courier New") << node;
        EXPECT_EQ(cf.crTextColor, RGB(255, 0, 0)) << node;
        EXPECT_TRUE(cf.dwMask & CFM_FACE) << node;  // one face over the whole text
      }
    }
    // Cancelled: the font stays.
    {
      ScriptedResponder r;
      r.ExpectDialog([](TCommonDialog& d) {
        As<TFontDialog>(&d)->Font().SetName("Arial");
        return false;
      });
      h.Control<TBitBtn>("bibFont")->Click();
    }
    EXPECT_EQ(target->Font().Name(), "Courier New");
  }
  // The picture view has no font action: no dialog.
  h.view->ShowData(FixtureNode("ICON", "1").page, false);
  ScriptedResponder none;
  h.Control<TBitBtn>("bibFont")->Click();
}

}  // namespace
}  // namespace ts::test
