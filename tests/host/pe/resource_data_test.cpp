#include "pe/resource_data.h"
#include "pe/resource_hex_view.h"

#include "base/hex_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ts::pe {
namespace {

using ::testing::ElementsAre;

// Little-endian resource bytes built field by field.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
  Bytes& u32(uint32_t v) {
    return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16));
  }
  Bytes& text(std::string_view s) {  // bytes, no terminator
    for (char c : s) u8(static_cast<uint8_t>(c));
    return *this;
  }
  Bytes& ztext(std::string_view s) { return text(s).u8(0); }
  Bytes& wide(std::u16string_view s) {  // UTF-16, no terminator
    for (char16_t c : s) u16(c);
    return *this;
  }
  Bytes& zwide(std::u16string_view s) { return wide(s).u16(0); }
  Bytes& pad4() {
    while (b.size() % 4) u8(0);
    return *this;
  }
  Bytes& zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  uint32_t at32(size_t pos) const {
    return b[pos] | b[pos + 1] << 8 | b[pos + 2] << 16 | uint32_t{b[pos + 3]} << 24;
  }
  void set16(size_t pos, uint16_t v) {
    b[pos] = static_cast<uint8_t>(v);
    b[pos + 1] = static_cast<uint8_t>(v >> 8);
  }
  std::span<const uint8_t> span() const { return b; }
};

uint32_t U32At(const std::vector<uint8_t>& v, size_t pos) {
  return v[pos] | v[pos + 1] << 8 | v[pos + 2] << 16 | uint32_t{v[pos + 3]} << 24;
}

// --- BitmapFile -----------------------------------------------------------

Bytes InfoHeader(uint32_t size, uint16_t bitCount, uint32_t compression, uint32_t colours) {
  Bytes h;
  h.u32(size).u32(16).u32(16).u16(1).u16(bitCount).u32(compression).u32(0).u32(0).u32(0);
  h.u32(colours).u32(0);
  return h.zeros(size - 40);
}

Bytes CoreHeader(uint16_t bitCount) {
  return Bytes().u32(12).u16(16).u16(16).u16(1).u16(bitCount);
}

struct BitmapCase {
  const char* name;
  Bytes header;
  uint32_t bitsOffset;
};

TEST(BitmapFileTest, HeaderPointsPastTheColourTable) {
  const BitmapCase cases[] = {
      {"8 bit, colour count 0", InfoHeader(40, 8, 0, 0), 14 + 40 + 4 * 256},
      {"4 bit, 5 colours", InfoHeader(40, 4, 0, 5), 14 + 40 + 4 * 5},
      {"1 bit", InfoHeader(40, 1, 0, 0), 14 + 40 + 8},
      {"24 bit", InfoHeader(40, 24, 0, 0), 14 + 40},
      {"core header, 8 bit", CoreHeader(8), 14 + 12 + 3 * 256},
      {"core header, 4 bit", CoreHeader(4), 14 + 12 + 3 * 16},
      {"core header, 24 bit", CoreHeader(24), 14 + 12},
      {"16 bit with colour masks", InfoHeader(40, 16, 3, 0), 14 + 40 + 12},
      {"version 5 header, 32 bit", InfoHeader(124, 32, 3, 0), 14 + 124},
  };
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes data = c.header;
    data.zeros(64);  // pixels
    std::vector<uint8_t> file = BitmapFile(data.span());
    ASSERT_EQ(file.size(), data.b.size() + 14);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32At(file, 2), data.b.size() + 14);
    EXPECT_EQ(U32At(file, 6), 0u);
    EXPECT_EQ(U32At(file, 10), c.bitsOffset);
    EXPECT_TRUE(std::equal(data.b.begin(), data.b.end(), file.begin() + 14));
  }
}

TEST(BitmapFileTest, TruncatedHeaderIsRefused) {
  EXPECT_THROW(BitmapFile(Bytes().u16(40).span()), EResourceFormat);
  Bytes cut = InfoHeader(40, 8, 0, 0);
  cut.b.resize(30);  // ends before the colour count
  EXPECT_THROW(BitmapFile(cut.span()), EResourceFormat);
  Bytes core = CoreHeader(8);
  core.b.resize(11);
  EXPECT_THROW(BitmapFile(core.span()), EResourceFormat);
}

