// The resource walk on hand-made directories: names, flags, type IDs, data
// in another section, and directories that lead back to themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pe/pe_tree.h"
#include "pe_image_maker.h"
#include "tree_helpers.h"

namespace ts::pe {
namespace {

using ::testing::ElementsAre;
using testing::ChildTexts;
using testing::ImageMaker;
using testing::Node;

constexpr uint32_t kRoot = 0x200;  // file position of the root directory (RVA 4000h)
constexpr uint32_t kSub = 0x80000000;

void Directory(ImageMaker& m, uint32_t at, uint16_t named, uint16_t ids) {
  m.Put32(at + 4, 0x11223344);
  m.Put16(at + 12, named);
  m.Put16(at + 14, ids);
}
void Entry(ImageMaker& m, uint32_t at, uint32_t name, uint32_t offset) {
  m.Put32(at, name);
  m.Put32(at + 4, offset);
}

// Root: a named type "AVI" and type 6 (string). AVI holds ID 5 -> language
// 1033 -> data; STRING holds ID 1 -> data. The data lies in another section.
ImageMaker ResourceImage() {
  ImageMaker m(0x800, 2);
  m.Section(0, ".rsrc", 0x4000, 0x200, 0x200);
  m.Section(1, ".data", 0x8000, 0x100, 0x600);
  m.Directory(2, 0x4000, 0x200);
  Directory(m, kRoot, 1, 1);
  Entry(m, kRoot + 16, kSub | 0x1C0, kSub | 0x30);
  Entry(m, kRoot + 24, 6, kSub | 0x70);
  Directory(m, kRoot + 0x30, 0, 1);
  Entry(m, kRoot + 0x40, 5, kSub | 0x50);
  Directory(m, kRoot + 0x50, 0, 1);
  Entry(m, kRoot + 0x60, 1033, 0x100);
  Directory(m, kRoot + 0x70, 0, 1);
  Entry(m, kRoot + 0x80, 1, kSub | 0x90);
  Directory(m, kRoot + 0x90, 0, 1);
  Entry(m, kRoot + 0xA0, 1033, 0x110);
  m.Put32(kRoot + 0x100, 0x8000);  // data entry: RVA, size
  m.Put32(kRoot + 0x104, 4);
  m.Put32(kRoot + 0x110, 0x8010);
  m.Put32(kRoot + 0x114, 2);
  m.Put16(kRoot + 0x1C0, 3);
  m.PutUtf16(kRoot + 0x1C2, u"AVI");
  m.Put32(0x600, 0xDDCCBBAA);
  m.Put16(0x610, 0x4241);
  return m;
}

TEST(ReadResources, EntriesAreNamedAndFlaggedByTheirType) {
  ImageMaker m = ResourceImage();
  Tree tree = BuildTree(m.bytes, "r.dll");
  ASSERT_EQ(tree.error, "");
  EXPECT_THAT(ChildTexts(tree, Node(tree, "Resource")), ElementsAre("AVI", "STRING"));
  EXPECT_THAT(ChildTexts(tree, Node(tree, "AVI")), ElementsAre("5"));
  EXPECT_THAT(ChildTexts(tree, Node(tree, "STRING")), ElementsAre("1"));

  const auto& root = std::get<ResourceList>(Node(tree, "Resource").data);
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root[0]->Kind, 1);
  EXPECT_EQ(root[0]->TypeName, "AVI");
  EXPECT_EQ(root[0]->Level, 0);

  // Under the named type the ID-5 entry gets the flag, but its own children
  // do not (an ID of 16 or less clears it); the type ID is the low 16 bits
  // of the type's name field.
  const TInfResource& five = *root[0]->Children[0];
  EXPECT_TRUE(five.Custom);
  EXPECT_EQ(five.TypeId, 0x01C0);
  const TInfResource& avi = *five.Children[0];
  EXPECT_EQ(avi.Text, "1033");
  EXPECT_EQ(avi.Kind, 0);
  EXPECT_FALSE(avi.Custom);
  EXPECT_EQ(avi.TypeId, 0x01C0);
  EXPECT_EQ(avi.TypeName, "AVI");
  EXPECT_EQ(avi.Level, 2);
  ASSERT_TRUE(avi.Data);
  EXPECT_THAT(*avi.Data, ElementsAre(0xAA, 0xBB, 0xCC, 0xDD));

