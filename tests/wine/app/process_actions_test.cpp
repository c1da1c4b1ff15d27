// The actions of the main window on real processes and files under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "base/address_width.h"
#include "base/hex_text.h"
#include "memory/UDump.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "ui/clipboard.h"
#include "wine/app/main_window_fixture.h"
#include "wine/support/fixture_process.h"
#include "wine/support/keyboard.h"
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

// The system's texts for the errors the actions meet, as the boxes show
// them: the message table's text without its full stop.
const std::string kAccessDeniedText = "Access denied";
const std::string kInvalidParameterText = "Invalid parameter";
const std::string kFileInvalidText = "File invalid";
const std::string kSharingViolationText = "Sharing violation";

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
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  ScriptedResponder responder;
  responder.ExpectMessageBox();
  fm->btKillClick(fm.get());
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, "gone.exe - " + kInvalidParameterText + "\r");
  EXPECT_NE(fm->LV->IndexOf(stale), -1);
  EXPECT_NE(fm->LV->IndexOf(zero), -1);
  fm->LV->DeleteItem(zero);
  fm->LV->DeleteItem(stale);
}

// A process row of the test's own making, selected alone.
TListItem* AddSelectedRow(TfmProcess& fm, platform::ProcessEntry& entry, const char* caption) {
  TListItem* row = fm.LV->AddItem();
  row->SetCaption(caption);
  row->SetData(&entry);
  row->SetSelected(true);
  return row;
}

// Windows refuses to end a process that is ending; Wine ends it: the failure
// is forced after the opening succeeded.
TEST_F(MainWindow, KillWhereTerminateFailsReportsTheSystemErrorAndKeepsTheRow) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok());
  platform::ProcessEntry entry;
  entry.id = target.pid();
  fm->LV->ClearSelection();
  TListItem* row = AddSelectedRow(*fm, entry, "target.exe");
  platform::ForceCallFailure(platform::ForcedCall::TerminateProcess, ERROR_ACCESS_DENIED);
  ScriptedResponder responder;
  responder.ExpectMessageBox();
  fm->btKillClick(fm.get());
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, "target.exe - " + kAccessDeniedText + "\r");
  EXPECT_NE(fm->LV->IndexOf(row), -1);
  EXPECT_FALSE(target.exited());
  fm->LV->DeleteItem(row);
}

