// A real 64-bit DLL, as Wine ships it, read at both widths: the 64-bit
// edition names its machine, magic and relocations; the 32-bit edition keeps
// its own texts for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "amd64_names.h"
#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "platform/mapped_file.h"
#include "tree_helpers.h"

namespace ts::pe {
namespace {

using testing::Node;
using testing::NodeIndex;

// kernel32.dll of the installed 64-bit Wine; empty when there is none.
std::string WineSystemDll() {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows",
                          "/usr/lib64/wine/x86_64-windows", "/usr/lib/wine/x86_64-windows",
                          "/opt/wine-stable/lib/wine/x86_64-windows"}) {
    std::filesystem::path p = std::filesystem::path(dir) / "kernel32.dll";
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::string Hint(const Tree& tree, const std::string& node, const std::string& row) {
  const Page page = BuildPage(tree, NodeIndex(tree, node));
  if (page.fields)
    for (const FieldRow& r : page.fields->rows)
      if (r.Name == row) return r.Hint;
  ADD_FAILURE() << "no row " << row;
  return {};
}

TEST(SystemDll, SixtyFourBitDllIsNamedAtSixtyFourBits) {
  const std::string path = WineSystemDll();
  if (path.empty()) GTEST_SKIP() << "no 64-bit Wine kernel32.dll installed to read";
  const platform::MappedFile view = platform::MappedFile::OpenReadOnly(path);
  ASSERT_TRUE(view) << path;

  for (const testing::Amd64Names& c : testing::kAmd64Names) {
    SCOPED_TRACE(c.width.bits);
    const Tree tree = BuildTree(view.Bytes(), path, c.width);
    ASSERT_EQ(tree.error, "");
    EXPECT_EQ(Hint(tree, "File header", "Machine"), c.machine);
    EXPECT_EQ(Hint(tree, "Optional header", "Magic"), c.magic);
    EXPECT_EQ(std::get<Bytes>(Node(tree, "Optional header").data).size(), 240u);
    EXPECT_FALSE(std::get<ImportList>(Node(tree, "Import").data).empty());

    // An x64 image's relocations are DIR64, with ABSOLUTE entries padding a
    // block to four bytes.
    size_t dir64 = 0, other = 0;
    for (const RelocPtr& block : std::get<RelocList>(Node(tree, "Basereloc").data))
      for (const TInfBaseRelocName& e : block->entries) {
        if (e.TypeName == c.dir64) ++dir64;
        else if (e.TypeName != "ABSOLUTE") ++other;
      }
    EXPECT_GT(dir64, 0u);
    EXPECT_EQ(other, 0u);
  }
}

}  // namespace
}  // namespace ts::pe
