// The actions of the main window on real processes and files under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "base/address_width.h"
#include "base/hex_text.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "ui/clipboard.h"
#include "wine/app/main_window_fixture.h"
#include "wine/support/fixture_process.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

std::string TempFile(const char* name, const std::string& content) {
  const std::string path = TestDirectory() + "\\" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// True when nothing else holds the file open.
bool Unlocked(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

// Answers the open dialog with a file name.
ScriptedResponder::DialogAnswer Pick(const std::string& file) {
  return [file](ui::TCommonDialog& d) {
    static_cast<ui::TOpenDialog&>(d).SetFileName(file);
    return true;
  };
}

TEST_F(MainWindow, KillReportsFailuresAndSkipsIdZero) {
  // A row whose process has gone cannot be opened; a row of id 0 is skipped.
  DWORD gone;
  {
    FixtureProcess target;
    ASSERT_TRUE(target.ok());
    gone = target.pid();
  }
  ASSERT_TRUE(WaitFor([&] { return !platform::OpenProcess(platform::kProcessTerminate, gone); }));
  platform::ProcessEntry goneEntry, zeroEntry;
  goneEntry.id = gone;
  fm->LV->ClearSelection();
  TListItem* zero = fm->LV->AddItem();
  zero->SetCaption("zero.exe");
  zero->SetData(&zeroEntry);
  TListItem* stale = fm->LV->AddItem();
  stale->SetCaption("gone.exe");
  stale->SetData(&goneEntry);
  zero->SetSelected(true);
  stale->SetSelected(true);
  SetLastError(0);
  platform::OpenProcess(platform::kProcessTerminate, gone);
  const std::string error = platform::SystemErrorText();

  ScriptedResponder responder;
  responder.ExpectMessageBox();
  fm->btKillClick(fm.get());
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, "gone.exe - " + error + "\r");
  EXPECT_NE(fm->LV->IndexOf(stale), -1);
  EXPECT_NE(fm->LV->IndexOf(zero), -1);
  fm->LV->DeleteItem(zero);
  fm->LV->DeleteItem(stale);
}

TEST_F(MainWindow, NewStartsTheChosenProgramAndRefreshes) {
  std::set<DWORD> before;
  for (int i = 0; i < fm->LV->Count(); ++i) before.insert(fm->RowProcessId(fm->LV->Item(i)));
  ScriptedResponder responder;
  responder.ExpectDialog(Pick(FixtureProcess::TargetPath()));
  fm->bibNewClick(fm.get());
  EXPECT_EQ(fm->FLastExe, FixtureProcess::TargetPath());
  DWORD started = 0;
  for (int i = 0; i < fm->LV->Count(); ++i) {
    TListItem* row = fm->LV->Item(i);
    if (!before.count(fm->RowProcessId(row)) && SamePath(row->Caption(), fixture::kTargetExe))
      started = fm->RowProcessId(row);
  }
  ASSERT_NE(started, 0u);
  auto h = platform::OpenProcess(platform::kProcessTerminate, started);
  ASSERT_TRUE(h);
  EXPECT_TRUE(platform::TerminateProcess(h.get()));

  // Cancel starts nothing and keeps the program proposed.
  responder.ExpectDialog([](ui::TCommonDialog& d) {
    EXPECT_EQ(static_cast<ui::TOpenDialog&>(d).FileName(), FixtureProcess::TargetPath());
    return false;
  });
  fm->bibNewClick(fm.get());
}

TEST_F(MainWindow, ExtractWritesAnIconThatLoadsAgain) {
  TListItem* own = fm->FindOwnProcessItem();
  ASSERT_NE(own, nullptr);
  own->SetSelected(true);
  const std::string path = TestDirectory() + "\\extracted.ico";
  DeleteFileA(path.c_str());
  ScriptedResponder responder;
  responder.ExpectDialog(Pick(path));
  fm->btExrractClick(fm.get());
  const std::string bytes = ReadAll(path);
  ASSERT_GE(bytes.size(), 22u);
  EXPECT_EQ(bytes[6], 16);  // the 16 x 16 rendition
  HICON icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
  ASSERT_NE(icon, nullptr);
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(icon, &ii));
  BITMAP bm{};
  GetObjectA(ii.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyIcon(icon);
  DeleteFileA(path.c_str());
}

TEST_F(MainWindow, CopyPathPutsThePathOnTheClipboard) {
  TListItem* own = fm->FindOwnProcessItem();
  ASSERT_NE(own, nullptr);
  own->SetSelected(true);
  fm->miCopyPathClick(fm.get());
  EXPECT_EQ(ui::GetClipboardText(), own->SubItem(0));
}

TEST_F(MainWindow, MapFileShowsTheViewAndReleasesTheFile) {
  const std::string content = "mapped file content \x01\x02";
  const std::string first = TempFile("map1.bin", content);
  const std::string second = TempFile("map2.bin", "second");
  ScriptedResponder responder;
  responder.ExpectDialog(Pick(first));
  fm->miMapFileClick(fm.get());
  const uintptr_t view = TfmProcess::MapViewAddress();
  ASSERT_NE(view, 0u);
  EXPECT_EQ(ui::GetClipboardText(), IntToHex(view, kEditionAddress.digits));
  EXPECT_EQ(ui::GetClipboardText().size(), kEditionAddress.digits);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), content.size()), content);
  EXPECT_EQ(fm->FLastMapped, first);
  // Exactly our own row is selected.
  ASSERT_EQ(fm->LV->SelCount(), 1);
  EXPECT_EQ(fm->RowProcessId(fm->LV->Selected()), platform::GetCurrentProcessId());
  EXPECT_FALSE(Unlocked(first));

  // The next Map File releases the first file unchanged.
  responder.ExpectDialog(Pick(second));
  fm->miMapFileClick(fm.get());
  EXPECT_TRUE(Unlocked(first));
  EXPECT_EQ(ReadAll(first), content);
  EXPECT_FALSE(Unlocked(second));

  // Closing the program releases the second.
  fm.reset();
  EXPECT_TRUE(Unlocked(second));
  EXPECT_EQ(ReadAll(second), "second");
  DeleteFileA(first.c_str());
  DeleteFileA(second.c_str());
}

