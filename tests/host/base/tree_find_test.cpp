#include "base/tree_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_find.h"

namespace ts {
namespace {

// Node texts in flat order, as a PE file's tree starts.
const std::vector<std::string> kTree = {
    "user.exe", "Dos header", "Nt header", "File header", "Optional header",
    "Sections", ".text", "Sections data", "Optional HEADER", "Imports",
};


std::vector<std::optional<size_t>> Steps(TreeFindState& state, const std::vector<TreeFindQuery>& steps) {
  std::vector<std::optional<size_t>> got;
  for (const auto& q : steps)
    got.push_back(FindTreeNode(state, q, kTree.size(), [](size_t i) { return kTree[i]; },
                               Cp1252Upper()));
  return got;
}

TreeFindQuery Down(std::string t, bool matchCase = false, bool whole = false) {
  return {std::move(t), true, matchCase, whole};
}
TreeFindQuery Up(std::string t, bool matchCase = false, bool whole = false) {
  return {std::move(t), false, matchCase, whole};
}

using Found = std::vector<std::optional<size_t>>;
constexpr std::nullopt_t none = std::nullopt;

TEST(TreeFind, StepsFromAPosition) {
  struct Case {
    const char* what;
    std::optional<int64_t> start;
    std::vector<TreeFindQuery> steps;
    Found want;
  } cases[] = {
      {"header down from the file node: every header, then nothing, then over again",
       1,
       {Down("header"), Down("header"), Down("header"), Down("header"), Down("header"), Down("header"),
        Down("header")},
       {1, 2, 3, 4, 8, none, 1}},
      {"match case", std::nullopt, {Down("HEADER", true), Down("HEADER", true)}, {8, none}},
      {"whole word finds the equal text only", std::nullopt, {Down("Sections", false, true),
       Down("Sections", false, true)}, {5, none}},
      {"the last node is examined when the search starts on it", 9, {Down("imports")}, {9}},
      {"after a match on the last node the next step wraps", 9, {Down("o"), Down("o")}, {9, 1}},
      {"up with no earlier search starts at the last node", std::nullopt, {Up("header")}, {8}},
      {"up examines the first node before wrapping", 1, {Up("user"), Up("user")}, {0, 0}},
      {"up from past the end starts at the last node", 10, {Up("imports")}, {9}},
      {"up runs to the first node, then nothing", 3, {Up("header"), Up("header"), Up("header"),
       Up("header")}, {3, 2, 1, none}},
      {"no match anywhere", 4, {Down("zzz"), Up("zzz")}, {none, none}},
  };
  for (const auto& c : cases) {
    TreeFindState state;
    state.position = c.start;
    EXPECT_EQ(Steps(state, c.steps), c.want) << c.what;
  }
}

TEST(TreeFind, LastFoundAndStartAfterSelection) {
  TreeFindState state;
  state.StartAfter(4);  // "Optional header" selected
  EXPECT_EQ(Steps(state, {Down("xyz"), Down("sections")}), (Found{none, 5}));
  EXPECT_EQ(state.lastFound, "sections");
  EXPECT_EQ(Steps(state, {Down("imports")}), (Found{9}));
  EXPECT_EQ(state.lastFound, "imports");
}

TEST(TreeFind, EmptyTree) {
  TreeFindState state;
  EXPECT_EQ(FindTreeNode(state, Down("a"), 0, [](size_t) { return std::string(); }), std::nullopt);
  EXPECT_EQ(FindTreeNode(state, Up("a"), 0, [](size_t) { return std::string(); }), std::nullopt);
}

TEST(TextFind, ForwardFromAPosition) {
  struct Case {
    const char* text;
    size_t from;
    const char* what;
    bool matchCase;
    size_t want;
  } cases[] = {
      {"MENUITEM \"Open\",  1", 0, "open", false, 10},
      {"MENUITEM \"Open\",  1", 0, "open", true, std::string::npos},
      {"abc abc", 1, "ABC", false, 4},
      {"abc abc", 5, "abc", false, std::string::npos},
      {"abc", 0, "", false, std::string::npos},
      {"abc", 4, "a", false, std::string::npos},
      {"\xE9t\xE9", 0, "\xC9T\xC9", false, 0},  // Windows-1252 letters fold too
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindTextFrom(c.text, c.from, c.what, c.matchCase, Cp1252Upper()), c.want)
        << c.text << " / " << c.what;
}

}  // namespace
}  // namespace ts
