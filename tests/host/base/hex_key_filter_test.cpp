#include "base/hex_key_filter.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(HexKeyFilter, PassesHexDigitsAndBackspaceUpperCasing) {
  const struct {
    char key, want;
  } rows[] = {{'0', '0'}, {'9', '9'}, {'A', 'A'}, {'F', 'F'}, {'a', 'A'}, {'f', 'F'},
              {'\b', '\b'}, {'g', 0},  {'G', 0},   {' ', 0},   {'-', 0},   {'\r', 0},
              {'x', 0},   {'\xC1', 0}};
  for (const auto& r : rows) EXPECT_EQ(HexKeyFilter(r.key), r.want) << int(r.key);
}

TEST(HexKeyFilter, AddressKeyDown) {
  EXPECT_TRUE(DropAddressKey(45, true, false, false));   // Shift+Insert
  EXPECT_FALSE(DropAddressKey(45, false, false, false));
  EXPECT_FALSE(DropAddressKey('V', false, true, false));  // Ctrl+V where only paste by Shift+Insert is refused
  EXPECT_TRUE(DropAddressKey('V', false, true, true));
  EXPECT_FALSE(DropAddressKey('A', false, false, true));
}

}  // namespace
}  // namespace ts
