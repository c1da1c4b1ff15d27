// The scan's text commands over a fake process: each command's one answer,
// the errors with their texts, the scans' undo and redo, writes, and the
// process that ends.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/fake_address_space.h"
#include "scan/scan_console.h"
#include "scan_fixture.h"

namespace ts::scan {
namespace {

using ts::test::FakeAddressSpace;
using ts::scan::test::ValueBytes;

constexpr uint64_t kData = 0x10000, kReadOnly = 0x20000;

// Writable data with planted values, and a read-only page beside it.
class ScanConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    space.AddCommitted(kData, 0x1000);
    space.AddCommitted(kReadOnly, 0x1000, kPageReadOnly);
    Plant(kData + 0x10, ValueKind::Int32, "100");
    Plant(kData + 0x20, ValueKind::Int32, "100");
    Plant(kData + 0x31, ValueKind::Int32, "100");  // off the 4-byte alignment
    Plant(kReadOnly + 0x10, ValueKind::Int32, "100");  // not writable: not scanned
  }
  void Plant(uint64_t at, ValueKind kind, const std::string& value) { space.Put(at, ValueBytes(kind, value)); }

  // One command's answer, or "error: " and the error's text.
  std::string Do(const std::string& line) {
    try {
      return console.Command(line);
    } catch (const std::exception& e) {
      return std::string("error: ") + e.what();
    }
  }

  struct Step {
    std::function<void()> before;  // a change in the process first
    std::string command;
    std::string answer;
  };
  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.before) s.before();
      EXPECT_EQ(Do(s.command), s.answer) << s.command;
    }
  }

  FakeAddressSpace space;
  bool ended = false;
  ScanConsole console{[this]() -> std::unique_ptr<MemorySource> { return ended ? nullptr : space.OpenView(); }};
};

TEST_F(ScanConsoleTest, FirstAndNextScansWithUndoRedoListAndSet) {
  Run({
      {nullptr, "type i32", "ok"},
      {nullptr, "first = 100", "2 matches"},
      {nullptr, "align off", "ok"},
      {nullptr, "first = 100", "3 matches"},
      {nullptr, "undo", "2 matches"},
      {nullptr, "redo", "3 matches"},
      {nullptr, "align on", "ok"},
      {nullptr, "first = 100", "2 matches"},
      {[&] { Plant(kData + 0x10, ValueKind::Int32, "90"); }, "next decreased", "1 matches"},
      {nullptr, "list", "00010010 90"},
      {nullptr, "undo", "2 matches"},
      {nullptr, "list 1", "00010010 100"},  // the values seen by that scan
      {nullptr, "redo", "1 matches"},
      {[&] { Plant(kData + 0x10, ValueKind::Int32, "95"); }, "next increased-by 5", "1 matches"},
      {nullptr, "next unchanged vs-first", "0 matches"},  // 95 now, 100 at the first scan
      {nullptr, "undo", "1 matches"},
      {nullptr, "set 10010 100", "ok"},
      {nullptr, "next unchanged vs-first", "1 matches"},
      {nullptr, "next between 99 101", "1 matches"},
      {nullptr, "count", "1 matches"},
      {nullptr, "type f32", "ok"},
      {nullptr, "next = 100", "1 matches"},  // a next scan keeps the scans' type: 100 as 4 bytes
      {nullptr, "type i16", "ok"},
      {nullptr, "set 10010 -2", "ok"},
  });
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(space.Data(kData + 0x10)), 4), std::string("\xFE\xFF\0\0", 4))
      << "the i16 write takes two bytes";
}

TEST_F(ScanConsoleTest, TextBytesAndFloatsAsTypedAndListedAsTheyRead) {
  Plant(kData + 0xA0, ValueKind::AnsiText, "HeLLo\tx");
  Plant(kData + 0xC0, ValueKind::Utf16Text, "W\xC3\xB6rld");  // "Wörld"
  Plant(kData + 0x40, ValueKind::Float32, "12.45");
  Run({
      {nullptr, "type text", "ok"},
      {nullptr, "first = hello", "0 matches"},
      {nullptr, "case off", "ok"},
      {nullptr, "first = hello", "1 matches"},
      {nullptr, "first = HeLLo\tx", "1 matches"},
      {nullptr, "list", "000100A0 HeLLo.x"},  // a control character shows as '.'
      {nullptr, "type bytes", "ok"},
      {nullptr, "first = 48 ?? 4C", "1 matches"},
      {nullptr, "list", "000100A0 48 65 4C"},
      {nullptr, "type utf16", "ok"},
      {nullptr, "first = w\xC3\xB6rld", "1 matches"},
      {nullptr, "list", "000100C0 W\xC3\xB6rld"},
      {nullptr, "type f32", "ok"},
      {nullptr, "first = 12.5", "1 matches"},  // 12.45 <= x < 12.55
      {nullptr, "list", "00010040 12.45"},
      {nullptr, "first = 12.50", "0 matches"},  // 12.495 <= x < 12.505
  });
}

