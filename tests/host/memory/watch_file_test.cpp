#include "memory/watch_file.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/hex_text.h"

namespace ts {
namespace {

std::string Hex(std::string_view bytes) { return StrToHexText(bytes); }

WatchListFile SampleList(int rows) {
  WatchListFile list{"C:\\Prog\\a.exe", {}};
  for (int i = 0; i < rows; ++i)
    list.rows.push_back({IntToHex(0x401000u + static_cast<unsigned>(i), 8), i % 2 ? "String" : "HEX",
                         "90" + std::to_string(i), std::to_string(i) + "x", i % 3 ? "" : "hint"});
  return list;
}

TEST(WatchFile, ByteExample) {
  const WatchListFile list{"a.exe", {{"00401000", "HEX", "90", "90", ""}}};
  EXPECT_EQ(Hex(EncodeWatchList(list)),
            "0605612E657865"
            "0201"
            "06083030343031303030"
            "0603484558"
            "06023930"
            "06023930"
            "0600");
}

TEST(WatchFile, IntegerTagBoundaries) {
  struct Case { int32_t value; const char* hex; };
  const Case cases[] = {
      {0, "0200"},           {127, "027F"},          {-128, "0280"},
      {128, "038000"},       {-129, "037FFF"},       {32767, "03FF7F"},
      {-32768, "030080"},    {32768, "0400800000"},  {-32769, "04FF7FFFFF"},
      {INT32_MAX, "04FFFFFF7F"}, {INT32_MIN, "0400000080"},
  };
  for (const auto& c : cases) {
    std::string out;
    WriteFileInteger(out, c.value);
    EXPECT_EQ(Hex(out), c.hex) << c.value;
  }
}

TEST(WatchFile, RowCountAndStringLengthTags) {
  // 127 rows: tag 2, one byte; 128 rows: tag 3, 80 00.
  const std::string path_bytes = "060D" + Hex("C:\\Prog\\a.exe");
  EXPECT_EQ(Hex(EncodeWatchList(SampleList(127))).substr(path_bytes.size(), 4), "027F");
  EXPECT_EQ(Hex(EncodeWatchList(SampleList(128))).substr(path_bytes.size(), 6), "038000");

  struct Case { size_t length; const char* head; };
  const Case cases[] = {{0, "0600"}, {255, "06FF"}, {256, "0C00010000"}, {300, "0C2C010000"}};
  for (const auto& c : cases) {
    std::string out;
    WriteFileString(out, std::string(c.length, 'h'));
    EXPECT_EQ(Hex(out.substr(0, out.size() - c.length)), c.head) << c.length;
  }
}

TEST(WatchFile, RoundTripKeepsOrderAndEveryByte) {
  WatchListFile list = SampleList(130);
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
  list.rows[5].old_value = all_bytes;              // any byte, zero included
  list.rows[5].new_value = std::string(3, '\0');
  list.rows[7].hint = std::string(300, 'H');       // long string
  list.rows[8].hint = std::string(255, 'h');
  const WatchListReadResult read = DecodeWatchList(EncodeWatchList(list));
  EXPECT_TRUE(read.path_read);
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.list.process_path, list.process_path);
  EXPECT_EQ(read.list.rows, list.rows);
}

TEST(WatchFile, ReaderAcceptsEveryWidthOfATag) {
  // Path as tag 12, count as tag 4, a row's strings in both forms.
  const std::string bytes = HexTextToStr(
      "0C0100000041"           // "A"
      "0401000000"             // 1 row
      "06013106013206013306013406"  // "1" "2" "3" "4" and a short ...
      "00");                   // ... empty hint
  const WatchListReadResult read = DecodeWatchList(bytes);
  ASSERT_TRUE(read.complete);
  EXPECT_EQ(read.list.process_path, "A");
  ASSERT_EQ(read.list.rows.size(), 1u);
  EXPECT_EQ(read.list.rows[0], (WatchFileRow{"1", "2", "3", "4", ""}));

  for (const char* count : {"0200", "03FFFF", "0400000080"}) {  // zero and negative counts
    const WatchListReadResult r = DecodeWatchList(HexTextToStr(std::string("060141") + count));
    EXPECT_TRUE(r.complete) << count;
    EXPECT_TRUE(r.list.rows.empty()) << count;
  }
}

TEST(WatchFile, FormatErrors) {
  struct Case { const char* hex; bool path_read; size_t rows; };
  const Case cases[] = {
      {"", false, 0},
      {"0201", false, 0},                    // path with an integer tag
      {"0741", false, 0},                    // unknown tag
      {"0C FFFFFFFF 41", false, 0},          // length beyond the file
      {"060141 0641", true, 0},              // count with a string tag
      {"060141 05 01", true, 0},             // unknown integer tag
      {"060141 0202 0600060006000600 0600 0601", true, 1},  // second row cut off
      {"060141 0201 0600060006000200 0600", true, 0},       // integer tag inside a row
  };
  for (const auto& c : cases) {
    std::string hex = c.hex;
    std::erase(hex, ' ');
    const WatchListReadResult r = DecodeWatchList(HexTextToStr(hex));
    EXPECT_FALSE(r.complete) << c.hex;
    EXPECT_EQ(r.path_read, c.path_read) << c.hex;
    EXPECT_EQ(r.list.rows.size(), c.rows) << c.hex;
  }
}

TEST(WatchFile, TruncatedAtEveryByteKeepsTheCompletedRows) {
  WatchListFile list = SampleList(3);
  list.rows[1].hint = std::string(300, 'L');  // a four-byte length to cut too
  list.rows[2].old_value = std::string("\0\x06\x0C", 3);
  const std::string bytes = EncodeWatchList(list);
  // Where the path, the count and each row end.
  std::string head;
  WriteFileString(head, list.process_path);
  const size_t path_end = head.size();
  WriteFileInteger(head, 3);
  std::vector<size_t> row_end;
  size_t end = head.size();
  for (const WatchFileRow& row : list.rows) {
    std::string r;
    for (const std::string* s : {&row.address, &row.type, &row.old_value, &row.new_value, &row.hint})
      WriteFileString(r, *s);
    end += r.size();
    row_end.push_back(end);
  }
  ASSERT_EQ(end, bytes.size());
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    const WatchListReadResult r = DecodeWatchList(std::string_view(bytes).substr(0, cut));
    size_t complete_rows = 0;
    while (complete_rows < row_end.size() && row_end[complete_rows] <= cut) ++complete_rows;
    EXPECT_FALSE(r.complete) << cut;
    EXPECT_EQ(r.path_read, cut >= path_end) << cut;
    ASSERT_EQ(r.list.rows.size(), complete_rows) << cut;
    for (size_t i = 0; i < complete_rows; ++i) EXPECT_EQ(r.list.rows[i], list.rows[i]);
  }
}

