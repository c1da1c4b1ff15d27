// The page tables built from node data: names, values at their digit
// widths, hints and editable columns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "base/hex_text.h"
#include "fixture_files.h"
#include "amd64_names.h"
#include "pe/pe_pages.h"
#include "pe_image_maker.h"
#include "tree_helpers.h"

namespace ts::pe {
namespace {

using ::testing::ElementsAre;
using testing::ImageMaker;
using testing::LoadFixture;
using testing::Node;
using testing::NodeIndex;

Page PageOf(const Tree& tree, const std::string& text) {
  return BuildPage(tree, NodeIndex(tree, text));
}

const FieldRow& Row(const FieldTable& t, const std::string& name) {
  for (const FieldRow& r : t.rows)
    if (r.Name == name) return r;
  ADD_FAILURE() << "no row " << name;
  static const FieldRow kNone;
  return kNone;
}

std::vector<std::string> Texts(const std::vector<ListCell>& row) {
  std::vector<std::string> t;
  for (const ListCell& c : row) t.push_back(c.text);
  return t;
}

// An image with one section and a few header fields set.
ImageMaker HeaderImage() {
  ImageMaker m(0x400, 1);
  m.Section(0, "ABCDEFGH", 0x1000, 0x100, 0x200, 0x60000020);
  m.Put16(ImageMaker::kLfanew + 4 + 18, 0x0002);      // Characteristics
  m.Put8(ImageMaker::kLfanew + 24 + 2, 0x2A);         // MajorLinkerVersion
  m.Put32(ImageMaker::kLfanew + 24 + 28, 0x400000);   // ImageBase
  m.Put16(ImageMaker::kLfanew + 24 + 68, 3);          // Subsystem
  m.Put16(0x1C + 2 * 3, 0xBEEF);                      // Reserved1 [3]
  m.Directory(1, 0x10, 0);                            // address without size: no node
  m.Directory(5, 0x250, 8);
  m.Put32(0x250, 0x1000);
  m.Put32(0x254, 8);
  return m;
}

TEST(PePages, HeaderPagesListTheirFieldsAtTheirWidths) {
  ImageMaker m = HeaderImage();
  Tree tree = BuildTree(m.bytes, "C:\\h.exe");
  ASSERT_EQ(tree.error, "");

  Page file = BuildPage(tree, 0);
  EXPECT_EQ(file.path, "C:\\h.exe");
  EXPECT_FALSE(file.fields || file.list);

  FieldTable dos = *PageOf(tree, "Dos header").fields;
  ASSERT_EQ(dos.rows.size(), 31u);
  EXPECT_EQ(dos.rows[0].Name, "e_magic");
  EXPECT_EQ(dos.rows[0].Value, "5A4D");
  EXPECT_EQ(dos.rows[17].Name, "Reserved1 [3]");
  EXPECT_EQ(dos.rows[17].Value, "BEEF");
  EXPECT_EQ(dos.rows[29].Name, "Reserved2 [9]");
  EXPECT_EQ(dos.rows[30].Name, "_lfanew");
  EXPECT_EQ(dos.rows[30].Value, "00000040");
  EXPECT_EQ(dos.rows[30].Digits, 8u);

  FieldTable nt = *PageOf(tree, "Nt header").fields;
  ASSERT_EQ(nt.rows.size(), 1u);
  EXPECT_EQ(nt.rows[0].Value, "00004550");
  EXPECT_EQ(nt.rows[0].Hint, "NT/VXD");

  FieldTable fh = *PageOf(tree, "File header").fields;
  EXPECT_EQ(Row(fh, "Machine").Hint, "Intel 386");
  EXPECT_EQ(Row(fh, "NumberOfSections").Value, "0001");
  EXPECT_EQ(Row(fh, "TimeDateStamp").Hint, "The time that the linker produced this file");
  EXPECT_EQ(Row(fh, "Characteristics").Hint,
            "File is executable  (i.e. no unresolved externel references)");

  FieldTable oh = *PageOf(tree, "Optional header").fields;
  ASSERT_EQ(oh.rows.size(), 30u + 32u);
  EXPECT_EQ(Row(oh, "MajorLinkerVersion").Value, "2A");
  EXPECT_EQ(Row(oh, "MajorLinkerVersion").Digits, 2u);
  EXPECT_EQ(Row(oh, "ImageBase").Value, "00400000");
  EXPECT_EQ(Row(oh, "MajorOperatingSystemVersiont").Digits, 4u);
  EXPECT_EQ(Row(oh, "Subsystem").Hint, "Image runs in the Windows character subsystem");
  EXPECT_EQ(Row(oh, "DllCharacteristics").Hint, "Unknown");
  const FieldRow& rva = oh.rows[30 + 2 * 5];
  const FieldRow& size = oh.rows[30 + 2 * 5 + 1];
  EXPECT_EQ(rva.Name, "Basereloc");
  EXPECT_EQ(rva.Value, "00000250");
  EXPECT_EQ(rva.Hint, "DataDirectory [Basereloc] VirtualAddress");
  EXPECT_EQ(size.Hint, "DataDirectory [Basereloc] Size");
  EXPECT_EQ(oh.rows.back().Name, "DataDirectory (15)");
}

TEST(PePages, SectionPagesShowTheWholeNameAndTheFlagTexts) {
  ImageMaker m = HeaderImage();
  Tree tree = BuildTree(m.bytes, "h.exe");
  ListTable list = *PageOf(tree, "Sections").list;
  EXPECT_EQ(list.captions.size(), 12u);
  EXPECT_EQ(list.captions[11], "Hint");
  EXPECT_THAT(list.editable, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_THAT(Texts(list.rows[0]),
              ElementsAre("ABCDEFGH", "00000100", "00000100", "00001000", "00000100", "00000200",
                          "00000000", "00000000", "0000", "0000", "60000020",
                          "Can be read.Can be executed as code.Executable code."));
  EXPECT_EQ(list.rows[0][8].digits, 4u);
  EXPECT_EQ(list.rows[0][0].digits, kTextDigits);

  FieldTable header = *PageOf(tree, "ABCDEFGH").fields;
  ASSERT_EQ(header.rows.size(), 10u);
  EXPECT_EQ(header.rows[0].Name, "PhysicalAddress");
  EXPECT_EQ(header.rows[1].Value, header.rows[0].Value);
  EXPECT_EQ(header.rows[9].Hint, "Can be read.Can be executed as code.Executable code.");
}

TEST(PePages, RelocationPagesAndEmptyLists) {
  ImageMaker m = HeaderImage();
  Tree tree = BuildTree(m.bytes, "h.exe");
  ListTable blocks = *PageOf(tree, "Basereloc").list;
  EXPECT_THAT(blocks.captions, ElementsAre("VirtualAddress", "SizeOfBlock", "Hint"));
  EXPECT_THAT(blocks.editable, ElementsAre(0, 1));
  ASSERT_EQ(blocks.rows.size(), 1u);
  EXPECT_THAT(Texts(blocks.rows[0]), ElementsAre("00001000", "00000008", ""));
  // A block of size 8: the caption row alone.
  ListTable entries = *PageOf(tree, "VA: 00001000 - S:00000008").list;
  EXPECT_THAT(entries.captions, ElementsAre("Address", "TypeReloc"));
  EXPECT_TRUE(entries.rows.empty());
}

// A 64-bit image's machine, magic and DIR64 relocations are named by the
// tree's width: the 64-bit edition names them, the 32-bit edition does not.
TEST(PePages, SixtyFourBitNamesFollowTheTreesWidth) {
  ImageMaker m(0x400);
  m.Put16(ImageMaker::kLfanew + 4, 0x8664);
  m.Put16(ImageMaker::kLfanew + 20, 240);
  m.Put16(ImageMaker::kLfanew + 24, 0x20B);
  // Relocation directory (index 5) at optional header offset 112 + 40.
  m.Put32(ImageMaker::kLfanew + 24 + 152, 0x300);
  m.Put32(ImageMaker::kLfanew + 24 + 156, 12);
  m.Put32(0x300, 0x1000);
  m.Put32(0x304, 12);
  m.Put16(0x308, 0xA010);
  m.Put16(0x30A, 0x3020);
  for (const testing::Amd64Names& c : testing::kAmd64Names) {
    SCOPED_TRACE(c.width.bits);
    Tree tree = BuildTree(m.bytes, "w.dll", c.width);
    ASSERT_EQ(tree.error, "");
    EXPECT_EQ(Row(*PageOf(tree, "File header").fields, "Machine").Hint, c.machine);
    EXPECT_EQ(Row(*PageOf(tree, "Optional header").fields, "Magic").Hint, c.magic);
    ListTable entries = *PageOf(tree, "VA: 00001000 - S:0000000C").list;
    ASSERT_EQ(entries.rows.size(), 2u);
    EXPECT_THAT(Texts(entries.rows[0]), ElementsAre("00001010", c.dir64));
    EXPECT_THAT(Texts(entries.rows[1]), ElementsAre("00001020", "HIGHLOW"));
  }
}

TEST(PePages, DirectoriesWithoutContentSayTheyAreInaccessible) {
  ImageMaker m(0x400);
  m.Directory(9, 0x300, 24);
  m.Directory(3, 0x300, 24);
  Tree tree = BuildTree(m.bytes, "x.dll");
  EXPECT_TRUE(PageOf(tree, "Tls").inaccessible);
  EXPECT_TRUE(PageOf(tree, "Exception").inaccessible);
  EXPECT_FALSE(PageOf(tree, "Optional header").inaccessible);
}

TEST(PePages, ExportAndImportPagesOfTheFixtures) {
  TS_NEED_PE_FIXTURES();
  Tree dll = LoadFixture("exports.dll");
  Page exports = PageOf(dll, "Export");
  EXPECT_EQ(exports.topHeight, 200);
  ASSERT_EQ(exports.fields->rows.size(), 11u);
  EXPECT_EQ(exports.fields->rows[5].Name, "Base");
  EXPECT_EQ(exports.fields->rows[5].Value, "00000001");
  EXPECT_EQ(exports.fields->rows[2].Digits, 4u);
  EXPECT_THAT(exports.list->captions, ElementsAre("EntryPoint", "Ordinal", "Name"));
  EXPECT_THAT(exports.list->editable, ElementsAre(0, 1));
  EXPECT_TRUE(exports.list->selectFirst);
  ASSERT_EQ(exports.list->rows.size(), 6u);
  EXPECT_EQ(exports.list->rows[3][1].text, "00000004");
  EXPECT_EQ(exports.list->rows[3][2].text, "exports.4");

  Tree exe = LoadFixture("user.exe");
  Page imports = PageOf(exe, "Import");
  EXPECT_THAT(imports.list->editable, ElementsAre(1, 2, 3, 4, 5));
  // The linker orders the imported modules as it likes; find ours.
  const auto row = std::find_if(imports.list->rows.begin(), imports.list->rows.end(),
                                [](const auto& r) { return r[0].text == "exports.dll"; });
  ASSERT_NE(row, imports.list->rows.end());
  EXPECT_EQ((*row)[6].text, "");
  Page module = PageOf(exe, "exports.dll");
  EXPECT_EQ(module.topHeight, 150);
  EXPECT_EQ(module.fields->rows[0].Hint,
            "Each of these pointers points to an IMAGE_IMPORT_BY_NAME structure");
  EXPECT_THAT(module.list->captions, ElementsAre("Hint/Ordinal", "Name"));
  EXPECT_THAT(Texts(module.list->rows[1]), ElementsAre("0005", "exports.5"));

  Page debug = PageOf(exe, "Debug");
  EXPECT_EQ(debug.list->captions[4], "_Type");
  EXPECT_EQ(debug.list->rows[0][8].text, "CODEVIEW");
  EXPECT_THAT(debug.list->editable, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
}

TEST(PePages, ResourcePagesOfTheFixture) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("user.exe");
  Page root = PageOf(tree, "Resource");
  ASSERT_EQ(root.list->rows.size(), 12u);
  EXPECT_EQ(root.list->rows[0][0].text, "AVI");
  EXPECT_EQ(root.list->rows[0][7].text, "This is directory");
  // Every row repeats the root directory's header: 3 named and 9 ID entries.
  EXPECT_EQ(root.list->rows[5][5].text, "0003");
  EXPECT_EQ(root.list->rows[5][6].text, "0009");
  EXPECT_THAT(root.list->editable, ElementsAre(1, 2, 3, 4, 5, 6));

  Page type = PageOf(tree, "RCDATA");
  EXPECT_EQ(type.topHeight, 150);
  EXPECT_EQ(type.fields->rows[0].Hint, "Always be 0");
  EXPECT_EQ(type.fields->rows[4].Value, "0003");  // the root holds the RCDATA entry
  EXPECT_TRUE(type.list->selectFirst);
  EXPECT_EQ(type.list->rows.size(), 4u);
  EXPECT_EQ(type.list->rows[0][5].text, "0003");  // RCDATA's own directory: 3 named
  EXPECT_FALSE(type.resourceData);

  const InfoNode& form = Node(tree, "TFORM1");
  Page data = BuildPage(tree, form.children[0]);
  ASSERT_TRUE(data.resourceData);
  const ResourceDataPage& d = *data.resourceData;
  EXPECT_THAT(d.top.captions, ElementsAre("OffsetToData", "Size", "CodePage", "Reserved", "Hint"));
  ASSERT_EQ(d.top.rows.size(), 1u);
  EXPECT_EQ(d.top.rows[0][4].text, "TFORM1");
  EXPECT_TRUE(d.top.editable.empty());
  EXPECT_EQ(d.parentText, "TFORM1");
  EXPECT_EQ(d.typeId, 10);
  EXPECT_FALSE(d.custom);
  ASSERT_TRUE(d.data);
  EXPECT_EQ(d.top.rows[0][1].text, IntToHex(d.data->size(), 8));
  EXPECT_EQ(d.top.rows[0][0].text, IntToHex(d.offsetToData, 8));
}

}  // namespace
}  // namespace ts::pe