TEST(IconFileTest, OneImageDirectoryBeforeTheImage) {
  Bytes image = InfoHeader(40, 4, 0, 0);
  image.set16(8, 64);  // height counts the image and its mask
  image.zeros(32 * 32 / 2 + 32 * 4);
  image.b[4] = 32;
  std::vector<uint8_t> file = IconFile(image.span());
  ASSERT_EQ(file.size(), image.b.size() + 22);
  EXPECT_THAT(std::vector<uint8_t>(file.begin(), file.begin() + 14),
              ElementsAre(0, 0, 1, 0, 1, 0, 32, 32, 16, 0, 1, 0, 4, 0));
  EXPECT_EQ(U32At(file, 14), image.b.size());
  EXPECT_EQ(U32At(file, 18), 22u);
  EXPECT_TRUE(std::equal(image.b.begin(), image.b.end(), file.begin() + 22));
}

TEST(IconFileTest, PngImageTakesItsSizeFromTheImageHeader) {
  Bytes png;
  png.u8(0x89).text("PNG\r\n\x1a\n").u32(0x0D000000).text("IHDR");
  png.u8(0).u8(0).u8(1).u8(0);  // width 256, big-endian
  png.u8(0).u8(0).u8(0).u8(48);
  std::vector<uint8_t> file = IconFile(png.span());
  EXPECT_EQ(file[6], 0);   // 256 is written as 0
  EXPECT_EQ(file[7], 48);
  EXPECT_EQ(file[12], 32);  // bit count
}

// --- MenuText ---------------------------------------------------------------

TEST(MenuTextTest, NestedPopupsSeparatorsAndEndFlags) {
  Bytes menu;
  menu.u32(0);
  menu.u16(0x10).zwide(u"&File");
  menu.u16(0).u16(100).zwide(u"&Open");
  menu.u16(0).u16(0).zwide(u"");
  menu.u16(0x10).zwide(u"Recent");
  menu.u16(0x80).u16(101).zwide(u"a.txt");
  menu.u16(0x80).u16(102).zwide(u"E&xit");
  menu.u16(0x90).zwide(u"Help");  // last top-level item: a pop-up with the end flag
  menu.u16(0x80).u16(200).zwide(u"About\tF1");
  EXPECT_THAT(MenuText(menu.span()),
              ElementsAre("POPUP \"&File\"", "MENUITEM \"&Open\",  100", "MENUITEM SEPARATOR",
                          "POPUP \"Recent\"", "MENUITEM \"a.txt\",  101", "ENDPOPUP",
                          "MENUITEM \"E&xit\",  102", "ENDPOPUP", "POPUP \"Help\"", "ENDPOPUP",
                          "MENUITEM \"About\tF1\",  200", "ENDPOPUP"));
}

TEST(MenuTextTest, CutShortItemIsRefused) {
  Bytes menu;
  menu.u32(0).u16(0).u16(100).wide(u"Open");  // no terminator
  EXPECT_THROW(MenuText(menu.span()), EResourceFormat);
  EXPECT_THROW(MenuText(Bytes().u16(0).span()), EResourceFormat);
  EXPECT_THAT(MenuText(Bytes().u32(0).span()), ElementsAre());
}

// --- StringTableText --------------------------------------------------------

Bytes StringBlock(std::initializer_list<std::pair<int, std::u16string>> slots) {
  Bytes block;
  for (int i = 0; i < 16; ++i) {
    const std::u16string* s = nullptr;
    for (auto& [slot, text] : slots)
      if (slot == i) s = &text;
    if (s) {
      block.u16(static_cast<uint16_t>(s->size())).wide(*s);
    } else {
      block.u16(0);
    }
  }
  return block;
}

TEST(StringTableTextTest, NumbersSlotsFromTheBlockId) {
  Bytes block = StringBlock({{0, u"First"}, {3, u"Caf\u00e9 \u20ac \u0416"}, {15, u"Last"}});
  EXPECT_THAT(StringTableText(block.span(), 1),
              ElementsAre("0,  \"First\"", "3,  \"Caf\u00e9 \u20ac \u0416\"", "15,  \"Last\""));
  EXPECT_THAT(StringTableText(block.span(), 7),
              ElementsAre("96,  \"First\"", "99,  \"Caf\u00e9 \u20ac \u0416\"", "111,  \"Last\""));
}

