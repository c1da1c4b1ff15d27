// The watch list of a viewer on a target whose path holds Chinese, Greek and
// an emoji, saved and loaded through the system's file dialogs under a name
// of the same letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/address_width.h"
#include "base/ansi_text.h"
#include "base/hex_text.h"
#include "memory/watch_file.h"
#include "platform/files.h"
#include "platform/wide_text.h"
#include "wine/memory/viewer_on_target.h"
#include "wine/memory/watch_row.h"
#include "wine/support/file_dialog_typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace std::string_literals;

class UnicodeList : public ViewerOnTarget {
 protected:
  UnicodeList() : ViewerOnTarget({.unicodePath = true}) {}
  // The viewer as the main window opens it: named by the row's path.
  void SetUp() override {
    ASSERT_TRUE(target.ok()) << target.error();
    platform::ProcessEntry entry;
    entry.id = target.pid();
    fm = memory::OpenDumpMemory(entry, target.path(), 0, true, std::nullopt);
    fm->Show();
  }
  void TearDown() override {
    ViewerOnTarget::TearDown();
    DeleteFileW(platform::ToWide(file).c_str());
  }
  std::vector<std::vector<std::string>> Rows() const {
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < fm->LV->Count(); ++i) {
      const WatchRow r(*fm, i);
      out.push_back({r.Caption(), r.Text(1), r.Text(2), r.Text(3), r.Text(4)});
    }
    return out;
  }

  const std::string file = TestDirectory() + "\\" + kUnicodeFolderPrefix + "list.tkd";
  ScriptedResponder answers;  // a box no test expects fails it
};

// The file's texts are in the ANSI code page: the path's letters the page
// cannot hold are written as the system's default character, and the same
// viewer loads its own file without asking.
TEST_F(UnicodeList, SaveAndLoadThroughTypedNamesKeepTheRowsAndAskNothing) {
  fm->AddWatch(0x7FFFFFFF, false, "0A0B", "FFFF");
  fm->AddWatch(0x12345678, true, "caf\xE9\0"s, "na\xEFve"s);
  fm->UpdateCount();
  const auto saved = Rows();
  answers.ExpectDialog(TypeIntoFileDialog(file));
  fm->btSave->Click();
  ASSERT_NE(GetFileAttributesW(platform::ToWide(file).c_str()), INVALID_FILE_ATTRIBUTES);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
  const WatchListReadResult list = DecodeWatchList(bytes);
  ASSERT_TRUE(list.complete);
  EXPECT_EQ(list.list.process_path, Utf8ToAnsi(target.path()));
  EXPECT_NE(list.list.process_path.find('?'), std::string::npos) << list.list.process_path;

  fm->miRemoveAllClick(nullptr);
  fm->AddWatch(0x1234, false, "00", "00");
  answers.ExpectDialog(TypeIntoFileDialog(file));
  fm->btLoad->Click();
  EXPECT_EQ(answers.Boxes().size(), 0u);
  EXPECT_EQ(Rows(), saved);
  EXPECT_EQ(fm->od->FileName(), file);
}

}  // namespace
}  // namespace ts::test
