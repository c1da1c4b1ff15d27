// The reader on PE files built by the i686 toolchain: what it finds against
// what the fixture sources put there and against objdump's view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "base/hex_text.h"
#include "fixture_files.h"
#include "pe/pe_bytes.h"
#include "tree_helpers.h"

namespace ts::pe {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::ChildTexts;
using testing::FileBytes;
using testing::FixturePath;
using testing::LoadFixture;
using testing::Node;
using testing::Objdump;

std::vector<std::smatch> Matches(const std::string& text, const std::regex& re) {
  std::vector<std::smatch> all;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    all.push_back(*it);
  return all;
}

uint64_t Hex(const std::string& s) { return std::stoull(s, nullptr, 16); }

class PeFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(PeFixture, SectionsMatchObjdump) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture(GetParam());
  ASSERT_EQ(tree.error, "");
  const Bytes& optional = std::get<Bytes>(Node(tree, "Optional header").data);
  uint32_t imageBase = Dword(optional, 28);
  std::string dump = Objdump("-h", GetParam());
  auto rows = Matches(dump, std::regex(R"(\n +\d+ (\S+) +([0-9a-f]{8}) +([0-9a-f]{8}) +[0-9a-f]{8} +([0-9a-f]{8}))"));
  const auto& sections = std::get<SectionList>(Node(tree, "Sections").data).nodes;
  ASSERT_EQ(sections.size(), rows.size());
  ASSERT_FALSE(rows.empty());
  for (size_t i = 0; i < rows.size(); ++i) {
    const InfoNode& node = tree.nodes[sections[i]];
    const Bytes& h = std::get<Bytes>(node.data);
    EXPECT_EQ(node.text, rows[i][1].str().substr(0, 8));
    EXPECT_EQ(Dword(h, 8), Hex(rows[i][2])) << node.text;
    EXPECT_EQ(Dword(h, 12) + imageBase, Hex(rows[i][3])) << node.text;
    EXPECT_EQ(Dword(h, 20), Hex(rows[i][4])) << node.text;
  }
}

TEST_P(PeFixture, ImportsMatchObjdump) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture(GetParam());
  std::string dump = Objdump("-p", GetParam());
  std::vector<std::string> expected;
  std::istringstream lines(dump);
  std::string line;
  std::string module;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, std::regex(R"(DLL Name: (\S+))"))) {
      module = m[1];
      expected.push_back(module);
    } else if (!module.empty() && std::regex_match(line, m, std::regex(R"(\t[0-9a-f]+\t *(\d+)  (\S+).*)"))) {
      std::string name = m[2] == "<none>" ? ShortModuleName(module) + "." + m[1].str() : m[2].str();
      expected.push_back("  " + IntToHex(std::stoul(m[1]), 4) + " " + name);
    } else if (line.empty()) {
      module.clear();
    }
  }
  std::vector<std::string> got;
  if (testing::HasNode(tree, "Import"))
    for (const ImportPtr& i : std::get<ImportList>(Node(tree, "Import").data)) {
      got.push_back(i->ModuleName);
      for (const TInfImportName& n : i->names) got.push_back("  " + IntToHex(n.Hint, 4) + " " + n.Name);
    }
  EXPECT_THAT(got, ElementsAreArray(expected));
}

TEST_P(PeFixture, RelocationBlocksMatchObjdump) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture(GetParam());
  std::string dump = Objdump("-p", GetParam());
  std::vector<std::string> expected;
  for (const auto& m : Matches(dump, std::regex(R"(Virtual Address: ([0-9a-f]{8}) Chunk size \d+ \(0x([0-9a-f]+)\))")))
    expected.push_back("VA: " + IntToHex(Hex(m[1]), 8) + " - S:" + IntToHex(Hex(m[2]), 8));
  ASSERT_FALSE(expected.empty());
  EXPECT_THAT(ChildTexts(tree, Node(tree, "Basereloc")), ElementsAreArray(expected));
  const auto& first = *std::get<RelocPtr>(tree.nodes[Node(tree, "Basereloc").children[0]].data);
  EXPECT_EQ(first.entries.size(), (Dword(first.header, 4) - 8) / 2);
}

