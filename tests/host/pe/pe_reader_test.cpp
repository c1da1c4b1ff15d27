// The tree build on small hand-made images: headers and sections, the
// malformed inputs, and the directory readers where a file's layout differs
// from the usual linker layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pe/pe_tree.h"
#include "pe_image_maker.h"
#include "tree_helpers.h"

namespace ts::pe {
namespace {

using ::testing::ElementsAre;
using testing::AllTexts;
using testing::ChildTexts;
using testing::HasNode;
using testing::ImageMaker;
using testing::Node;

// The names of the 32-bit edition unless a test says otherwise.
Tree Build(const ImageMaker& m, AddressWidth width = kAddress32) {
  return BuildTree(m.bytes, "C:\\dir\\file.exe", width);
}

TEST(PeTree, TextFileGivesTheFileNodeAlone) {
  std::string text = "just some text, not a program; long enough for a whole MS-DOS header\r\n";
  Tree tree = BuildTree(std::vector<uint8_t>(text.begin(), text.end()), "C:\\a\\notes.txt");
  EXPECT_THAT(AllTexts(tree), ElementsAre("notes.txt"));
  EXPECT_EQ(std::get<TInfFileName>(tree.nodes[0].data).path, "C:\\a\\notes.txt");
  EXPECT_EQ(tree.error, "");
  // Shorter than the MS-DOS header: the header itself lies beyond the end.
  tree = BuildTree(std::vector<uint8_t>(text.begin(), text.begin() + 10), "short.txt");
  EXPECT_THAT(AllTexts(tree), ElementsAre("short.txt"));
  EXPECT_EQ(tree.error, kBadPeFormat);
}

TEST(PeTree, LfanewBeyondTheEndKeepsTheDosHeader) {
  ImageMaker m(0x200);
  m.Put32(60, 0x10000);
  Tree tree = Build(m);
  EXPECT_THAT(AllTexts(tree), ElementsAre("file.exe", "Dos header"));
  EXPECT_EQ(tree.error, kBadPeFormat);
}

TEST(PeTree, MissingPeSignatureKeepsTheDosHeaderWithoutError) {
  ImageMaker m(0x200);
  m.Put32(ImageMaker::kLfanew, 0x454E);
  Tree tree = Build(m);
  EXPECT_THAT(AllTexts(tree), ElementsAre("file.exe", "Dos header"));
  EXPECT_EQ(tree.error, "");
}

TEST(PeTree, NodesAreInTreeOrderWithSectionNamesOfAtMostEightCharacters) {
  ImageMaker m(0x400, 2);
  m.Section(0, ".textbss", 0x1000, 0x100, 0x200);
  m.Put32(ImageMaker::kSectionTable + 8, 0x12345678);  // bytes right after the name
  m.Section(1, ".data", 0x2000, 0x100, 0x300);
  m.Put16(ImageMaker::kLfanew + 20, 0xF0);  // ignored: the table stays at _lfanew + 248
  m.Directory(15, 0x1000, 4);
  Tree tree = Build(m);
  EXPECT_EQ(tree.error, "");
  EXPECT_THAT(AllTexts(tree),
              ElementsAre("file.exe", "Dos header", "Nt header", "File header", "Optional header",
                          "Sections", ".textbss", ".data", "DataDirectory (15)"));
  EXPECT_EQ(tree.nodes.back().kind, k15);
  EXPECT_EQ(Node(tree, "Optional header").kind, kOptionalHeader);
  EXPECT_EQ(std::get<Bytes>(Node(tree, "Optional header").data).size(), 224u);
  EXPECT_EQ(std::get<Bytes>(Node(tree, "Nt header").data).size(), 248u);
  const InfoNode& root = tree.nodes[0];
  EXPECT_THAT(ChildTexts(tree, root),
              ElementsAre("Dos header", "Sections", "DataDirectory (15)"));
}

TEST(PeTree, EveryEmptyDirectoryGetsItsNodeAndKind) {
  ImageMaker m(0x400);
  const unsigned indexes[] = {3, 4, 7, 8, 10, 11, 12, 13, 14, 15};
  for (unsigned i : indexes) m.Directory(i, 0x10, 8);
  Tree tree = Build(m);
  ASSERT_EQ(tree.error, "");
  std::vector<std::pair<std::string, int>> got;
  for (size_t c : tree.nodes[0].children)
    if (tree.nodes[c].kind >= kException) got.push_back({tree.nodes[c].text, tree.nodes[c].kind});
  EXPECT_THAT(got, ElementsAre(std::pair<std::string, int>{"Exception", 13},
                               std::pair<std::string, int>{"Security", 14},
                               std::pair<std::string, int>{"Copyright", 18},
                               std::pair<std::string, int>{"Globalptr", 19},
                               std::pair<std::string, int>{"Load Config", 21},
                               std::pair<std::string, int>{"Bound Import", 22},
                               std::pair<std::string, int>{"Iat", 23},
                               std::pair<std::string, int>{"Delay Import", 24},
                               std::pair<std::string, int>{"Com Description", 25},
                               std::pair<std::string, int>{"DataDirectory (15)", 26}));
}

TEST(PeTree, SectionTableBeyondTheEndFailsAfterTheHeaders) {
  ImageMaker m(0x150, 3);
  Tree tree = Build(m);
  EXPECT_EQ(tree.error, kBadPeFormat);
  EXPECT_THAT(AllTexts(tree), ElementsAre("file.exe", "Dos header", "Nt header", "File header",
                                          "Optional header", "Sections"));
}

TEST(RvaToPointer, UsesRawSizeAndFallsBackToTheRvaItself) {
  std::vector<SectionHeader> s = {{0x1000, 0x200, 0x400}, {0x3000, 0x100, 0x600}};
  int64_t delta = 99;
  EXPECT_EQ(RvaToPointer(s, 0x1010, delta), 0x410u);
  EXPECT_EQ(delta, 0x400 - 0x1000);
  EXPECT_EQ(RvaToPointer(s, 0x30FF, delta), 0x6FFu);
  // In the virtual part beyond the raw data: no section matches.
  EXPECT_EQ(RvaToPointer(s, 0x1200, delta), 0x1200u);
  EXPECT_EQ(delta, 0);
  EXPECT_EQ(RvaToPointer({}, 0x55, delta), 0x55u);
}

// Exports: the module name and names in another section than the directory,
// and names that do not follow the module name.
TEST(ReadExports, NamesComeThroughAddressOfNamesEachConvertedOnItsOwn) {
  ImageMaker m(0x800, 2);
  m.Section(0, ".edata", 0x1000, 0x200, 0x200);
  m.Section(1, ".names", 0x5000, 0x200, 0x600);
  m.Directory(0, 0x1000, 40);
  m.Put32(0x200 + 12, 0x5000);  // Name
  m.Put32(0x200 + 16, 1);       // Base
  m.Put32(0x200 + 20, 4);       // NumberOfFunctions
  m.Put32(0x200 + 24, 3);       // NumberOfNames
  m.Put32(0x200 + 28, 0x1040);  // AddressOfFunctions
  m.Put32(0x200 + 32, 0x1060);  // AddressOfNames
  m.Put32(0x200 + 36, 0x1070);  // AddressOfNameOrdinals
  m.PutText(0x600, "lib.dll");
  m.PutText(0x608, "decoy");  // what follows the module name is no export name
  m.PutText(0x620, "Apple");
  m.PutText(0x630, "Berry");
  m.PutText(0x640, "Again");
  m.Put32(0x260, 0x5020);
  m.Put32(0x264, 0x5030);
  m.Put32(0x268, 0x5040);
  m.Put16(0x270, 2);  // Apple -> slot 2
  m.Put16(0x272, 0);  // Berry -> slot 0
  m.Put16(0x274, 2);  // Again -> slot 2 as well: the first name wins
  Tree tree = Build(m);
  ASSERT_EQ(tree.error, "");
  const auto& info = std::get<ExportInfo>(Node(tree, "Export").data);
  ASSERT_EQ(info.exports.size(), 4u);
  std::vector<std::string> names;
  for (const TInfExport& e : info.exports) names.push_back(e.Name);
  EXPECT_THAT(names, ElementsAre("Berry", "lib.2", "Apple", "lib.4"));
  EXPECT_EQ(info.exports[1].Ordinal, 2u);
  EXPECT_EQ(info.exports[3].SlotOffset, 0x240u + 12);
}

TEST(ReadExports, HugeFunctionCountFailsTheDirectoryKeepingTheNode) {
  ImageMaker m(0x400, 1);
  m.Section(0, ".edata", 0x1000, 0x200, 0x200);
  m.Directory(0, 0x1000, 40);
  m.Directory(5, 0x1100, 8);  // read after the exports all the same
  m.Put32(0x200 + 12, 0x1080);
  m.PutText(0x280, "x.dll");
  m.Put32(0x200 + 20, 0xFFFFFFF0);
  m.Put32(0x200 + 28, 0x1040);
  m.Put32(0x300, 0x2000);
  m.Put32(0x304, 8);
  Tree tree = Build(m);
  EXPECT_EQ(tree.error, kBadPeFormat);
  EXPECT_TRUE(Node(tree, "Export").failed);
  EXPECT_THAT(ChildTexts(tree, Node(tree, "Basereloc")), ElementsAre("VA: 00002000 - S:00000008"));
  EXPECT_FALSE(Node(tree, "Basereloc").failed);
}

// Imports: descriptors in one section, names and thunks in another; the
// first module through its name thunks, the second through FirstThunk.
TEST(ReadImports, ByNameAndByOrdinalWithEveryRvaConvertedOnItsOwn) {
  ImageMaker m(0x800, 2);
  m.Section(0, ".idata", 0x2000, 0x100, 0x200);
  m.Section(1, ".names", 0x6000, 0x200, 0x400);
  m.Directory(1, 0x2000, 60);
  // Descriptor 1: name thunks at 6100h; descriptor 2: only FirstThunk.
  m.Put32(0x200 + 0, 0x6100);
  m.Put32(0x200 + 12, 0x6000);
  m.Put32(0x200 + 16, 0x6180);
  m.Put32(0x214 + 12, 0x6010);
  m.Put32(0x214 + 16, 0x6140);
  m.PutText(0x400, "KERNEL32.dll");
  m.PutText(0x410, "ab.dll");
  m.Put32(0x500, 0x6040);
  m.Put32(0x504, 0x800000C8);
  m.Put16(0x440, 0x0123);
  m.PutText(0x442, "Sleep");
  m.Put32(0x540, 0x80000007);
  Tree tree = Build(m);
  ASSERT_EQ(tree.error, "");
  const auto& list = std::get<ImportList>(Node(tree, "Import").data);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->ModuleName, "KERNEL32.dll");
  ASSERT_EQ(list[0]->names.size(), 2u);
  EXPECT_EQ(list[0]->names[0].Hint, 0x123);
  EXPECT_EQ(list[0]->names[0].Name, "Sleep");
  EXPECT_EQ(list[0]->names[1].Hint, 0xC8);
  EXPECT_EQ(list[0]->names[1].Name, "KERNEL32.200");
  // A module name of four characters or fewer has an empty short name.
  m.PutText(0x410, "a.dl");
  tree = Build(m);
  const auto& again = std::get<ImportList>(Node(tree, "Import").data);
  ASSERT_EQ(again[1]->names.size(), 1u);
  EXPECT_EQ(again[1]->names[0].Name, ".7");
  EXPECT_EQ(std::get<ImportPtr>(Node(tree, "a.dl").data), again[1]);
}

// A thunk's ordinal flag decides, not where the value would lie in the file:
// here an import section at 80000000h makes v + delta of an ordinal entry
// fall inside the file.
TEST(ReadImports, OrdinalFlagDecidesEvenWhenTheValueLooksLikeAPosition) {
  ImageMaker m(0x600, 1);
  m.Section(0, ".idata", 0x80000000, 0x300, 0x200);
  m.Directory(1, 0x80000000, 40);
  m.Put32(0x200 + 0, 0x80000100);
  m.Put32(0x200 + 12, 0x80000080);
  m.PutText(0x280, "ord.dll");
  m.Put32(0x300, 0x800000C8);
  Tree tree = Build(m);
  ASSERT_EQ(tree.error, "");
  const auto& list = std::get<ImportList>(Node(tree, "Import").data);
  ASSERT_EQ(list[0]->names.size(), 1u);
  EXPECT_EQ(list[0]->names[0].Hint, 0xC8);
  EXPECT_EQ(list[0]->names[0].Name, "ord.200");
}

TEST(ReadImports, ThunkArrayRunningOffTheFileKeepsWhatWasRead) {
  ImageMaker m(0x300, 1);
  m.Section(0, ".idata", 0x1000, 0x100, 0x200);
  m.Directory(1, 0x1000, 40);
  m.Put32(0x200 + 12, 0x1080);
  m.PutText(0x280, "k.dll");
  m.Put32(0x200 + 16, 0x10F8);  // thunks at 2F8h: one ordinal, then the end of the file
  m.Put32(0x2F8, 0x80000001);
  m.Put32(0x2FC, 0x80000002);
  Tree tree = Build(m);
  EXPECT_EQ(tree.error, kBadPeFormat);
  const auto& list = std::get<ImportList>(Node(tree, "Import").data);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->names.size(), 2u);
  EXPECT_TRUE(HasNode(tree, "k.dll"));
}

