#include "pe/tpf0_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pe/resource_bytes.h"

namespace ts::pe {
namespace {

using ::testing::ElementsAre;

// A component stream built value by value.
struct Stream {
  std::vector<uint8_t> b;
  Stream& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
  Stream& u32(uint32_t v) {
    return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16));
  }
  Stream& u64(uint64_t v) { return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32)); }
  Stream& raw(std::string_view s) {
    for (char c : s) u8(static_cast<uint8_t>(c));
    return *this;
  }
  Stream& str(std::string_view s) { return u8(static_cast<uint8_t>(s.size())).raw(s); }
  Stream& sig() { return raw("TPF0"); }
  Stream& object(std::string_view cls, std::string_view name) { return str(cls).str(name); }
  Stream& end() { return u8(0); }
  // Property name followed by the value's type byte.
  Stream& prop(std::string_view name, uint8_t type) { return str(name).u8(type); }
  Stream& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return u64(bits);
  }
  Stream& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  std::vector<std::string> Text() const { return Tpf0ToText(b); }
};

enum : uint8_t {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
  vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
  vaInt64, vaUTF8String, vaDouble
};

// One object whose only property holds the value written by `value`.
std::string ValueText(const std::function<void(Stream&)>& value) {
  Stream s;
  s.sig().object("T", "A").str("P");
  value(s);
  s.end().end();
  std::vector<std::string> lines = s.Text();
  EXPECT_EQ(lines.size(), 3u);
  if (lines.size() != 3) return "";
  EXPECT_EQ(lines[1].substr(0, 6), "  P = ");
  return lines[1].substr(6);
}

TEST(Tpf0TextTest, FormWithNestedObjects) {
  Stream s;
  s.sig().object("TForm1", "Form1");
  s.prop("Left", vaInt16).u16(300);
  s.prop("Caption", vaString).str("Hello");
  s.prop("Visible", vaTrue);
  s.end();
  s.object("TPanel", "Panel1").prop("Align", vaIdent).str("alTop").end();
  s.object("TButton", "Button1").prop("Default", vaFalse).end().end();
  s.end();  // children of Panel1
  s.object("TTimer", "").end().end();
  s.end();  // children of Form1
  EXPECT_THAT(s.Text(), ElementsAre("object Form1: TForm1", "  Left = 300", "  Caption = 'Hello'",
                                    "  Visible = True", "  object Panel1: TPanel",
                                    "    Align = alTop", "    object Button1: TButton",
                                    "      Default = False", "    end", "  end",
                                    "  object TTimer", "  end", "end"));
}

TEST(Tpf0TextTest, InheritedInlineAndChildPositions) {
  Stream s;
  s.sig().u8(0xF1).object("TForm2", "Form2").end();
  s.u8(0xF3).u8(vaInt8).u8(2).object("TEdit", "Edit1").end().end();
  s.u8(0xF4).object("TFrame1", "Frame1").end().end();
  s.u8(0xF6).u8(vaInt16).u16(1000).object("TFrame2", "Frame2").end().end();
  s.u8(0xF0).object("TLabel", "Label1").end().end();
  s.end();
  EXPECT_THAT(s.Text(),
              ElementsAre("inherited Form2: TForm2", "  inherited Edit1: TEdit [2]", "  end",
                          "  inline Frame1: TFrame1", "  end", "  inline Frame2: TFrame2 [1000]",
                          "  end", "  object Label1: TLabel", "  end", "end"));
}

TEST(Tpf0TextTest, ScalarValues) {
  struct Case {
    const char* name;
    std::function<void(Stream&)> value;
    const char* text;
  };
  const Case cases[] = {
      {"int8", [](Stream& s) { s.u8(vaInt8).u8(0xFF); }, "-1"},
      {"int16", [](Stream& s) { s.u8(vaInt16).u16(0x8000); }, "-32768"},
      {"int32", [](Stream& s) { s.u8(vaInt32).u32(2000000000); }, "2000000000"},
      {"int64", [](Stream& s) { s.u8(vaInt64).u64(0x8000000000000000ull); },
       "-9223372036854775808"},
      {"null", [](Stream& s) { s.u8(vaNull); }, "Null"},
      {"nil", [](Stream& s) { s.u8(vaNil); }, "nil"},
      {"false", [](Stream& s) { s.u8(vaFalse); }, "False"},
      {"true", [](Stream& s) { s.u8(vaTrue); }, "True"},
      {"ident", [](Stream& s) { s.u8(vaIdent).str("clBtnFace"); }, "clBtnFace"},
      {"empty set", [](Stream& s) { s.u8(vaSet).str(""); }, "[]"},
      {"set", [](Stream& s) { s.u8(vaSet).str("akLeft").str("akTop").str(""); },
       "[akLeft, akTop]"},
      {"currency", [](Stream& s) { s.u8(vaCurrency).u64(15000); }, "15000c"},
      {"single", [](Stream& s) { s.u8(vaSingle).f32(1.5f); }, "1.5s"},
      {"date", [](Stream& s) { s.u8(vaDate).f64(36526.25); }, "36526.25d"},
      {"double", [](Stream& s) { s.u8(vaDouble).f64(-0.125); }, "-0.125"},
      // 1.5 as an extended: mantissa C000000000000000h, exponent 3FFFh.
      {"extended", [](Stream& s) { s.u8(vaExtended).u64(0xC000000000000000ull).u16(0x3FFF); },
       "1.5"},
      {"negative extended",
       [](Stream& s) { s.u8(vaExtended).u64(0xA000000000000000ull).u16(0xC002); }, "-10"},
      {"extended zero", [](Stream& s) { s.u8(vaExtended).u64(0).u16(0); }, "0"},
      {"extended infinity",
       [](Stream& s) { s.u8(vaExtended).u64(0x8000000000000000ull).u16(0x7FFF); }, "INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueText(c.value), c.text);
  }
}

TEST(Tpf0TextTest, FloatsInTheClassicTextForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},         {100, "100"},
      {1e14, "100000000000000"}, {123456789012345, "123456789012345"},
      {1e15, "1E15"},       {1.25e20, "1.25E20"},
      {0.00001, "0.00001"}, {0.000001, "1E-6"},
      {-2.5e-7, "-2.5E-7"}, {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"}, {0.5, "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueText([&](Stream& s) { s.u8(vaDouble).f64(c.value); }), c.text);
  }
}