TEST_F(ScanConsoleTest, UnknownInitialValueCountsEveryAlignedPlaceThenNarrows) {
  Run({
      {nullptr, "first unknown", "1024 matches"},  // one writable page of 4-byte places
      {nullptr, "list 2", "00010000 0\n00010004 0"},
      {[&] { Plant(kData + 0x20, ValueKind::Int32, "7"); }, "next changed", "1 matches"},
      {nullptr, "list", "00010020 7"},
      {nullptr, "undo", "1024 matches"},
  });
}

TEST_F(ScanConsoleTest, ErrorsSayWhatWasWrongAndChangeNothing) {
  Run({
      {nullptr, "next decreased", "error: no first scan yet"},
      {nullptr, "count", "0 matches"},
      {nullptr, "list", "error: no scan yet"},
      {nullptr, "undo", "error: nothing to undo"},
      {nullptr, "type i33", "error: unknown type 'i33'"},
      {nullptr, "case maybe", "error: case takes on or off, not 'maybe'"},
      {nullptr, "first ~ 5", "error: unknown comparison '~'"},
      {nullptr, "first = abc", "error: " + NotANumberText("abc")},
      {nullptr, "first = 5000000000", "error: " + OutOfRangeText("5000000000", ValueKind::Int32)},
      {nullptr, "first changed", "error: 'Changed' needs a previous scan"},
      {nullptr, "first unknown 5", "error: unknown takes no value"},
      {nullptr, "first = 100", "2 matches"},
      {nullptr, "list x", "error: list takes a count, not 'x'"},
      {nullptr, "set zz 1", "error: set takes a hex address, not 'zz'"},
      {nullptr, "set 100000000 1", "error: the address '100000000' is beyond the process's width"},
      {nullptr, "set 20010 5", std::string("error: ") + FakeAddressSpace::kPartialCopyText},
      {nullptr, "type bytes", "ok"},
      {nullptr, "set 10010 01 ??", "error: a value to write has no ?? bytes"},
      {nullptr, "frobnicate", "error: unknown command 'frobnicate'"},
      {nullptr, "redo", "error: nothing to redo"},
      {nullptr, "count", "2 matches"},
  });
  EXPECT_TRUE(space.written.empty()) << "nothing was written";
}

TEST_F(ScanConsoleTest, AProcessThatEndedDropsTheScans) {
  Run({
      {nullptr, "first = 100", "2 matches"},
      {[&] { ended = true; }, "next unchanged", "error: Process closed"},
      {nullptr, "count", "0 matches"},
      {nullptr, "undo", "error: nothing to undo"},
  });
}

// The console's loop: one answer a line, errors on their own stream, the
// status 1 after any error, and nothing read after quit.
TEST_F(ScanConsoleTest, RunAnswersEachLineAndEndsAtQuit) {
  std::istringstream in("type i32\n\nfirst = 100\r\nbogus\ncount\nquit\nfirst = 1\n");
  std::ostringstream out, err;
  EXPECT_EQ(console.Run(in, out, err), 1);
  EXPECT_EQ(out.str(), "ok\n2 matches\n2 matches\n");
  EXPECT_EQ(err.str(), "error: unknown command 'bogus'\n");

  std::istringstream clean("count\nlist 0\n");
  std::ostringstream out2, err2;
  EXPECT_EQ(console.Run(clean, out2, err2), 0);
  EXPECT_EQ(out2.str(), "2 matches\n0 listed\n");
  EXPECT_EQ(err2.str(), "");
}

TEST(ScanConsoleValues, ValueTextOfEveryKind) {
  struct Case { ValueKind kind; std::string bytes; std::string text; };
  const Case cases[] = {
      {ValueKind::Int8, "\xFF", "-1"},
      {ValueKind::UInt8, "\xFF", "255"},
      {ValueKind::Int16, std::string("\x00\x80", 2), "-32768"},
      {ValueKind::UInt16, "\xFF\xFF", "65535"},
      {ValueKind::Int32, "\xFF\xFF\xFF\xFF", "-1"},
      {ValueKind::UInt32, "\xFF\xFF\xFF\xFF", "4294967295"},
      {ValueKind::Int64, std::string("\0\0\0\0\0\0\0\x80", 8), "-9223372036854775808"},
      {ValueKind::UInt64, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "18446744073709551615"},
      {ValueKind::Float32, ValueBytes(ValueKind::Float32, "0.1"), "0.1"},
      {ValueKind::Float64, ValueBytes(ValueKind::Float64, "-2.5e-300"), "-2.5e-300"},
      {ValueKind::Float64, ValueBytes(ValueKind::Float64, "nan"), "nan"},
      {ValueKind::AnsiText, std::string("a\0\x7F\xE9\x80", 5), "a..\xC3\xA9\xE2\x82\xAC"},  // shown as UTF-8
      {ValueKind::Utf16Text, std::string("A\0\x3D\xD8\x00\xDE\x00\xD8", 8), "A\xF0\x9F\x98\x80."},  // a lone surrogate
      {ValueKind::ByteArray, std::string("\x00\xAB", 2), "00 AB"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueText(c.kind, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.text)
        << KindName(c.kind);
}

}  // namespace
}  // namespace ts::scan