// Relocations: the directory's Size ends the walk even when non-zero bytes
// follow; a block of size 8 has no entries.
TEST(ReadRelocations, WalkStopsAtTheEndOfTheDirectory) {
  ImageMaker m(0x400, 1);
  m.Section(0, ".reloc", 0x3000, 0x100, 0x200);
  m.Directory(5, 0x3000, 0x18);
  m.Put32(0x200, 0x1000);
  m.Put32(0x204, 0x10);
  m.Put16(0x208, 0x3010);
  m.Put16(0x20A, 0xA123);
  m.Put16(0x20C, 0x0000);
  m.Put16(0x20E, 0x3FFF);
  m.Put32(0x210, 0x2000);
  m.Put32(0x214, 8);
  m.Put32(0x218, 0x5000);  // past the directory: not a block
  m.Put32(0x21C, 0x0C);
  Tree tree = Build(m);
  ASSERT_EQ(tree.error, "");
  EXPECT_THAT(ChildTexts(tree, Node(tree, "Basereloc")),
              ElementsAre("VA: 00001000 - S:00000010", "VA: 00002000 - S:00000008"));
  const auto& block = *std::get<RelocPtr>(Node(tree, "VA: 00001000 - S:00000010").data);
  ASSERT_EQ(block.entries.size(), 4u);
  EXPECT_EQ(block.entries[0].Address, 0x1010u);
  EXPECT_EQ(block.entries[0].TypeName, "HIGHLOW");
  EXPECT_EQ(block.entries[1].TypeName, "UNKNOWN");
  EXPECT_EQ(block.entries[2].TypeName, "ABSOLUTE");
  EXPECT_EQ(block.entries[3].Address, 0x1FFFu);
  EXPECT_TRUE(std::get<RelocPtr>(Node(tree, "VA: 00002000 - S:00000008").data)->entries.empty());
}

