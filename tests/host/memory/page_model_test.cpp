#include "memory/page_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/convert.h"
#include "host/fake_address_space.h"

namespace ts {
namespace {

using namespace std::string_literals;
using test::FakeAddressSpace;

constexpr uint64_t kPage = 0x10000000;

// A page of the fake filled 00 01 02 ..., loaded into a model.
struct PageFixture : testing::Test {
  PageFixture() {
    space.AddCommitted(kPage, 0x1000);
    std::string bytes(0x1000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    space.Put(kPage, bytes);
    std::string read(0x1000, '\0');
    space.Read(kPage, read.data(), read.size());
    page.Load(kPage, read);
  }
  std::string Memory(uint64_t at, size_t n) {
    std::string out(n, '\0');
    space.Read(at, out.data(), n);
    return out;
  }
  FakeAddressSpace space;
  PageModel page;
};

TEST_F(PageFixture, ApplyWritesOnlyTheChangedRunsAndThenNothingMore) {
  page.SetByteCell(2, 1, "FF");      // offset 1
  page.SetByteCell(3, 1, "A");       // offset 2: one digit
  page.SetByteCell(5, 1, "04");      // offset 4: its own value, no change
  page.SetRowText(3, "Hi");          // offsets 0x20.. 0x2F: "Hi" and 14 spaces
  page.SetByteCell(16, 256, "");     // the last byte cleared: 00
  page.MarkEdited();
  std::string error;
  ASSERT_TRUE(page.Apply(space, error));
  const std::vector<std::pair<uint64_t, std::string>> want = {
      {kPage + 1, "\xFF\x0A"s},
      {kPage + 0x20, "Hi" + std::string(14, ' ')},
      {kPage + 0xFFF, "\x00"s},
  };
  EXPECT_EQ(space.written, want);
  EXPECT_EQ(Memory(kPage, 5), "\x00\xFF\x0A\x03\x04"s);
  EXPECT_FALSE(page.HasEdits());
  EXPECT_TRUE(page.ReadBytes() == page.Bytes());
  // A second Apply finds nothing to write.
  ASSERT_TRUE(page.Apply(space, error));
  EXPECT_EQ(space.written.size(), want.size());
}

// The grid's cells and the Text column come from the edited bytes.
TEST_F(PageFixture, CellTextsFollowTheEditedBytes) {
  page.SetByteCell(1, 5, "41");
  page.SetByteCell(2, 5, "42");
  EXPECT_EQ(page.ByteText(1, 5), "41");
  EXPECT_EQ(page.RowText(5).substr(0, 3), "AB\x42"s);
  page.SetRowText(6, "0123456789abcdefXYZ");  // only 16 count
  EXPECT_EQ(page.ByteText(16, 6), "66");
  EXPECT_EQ(page.ByteText(1, 7), "60");  // the next row untouched
  EXPECT_EQ(page.RowAddressText(256, kAddress32), "10000FF0");
  EXPECT_EQ(page.RowAddressText(1, kAddress64), "0000000010000000");
  EXPECT_EQ(page.ReadBytes()[0x40], '\x40');  // the bytes as read stay
  try {
    page.SetByteCell(1, 1, "G");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'$G' is not a valid integer value");
  }
}

// A run the process refuses stops Apply with the system's text; runs written
// before it count as read, so the next Apply writes only what is left.
TEST_F(PageFixture, ARefusedRunKeepsTheEditsAndTheNextApplyWritesOnlyTheRest) {
  // Pages of 0x800 bytes: the first writable, the second read-only.
  FakeAddressSpace split(kAddress32, 0x800);
  split.AddCommitted(kPage, 0x800, kPageReadWrite);
  split.AddCommitted(kPage + 0x800, 0x800, kPageReadOnly);
  uint32_t old = 0;
  page.SetByteCell(1, 1, "11");         // offset 0: writable
  page.SetByteCell(1, 129, "22");       // offset 0x800: read-only
  page.MarkEdited();
  std::string error;
  EXPECT_FALSE(page.Apply(split, error));
  EXPECT_EQ(error, FakeAddressSpace::kPartialCopyText);
  EXPECT_TRUE(page.HasEdits());
  ASSERT_EQ(split.written.size(), 1u);
  EXPECT_EQ(split.written[0].first, kPage);
  EXPECT_EQ(page.Changes(), (std::vector<ByteRun>{{0x800, 1}}));
  ASSERT_TRUE(split.Protect(kPage + 0x800, kPageReadWrite, old));
  EXPECT_EQ(old, kPageReadOnly);
  ASSERT_TRUE(page.Apply(split, error));
  ASSERT_EQ(split.written.size(), 2u);
  EXPECT_EQ(split.written[1], std::make_pair(kPage + 0x800, "\x22"s));
  EXPECT_FALSE(page.HasEdits());
}

// Loading a page drops earlier edits and their pending state.
TEST_F(PageFixture, LoadingAPageDropsItsEdits) {
  page.SetByteCell(1, 1, "99");
  page.MarkEdited();
  page.Load(kPage + 0x1000, std::string(0x1000, '\0'));
  EXPECT_FALSE(page.HasEdits());
  EXPECT_TRUE(page.Changes().empty());
  EXPECT_EQ(page.Rows(), 256);
  std::string error;
  ASSERT_TRUE(page.Apply(space, error));
  EXPECT_TRUE(space.written.empty());
}

}  // namespace
}  // namespace ts