TEST(StringTableTextTest, CutShortBlockIsRefused) {
  Bytes block = StringBlock({{15, u"Last"}});
  block.b.resize(block.b.size() - 2);
  EXPECT_THROW(StringTableText(block.span(), 1), EResourceFormat);
}

// --- GroupText --------------------------------------------------------------

Bytes Group(uint16_t type, uint16_t count) { return Bytes().u16(0).u16(type).u16(count); }

Bytes& IconEntry(Bytes& g, uint8_t width, uint16_t bitCount, uint16_t id) {
  return g.u8(width).u8(width).u8(0).u8(0).u16(1).u16(bitCount).u32(744).u16(id);
}

TEST(GroupTextTest, IconAndCursorEntries) {
  Bytes icons = Group(1, 2);
  IconEntry(icons, 32, 4, 1);
  IconEntry(icons, 16, 8, 2);
  EXPECT_THAT(GroupText(icons.span(), GroupKind::Icon),
              ElementsAre("32 X 32 4 Bit(s); Icon Ordinal: 1", "16 X 16 8 Bit(s); Icon Ordinal: 2"));

  Bytes cursors = Group(2, 2);
  cursors.u16(300).u16(600).u16(1).u16(1).u32(308).u16(5);  // widths above 255 need the word
  cursors.u16(32).u16(64).u16(1).u16(24).u32(308).u16(6);
  EXPECT_THAT(GroupText(cursors.span(), GroupKind::Cursor),
              ElementsAre("300 X 300 1 Bit(s); Cursor Ordinal: 5",
                          "32 X 32 24 Bit(s); Cursor Ordinal: 6"));
}

TEST(GroupTextTest, FirstEntryIsListedEvenWithCountZero) {
  Bytes g = Group(1, 0);
  IconEntry(g, 48, 32, 9);
  EXPECT_THAT(GroupText(g.span(), GroupKind::Icon),
              ElementsAre("48 X 48 32 Bit(s); Icon Ordinal: 9"));
}

TEST(GroupTextTest, CountBeyondTheDataIsRefused) {
  Bytes g = Group(1, 3);
  IconEntry(g, 32, 4, 1);
  EXPECT_THROW(GroupText(g.span(), GroupKind::Icon), EResourceFormat);
  EXPECT_THROW(GroupText(Group(1, 0).span(), GroupKind::Icon), EResourceFormat);
}

// --- VersionText ------------------------------------------------------------

struct Fixed {
  uint32_t flags = 0, os = 0x40004, type = 1, subtype = 0;
};

// A version resource: root block with key, fixed file information and one
// child block after it.
Bytes VersionResource(std::u16string_view key, const Fixed& f, uint16_t valueLength = 52) {
  Bytes v;
  v.u16(0).u16(valueLength).u16(0).zwide(key).pad4();
  v.u32(0xFEEF04BD).u32(0x00010000);
  v.u32(0x00020003).u32(0x00040005);  // file version 2.3.4.5
  v.u32(0x00060007).u32(0x00080009);  // product version 6.7.8.9
  v.u32(0x0000003F).u32(f.flags).u32(f.os).u32(f.type).u32(f.subtype).u32(0).u32(0);
  v.pad4();
  size_t child = v.b.size();
  v.u16(0).u16(0).u16(1).zwide(u"StringFileInfo").pad4();
  v.set16(child, static_cast<uint16_t>(v.b.size() - child));
  v.set16(0, static_cast<uint16_t>(v.b.size()));
  return v;
}

TEST(VersionTextTest, FixedFileInformationOfTheRootBlock) {
  Bytes v = VersionResource(u"VS_VERSION_INFO", {});
  std::string length = "Length: " + IntToHex(v.b.size(), 4);
  EXPECT_THAT(VersionText(v.span()),
              ElementsAre(length, "ValueLength: 0034", "Type: 0000", "Name: VS_VERSION_INFO", "",
                          "FixedFileInfo:", "Signature: FEEF04BD", "StrucVersion: 1.0",
                          "FileVersion: 2.3.4.5", "ProductVersion: 6.7.8.9",
                          "FileFlagsMask: 0.63", "FileFlags: UNKNOWN", "FileOS: NT_WINDOWS32",
                          "FileType: APP", "FileSubtype: UNKNOWN",
                          "FileDate: 00:00:00  00.00.0000"));
}