TEST(WatchFile, ProcessPathsCompareUpperCased) {
  EXPECT_TRUE(SameProcessPath("c:\\prog\\A.exe", "C:\\PROG\\a.EXE", Cp1252Upper()));
  EXPECT_TRUE(SameProcessPath("c:\\\xEF\xF0\xEE\xE3.exe", "C:\\\xCF\xD0\xCE\xC3.EXE", Cp1251Upper()));
  // FF is ya in 1251 (upper case DF) but y-diaeresis in 1252 (upper case 9F).
  EXPECT_TRUE(SameProcessPath("c:\\\xFF.exe", "C:\\\xDF.EXE", Cp1251Upper()));
  EXPECT_FALSE(SameProcessPath("c:\\\xFF.exe", "C:\\\xDF.EXE", Cp1252Upper()));
  EXPECT_FALSE(SameProcessPath("c:\\a.exe", "c:\\b.exe", Cp1252Upper()));
  EXPECT_FALSE(SameProcessPath("c:\\a.exe", "c:\\a.exe ", Cp1252Upper()));
}

TEST(WatchFile, MessageTexts) {
  EXPECT_EQ(BadFormatFileText("C:\\lists\\game.tkd"), "Bad format file: game.tkd");
  EXPECT_EQ(BadFormatFileText("game.tkd"), "Bad format file: game.tkd");
  EXPECT_EQ(LoadingListQuestion("c:\\a.exe"), "Loading list for Process: \rc:\\a.exe");
}

}  // namespace
}  // namespace ts
