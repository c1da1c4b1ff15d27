#include "base/path_text.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(PathText, FileNamePart) {
  struct Case { const char* path; const char* separators; const char* name; };
  const Case cases[] = {
      {"C:\\Windows\\explorer.exe", "\\:", "explorer.exe"},
      {"\\SystemRoot\\System32\\smss.exe", "\\:", "smss.exe"},
      {"C:notepad.exe", "\\:", "notepad.exe"},
      {"\\??\\C:\\x\\y.sys", "\\:", "y.sys"},
      {"plain.exe", "\\:", "plain.exe"},
      {"C:\\dir\\", "\\:", ""},
      {"/tmp/z.exe", "\\:", "/tmp/z.exe"},  // "/" is not a separator of the system's paths
      {"/tmp/z.exe", "\\/:", "z.exe"},
      {"C:\\x/y.dll", "\\/:", "y.dll"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNamePart(c.path, c.separators), c.name) << c.path;
}

}  // namespace
}  // namespace ts