TEST(VersionTextTest, ValueFollowsTheKeyAtTheNextFourByteBoundary) {
  // Key "V": 6 + 4 bytes, so the value starts at 12 rather than 10.
  std::vector<std::string> lines = VersionText(VersionResource(u"V", {}).span());
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[3], "Name: V");
  EXPECT_EQ(lines[6], "Signature: FEEF04BD");
  EXPECT_EQ(lines[8], "FileVersion: 2.3.4.5");
}

TEST(VersionTextTest, NameTables) {
  struct Case {
    Fixed fixed;
    const char *flags, *os, *type, *subtype;
  };
  const Case cases[] = {
      {{1, 0, 0, 0}, "DEBUG", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
      {{32, 0x10001, 2, 10}, "SPECIALBUILD", "DOS_WINDOWS16", "DLL", "COMM"},
      {{3, 0x30003, 7, 7}, "UNKNOWN", "OS232_PM32", "STATIC_LIB", "SYSTEM"},
      {{16, 0x40000, 3, 1}, "INFOINFERRED", "NT", "DRV", "PRINTER"},
      {{64, 0x50000, 6, 11}, "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = VersionText(VersionResource(u"VS_VERSION_INFO", c.fixed).span());
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[11], std::string("FileFlags: ") + c.flags);
    EXPECT_EQ(lines[12], std::string("FileOS: ") + c.os);
    EXPECT_EQ(lines[13], std::string("FileType: ") + c.type);
    EXPECT_EQ(lines[14], std::string("FileSubtype: ") + c.subtype);
  }
}

TEST(VersionTextTest, MalformedRootBlockGivesTheHeaderLinesOnly) {
  struct Case {
    const char* name;
    Bytes data;
  };
  Bytes tooLong = VersionResource(u"VS_VERSION_INFO", {});
  tooLong.set16(0, static_cast<uint16_t>(tooLong.b.size() + 4));
  Bytes noValue = VersionResource(u"VS_VERSION_INFO", {}, 0);
  Bytes shortValue = VersionResource(u"VS_VERSION_INFO", {}, 40);
  Bytes valuePastBlock = VersionResource(u"VS_VERSION_INFO", {});
  valuePastBlock.set16(0, 60);  // the block ends inside the fixed information
  Bytes keyUnterminated;
  keyUnterminated.u16(14).u16(52).u16(0).wide(u"VSVS");
  const Case cases[] = {{"length past the data", tooLong},
                        {"no value", noValue},
                        {"value shorter than the fixed information", shortValue},
                        {"value past the block", valuePastBlock},
                        {"key without terminator", keyUnterminated}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = VersionText(c.data.span());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 8), "Length: ");
  }
  EXPECT_THROW(VersionText(Bytes().u16(1).u16(2).span()), EResourceFormat);
}

// --- PackageText ------------------------------------------------------------

TEST(PackageTextTest, RequiredPackagesAndUnits) {
  Bytes p;
  p.u32(0x8010).u32(2);
  p.u8(0x1F).ztext("rtl").u8(0x0A).ztext("vcl");
  p.u32(2);
  p.u8(0x11).u8(0x03).ztext("Unit1");
  p.u8(0x00).u8(0xC4).ztext("SysInit");
  EXPECT_THAT(PackageText(p.span()),
              ElementsAre("Flags: 8010 RequiresCount: 2", "", "Packages:", "HashCode\tName",
                          std::string(44, '-'), "1F\t\trtl", "A\t\tvcl", "", "Units:",
                          "Flags\tHashCode\tName", std::string(60, '-'), "11\t03\t\tUnit1",
                          "00\tC4\t\tSysInit"));
}

TEST(PackageTextTest, NoPackagesNoUnits) {
  EXPECT_THAT(PackageText(Bytes().u32(0xAB).u32(0).u32(0).span()),
              ElementsAre("Flags: AB RequiresCount: 0"));
}

TEST(PackageTextTest, CutShortListsAreRefused) {
  EXPECT_THROW(PackageText(Bytes().u32(0).u32(1).u8(1).text("rtl").span()), EResourceFormat);
  EXPECT_THROW(PackageText(Bytes().u32(0).u32(0).u32(2).u8(0).u8(0).ztext("A").span()),
               EResourceFormat);
  EXPECT_THROW(PackageText(Bytes().u32(0).u32(0).span()), EResourceFormat);
}