TEST_F(MainWindow, MapFileOfAnEmptyFileReportsTheSystemError) {
  const std::string empty = TempFile("empty.bin", "");
  ScriptedResponder responder;
  responder.ExpectDialog(Pick(empty));
  responder.ExpectMessageBox();
  fm->miMapFileClick(fm.get());
  ASSERT_EQ(responder.Boxes().size(), 1u);
  const AskedBox& box = responder.Boxes()[0];
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_FALSE(box.text.empty());
  // The text is the cleaned system message of the failing step.
  EXPECT_NE(box.text.back(), '.');
  EXPECT_EQ(TfmProcess::MapViewAddress(), 0u);
  EXPECT_TRUE(Unlocked(empty));
  DeleteFileA(empty.c_str());
}

TEST_F(MainWindow, ProcessOpensTheDetailsWindowInTheMainWindowsStyle) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok());
  fm->btRefreshClick(fm.get());
  TListItem* row = nullptr;
  for (int i = 0; i < fm->LV->Count(); ++i)
    if (fm->RowProcessId(fm->LV->Item(i)) == target.pid()) row = fm->LV->Item(i);
  ASSERT_NE(row, nullptr);
  row->SetSelected(true);
  fm->chbStayOnTop->Click();
  ScriptedResponder responder;
  responder.ExpectModal([&](ui::TForm& form) {
    EXPECT_EQ(form.ClassName(), "TfmPISI");
    EXPECT_EQ(form.Caption(), "Process Info and System Info - " + row->SubItem(0));
    EXPECT_EQ(form.FormStyle(), ui::fsStayOnTop);
    form.SetModalResult(ui::mrCancel);
  });
  fm->btProcInfoClick(fm.get());
}

}  // namespace
}  // namespace ts::test
