// The main window's actions on a target whose path holds Chinese, Greek and
// an emoji, letters no ANSI code page holds together: each shows and uses
// the path whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "base/path_text.h"
#include "memory/UDump.h"
#include "pe/UFileInfo.h"
#include "platform/wide_text.h"
#include "wine/app/main_window_fixture.h"
#include "wine/support/file_dialog_typing.h"
#include "wine/support/fixture_process.h"
#include "wine/support/list_text.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

std::string ShownCaption(HWND h) {
  wchar_t buf[1024] = {};
  GetWindowTextW(h, buf, 1024);
  return platform::FromWide(buf);
}

std::string ShownNodeText(HWND tree, HTREEITEM item) {
  wchar_t buf[1024] = {};
  TVITEMW it{};
  it.mask = TVIF_TEXT;
  it.hItem = item;
  it.pszText = buf;
  it.cchTextMax = 1024;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return platform::FromWide(buf);
}

bool FileExists(const std::string& path) {
  return GetFileAttributesW(platform::ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// One target in the folder of letters for the suite.
class UnicodeTarget : public MainWindow {
 protected:
  static void SetUpTestSuite() { target = new FixtureProcess({.unicodePath = true}); }
  static void TearDownTestSuite() {
    delete target;
    target = nullptr;
  }
  void SetUp() override {
    MainWindow::SetUp();
    ASSERT_TRUE(target->ok()) << target->error();
    fm->Refresh();
    row = RowOf(target->pid());
    ASSERT_NE(row, nullptr);
    fm->LV->ClearSelection();
    row->SetSelected(true);
  }
  static inline FixtureProcess* target = nullptr;
  TListItem* row = nullptr;
};

TEST_F(UnicodeTarget, TheRowShowsTheNameAndPathWhole) {
  EXPECT_EQ(row->Caption(), kUnicodeExeName);
  EXPECT_TRUE(SamePath(row->SubItem(0), target->path())) << row->SubItem(0);
  const int index = row->Index();
  EXPECT_EQ(ShownText(fm->LV->Handle(), index, 0), kUnicodeExeName);
  EXPECT_TRUE(SamePath(ShownText(fm->LV->Handle(), index, 1), target->path()))
      << ShownText(fm->LV->Handle(), index, 1);
}

TEST_F(UnicodeTarget, DumpCaptionsTheViewerWithThePath) {
  ScriptedResponder responder;
  responder.ExpectModal([&](ui::TForm& form) {
    auto* viewer = ui::As<memory::TfmDumpMem>(&form);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(SamePath(viewer->FProcessName, target->path())) << viewer->FProcessName;
    EXPECT_TRUE(SamePath(ShownCaption(viewer->Handle()), "Dump Memory - " + target->path()))
        << ShownCaption(viewer->Handle());
    EXPECT_EQ(viewer->sg->Cell(1, 1), "4D");
    form.Close();
  });
  fm->btDumpMem->Click();
}

TEST_F(UnicodeTarget, PeInfoOpensTheFile) {
  ScriptedResponder responder;
  bool shown = false;
  responder.ExpectModal([&](ui::TForm& f) {
    auto& w = dynamic_cast<pe::TfmFileInfo&>(f);
    shown = true;
    EXPECT_TRUE(SamePath(w.FileName(), target->path())) << w.FileName();
    EXPECT_TRUE(SamePath(ShownCaption(w.Handle()), "PE Information - " + target->path()))
        << ShownCaption(w.Handle());
    ASSERT_GT(w.TV->Count(), 5);
    EXPECT_EQ(ShownNodeText(w.TV->Handle(), w.TV->NodeAt(0)->Handle()), kUnicodeExeName);
    w.btClose->Click();
  });
  fm->btFileInfo->Click();
  EXPECT_TRUE(shown);
}

// The icon is saved under a name of the same letters, typed into the
// system's save dialog.
TEST_F(UnicodeTarget, ExtractSavesUnderATypedNameOfTheLetters) {
  const std::string path = TestDirectory() + "\\" + kUnicodeFolderPrefix + "icon.ico";
  DeleteFileW(platform::ToWide(path).c_str());
  ScriptedResponder responder;
  responder.ExpectDialog(TypeIntoFileDialog(path));
  fm->btExrractClick(fm.get());
  EXPECT_TRUE(SamePath(fm->sd->FileName(), path)) << fm->sd->FileName();
  EXPECT_TRUE(FileExists(path));
  DeleteFileW(platform::ToWide(path).c_str());
}

// The running image cannot be opened for writing; a file of the same letters
// beside it is mapped.
TEST_F(UnicodeTarget, MapFileMapsAFileOfTheLetters) {
  const std::string path = TestDirectory() + "\\" + kUnicodeFolderPrefix + "map.bin";
  const std::string content = "MZ mapped";
  {
    platform::UniqueHandle h(CreateFileW(platform::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                         nullptr));
    ASSERT_TRUE(h.valid());
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
  }
  ScriptedResponder responder;
  responder.ExpectDialog([&](ui::TCommonDialog& d) {
    static_cast<ui::TOpenDialog&>(d).SetFileName(path);
    return true;
  });
  bool shown = false;
  responder.ExpectModal([&](ui::TForm& form) {
    auto* viewer = ui::As<memory::TfmDumpMem>(&form);
    ASSERT_NE(viewer, nullptr);
    shown = true;
    EXPECT_NE(TfmProcess::MapViewAddress(), 0u);
    EXPECT_EQ(viewer->FAddress, TfmProcess::MapViewAddress());
    EXPECT_EQ(viewer->sg->Cell(1, 1), "4D");
    EXPECT_EQ(viewer->sg->Cell(2, 1), "5A");
    form.Close();
  });
  fm->miMapFileClick(fm.get());
  EXPECT_TRUE(shown);
  EXPECT_EQ(fm->FLastMapped, path);
  EXPECT_EQ(TfmProcess::MapViewAddress(), 0u);
  EXPECT_TRUE(DeleteFileW(platform::ToWide(path).c_str()));
}

}  // namespace
}  // namespace ts::test