// --- DescriptionText, lines --------------------------------------------------

TEST(DescriptionTextTest, ZeroTerminatedTextSplitAtItsLineBreaks) {
  Bytes d;
  d.zwide(u"First line\r\nSecond\nThird\u00e9").wide(u"after the end");
  EXPECT_THAT(DescriptionText(d.span()), ElementsAre("First line", "Second", "Third\u00e9"));
  Bytes noTerminator;
  noTerminator.wide(u"Whole").u8('x');  // odd trailing byte
  EXPECT_THAT(DescriptionText(noTerminator.span()), ElementsAre("Whole"));
  // Every character comes whole, one made of a surrogate pair too.
  EXPECT_THAT(DescriptionText(Bytes().zwide(u"a\u0416b\U0001F600c").span()),
              ElementsAre("a\u0416b\U0001F600c"));
}

TEST(SplitLinesTest, BreaksAtCrLfCrAndLf) {
  EXPECT_THAT(SplitLines("a\r\nb\rc\nd\n"), ElementsAre("a", "b", "c", "d"));
  EXPECT_THAT(SplitLines("\n\r\nx"), ElementsAre("", "", "x"));
  EXPECT_THAT(SplitLines(""), ElementsAre());
}

// --- The view of the data page -----------------------------------------------

Bytes Tpf0Form() {
  Bytes s;
  s.text("TPF0").u8(6).text("TForm1").u8(5).text("Form1");
  s.u8(4).text("Left").u8(2).u8(10).u8(0).u8(0);
  return s;
}

Bytes IconGroup() {
  Bytes g = Group(1, 1);
  return IconEntry(g, 32, 4, 1);
}

Bytes Icon() {
  Bytes image = InfoHeader(40, 4, 0, 0);
  return image.zeros(64);
}

Bytes CursorGroup() {
  Bytes g = Group(2, 1);
  return g.u16(32).u16(64).u16(1).u16(1).u32(308).u16(1);
}

Bytes Menu() { return Bytes().u32(0).u16(0x80).u16(1).zwide(u"Item"); }

Bytes Package() {
  return Bytes().u32(1).u32(0).u32(0);
}

struct ViewCase {
  const char* name;
  bool custom;
  const char* typeName;
  uint16_t typeId;
  const char* parent;
  Bytes data;
  ResourceViewKind kind;
  std::string_view filter;
  bool failed = false;
};

