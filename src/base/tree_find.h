#pragma once
// The search step of the windows that search a tree's node texts (the PE
// window, the thread windows, the object tree): over the nodes in flat order
// (top to bottom, expanded or not), from a position the window keeps.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ansi_case.h"

namespace ts {

struct TreeFindQuery {
  std::string text;
  bool down = true;
  bool matchCase = false;
  bool wholeWord = false;  // the node text must equal the search text
};

struct TreeFindState {
  // Index the next step starts at; empty: from the first node going down,
  // from the last going up (at first, and after a step that found nothing).
  std::optional<int64_t> position;
  std::string lastFound;  // offered again when the dialog reopens
  // The dialog opened with a node selected: the next step starts after it.
  void StartAfter(size_t index) { position = static_cast<int64_t>(index) + 1; }
};

// Whether a node text matches: contains the search text (whole word: equals
// it), both upper-cased by `upper` unless the query matches case.
bool TreeNodeMatches(std::string_view nodeText, const TreeFindQuery& q, const UpperTable& upper);

// One step over `count` nodes whose texts `text(i)` gives. Down examines the
// nodes from the position to the last, up from the position to the first;
// a position past the end wraps to the other end first. Found: the position
// moves past the node (after it going down, before it going up), lastFound
// becomes the search text and the index is returned. Not found: the next
// step starts over.
std::optional<size_t> FindTreeNode(TreeFindState& state, const TreeFindQuery& q, size_t count,
                                   const std::function<std::string(size_t)>& text,
                                   const UpperTable& upper = SystemUpper());

}  // namespace ts
