#include "base/region_info.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(RegionNames, ProtectNamesAndTheirInverse) {
  const struct {
    uint32_t value;
    const char* name;
  } rows[] = {{0x001, "NOACCESS"},          {0x002, "READONLY"},
              {0x004, "READWRITE"},         {0x008, "WRITECOPY"},
              {0x010, "EXECUTE"},           {0x020, "EXECUTE_READ"},
              {0x040, "EXECUTE_READWRITE"}, {0x080, "EXECUTE_WRITECOPY"},
              {0x100, "GUARD"},             {0x200, "NOCACHE"}};
  for (const auto& r : rows) {
    EXPECT_EQ(ProtectName(r.value), r.name);
    EXPECT_EQ(ProtectValue(r.name), r.value);
  }
  for (uint32_t combined : {0u, 0x104u, 0x204u, 0x400u, 0x003u}) EXPECT_EQ(ProtectName(combined), "None");
  for (const char* other : {"None", "readwrite", "", "PAGE_READWRITE"}) EXPECT_EQ(ProtectValue(other), 0u);
}

TEST(RegionNames, StateAndType) {
  EXPECT_EQ(StateName(0x1000), "MEM_COMMIT");
  EXPECT_EQ(StateName(0x2000), "MEM_RESERVE");
  EXPECT_EQ(StateName(0x10000), "MEM_FREE");
  EXPECT_EQ(StateName(0x3000), "None");
  EXPECT_EQ(TypeName(0x20000), "MEM_PRIVATE");
  EXPECT_EQ(TypeName(0x40000), "MEM_MAPPED");
  EXPECT_EQ(TypeName(0x1000000), "MEM_IMAGE");
  EXPECT_EQ(TypeName(0), "None");
}

}  // namespace
}  // namespace ts