TEST(ChooseResourceDataViewTest, ViewByTypeAndData) {
  using K = ResourceViewKind;
  const Bytes text = Bytes().text("line 1\r\nline 2");
  const Bytes blankStrings = StringBlock({});
  const Bytes blankDescription = Bytes().zwide(u" \r\n ");
  const Bytes someBytes = Bytes().u32(0x12345678).u32(0);
  const ViewCase cases[] = {
      {"custom TEXT", true, "TEXT", 1, "1", text, K::Text, kTextFilter},
      {"custom REGINST", true, "REGINST", 12, "1", text, K::Text, kTextFilter},
      {"custom type names are case-sensitive", true, "Text", 1, "1", text, K::Hex,
       kAllFilesFilter},
      {"custom AVI", true, "AVI", 7, "1", someBytes, K::Avi, kVideoFilter},
      {"custom other", true, "MYTYPE", 4, "1", Menu(), K::Hex, kAllFilesFilter},
      {"AVI with a small ID is no custom type", false, "AVI", 24, "1", someBytes, K::Hex,
       kAllFilesFilter},
      {"cursor", false, "CURSOR", 1, "1", someBytes, K::Cursor, ""},
      {"bitmap", false, "BITMAP", 2, "1", InfoHeader(40, 24, 0, 0), K::Bitmap, kBitmapFilter},
      {"bitmap cut short", false, "BITMAP", 2, "1", Bytes().u32(40), K::Hex, kAllFilesFilter,
       true},
      {"icon", false, "ICON", 3, "1", Icon(), K::Icon, kIconFilter},
      {"icon too short to save", false, "ICON", 3, "1", Bytes().u32(40), K::Icon, ""},
      {"menu", false, "MENU", 4, "1", Menu(), K::Text, kTextFilter},
      {"menu cut short", false, "MENU", 4, "1", Bytes().u32(0).u16(0), K::Hex, kAllFilesFilter,
       true},
      {"dialog", false, "DIALOG", 5, "1", someBytes, K::Hex, kAllFilesFilter},
      {"string table", false, "STRING", 6, "7", StringBlock({{1, u"x"}}), K::Text, kTextFilter},
      {"empty string table", false, "STRING", 6, "7", blankStrings, K::Hex, kAllFilesFilter},
      {"string table under a named entry", false, "STRING", 6, "NAMES",
       StringBlock({{1, u"x"}}), K::Hex, kAllFilesFilter, true},
      {"font directory", false, "FONTDIR", 7, "1", someBytes, K::Hex, kAllFilesFilter},
      {"font", false, "FONT", 8, "1", someBytes, K::Hex, kAllFilesFilter},
      {"accelerators", false, "ACCELERATORS", 9, "1", someBytes, K::Hex, kAllFilesFilter},
      {"rcdata", false, "RCDATA", 10, "1", someBytes, K::Hex, kAllFilesFilter},
      {"rcdata form", false, "RCDATA", 10, "TFORM1", Tpf0Form(), K::Text, kTextFilter},
      {"message table", false, "MESSAGETABLE", 11, "1", someBytes, K::Hex, kAllFilesFilter},
      {"cursor group", false, "GROUP CURSOR", 12, "1", CursorGroup(), K::Text, kTextFilter},
      {"cursor group cut short", false, "GROUP CURSOR", 12, "1", Group(2, 1), K::Hex,
       kAllFilesFilter, true},
      {"unknown 13", false, "Unknown (13)", 13, "1", someBytes, K::Hex, kAllFilesFilter},
      {"icon group", false, "GROUP ICON", 14, "1", IconGroup(), K::Text, kTextFilter},
      {"unknown 15", false, "Unknown (15)", 15, "1", someBytes, K::Hex, kAllFilesFilter},
      {"version", false, "VERSION", 16, "1", VersionResource(u"VS_VERSION_INFO", {}), K::Text,
       kTextFilter},
      {"version too short for its header", false, "VERSION", 16, "1", Bytes().u16(8), K::Hex,
       kAllFilesFilter, true},
      {"manifest", false, "24", 24, "1", text, K::Hex, kAllFilesFilter},
      {"package information", false, "RCDATA", 10, "PACKAGEINFO", Package(), K::Text,
       kTextFilter},
      {"package information cut short", false, "RCDATA", 10, "PACKAGEINFO", Bytes().u32(1),
       K::Hex, kAllFilesFilter, true},
      {"description", false, "RCDATA", 10, "DESCRIPTION", Bytes().zwide(u"About"), K::Text,
       kTextFilter},
      {"blank description", false, "RCDATA", 10, "DESCRIPTION", blankDescription, K::Hex,
       kAllFilesFilter},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResourceDataView view = ChooseResourceDataView(c.custom, c.typeName, c.typeId, c.parent,
                                                   c.data.span());
    EXPECT_EQ(view.kind, c.kind);
    EXPECT_EQ(view.saveFilter, c.filter);
    EXPECT_EQ(view.failed, c.failed);
    EXPECT_EQ(view.failureText, c.failed ? "Unknown format." : "");
    EXPECT_EQ(view.fontAction, c.kind == K::Text || c.kind == K::Hex);
    if (c.kind == K::Text) {
      EXPECT_FALSE(view.lines.empty());
    } else {
      EXPECT_TRUE(view.lines.empty());
    }
  }
}

TEST(ChooseResourceDataViewTest, EmptyDataHasNoView) {
  ResourceDataView view = ChooseResourceDataView(false, "BITMAP", 2, "1", {});
  EXPECT_EQ(view.kind, ResourceViewKind::None);
  EXPECT_EQ(view.saveFilter, "");
  EXPECT_FALSE(view.failed);
}

