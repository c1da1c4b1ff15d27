#include "base/column_sort.h"

namespace ts {

void ColumnSort::Click(int columnIndex) {
  const int clicked = columnIndex - 1;
  ascending = clicked == column ? !ascending : true;
  column = clicked;
}

}  // namespace ts