// A priority change reports each row that fails with the system's text of
// its failing step: the opening of a process that has ended, the change
// itself refused (forced: Wine changes what Windows refuses); a row that
// changes is not reported.
TEST_F(MainWindow, PriorityChangeReportsEachFailingRow) {
  DWORD gone;
  {
    FixtureProcess ended;
    ASSERT_TRUE(ended.ok());
    gone = ended.pid();
  }
  ASSERT_TRUE(WaitFor([&] { return !platform::OpenProcess(platform::kProcessSetInformation, gone); }));
  SetLastError(0);
  platform::OpenProcess(platform::kProcessSetInformation, gone);
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  FixtureProcess live;
  ASSERT_TRUE(live.ok());
  platform::ProcessEntry goneEntry, liveEntry;
  goneEntry.id = gone;
  liveEntry.id = live.pid();
  fm->LV->ClearSelection();
  TListItem* goneRow = AddSelectedRow(*fm, goneEntry, "gone.exe");
  TListItem* liveRow = AddSelectedRow(*fm, liveEntry, "live.exe");
  auto liveClass = [&] {
    const auto h = platform::OpenProcess(platform::kProcessQueryInformation, live.pid());
    return platform::GetPriorityClass(h.get());
  };

  ScriptedResponder responder;
  responder.ExpectMessageBox();
  fm->miRealTimeClick(fm->miHigh);
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, "gone.exe - " + kInvalidParameterText + "\r");
  EXPECT_EQ(responder.Boxes()[0].caption, "");
  EXPECT_EQ(responder.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(liveClass(), static_cast<DWORD>(HIGH_PRIORITY_CLASS));

  platform::ForceCallFailure(platform::ForcedCall::SetPriorityClass, ERROR_ACCESS_DENIED);
  responder.ExpectMessageBox();
  fm->miRealTimeClick(fm->miIdle);
  ASSERT_EQ(responder.Boxes().size(), 2u);
  EXPECT_EQ(responder.Boxes()[1].text, "gone.exe - " + kInvalidParameterText + "\r" +
                                           "live.exe - " + kAccessDeniedText + "\r");
  EXPECT_EQ(liveClass(), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
  platform::ForceCallFailure(platform::ForcedCall::SetPriorityClass, 0);

  // Every row changing: no box (the responder fails on one).
  fm->LV->ClearSelection();
  liveRow->SetSelected(true);
  fm->miRealTimeClick(fm->miNormal);
  EXPECT_EQ(responder.Boxes().size(), 2u);
  EXPECT_EQ(liveClass(), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
  fm->LV->DeleteItem(goneRow);
  fm->LV->DeleteItem(liveRow);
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

TEST_F(MainWindow, MapFileShowsTheViewInTheViewerAndReleasesTheFileWithIt) {
  const std::string content = "mapped file content \x01\x02";
  const std::string first = TempFile("map1.bin", content);
  const std::string second = TempFile("map2.bin", "second");
  ScriptedResponder responder;
  responder.ExpectDialog(Pick(first));
  uintptr_t view = 0;
  responder.ExpectModal([&](ui::TForm& form) {
    auto* viewer = ui::As<memory::TfmDumpMem>(&form);
    ASSERT_NE(viewer, nullptr);
    view = TfmProcess::MapViewAddress();
    ASSERT_NE(view, 0u);
    const std::string address = IntToHex(view, kEditionAddress.digits);
    EXPECT_EQ(ui::GetClipboardText(), address);
    EXPECT_EQ(viewer->cbStart->Text(), address);
    EXPECT_EQ(viewer->FAddress, view);
    EXPECT_EQ(viewer->sg->Cell(1, 1), IntToHex(static_cast<unsigned char>(content[0]), 2));
    EXPECT_EQ(viewer->cbProtect->Text(), "READWRITE");
    EXPECT_EQ(fm->FLastMapped, first);
    // Exactly our own row is selected.
    EXPECT_EQ(fm->LV->SelCount(), 1);
    EXPECT_EQ(fm->RowProcessId(fm->LV->Selected()), platform::GetCurrentProcessId());
    EXPECT_FALSE(Unlocked(first));
    // An edit written through the viewer lands in the file.
    // The first key opens the cell's editor; the second goes to the editor.
    viewer->sg->FocusCell(1, 1);
    TypeKeys(viewer->sg->Handle(), "4");
    ASSERT_TRUE(viewer->sg->EditorMode());
    TypeKeys(viewer->sg->InplaceEditor()->Handle(), "D");
    EXPECT_EQ(viewer->sg->Cell(1, 1), "4D");
    viewer->btApply->Click();
    form.Close();
  });
  fm->miMapFileClick(fm.get());
  // The viewer closed: the file is released with the edit in it.
  EXPECT_EQ(TfmProcess::MapViewAddress(), 0u);
  EXPECT_TRUE(Unlocked(first));
  std::string edited = content;
  edited[0] = 'M';
  EXPECT_EQ(ReadAll(first), edited);

  // A mapping that reaches no viewer stays until the next Map File or the end.
  responder.ExpectDialog(Pick(second));
  fm->LV->Clear();
  fm->miMapFileClick(fm.get());
  EXPECT_FALSE(Unlocked(second));
  fm.reset();
  EXPECT_TRUE(Unlocked(second));
  EXPECT_EQ(ReadAll(second), "second");
  DeleteFileA(first.c_str());
  DeleteFileA(second.c_str());
}

TEST_F(MainWindow, DumpOpensTheViewerOnTheLowestModuleOfTheSelectedProcess) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok()) << target.error();
  fm->Refresh();
  TListItem* row = RowOf(target.pid());
  ASSERT_NE(row, nullptr);
  fm->LV->ClearSelection();
  row->SetSelected(true);
  const std::string path = row->SubItem(0);
  ScriptedResponder responder;
  responder.ExpectModal([&](ui::TForm& form) {
    auto* viewer = ui::As<memory::TfmDumpMem>(&form);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Caption(), "Dump Memory - " + path);
    EXPECT_EQ(viewer->FProcessName, path);
    ASSERT_FALSE(viewer->FModules.empty());
    EXPECT_EQ(viewer->FAddress, viewer->FModules.front().Base);
    EXPECT_EQ(viewer->cbStart->Text(), IntToHex(viewer->FModules.front().Base, kEditionAddress.digits));
    EXPECT_EQ(viewer->sg->Cell(1, 1), "4D");
    form.Close();
  });
  fm->btDumpMem->Click();
}

// An empty file opens but cannot be mapped: the mapping step's error.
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
  EXPECT_EQ(box.text, kFileInvalidText);
  EXPECT_EQ(TfmProcess::MapViewAddress(), 0u);
  EXPECT_TRUE(Unlocked(empty));
  DeleteFileA(empty.c_str());
}

// Map File fails at its first step, the opening of the file: the box shows
// the system's text for that error and nothing stays mapped.
void ExpectMapFileError(TfmProcess& fm, const std::string& file, const std::string& text) {
  ScriptedResponder responder;
  responder.ExpectDialog(Pick(file));
  responder.ExpectMessageBox();
  fm.miMapFileClick(&fm);
  ASSERT_EQ(responder.Boxes().size(), 1u);
  const AskedBox& box = responder.Boxes()[0];
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(TfmProcess::MapViewAddress(), 0u);
  EXPECT_NE(fm.FLastMapped, file);
}

TEST_F(MainWindow, MapFileOfAFileAnotherProcessHoldsUnsharedReportsTheSharingViolation) {
  const std::string path = TempFile("held.bin", "held by the fixture");
  FixtureProcess holder;
  ASSERT_TRUE(holder.ok());
  // The fixture holds the file open for writing, sharing nothing.
  HANDLE own = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(own, INVALID_HANDLE_VALUE);
  HANDLE held = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), own, holder.handle(), &held, 0, FALSE,
                              DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
  ExpectMapFileError(*fm, path, kSharingViolationText);
  holder.Stop();
  EXPECT_TRUE(WaitFor([&] { return Unlocked(path); }));
  DeleteFileA(path.c_str());
}

// Windows refuses to open a read-only file for writing; Wine run as root
// opens it: the refusal is forced at the platform's opening of the file, and
// the program reports the error it meets there.
TEST_F(MainWindow, MapFileOfAReadOnlyFileReportsAccessDenied) {
  const std::string path = TempFile("readonly.bin", "read only");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  platform::MappedFile::ForceOpenFailure(ERROR_ACCESS_DENIED);
  ExpectMapFileError(*fm, path, kAccessDeniedText);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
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