TEST(ChooseResourceDataViewTest, WhatTheViewsShowAndSave) {
  Bytes text = Bytes().text("one\r\ntwo\nthree").u8(0).text("hidden");
  ResourceDataView t = ChooseResourceDataView(true, "TEXT", 1, "1", text.span());
  EXPECT_THAT(t.lines, ElementsAre("one", "two", "three"));
  EXPECT_EQ(std::string(t.saveBytes.begin(), t.saveBytes.end()), "one\r\ntwo\r\nthree");

  Bytes bytes = Bytes().u32(0xDEADBEEF).u8(7);
  ResourceDataView hex = ChooseResourceDataView(false, "24", 24, "1", bytes.span());
  EXPECT_EQ(hex.saveBytes, bytes.b);

  ResourceDataView avi = ChooseResourceDataView(true, "AVI", 7, "1", bytes.span());
  EXPECT_EQ(avi.image, bytes.b);
  EXPECT_EQ(avi.saveBytes, bytes.b);

  Bytes bitmap = InfoHeader(40, 24, 0, 0).zeros(12);
  ResourceDataView bmp = ChooseResourceDataView(false, "BITMAP", 2, "1", bitmap.span());
  EXPECT_EQ(bmp.image, BitmapFile(bitmap.span()));
  EXPECT_EQ(bmp.saveBytes, bmp.image);

  ResourceDataView cursor = ChooseResourceDataView(false, "CURSOR", 1, "1", bytes.span());
  EXPECT_EQ(cursor.image, bytes.b);
  EXPECT_TRUE(cursor.saveBytes.empty());

  Bytes icon = Icon();
  ResourceDataView ico = ChooseResourceDataView(false, "ICON", 3, "1", icon.span());
  EXPECT_EQ(ico.image, icon.b);
  EXPECT_EQ(ico.saveBytes, IconFile(icon.span()));

  ResourceDataView menu = ChooseResourceDataView(false, "MENU", 4, "1", Menu().span());
  EXPECT_THAT(menu.lines, ElementsAre("MENUITEM \"Item\",  1", "ENDPOPUP"));
}

TEST(RcdataViewTest, ComponentStreamsByTheirSignature) {
  using K = ResourceViewKind;
  ResourceDataView v = RcdataView("TFORM1", Tpf0Form().span());
  EXPECT_EQ(v.kind, K::Text);
  EXPECT_THAT(v.lines, ElementsAre("object Form1: TForm1", "  Left = 10", "end"));

  // The signature after a zero byte is not looked at.
  Bytes afterZero = Bytes().text("ab").u8(0).text("TPF0");
  v = RcdataView("X", afterZero.span());
  EXPECT_EQ(v.kind, K::Hex);
  EXPECT_FALSE(v.failed);

  // Before the first zero byte but not at the start: not a stream.
  Bytes inside = Bytes().text("abTPF0").u8(0);
  v = ChooseResourceDataView(false, "RCDATA", 10, "X", inside.span());
  EXPECT_EQ(v.kind, K::Hex);
  EXPECT_TRUE(v.failed);
  EXPECT_EQ(v.failureText, "Unknown format.");

  // A stream cut short fails the same way.
  Bytes cut = Tpf0Form();
  cut.b.pop_back();
  v = ChooseResourceDataView(false, "RCDATA", 10, "X", cut.span());
  EXPECT_TRUE(v.failed);
  EXPECT_EQ(v.kind, K::Hex);
}

TEST(HexViewTableTest, RowsOfSixteenBytesFromTheDataRva) {
  std::vector<uint8_t> data(20);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>('A' + i);
  auto rows = HexViewTable(data, 0xFFFFFFF8);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_THAT(rows[0], ElementsAre("", "00", "01", "02", "03", "04", "05", "06", "07", "08", "09",
                                   "0A", "0B", "0C", "0D", "0E", "0F", "Text"));
  EXPECT_EQ(rows[1][0], "FFFFFFF8");
  EXPECT_EQ(rows[1][1], "41");
  EXPECT_EQ(rows[1][16], "50");
  EXPECT_EQ(rows[1][17], "ABCDEFGHIJKLMNOP");
  // The second row: bytes 16 to 19, then "00" and zero characters; the
  // address wraps at 32 bits.
  EXPECT_EQ(rows[2][0], "00000008");
  EXPECT_THAT(std::vector<std::string>(rows[2].begin() + 1, rows[2].begin() + 17),
              ElementsAre("51", "52", "53", "54", "00", "00", "00", "00", "00", "00", "00", "00",
                          "00", "00", "00", "00"));
  EXPECT_EQ(rows[2][17], std::string("QRST") + std::string(12, '\0'));
  EXPECT_EQ(HexViewTable({}, 0).size(), 1u);
}

}  // namespace
}  // namespace ts::pe
