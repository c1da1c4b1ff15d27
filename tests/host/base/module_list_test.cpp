#include "base/module_list.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(FindModule, EndIsExcludedAndTheNextModuleTakesIt) {
  const ModuleList modules{{0x00400000, 0x1000, "a.exe"},
                           {0x00401000, 0x2000, "b.dll"},
                           {0xFFFFF000, 0x1000, "top.dll"}};
  const struct {
    uint64_t address;
    const char* want;  // null: none
  } rows[] = {{0x003FFFFF, nullptr}, {0x00400000, "a.exe"},   {0x00400FFF, "a.exe"},
              {0x00401000, "b.dll"}, {0x00402FFF, "b.dll"},   {0x00403000, nullptr},
              {0xFFFFFFFF, nullptr}};
  for (const auto& r : rows) {
    const TInfoModules* m = FindModule(modules, r.address, kAddress32);
    if (r.want)
      EXPECT_EQ(m ? m->Name : "none", r.want) << std::hex << r.address;
    else
      EXPECT_EQ(m, nullptr) << std::hex << r.address;
  }
  // The same module at 64 bits ends below 2^32 + 0xFFFFF000... and holds its last byte.
  const TInfoModules* top = FindModule(modules, 0xFFFFFFFF, kAddress64);
  EXPECT_TRUE(top && top->Name == "top.dll");
}

}  // namespace
}  // namespace ts
