// A data directory that points outside the file, or whose walk reads outside
// it: its node keeps "Bad PE format." and the directories after it are read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "pe_image_maker.h"
#include "tree_helpers.h"

namespace ts::pe {
namespace {

using ::testing::ElementsAre;
using testing::ChildTexts;
using testing::HasNode;
using testing::ImageMaker;
using testing::Node;
using testing::NodeIndex;

constexpr size_t kFileSize = 0x800;
const char* const kSound[] = {"Import", "Resource", "Debug", "Tls", "Load Config"};

// No sections, so every RVA is a file position. Sound imports (one module,
// one function), resources (RCDATA 1 with 4 bytes), debug (one entry), TLS
// and load configuration.
ImageMaker SoundImage() {
  ImageMaker m(kFileSize);
  m.Directory(1, 0x300, 40);
  m.Put32(0x300, 0x340);  // name thunks
  m.Put32(0x30C, 0x360);  // module name
  m.Put32(0x310, 0x340);  // FirstThunk
  m.Put32(0x340, 0x370);
  m.PutText(0x360, "k.dll");
  m.Put16(0x370, 7);
  m.PutText(0x372, "Fn");

  m.Directory(2, 0x400, 0x100);
  m.Put16(0x400 + 14, 1);
  m.Put32(0x410, 10);
  m.Put32(0x414, 0x80000018);
  m.Put16(0x418 + 14, 1);
  m.Put32(0x428, 1);
  m.Put32(0x42C, 0x30);
  m.Put32(0x430, 0x480);  // data entry: RVA, size
  m.Put32(0x434, 4);
  m.Put32(0x480, 0x44332211);

  m.Directory(6, 0x500, 28);
  m.Put32(0x500 + 12, 2);
  m.Directory(9, 0x540, 24);
  m.Put32(0x540, 0xAABBCCDD);
  m.Directory(10, 0x100, 64);
  return m;
}

// Whether the directory named `text` was read whole from SoundImage.
void ExpectSound(const Tree& tree, const std::string& text) {
  SCOPED_TRACE(text);
  ASSERT_TRUE(HasNode(tree, text));
  const InfoNode& n = Node(tree, text);
  EXPECT_FALSE(n.failed);
  EXPECT_EQ(BuildPage(tree, NodeIndex(tree, text)).message, "");
  if (text == "Import") {
    ASSERT_THAT(ChildTexts(tree, n), ElementsAre("k.dll"));
    const auto& names = std::get<ImportList>(n.data)[0]->names;
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].Name, "Fn");
  } else if (text == "Resource") {
    ASSERT_THAT(ChildTexts(tree, n), ElementsAre("RCDATA"));
    ASSERT_THAT(ChildTexts(tree, Node(tree, "RCDATA")), ElementsAre("1"));
    const auto& leaf = std::get<ResourcePtr>(Node(tree, "1").data);
    ASSERT_TRUE(leaf->Data);
    EXPECT_THAT(*leaf->Data, ElementsAre(0x11, 0x22, 0x33, 0x44));
  } else if (text == "Debug") {
    EXPECT_EQ(std::get<DebugList>(n.data).entries.size(), 1u);
  } else if (text == "Tls") {
    EXPECT_EQ(std::get<Bytes>(n.data)[0], 0xDD);
  }
}

