#include <gtest/gtest.h>

#include <string>

#include "base/error_text.h"

namespace ts {
namespace {

TEST(CleanErrorText, StripsTrailingBlanksControlsAndFullStops) {
  struct Case { std::string in; std::string out; };
  const Case cases[] = {
      {"The system cannot find the file specified.\r\n",
       "The system cannot find the file specified"},
      {"Access is denied. \r\n", "Access is denied"},
      {"Trailing dots...", "Trailing dots"},
      {"Mixed .\t. \x01\x1F", "Mixed"},
      {"Inner. Text. Stays", "Inner. Text. Stays"},
      {"  leading blanks stay", "  leading blanks stay"},
      {"no change", "no change"},
      {"", ""},
      {" .\r\n.", ""},
      {std::string("zero\0\0", 6), "zero"},
      // Bytes above 0x7F are letters of a code page, not control characters.
      {"\xCE\xF8\xE8\xE1\xEA\xE0\xA0", "\xCE\xF8\xE8\xE1\xEA\xE0\xA0"},
      {"del\x7F", "del\x7F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CleanErrorText(c.in), c.out) << "input: " << c.in;
  }
}

}  // namespace
}  // namespace ts
