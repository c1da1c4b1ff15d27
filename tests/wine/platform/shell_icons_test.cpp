// The icons the shell takes from files: a program's own, none from a file
// that holds none (the call's "not a file with icons" is no icon), none from
// a path that names nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/shell_icons.h"

namespace ts::platform {
namespace {

TEST(ShellIcons, AProgramsIconsAndNoneWhereAFileHoldsNone) {
  char dir[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  char text[MAX_PATH] = {};
  ASSERT_NE(GetTempFileNameA(dir, "tsi", 0, text), 0u);
  std::ofstream(text, std::ios::binary) << "no icons here";
  const struct {
    std::string path;
    bool first;  // ExtractFirstIcon gives an icon
  } cases[] = {
      {ModuleFileName(), true},  // the test program holds the program's icon
      {text, false},
      {std::string(dir) + "ts-no-such-file.exe", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HICON first = ExtractFirstIcon(c.path);
    EXPECT_EQ(first != nullptr, c.first);
    if (first) {
      ICONINFO info{};
      EXPECT_TRUE(GetIconInfo(first, &info)) << "a real icon";
      if (info.hbmMask) DeleteObject(info.hbmMask);
      if (info.hbmColor) DeleteObject(info.hbmColor);
      DestroyIcon(first);
    }
  }
  HICON own = ExtractAssociatedFileIcon(ModuleFileName());
  EXPECT_NE(own, nullptr);
  if (own) DestroyIcon(own);
  DeleteFileA(text);
}

// The call's answers as Windows gives them: 1 says the file is not one with
// icons, which is no icon.
TEST(ShellIcons, TheCallsNotAFileWithIconsIsNoIcon) {
  static HICON answer = nullptr;
  struct Source {
    Source() {
      SetExtractIconSourceForTest([](const char*, UINT index) { return index == 0 ? answer : nullptr; });
    }
    ~Source() { SetExtractIconSourceForTest(nullptr); }
  } source;
  HICON icon = CopyIcon(LoadIconA(nullptr, IDI_APPLICATION));
  ASSERT_NE(icon, nullptr);
  const struct {
    HICON answer;
    HICON want;
  } cases[] = {{reinterpret_cast<HICON>(1), nullptr}, {nullptr, nullptr}, {icon, icon}};
  for (const auto& c : cases) {
    answer = c.answer;
    EXPECT_EQ(ExtractFirstIcon("C:\\any.txt"), c.want) << c.answer;
  }
  DestroyIcon(icon);
}

}  // namespace
}  // namespace ts::platform