  const TInfResource& str = *root[1]->Children[0]->Children[0];
  EXPECT_EQ(str.TypeId, 6);
  EXPECT_FALSE(str.Custom);
  EXPECT_EQ(str.TypeName, "STRING");
  // Directory is the header of the directory holding the entry.
  EXPECT_EQ(str.Directory[14], 1);
  EXPECT_THAT(*str.Data, ElementsAre(0x41, 0x42));
}

TEST(ReadResources, DirectoryLeadingBackToItselfFailsTheResourceNode) {
  ImageMaker m = ResourceImage();
  Entry(m, kRoot + 0x80, 1, kSub | 0x70);  // STRING's subdirectory is itself
  Tree tree = BuildTree(m.bytes, "r.dll");
  EXPECT_EQ(tree.error, kBadPeFormat);
  EXPECT_TRUE(Node(tree, "Resource").failed);
  EXPECT_EQ(ChildTexts(tree, Node(tree, "AVI")).size(), 1u);
  // The nodes read before the loop stay and the root list holds both types.
  EXPECT_EQ(std::get<ResourceList>(Node(tree, "Resource").data).size(), 2u);
}

TEST(ReadResources, SharedSubdirectoriesCannotMultiplyWithoutBound) {
  // Ten levels, each with two entries leading to the next level: 2^10 paths.
  ImageMaker m(0x400, 1);
  m.Section(0, ".rsrc", 0x4000, 0x200, 0x200);
  m.Directory(2, 0x4000, 0x200);
  for (uint32_t level = 0; level < 10; ++level) {
    uint32_t at = kRoot + 0x20 * level;
    Directory(m, at, 0, 2);
    uint32_t next = level < 9 ? (kSub | (0x20 * (level + 1))) : 0x180;
    Entry(m, at + 16, 20 + level, next);
    Entry(m, at + 24, 40 + level, next);
  }
  Tree tree = BuildTree(m.bytes, "r.dll");
  EXPECT_EQ(tree.error, kBadPeFormat);
  EXPECT_LE(tree.nodes.size(), m.bytes.size() + 100);
}

TEST(ReadResources, EntriesSharingLargeDataCannotCopyItWithoutBound) {
  // 200 entries all naming one data entry of almost the whole file: copying
  // each would take about 200 times the file's size.
  const uint32_t size = 0x10000;
  ImageMaker m(size, 1);
  m.Section(0, ".rsrc", 0x4000, size - 0x200, 0x200);
  m.Directory(2, 0x4000, 0x1000);
  Directory(m, kRoot, 0, 200);
  for (uint32_t i = 0; i < 200; ++i) Entry(m, kRoot + 16 + 8 * i, 20 + i, 0xF00);
  m.Put32(kRoot + 0xF00, 0x4000);
  m.Put32(kRoot + 0xF04, size - 0x400);
  Tree tree = BuildTree(m.bytes, "r.dll");
  EXPECT_EQ(tree.error, kBadPeFormat);
  size_t copied = 0;
  for (const ResourcePtr& r : std::get<ResourceList>(Node(tree, "Resource").data))
    if (r->Data) copied += r->Data->size();
  EXPECT_LE(copied, 8u * size);
  EXPECT_GT(copied, 0u);
}

TEST(ReadResources, RootOutsideTheFileLeavesTheNodeEmpty) {
  ImageMaker m(0x400);
  m.Directory(2, 0x5000, 0x100);
  Tree tree = BuildTree(m.bytes, "r.dll");
  EXPECT_EQ(tree.error, "");
  EXPECT_TRUE(Node(tree, "Resource").children.empty());
}

}  // namespace
}  // namespace ts::pe
