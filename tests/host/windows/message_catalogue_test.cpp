#include "windows/message_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "base/convert.h"

namespace ts {
namespace {

std::map<std::string, uint32_t> ByName() {
  std::map<std::string, uint32_t> m;
  for (const MessageRow& row : MessageCatalogue()) m[row.name] = row.id;
  return m;
}

size_t IndexOf(const char* name) {
  const auto rows = MessageCatalogue();
  for (size_t i = 0; i < rows.size(); ++i)
    if (std::string(rows[i].name) == name) return i;
  return rows.size();
}

TEST(MessageCatalogue, RowsNamesAndOrder) {
  const auto rows = MessageCatalogue();
  ASSERT_EQ(rows.size(), 217u);
  std::set<std::string> names;
  for (const MessageRow& row : rows) {
    EXPECT_TRUE(names.insert(row.name).second) << "twice: " << row.name;
    EXPECT_EQ(std::string(row.name).rfind("WM_", 0), 0u) << row.name;
  }
  EXPECT_STREQ(rows.front().name, "WM_NULL");
  EXPECT_STREQ(rows[216].name, "WM_USER");
  EXPECT_STREQ(rows[215].name, "WM_APP");
  // The IME rows follow WM_DEVICECHANGE; the MDI rows follow the IME rows.
  EXPECT_EQ(IndexOf("WM_IME_STARTCOMPOSITION"), IndexOf("WM_DEVICECHANGE") + 1);
  EXPECT_EQ(IndexOf("WM_MDICREATE"), IndexOf("WM_IME_KEYUP") + 1);
  EXPECT_EQ(IndexOf("WM_SETTINGCHANGE"), IndexOf("WM_WININICHANGE") + 1);
  EXPECT_EQ(IndexOf("WM_DDE_LAST"), IndexOf("WM_DDE_EXECUTE") + 1);
}

TEST(MessageCatalogue, KnownNumbers) {
  const auto m = ByName();
  const std::pair<const char*, uint32_t> known[] = {
      {"WM_NULL", 0x0}, {"WM_SIZE", 0x5}, {"WM_PAINT", 0xF}, {"WM_CLOSE", 0x10},
      {"WM_SYSTEMERROR", 0x17}, {"WM_CTLCOLOR", 0x19}, {"WM_WININICHANGE", 0x1A},
      {"WM_SETTINGCHANGE", 0x1A}, {"WM_GETMINMAXINFO", 0x24}, {"WM_COPYDATA", 0x4A},
      {"WM_NOTIFY", 0x4E}, {"WM_CONTEXTMENU", 0x7B}, {"WM_SETICON", 0x80}, {"WM_NCHITTEST", 0x84},
      {"WM_NCMOUSEMOVE", 0xA0}, {"WM_KEYFIRST", 0x100}, {"WM_KEYDOWN", 0x100}, {"WM_CHAR", 0x102},
      {"WM_INITDIALOG", 0x110}, {"WM_COMMAND", 0x111}, {"WM_TIMER", 0x113},
      {"WM_MENUSELECT", 0x11F}, {"WM_CTLCOLORSTATIC", 0x138}, {"WM_MOUSEFIRST", 0x200},
      {"WM_MOUSEMOVE", 0x200}, {"WM_LBUTTONDOWN", 0x201}, {"WM_MOUSEWHEEL", 0x20A},
      {"WM_MOUSELAST", 0x20A}, {"WM_DEVICECHANGE", 0x219}, {"WM_IME_STARTCOMPOSITION", 0x10D},
      {"WM_IME_COMPOSITION", 0x10F}, {"WM_IME_KEYLAST", 0x10F}, {"WM_IME_KEYUP", 0x291},
      {"WM_MDICREATE", 0x220}, {"WM_MDISETMENU", 0x230}, {"WM_DROPFILES", 0x233},
      {"WM_MOUSEHOVER", 0x2A1}, {"WM_MOUSELEAVE", 0x2A3}, {"WM_CUT", 0x300}, {"WM_HOTKEY", 0x312},
      {"WM_PRINTCLIENT", 0x318}, {"WM_COALESCE_FIRST", 0x390}, {"WM_COALESCE_LAST", 0x39F},
      {"WM_DDE_FIRST", 0x3E0}, {"WM_DDE_INITIATE", 0x3E0}, {"WM_DDE_EXECUTE", 0x3E8},
      {"WM_DDE_LAST", 0x3E8}, {"WM_APP", 0x8000}, {"WM_USER", 0x400},
  };
  for (const auto& [name, id] : known) {
    ASSERT_TRUE(m.count(name)) << name;
    EXPECT_EQ(m.at(name), id) << name;
  }
  // Outside the documented exceptions the numbers rise along the list.
  const auto rows = MessageCatalogue();
  for (size_t i = 1; i < IndexOf("WM_DEVICECHANGE"); ++i)
    EXPECT_LE(rows[i - 1].id, rows[i].id) << rows[i].name;
  for (size_t i = IndexOf("WM_MDICREATE") + 1; i < IndexOf("WM_APP"); ++i)
    EXPECT_LE(rows[i - 1].id, rows[i].id) << rows[i].name;
}

TEST(MessageCatalogue, SelectMessageTakesTheFirstRow) {
  struct Case { uint32_t id; const char* name; };
  const Case cases[] = {{0x1A, "WM_WININICHANGE"}, {0x100, "WM_KEYFIRST"}, {0x200, "WM_MOUSEFIRST"},
                        {0x20A, "WM_MOUSEWHEEL"}, {0x10F, "WM_IME_COMPOSITION"},
                        {0x3E0, "WM_DDE_FIRST"}, {0x3E8, "WM_DDE_EXECUTE"}, {0x0, "WM_NULL"},
                        {0x400, "WM_USER"}};
  for (const auto& c : cases) {
    const auto row = SelectMessage(c.id);
    ASSERT_TRUE(row.has_value()) << c.name;
    EXPECT_STREQ(MessageCatalogue()[*row].name, c.name);
  }
  EXPECT_FALSE(SelectMessage(0x4).has_value());
  EXPECT_FALSE(SelectMessage(0xFFFFFFFF).has_value());
  EXPECT_EQ(MessageIdText(0x1A), "0000001A");
  EXPECT_EQ(MessageIdText(0x8000), "00008000");
}

TEST(MessageFields, HexAndDecimalNotation) {
  struct Case { const char* dec; const char* hex; };
  const Case cases[] = {{"-1", "FFFFFFFF"}, {"0", "00000000"}, {"26", "0000001A"},
                        {"2147483647", "7FFFFFFF"}, {"-2147483648", "80000000"}, {"-16", "FFFFFFF0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DecFieldToHex(c.dec), c.hex) << c.dec;
    EXPECT_EQ(HexFieldToDec(c.hex), c.dec) << c.hex;
    EXPECT_EQ(DecFieldToHex(HexFieldToDec(c.hex)), c.hex);
    EXPECT_EQ(ReadMessageField(c.hex, true), ReadMessageField(c.dec, false));
  }
  EXPECT_EQ(HexFieldToDec("1a"), "26");
  EXPECT_EQ(HexFieldToDec("F"), "15");
  // Blank fields stay as they are.
  for (const char* blank : {"", "  ", "\t"}) {
    EXPECT_EQ(DecFieldToHex(blank), blank);
    EXPECT_EQ(HexFieldToDec(blank), blank);
  }
  // Out of the 32-bit range in DEC, or not a number: the conversion error.
  EXPECT_THROW(DecFieldToHex("4294967295"), EConvertError);
  EXPECT_THROW(DecFieldToHex("12-3"), EConvertError);
  EXPECT_THROW(HexFieldToDec("123456789"), EConvertError);
  EXPECT_EQ(MessageIdToField("0000001A", true), "0000001A");
  EXPECT_EQ(MessageIdToField("0000001A", false), "26");
  EXPECT_EQ(MessageIdToField("00008000", false), "32768");
  EXPECT_EQ(EmptyFieldText("wParam"), "Field <wParam> is empty.");
}

TEST(MessageFields, DecKeyFilter) {
  struct Case { const char* field; char key; char kept; };
  const Case cases[] = {{"", '7', '7'}, {"12", '0', '0'}, {"12", 8, 8}, {"", '-', '-'},
                        {"1", '-', 0}, {"-", '-', 0}, {"", 'a', 0}, {"", 'F', 0}, {"", ' ', 0}};
  for (const auto& c : cases) EXPECT_EQ(DecKeyFilter(c.field, c.key), c.kept) << c.field << " + " << c.key;
}

}  // namespace
}  // namespace ts