INSTANTIATE_TEST_SUITE_P(Files, PeFixture, ::testing::Values("exports.dll", "user.exe"));

TEST(PeFixtureExports, SlotsCarryTheirNamesOrShortNameAndOrdinal) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("exports.dll");
  ASSERT_EQ(tree.error, "");
  const auto& info = std::get<ExportInfo>(Node(tree, "Export").data);
  std::vector<std::string> got;
  for (const TInfExport& e : info.exports) got.push_back(IntToHex(e.Ordinal, 8) + " " + e.Name);
  EXPECT_THAT(got, ElementsAre("00000001 alpha", "00000002 beta", "00000003 delta",
                               "00000004 exports.4", "00000005 exports.5", "00000006 epsilon"));

  // objdump: the named slots and where the address table lies.
  std::string dump = Objdump("-p", "exports.dll");
  auto named = Matches(dump, std::regex(R"(\n\t\[ *(\d+)\] ([A-Za-z]\w*)(?=\n))"));
  ASSERT_EQ(named.size(), 4u);
  for (const auto& m : named) EXPECT_EQ(info.exports.at(std::stoul(m[1])).Name, m[2].str());
  std::smatch table;
  ASSERT_TRUE(std::regex_search(dump, table, std::regex(R"(Table Addresses\n\tExport Address Table \t\t([0-9a-f]{8}))")));
  // The first slot's file position is the table's RVA through its section.
  std::vector<SectionHeader> sections;
  for (size_t s : std::get<SectionList>(Node(tree, "Sections").data).nodes) {
    const Bytes& h = std::get<Bytes>(tree.nodes[s].data);
    sections.push_back({Dword(h, 12), Dword(h, 16), Dword(h, 20)});
  }
  int64_t delta;
  EXPECT_EQ(info.exports[0].SlotOffset, RvaToPointer(sections, static_cast<uint32_t>(Hex(table[1])), delta));
}

TEST(PeFixtureImports, ByNameAndByOrdinalFromTheFixtureDll) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("user.exe");
  const auto& module = *std::get<ImportPtr>(Node(tree, "exports.dll").data);
  std::vector<std::string> got;
  for (const TInfImportName& n : module.names) got.push_back(IntToHex(n.Hint, 4) + " " + n.Name);
  EXPECT_THAT(got, ElementsAre("0001 alpha", "0005 exports.5"));
}

TEST(PeFixtureOther, DebugAndTlsDirectoriesAreRead) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("user.exe");
  ASSERT_EQ(tree.error, "");
  const auto& debug = std::get<DebugList>(Node(tree, "Debug").data);
  ASSERT_EQ(debug.entries.size(), 1u);
  EXPECT_EQ(Dword(debug.entries[0], 12), 2u);  // the build id is a CodeView entry
  const Bytes& tls = std::get<Bytes>(Node(tree, "Tls").data);
  ASSERT_EQ(tls.size(), 16u);
  const Bytes& optional = std::get<Bytes>(Node(tree, "Optional header").data);
  // Start and end of the TLS raw data are addresses inside the image.
  EXPECT_GT(Dword(tls, 0), Dword(optional, 28));
  EXPECT_GT(Dword(tls, 4), Dword(tls, 0));
}

// The resources of resources.rc, in the walk's order.
TEST(PeFixtureResources, TreeHoldsEveryResourceOfTheScript) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("user.exe");
  ASSERT_EQ(tree.error, "");
  EXPECT_THAT(ChildTexts(tree, Node(tree, "Resource")),
              ElementsAre("AVI", "MYTYPE", "TEXT", "CURSOR", "BITMAP", "ICON", "MENU", "STRING",
                          "RCDATA", "GROUP CURSOR", "GROUP ICON", "VERSION"));
  EXPECT_THAT(ChildTexts(tree, Node(tree, "RCDATA")),
              ElementsAre("DESCRIPTION", "PACKAGEINFO", "TFORM1", "24"));
  EXPECT_THAT(ChildTexts(tree, Node(tree, "STRING")), ElementsAre("1", "2"));
  EXPECT_THAT(ChildTexts(tree, Node(tree, "AVI")), ElementsAre("CLIP", "5"));
}