TEST(DirectoryFailure, StaysOnItsNodeAndTheOtherDirectoriesAreRead) {
  const struct {
    const char* what;
    std::function<void(ImageMaker&)> breakIt;
    const char* failed;                 // the node that keeps the failure
    std::vector<std::string> children;  // its children read before the failure
  } cases[] = {
      {"export directory past the end", [](ImageMaker& m) { m.Directory(0, 0x10000, 40); },
       "Export", {}},
      {"export module name past the end",
       [](ImageMaker& m) {
         m.Directory(0, 0x5C0, 40);
         m.Put32(0x5C0 + 12, 0x9000);
       },
       "Export", {}},
      {"export name pointers past the end",
       [](ImageMaker& m) {
         m.Directory(0, 0x5C0, 40);
         m.Put32(0x5C0 + 12, 0x360);
         m.Put32(0x5C0 + 24, 2);       // two names
         m.Put32(0x5C0 + 32, 0x7FC);   // their pointers run off the end
       },
       "Export", {}},
      {"import descriptors past the end", [](ImageMaker& m) { m.Directory(1, 0x7F0, 40); },
       "Import", {}},
      {"import thunks past the end", [](ImageMaker& m) { m.Put32(0x300, 0x9000); }, "Import",
       {"k.dll"}},
      {"resource subdirectory past the end", [](ImageMaker& m) { m.Put32(0x414, 0x80009000); },
       "Resource", {"RCDATA"}},
      {"resource data past the end", [](ImageMaker& m) { m.Put32(0x430, 0x9000); }, "Resource",
       {"RCDATA"}},
      {"resource directory leading back to the root",
       [](ImageMaker& m) { m.Put32(0x42C, 0x80000000); }, "Resource", {"RCDATA"}},
      {"relocation block past the end", [](ImageMaker& m) { m.Directory(5, 0x9000, 8); },
       "Basereloc", {}},
      {"relocation entries running off the end",
       [](ImageMaker& m) {
         m.Directory(5, 0x7F0, 0x100);
         m.Put32(0x7F0, 0x1000);
         m.Put32(0x7F4, 0x40);
       },
       "Basereloc", {"VA: 00001000 - S:00000040"}},
      {"relocation block smaller than its header",
       [](ImageMaker& m) {
         m.Directory(5, 0x5C0, 0x10);
         m.Put32(0x5C0, 0x1000);
         m.Put32(0x5C4, 4);
       },
       "Basereloc", {"VA: 00001000 - S:00000004"}},
      {"debug entries past the end", [](ImageMaker& m) { m.Directory(6, 0x7F0, 56); }, "Debug",
       {}},
      {"tls in the file's last bytes", [](ImageMaker& m) { m.Directory(9, 0x7F8, 24); }, "Tls",
       {}},
  };
  const std::vector<std::string> directories = {"Export",    "Import", "Resource", "Basereloc",
                                                "Debug",     "Tls",    "Load Config"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImageMaker m = SoundImage();
    c.breakIt(m);
    Tree tree = BuildTree(m.bytes, "C:\\bad.dll", kAddress32);
    EXPECT_EQ(tree.error, kBadPeFormat);

    // The failed directory keeps its place among the file node's children.
    std::vector<std::string> present;
    for (const std::string& d : directories)
      if (HasNode(tree, d)) present.push_back(d);
    std::vector<std::string> expected = {"Dos header", "Sections"};
    expected.insert(expected.end(), present.begin(), present.end());
    EXPECT_EQ(ChildTexts(tree, tree.nodes[0]), expected);

    ASSERT_TRUE(HasNode(tree, c.failed));
    const size_t failed = NodeIndex(tree, c.failed);
    EXPECT_TRUE(tree.nodes[failed].failed);
    EXPECT_EQ(ChildTexts(tree, tree.nodes[failed]), c.children);
    Page page = BuildPage(tree, failed);
    EXPECT_EQ(page.kind, tree.nodes[failed].kind);
    EXPECT_EQ(page.message, kBadPeFormat);
    EXPECT_FALSE(page.fields || page.list || page.resourceData || page.inaccessible);

    size_t failedCount = 0;
    for (const InfoNode& n : tree.nodes) failedCount += n.failed;
    EXPECT_EQ(failedCount, 1u);
    for (const char* d : kSound)
      if (d != std::string(c.failed)) ExpectSound(tree, d);
  }
}

// A sound file has no failed node and no message on any page.
TEST(DirectoryFailure, SoundImageHasNone) {
  ImageMaker m = SoundImage();
  Tree tree = BuildTree(m.bytes, "C:\\good.dll", kAddress32);
  ASSERT_EQ(tree.error, "");
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    EXPECT_FALSE(tree.nodes[i].failed) << tree.nodes[i].text;
    EXPECT_EQ(BuildPage(tree, i).message, "") << tree.nodes[i].text;
  }
  for (const char* d : kSound) ExpectSound(tree, d);
}

// Failures in the headers or the section table still end the whole build,
// with no node marked.
TEST(DirectoryFailure, HeaderFailuresStillEndTheBuild) {
  ImageMaker m = SoundImage();
  m.Put16(ImageMaker::kLfanew + 6, 60);  // a section table running off the end
  Tree tree = BuildTree(m.bytes, "C:\\bad.dll", kAddress32);
  EXPECT_EQ(tree.error, kBadPeFormat);
  EXPECT_FALSE(HasNode(tree, "Import"));
  for (const InfoNode& n : tree.nodes) EXPECT_FALSE(n.failed) << n.text;
}

}  // namespace
}  // namespace ts::pe
