// The data pages of the fixture's resources: the view chosen for each and
// the text decoded from it, against what resources.rc put there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixture_files.h"
#include "pe/pe_pages.h"
#include "pe/resource_data.h"
#include "tree_helpers.h"

namespace ts::pe {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::LoadFixture;
using testing::Node;

// The view of the language entry under type/name.
ResourceDataView ViewOf(const Tree& tree, const std::string& type, const std::string& name) {
  Page page = BuildPage(tree, testing::LeafIndex(tree, type, name));
  EXPECT_TRUE(page.resourceData && page.resourceData->data) << type << "/" << name;
  if (!page.resourceData || !page.resourceData->data) return {};
  const ResourceDataPage& d = *page.resourceData;
  return ChooseResourceDataView(d.custom, d.typeName, d.typeId, d.parentText, *d.data);
}

TEST(PeFixtureData, EachResourceGetsTheViewOfItsKind) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("user.exe");
  const struct {
    const char* type;
    const char* name;
    ResourceViewKind kind;
  } cases[] = {
      {"CURSOR", "1", ResourceViewKind::Cursor}, {"BITMAP", "2", ResourceViewKind::Bitmap},
      {"ICON", "1", ResourceViewKind::Icon},     {"MENU", "4", ResourceViewKind::Text},
      {"STRING", "1", ResourceViewKind::Text},   {"GROUP CURSOR", "1", ResourceViewKind::Text},
      {"GROUP ICON", "3", ResourceViewKind::Text}, {"VERSION", "1", ResourceViewKind::Text},
      {"RCDATA", "PACKAGEINFO", ResourceViewKind::Text},
      {"RCDATA", "DESCRIPTION", ResourceViewKind::Text},
      {"RCDATA", "TFORM1", ResourceViewKind::Text}, {"RCDATA", "24", ResourceViewKind::Hex},
      {"TEXT", "NOTES", ResourceViewKind::Text},  {"AVI", "CLIP", ResourceViewKind::Avi},
      // An ID of 16 or less under the AVI type clears the custom flag.
      {"AVI", "5", ResourceViewKind::Hex},        {"MYTYPE", "HELLO", ResourceViewKind::Hex},
  };
  for (const auto& c : cases) {
    ResourceDataView view = ViewOf(tree, c.type, c.name);
    EXPECT_EQ(view.kind, c.kind) << c.type << "/" << c.name;
    EXPECT_FALSE(view.failed) << c.type << "/" << c.name;
  }
}

TEST(PeFixtureData, DecodedTextsAreWhatTheScriptSays) {
  TS_NEED_PE_FIXTURES();
  Tree tree = LoadFixture("user.exe");
  EXPECT_THAT(ViewOf(tree, "MENU", "4").lines,
              ElementsAre("MENUITEM \"&Help\",  103", "POPUP \"&File\"", "ENDPOPUP",
                          "MENUITEM \"&Open\",  101", "MENUITEM SEPARATOR", "POPUP \"Recent\"",
                          "ENDPOPUP", "MENUITEM \"One\",  102", "ENDPOPUP"));
  EXPECT_THAT(ViewOf(tree, "STRING", "1").lines,
              ElementsAre("1,  \"First string\"", "2,  \"Second string\""));
  EXPECT_THAT(ViewOf(tree, "STRING", "2").lines, ElementsAre("17,  \"Block two\""));
  EXPECT_THAT(ViewOf(tree, "GROUP ICON", "3").lines,
              ElementsAre("32 X 32 4 Bit(s); Icon Ordinal: 1"));
  EXPECT_THAT(ViewOf(tree, "GROUP CURSOR", "1").lines,
              ElementsAre("32 X 32 1 Bit(s); Cursor Ordinal: 1"));
  std::vector<std::string> version = ViewOf(tree, "VERSION", "1").lines;
  EXPECT_THAT(version, Contains("Name: VS_VERSION_INFO"));
  EXPECT_THAT(version, Contains("FileVersion: 1.2.3.4"));
  EXPECT_THAT(version, Contains("ProductVersion: 5.6.7.8"));
  EXPECT_THAT(version, Contains("FileOS: NT_WINDOWS32"));
  EXPECT_THAT(version, Contains("FileType: APP"));
  EXPECT_THAT(ViewOf(tree, "RCDATA", "DESCRIPTION").lines, ElementsAre("Fixture package"));
  std::vector<std::string> package = ViewOf(tree, "RCDATA", "PACKAGEINFO").lines;
  EXPECT_THAT(package, Contains("Flags: 10 RequiresCount: 2"));
  EXPECT_THAT(package, Contains("B2\t\tvcl"));
  EXPECT_THAT(package, Contains("10\t55\t\tUnit2"));
  std::vector<std::string> form = ViewOf(tree, "RCDATA", "TFORM1").lines;
  ASSERT_FALSE(form.empty());
  EXPECT_EQ(form.front(), "object Form1: TForm1");
  EXPECT_THAT(form, Contains(::testing::HasSubstr("object Button1: TButton")));
  EXPECT_THAT(ViewOf(tree, "TEXT", "NOTES").lines, ElementsAre("line one", "line two"));
}

}  // namespace
}  // namespace ts::pe
