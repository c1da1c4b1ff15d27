// The spill file: bytes appended come back from any offset, a full disk is
// the system's text, and the file is gone once closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/process.h"
#include "platform/system_error.h"
#include "platform/temp_spill_file.h"
#include "platform/wide_text.h"

namespace ts::platform {
namespace {

bool Exists(const std::string& path) { return ::GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(TempSpillFile, KeepsWhatIsAppendedAndGoesWhenClosed) {
  std::string error;
  std::unique_ptr<TempSpillFile> file = TempSpillFile::Create(error);
  ASSERT_TRUE(file) << error;
  const std::string path = file->Path();
  EXPECT_TRUE(Exists(path));
  std::string all;
  for (int i = 0; i < 3; ++i) {
    const std::string piece(static_cast<size_t>(70000 + i), static_cast<char>('a' + i));
    ASSERT_TRUE(file->Append(piece.data(), piece.size())) << file->ErrorText();
    all += piece;
  }
  for (size_t offset : {size_t{0}, size_t{69999}, size_t{140000}, all.size() - 5}) {
    std::string got(5, '\0');
    ASSERT_TRUE(file->ReadAt(offset, got.data(), got.size())) << offset;
    EXPECT_EQ(got, all.substr(offset, 5)) << offset;
  }
  std::string past(10, '\0');
  EXPECT_FALSE(file->ReadAt(all.size() - 5, past.data(), past.size())) << "nothing past the end";

  // A full disk: the write is refused with the system's text.
  ForceCallFailure(ForcedCall::SpillFileWrite, ERROR_DISK_FULL);
  EXPECT_FALSE(file->Append("x", 1));
  ForceCallFailure(ForcedCall::SpillFileWrite, 0);
  EXPECT_EQ(file->ErrorText(), SystemErrorText(ERROR_DISK_FULL));
  file.reset();
  EXPECT_FALSE(Exists(path)) << path;
}

}  // namespace
}  // namespace ts::platform