const TInfResource& Leaf(const Tree& tree, const std::string& type, const std::string& name) {
  static const ResourcePtr kNone = std::make_shared<TInfResource>();
  const auto* r = std::get_if<ResourcePtr>(&tree.nodes[testing::LeafIndex(tree, type, name)].data);
  return r != nullptr ? **r : *kNone;
}

Bytes Slice(const Bytes& b, size_t from, size_t count = std::string::npos) {
  return Bytes(b.begin() + from, count == std::string::npos ? b.end() : b.begin() + from + count);
}

TEST(PeFixtureResources, DataIsTheBytesTheScriptNamed) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("user.exe");
  struct Case {
    const char* type;
    const char* name;
    Bytes expected;
  };
  Bytes ico = FileBytes(FixturePath("fixture.ico"));
  Bytes cur = FileBytes(FixturePath("fixture.cur"));
  Bytes bmp = FileBytes(FixturePath("fixture.bmp"));
  Bytes hotSpot = {3, 0, 5, 0};
  Bytes cursor = hotSpot;
  Bytes cursorImage = Slice(cur, 22);
  cursor.insert(cursor.end(), cursorImage.begin(), cursorImage.end());
  const Case cases[] = {
      {"ICON", "1", Slice(ico, 22)},
      {"CURSOR", "1", cursor},
      {"BITMAP", "2", Slice(bmp, 14)},
      {"RCDATA", "TFORM1", FileBytes(FixturePath("form.tpf0"))},
      {"RCDATA", "PACKAGEINFO", FileBytes(FixturePath("package.bin"))},
      {"AVI", "CLIP", FileBytes(FixturePath("clip.avi"))},
      {"TEXT", "NOTES", Bytes{'l', 'i', 'n', 'e', ' ', 'o', 'n', 'e', '\r', '\n',
                              'l', 'i', 'n', 'e', ' ', 't', 'w', 'o', '\r', '\n'}},
  };
  for (const Case& c : cases) {
    const TInfResource& r = Leaf(tree, c.type, c.name);
    ASSERT_TRUE(r.Data) << c.type << "/" << c.name;
    EXPECT_EQ(*r.Data, c.expected) << c.type << "/" << c.name;
    EXPECT_EQ(Dword(r.DataEntry, 4), c.expected.size());
  }
}

TEST(PeFixtureResources, CustomFlagTypeIdAndTypeName) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("user.exe");
  struct Case {
    const char* type;
    const char* name;
    bool custom;
    const char* typeName;
    uint16_t typeId;  // 0: the low bits of the type's name offset
  };
  const Case cases[] = {
      {"TEXT", "NOTES", true, "TEXT", 0},     {"AVI", "CLIP", true, "AVI", 0},
      {"AVI", "5", false, "AVI", 0},          {"MYTYPE", "HELLO", true, "MYTYPE", 0},
      {"RCDATA", "TFORM1", false, "RCDATA", 10}, {"ICON", "1", false, "ICON", 3},
      {"STRING", "2", false, "STRING", 6},    {"VERSION", "1", false, "VERSION", 16},
      {"GROUP ICON", "3", false, "GROUP ICON", 14},
  };
  for (const Case& c : cases) {
    const TInfResource& r = Leaf(tree, c.type, c.name);
    EXPECT_EQ(r.Custom, c.custom) << c.type << "/" << c.name;
    EXPECT_EQ(r.TypeName, c.typeName) << c.type << "/" << c.name;
    uint16_t typeId = c.typeId;
    if (typeId == 0) {
      const auto& type = *std::get<ResourcePtr>(Node(tree, c.type).data);
      typeId = static_cast<uint16_t>(Dword(type.Entry, 0));
    }
    EXPECT_EQ(r.TypeId, typeId) << c.type << "/" << c.name;
    EXPECT_EQ(r.Text, "1033");
    EXPECT_EQ(r.Level, 2);
  }
}

}  // namespace
}  // namespace ts::pe
