#include <gtest/gtest.h>

#include "platform/family.h"
#include "platform/privilege.h"
#include "platform/system_error.h"

namespace ts::platform {
namespace {

TEST(Family, DecidedFromTheSystemAndForcible) {
  EXPECT_EQ(InitPlatformFamily(), Family::NT);
  ForcePlatformFamily(Family::Win9x);
  EXPECT_EQ(PlatformFamily(), Family::Win9x);
  EXPECT_FALSE(IsNT());
  EXPECT_EQ(InitPlatformFamily(), Family::NT);
  EXPECT_TRUE(IsNT());
}

TEST(SystemErrorText, IsTheSystemsMessageCleaned) {
  for (DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_PARAMETER}) {
    char raw[256] = {};
    const DWORD len = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, raw, sizeof(raw), nullptr);
    ASSERT_GT(len, 0u) << code;
    SetLastError(code);
    const std::string text = SystemErrorText();
    ASSERT_FALSE(text.empty()) << code;
    EXPECT_EQ(std::string(raw, len).rfind(text, 0), 0u) << "a prefix of the raw message";
    const char last = text.back();
    EXPECT_TRUE(last != '.' && static_cast<unsigned char>(last) > ' ') << "[" << text << "]";
    EXPECT_EQ(SystemErrorText(code), text);
  }
}

TEST(SystemErrorText, UnknownCodeGivesEmptyText) {
  EXPECT_EQ(SystemErrorText(0x2FFFFFFF), "");
}

TEST(DebugPrivilege, EnablesWithoutAnError) {
  const auto error = EnableDebugPrivilege();
  EXPECT_FALSE(error.has_value()) << *error;
}

}  // namespace
}  // namespace ts::platform