TEST(ReadRelocations, BlockSizeBelowEightEndsTheBuild) {
  for (uint32_t size = 1; size <= 7; ++size) {
    ImageMaker m(0x400, 1);
    m.Section(0, ".reloc", 0x3000, 0x100, 0x200);
    m.Directory(5, 0x3000, 0x100);
    m.Put32(0x200, 0x1000);
    m.Put32(0x204, size);
    Tree tree = Build(m);
    EXPECT_EQ(tree.error, kBadPeFormat) << size;
    EXPECT_EQ(Node(tree, "Basereloc").children.size(), 1u) << size;
  }
}

// Debug: the entries through RvaToPointer, not through the bytes after the
// section table.
TEST(ReadDebug, EntriesAreFoundThroughTheirSection) {
  ImageMaker m(0x400, 1);
  m.Section(0, ".rdata", 0x2000, 0x100, 0x200);
  m.Directory(6, 0x2010, 28);
  m.Put32(0x210 + 12, 2);
  m.Put32(0x210 + 16, 0x35);
  Tree tree = Build(m);
  ASSERT_EQ(tree.error, "");
  const auto& list = std::get<DebugList>(Node(tree, "Debug").data);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0][12], 2);
  EXPECT_EQ(list.entries[0][16], 0x35);
}