TEST(Tpf0TextTest, StringsQuotedWithCodesForOtherCharacters) {
  struct Case {
    const char* name;
    std::function<void(Stream&)> value;
    const char* text;
  };
  const Case cases[] = {
      {"empty", [](Stream& s) { s.u8(vaString).str(""); }, "''"},
      {"quote", [](Stream& s) { s.u8(vaString).str("It's"); }, "'It''s'"},
      {"line break", [](Stream& s) { s.u8(vaString).str("a\r\nb"); }, "'a'#13#10'b'"},
      {"only codes", [](Stream& s) { s.u8(vaString).str("\t"); }, "#9"},
      {"ANSI letter", [](Stream& s) { s.u8(vaString).str("caf\xe9"); }, "'caf'#233"},
      {"long string", [](Stream& s) { s.u8(vaLString).u32(3).raw("x'y"); }, "'x''y'"},
      {"wide string",
       [](Stream& s) { s.u8(vaWString).u32(3).u16('A').u16(0x0416).u16('B'); },
       "'A'#1046'B'"},
      {"UTF-8 string",
       [](Stream& s) { s.u8(vaUTF8String).u32(6).raw("\xc3\xa9-\xe2\x82\xac"); },
       "#233'-'#8364"},
      {"UTF-8 string with a stray byte", [](Stream& s) { s.u8(vaUTF8String).u32(2).raw("\xff" "a"); },
       "#255'a'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueText(c.value), c.text);
  }
}

TEST(Tpf0TextTest, ListsCollectionsAndBinaryData) {
  Stream s;
  s.sig().object("TForm1", "Form1");
  s.prop("Lines.Strings", vaList).u8(vaString).str("one").u8(vaList).u8(vaInt8).u8(1).end();
  s.end();
  s.prop("Empty", vaList).end();
  s.prop("Panels", vaCollection);
  s.u8(vaList).prop("Width", vaInt8).u8(50).end();
  s.u8(vaInt8).u8(3).u8(vaList).prop("Text", vaString).str("B").prop("Width", vaInt8).u8(7).end();
  s.end();
  s.prop("Columns", vaCollection).end();
  std::string data(40, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  s.prop("Picture.Data", vaBinary).u32(40).raw(data);
  s.prop("Nothing", vaBinary).u32(0);
  s.end().end();
  EXPECT_THAT(s.Text(),
              ElementsAre("object Form1: TForm1", "  Lines.Strings = (", "    'one'", "    (",
                          "      1))", "  Empty = ()", "  Panels = <", "    item",
                          "      Width = 50", "    end", "    item [3]", "      Text = 'B'",
                          "      Width = 7", "    end>", "  Columns = <>", "  Picture.Data = {",
                          "    00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9",
                          "    E0E7EEF5FC030A11}",
                          "  Nothing = {}", "end"));
}

// A stream using every value type, nested objects and collections.
Stream FullStream() {
  Stream s;
  s.sig().object("TForm1", "Form1");
  s.prop("I8", vaInt8).u8(1).prop("I16", vaInt16).u16(2).prop("I32", vaInt32).u32(3);
  s.prop("I64", vaInt64).u64(4).prop("E", vaExtended).u64(0x8000000000000000ull).u16(0x3FFF);
  s.prop("S", vaString).str("s").prop("Id", vaIdent).str("id").prop("F", vaFalse);
  s.prop("T", vaTrue).prop("B", vaBinary).u32(2).u8(1).u8(2);
  s.prop("Set", vaSet).str("a").str("");
  s.prop("LS", vaLString).u32(1).raw("l").prop("N", vaNil);
  s.prop("C", vaCollection).u8(vaInt8).u8(0).u8(vaList).prop("X", vaInt8).u8(1).end().end();
  s.prop("Sg", vaSingle).f32(2).prop("Cy", vaCurrency).u64(10000).prop("D", vaDate).f64(1);
  s.prop("W", vaWString).u32(1).u16('w').prop("U", vaUTF8String).u32(1).raw("u");
  s.prop("Db", vaDouble).f64(3).prop("L", vaList).u8(vaInt8).u8(5).end();
  s.prop("Nl", vaNull);
  s.end();
  s.u8(0xF2).u8(vaInt8).u8(0).object("TPanel", "P").end();
  s.object("TButton", "B").prop("Tag", vaInt8).u8(9).end().end();
  s.end();
  s.end();
  return s;
}

TEST(Tpf0TextTest, EveryValueTypeInOneStream) {
  std::vector<std::string> lines = FullStream().Text();
  EXPECT_THAT(lines, ElementsAre("object Form1: TForm1", "  I8 = 1", "  I16 = 2", "  I32 = 3",
                                 "  I64 = 4", "  E = 1", "  S = 's'", "  Id = id", "  F = False",
                                 "  T = True", "  B = {", "    0102}", "  Set = [a]",
                                 "  LS = 'l'", "  N = nil", "  C = <", "    item [0]",
                                 "      X = 1", "    end>", "  Sg = 2s", "  Cy = 10000c",
                                 "  D = 1d", "  W = 'w'", "  U = 'u'", "  Db = 3", "  L = (",
                                 "    5)", "  Nl = Null", "  object P: TPanel [0]",
                                 "    object B: TButton", "      Tag = 9", "    end", "  end",
                                 "end"));
}

TEST(Tpf0TextTest, BytesAfterTheRootObjectAreIgnored) {
  Stream s = FullStream();
  size_t lines = s.Text().size();
  s.raw("trailing");
  EXPECT_EQ(s.Text().size(), lines);
}

TEST(Tpf0TextTest, CutShortAtEveryPositionFailsCleanly) {
  const Stream full = FullStream();
  for (size_t n = 0; n < full.b.size(); ++n) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> cut(full.b.begin(), full.b.begin() + static_cast<ptrdiff_t>(n));
    EXPECT_THROW(Tpf0ToText(cut), EResourceFormat);
  }
}

TEST(Tpf0TextTest, AnyChangedByteGivesTextOrAFormatError) {
  const Stream full = FullStream();
  for (size_t i = 0; i < full.b.size(); ++i) {
    for (uint8_t v : {0x00, 0x01, 0x0E, 0x15, 0x16, 0x7F, 0xF2, 0xFF}) {
      std::vector<uint8_t> changed = full.b;
      changed[i] = v;
      try {
        Tpf0ToText(changed);
      } catch (const EResourceFormat&) {
      }
    }
  }
}

TEST(Tpf0TextTest, MalformedStreamsAreRefused) {
  struct Case {
    const char* name;
    Stream stream;
  };
  auto withValue = [](const std::function<void(Stream&)>& value) {
    Stream s;
    s.sig().object("T", "A").str("P");
    value(s);
    return s.end().end();
  };
  const Case cases[] = {
      {"wrong signature", Stream().raw("TPF1").object("T", "A").end().end()},
      {"empty", Stream()},
      {"unknown value type", withValue([](Stream& s) { s.u8(22); })},
      {"binary longer than the stream",
       withValue([](Stream& s) { s.u8(vaBinary).u32(0xFFFFFFF0u).u8(1); })},
      {"long string longer than the stream",
       withValue([](Stream& s) { s.u8(vaLString).u32(0x7FFFFFFF); })},
      {"wide string longer than the stream",
       withValue([](Stream& s) { s.u8(vaWString).u32(0x40000000); })},
      {"collection item that is no list",
       withValue([](Stream& s) { s.u8(vaCollection).u8(vaInt8).u8(1).u8(vaString); })},
      {"child position that is no integer",
       Stream().sig().u8(0xF2).u8(vaString).str("x").object("T", "A").end().end()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Tpf0ToText(c.stream.b), EResourceFormat);
  }
}

TEST(Tpf0TextTest, NestingIsLimited) {
  auto nestedObjects = [](int depth) {
    Stream s;
    s.sig();
    for (int i = 0; i < depth; ++i) s.object("T", "").end();
    for (int i = 0; i < depth; ++i) s.end();
    return s;
  };
  EXPECT_EQ(nestedObjects(kTpf0MaxDepth).Text().size(), 2u * kTpf0MaxDepth);
  EXPECT_THROW(nestedObjects(kTpf0MaxDepth + 1).Text(), EResourceFormat);

  // Lists inside lists, far deeper than the stack would allow.
  Stream lists;
  lists.sig().object("T", "A").str("P");
  for (int i = 0; i < 100000; ++i) lists.u8(vaList);
  EXPECT_THROW(lists.Text(), EResourceFormat);

  Stream collections;
  collections.sig().object("T", "A").str("P");
  for (int i = 0; i < 100000; ++i) collections.u8(vaCollection).u8(vaList).str("P");
  EXPECT_THROW(collections.Text(), EResourceFormat);
}

}  // namespace
}  // namespace ts::pe
