#include "inspector/object_nodes.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(ObjectNodes, DelphiAtomNameIsEightUpperCaseDigits) {
  struct Case {
    uint32_t pid;
    const char* want;
  } cases[] = {
      {0, "Delphi00000000"},
      {0x1F4, "Delphi000001F4"},
      {0xABCDEF, "Delphi00ABCDEF"},
      {0xFFFFFFFF, "DelphiFFFFFFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(DelphiAtomName(c.pid), c.want) << c.pid;
}

TEST(ObjectNodes, NodeTextNamesTheComponentOrNone) {
  struct Case {
    std::string_view name;
    const char* want;
  } cases[] = {
      {"fmProcess", "fmProcess: TForm"},
      {"", "None: TForm"},
      {"   ", "None: TForm"},
      {" \t", "None: TForm"},
      {" a ", " a : TForm"},
      {"None", "None: TForm"},
  };
  for (const auto& c : cases) EXPECT_EQ(ObjectNodeText(c.name, "TForm"), c.want) << '"' << c.name << '"';
  EXPECT_EQ(ObjectNodeText("", ""), "None: ");
}

}  // namespace
}  // namespace ts
