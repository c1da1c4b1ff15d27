// "Save" writes what the reader holds, with the filter of the view; "Font"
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

std::vector<uint8_t> Tail(const std::vector<uint8_t>& file, size_t header) {
  if (file.size() < header) return {};
  return {file.begin() + static_cast<ptrdiff_t>(header), file.end()};
}

TEST(ResourceSave, WritesTheReadersBytesWithTheFilterOfTheView) {
  struct Case {
    const char* what;
    pe::ResourceDataPage page;
    bool hex;
    std::string_view filter;
    size_t header;  // bytes put before the resource's own
  };
  const std::vector<uint8_t> clip = PlayableClip();
  const Case cases[] = {
      {"bitmap", FixtureNode("BITMAP", "2").page, false, pe::kBitmapFilter, 14},
      {"icon", FixtureNode("ICON", "1").page, false, pe::kIconFilter, 22},
      {"clip", HandPage(clip, true, "AVI", 0), false, pe::kVideoFilter, 0},
      {"custom type as hex", FixtureNode("MYTYPE", "HELLO").page, false, pe::kAllFilesFilter, 0},
      {"cursor with Hex View", FixtureNode("CURSOR", "1").page, true, pe::kAllFilesFilter, 0},
      {"menu with Hex View", FixtureNode("MENU", "4").page, true, pe::kAllFilesFilter, 0},
  };
  ResourceViewHost h;
  const std::string path = TempFolder() + "resview_saved.bin";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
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
    const std::vector<uint8_t> file = ReadWholeFile(path);
    EXPECT_EQ(file.size(), c.page.data->size() + c.header);
    EXPECT_EQ(Tail(file, c.header), *c.page.data);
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
  // As shown, lines joined with CR LF.
  const std::string saved(file.begin(), file.end());
  HWND re = h.Control<TRichEdit>("re")->Handle();
  std::string shown(static_cast<size_t>(GetWindowTextLengthA(re)) + 1, '\0');
  shown.resize(static_cast<size_t>(GetWindowTextA(re, shown.data(), static_cast<int>(shown.size()))));
  EXPECT_EQ(saved, shown);
  EXPECT_EQ(saved.rfind("MENUITEM \"&Help\",  103\r\nPOPUP \"&File\"\r\nENDPOPUP\r\n", 0), 0u) << saved;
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
  HICON icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(icon, nullptr) << GetLastError();
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(icon, &ii));
  BITMAP bm{};
  GetObjectA(ii.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, picture->PictureWidth());
  EXPECT_EQ(ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2, picture->PictureHeight());
  EXPECT_EQ(bm.bmWidth, 32);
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
