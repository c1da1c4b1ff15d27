#include "search/finish_presets.h"

#include <gtest/gtest.h>

#include <string>

#include "base/hex_text.h"

namespace ts {
namespace {

struct Width {
  AddressWidth width;
  uint64_t space;  // bytes of the user address space
  uint64_t unit;   // the unit of the size line
  const char* unitName;
};
const Width kWidths[] = {{kAddress32, uint64_t{1} << 32, uint64_t{1} << 30, "GByte"},
                         {kAddress64, uint64_t{1} << 47, uint64_t{1} << 40, "TByte"}};

// The lines of a text split at carriage returns.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\r')
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  return lines;
}

TEST(FinishPresets, TheThirtyTwoBitItemsAndTextsAreTheDialogsOwn) {
  const struct {
    const char *item, *text, *caption;
    PresetIcon icon;
  } want[] = {
      {"40000000", "This address space of process Windows Aplications.\rSize from zero: 1 GByte.", "Information",
       PresetIcon::Information},
      {"80000000", "This address space of process Windows Aplications.\rSize from zero: 2 GByte.", "Information",
       PresetIcon::Information},
      {"C0000000", "This address space of process Dos Aplications.\rSize from zero: 3 GByte.", "Warning",
       PresetIcon::Warning},
      {"FFFFFFFF", "This address space of process System Dll.\rSize from zero: 4 GByte.", "Warning",
       PresetIcon::Warning},
  };
  const auto presets = FinishPresets(kAddress32);
  ASSERT_EQ(presets.size(), std::size(want));
  for (size_t i = 0; i < presets.size(); ++i) {
    SCOPED_TRACE(want[i].item);
    EXPECT_EQ(presets[i].item, want[i].item);
    EXPECT_EQ(presets[i].text, want[i].text);
    EXPECT_EQ(presets[i].caption, want[i].caption);
    EXPECT_EQ(presets[i].icon, want[i].icon);
  }
  EXPECT_EQ(presets[kDefaultFinishPreset].item, "80000000");
}

// Each width offers the same quarters of its user space, and the size line
// names the size the item reaches from zero.
TEST(FinishPresets, EachWidthOffersTheQuartersOfItsUserSpace) {
  for (const Width& w : kWidths) {
    SCOPED_TRACE(w.width.bits);
    const auto presets = FinishPresets(w.width);
    ASSERT_EQ(presets.size(), 4u);
    for (size_t i = 0; i < presets.size(); ++i) {
      const FinishPreset& p = presets[i];
      SCOPED_TRACE(std::string(p.item));
      ASSERT_EQ(p.item.size(), w.width.digits);
      uint64_t value = 0;
      ASSERT_TRUE(TryHexToUInt(p.item, value));
      const uint64_t reach = w.space / 4 * (i + 1);
      // The last item is the top address, one below the space's size.
      EXPECT_EQ(value, i + 1 < presets.size() ? reach : reach - 1);
      const std::vector<std::string> lines = Lines(p.text);
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[1], "Size from zero: " + std::to_string(reach / w.unit) + " " + w.unitName + ".");
      EXPECT_EQ(p.text.find('\n'), std::string_view::npos);
    }
  }
}

TEST(FinishPresets, TheWideItemsTellWhatTheNarrowOnesTell) {
  const auto narrow = FinishPresets(kAddress32), wide = FinishPresets(kAddress64);
  ASSERT_EQ(narrow.size(), wide.size());
  for (size_t i = 0; i < narrow.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Lines(wide[i].text)[0], Lines(narrow[i].text)[0]);
    EXPECT_EQ(wide[i].caption, narrow[i].caption);
    EXPECT_EQ(wide[i].icon, narrow[i].icon);
  }
  EXPECT_EQ(FinishPresets(kEditionAddress)[kDefaultFinishPreset].item.size(), kEditionAddress.digits);
}

}  // namespace
}  // namespace ts
