#include "windows/window_nodes.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(WindowNodes, Texts) {
  EXPECT_EQ(ThreadNodeText(0x1F4), "Thread(000001F4)");
  struct Case {
    const char* title;
    AddressWidth width;
    const char* want;
  } cases[] = {
      {"Fixture button", kAddress32, "H(0001002A) CN(Button) T(Fixture button) HI(00400000)"},
      {"", kAddress32, "H(0001002A) CN(Button) T(...??" "?) HI(00400000)"},
      {" \t\r\n", kAddress32, "H(0001002A) CN(Button) T(...??" "?) HI(00400000)"},
      {" x ", kAddress64, "H(0001002A) CN(Button) T( x ) HI(0000000000400000)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WindowNodeText(0x1002A, "Button", c.title, 0x400000, c.width), c.want) << c.title;
}

}  // namespace
}  // namespace ts
