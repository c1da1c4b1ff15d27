#include "base/tree_find.h"

namespace ts {

bool TreeNodeMatches(std::string_view nodeText, const TreeFindQuery& q, const UpperTable& upper) {
  if (q.wholeWord && nodeText.size() != q.text.size()) return false;
  if (q.matchCase) return nodeText.find(q.text) != std::string_view::npos;
  return UpperText(nodeText, upper).find(UpperText(q.text, upper)) != std::string::npos;
}

std::optional<size_t> FindTreeNode(TreeFindState& state, const TreeFindQuery& q, size_t count,
                                   const std::function<std::string(size_t)>& text,
                                   const UpperTable& upper) {
  const auto last = static_cast<int64_t>(count) - 1;
  int64_t at;
  if (q.down) {
    // Past the last node (a match on it): wrap. The last node itself is
    // still examined.
    at = state.position.value_or(0);
    if (at < 0 || at > last) at = 0;
  } else {
    at = state.position.value_or(last);
    if (at < 0 || at > last) at = last;
  }
  const int64_t step = q.down ? 1 : -1;
  for (; at >= 0 && at <= last; at += step) {
    if (!TreeNodeMatches(text(static_cast<size_t>(at)), q, upper)) continue;
    state.position = at + step;
    state.lastFound = q.text;
    return static_cast<size_t>(at);
  }
  state.position.reset();
  return std::nullopt;
}

}  // namespace ts
