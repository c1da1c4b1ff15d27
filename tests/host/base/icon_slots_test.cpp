#include "base/icon_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ts {
namespace {

using Pass = std::vector<std::pair<std::string, uint64_t>>;

// Runs one pass; answers the slots taken, with "+" after each one to load.
std::vector<std::string> OnePass(IconSlots& s, const Pass& files) {
  std::vector<std::string> out;
  s.BeginPass();
  for (const auto& [path, time] : files) {
    const IconSlots::Take t = s.TakeFor(path, time);
    out.push_back(std::to_string(t.slot) + (t.load ? "+" : ""));
  }
  s.EndPass();
  return out;
}

TEST(IconSlots, KeepsReusesAndDrops) {
  using V = std::vector<std::string>;
  IconSlots s;
  EXPECT_EQ(OnePass(s, {{"a", 1}, {"b", 1}, {"a", 1}, {"c", 0}}), (V{"0+", "1+", "0", "2+"}));
  // Same files, same times: nothing to load, same slots.
  EXPECT_EQ(OnePass(s, {{"c", 0}, {"a", 1}, {"b", 1}}), (V{"2", "0", "1"}));
  // A changed time loads again into the same slot.
  EXPECT_EQ(OnePass(s, {{"a", 2}, {"b", 1}, {"c", 0}}), (V{"0+", "1", "2"}));
  // "a" goes: its slot is free, the others keep theirs; a new file takes it.
  EXPECT_EQ(OnePass(s, {{"b", 1}, {"c", 0}}), (V{"1", "2"}));
  EXPECT_EQ(s.Size(), 3);
  EXPECT_EQ(s.Used(), 2);
  EXPECT_EQ(OnePass(s, {{"b", 1}, {"c", 0}, {"d", 5}, {"e", 5}}), (V{"1", "2", "0+", "3+"}));
  // Free slots at the end are dropped; the lowest free one is taken first.
  EXPECT_EQ(OnePass(s, {{"d", 5}}), (V{"0"}));
  EXPECT_EQ(s.Size(), 1);
  EXPECT_EQ(OnePass(s, {{"d", 5}, {"f", 1}, {"g", 1}}), (V{"0", "1+", "2+"}));
  EXPECT_EQ(OnePass(s, {}), V{});
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Used(), 0);
}

TEST(IconSlots, StaysBoundedByTheFilesOfOnePass) {
  IconSlots s;
  // Ten files at a time, a different ten each pass.
  for (int pass = 0; pass < 100; ++pass) {
    Pass files;
    for (int i = 0; i < 10; ++i) files.emplace_back(std::to_string(pass * 10 + i), 1);
    OnePass(s, files);
    EXPECT_LE(s.Size(), 20);
    EXPECT_EQ(s.Used(), 10);
  }
}

}  // namespace
}  // namespace ts
