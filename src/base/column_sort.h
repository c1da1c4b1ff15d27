#pragma once
// The sort state of a list sorted by column clicks.

namespace ts {

// The sort key `column` is the clicked column's index less one (-1: the first
// column). The same key again flips the direction, another key starts
// ascending; from the start state (key 0, descending) the first click on any
// column sorts ascending.
struct ColumnSort {
  int column = 0;          // FSortColumn
  bool ascending = false;  // FSortAscending

  void Click(int columnIndex);
  // The list column sorted on (the key plus one).
  int ListColumn() const { return column + 1; }
  // A comparison result (<0, 0, >0) in the chosen direction.
  int Directed(int result) const { return ascending ? result : -result; }
};

}  // namespace ts