TEST(ReadDebug, LessThanOneEntryAddsNoNode) {
  ImageMaker m(0x400, 1);
  m.Section(0, ".rdata", 0x2000, 0x100, 0x200);
  m.Directory(6, 0x2010, 20);
  Tree tree = Build(m);
  EXPECT_EQ(tree.error, "");
  EXPECT_FALSE(HasNode(tree, "Debug"));
}

TEST(ReadTls, PositionBeyondTheEndAddsNoNodeAndTheBuildGoesOn) {
  ImageMaker m(0x400);
  m.Directory(9, 0x9000, 24);
  m.Directory(10, 0x100, 64);
  Tree tree = Build(m);
  EXPECT_EQ(tree.error, "");
  EXPECT_FALSE(HasNode(tree, "Tls"));
  EXPECT_TRUE(HasNode(tree, "Load Config"));
  // With no sections every RVA is a file position.
  m.Directory(9, 0x300, 24);
  m.Put32(0x300, 0xAABBCCDD);
  tree = Build(m);
  EXPECT_EQ(std::get<Bytes>(Node(tree, "Tls").data).size(), 16u);
  EXPECT_EQ(std::get<Bytes>(Node(tree, "Tls").data)[0], 0xDD);
}

// A 64-bit optional header moves the directories and the section table.
TEST(PeTree, SixtyFourBitHeadersAreReadInTheirOwnLayout) {
  ImageMaker m(0x400, 1);
  m.Put16(ImageMaker::kLfanew + 24, 0x20B);
  m.Put16(ImageMaker::kLfanew + 20, 240);
  // Section table at _lfanew + 264.
  size_t h = ImageMaker::kLfanew + 264;
  m.PutText(h, ".text");
  m.Put32(h + 12, 0x1000);
  m.Put32(h + 16, 0x100);
  m.Put32(h + 20, 0x200);
  // Import directory (index 1) at optional header offset 112 + 8.
  m.Put32(ImageMaker::kLfanew + 24 + 120, 0x1000);
  m.Put32(ImageMaker::kLfanew + 24 + 124, 40);
  m.Put32(0x200 + 16, 0x1040);
  m.Put32(0x200 + 12, 0x1080);
  m.PutText(0x280, "w64.dll");
  m.Put32(0x240, 0x00000005);
  m.Put32(0x244, 0x80000000);  // bit 63: by ordinal
  Tree tree = Build(m);
  ASSERT_EQ(tree.error, "");
  EXPECT_EQ(std::get<Bytes>(Node(tree, "Optional header").data).size(), 240u);
  EXPECT_THAT(ChildTexts(tree, Node(tree, "Sections")), ElementsAre(".text"));
  const auto& list = std::get<ImportList>(Node(tree, "Import").data);
  ASSERT_EQ(list[0]->names.size(), 1u);
  EXPECT_EQ(list[0]->names[0].Name, "w64.5");
}

}  // namespace
}  // namespace ts::pe
