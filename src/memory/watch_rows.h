#pragma once
// The rules of the memory viewer's watch list that need no window: value
// bytes of a row, sorting, the Specific match, the cells "Add to ListView"
// takes, the menu state and the texts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/address_width.h"
#include "memory/page_grid.h"

namespace ts {

inline constexpr char kWatchString[] = "String";
inline constexpr char kWatchHex[] = "HEX";

// List columns: the Address caption, then the sub-items.
enum WatchColumn : int { kWatchAddress = 0, kWatchType, kWatchOldValue, kWatchNewValue, kWatchHint };

// "String" rows hold characters; any other type text is HEX.
bool IsStringRow(std::string_view type);
inline const char* WatchTypeText(bool isString) { return isString ? kWatchString : kWatchHex; }

// The number of bytes a row covers: those of its OldValue.
size_t WatchByteCount(std::string_view type, std::string_view oldValue);

// The bytes a timer step writes for a row: HEX: pairs of digits, with an odd
// count the first digit alone is the first byte ("ABC" -> 0A BC, as
// WatchByteCount counts them); String: the characters. A HEX pair (or the
// lone first digit) that is not hexadecimal raises EConvertError naming
// "$" + it.
std::string TimerWriteBytes(std::string_view type, std::string_view newValue);

// The NewValue made from the bytes read at a row's address.
std::string ReadValueText(std::string_view type, std::string_view bytes);

// An Address text as a number of `width`, read as HexTextValue reads it; a
// text that is not hexadecimal or is wider raises EConvertError naming
// "$" + text.
uint64_t WatchAddressValue(std::string_view text, AddressWidth width);

// The sort comparison of the text columns: <0, 0, >0.
int CompareByText(std::string_view a, std::string_view b);

// Specific: the field compared and what is done with the rows that equal it.
enum class SpecificColumn { NewValue, OldValue, Type, Address, Hint };
enum class SpecificOperation { Remove, Select, Check };
WatchColumn SpecificListColumn(SpecificColumn column);
// Indices of the rows whose field equals `value` exactly, last row first.
std::vector<size_t> SpecificMatches(size_t rows, const std::function<std::string_view(size_t)>& field,
                                    std::string_view value);

// A cell of the viewer's grid (memory/page_grid.h): column 0 holds the row
// address, 1 to 16 the bytes, kGridTextCol the 16 characters.
struct GridCellRef {
  int col = 0;
  int row = 0;
  bool operator==(const GridCellRef&) const = default;
};
struct GridCellRange {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// The cells "Add to ListView" takes: in multiselect mode the selection,
// column by column from Left to Right and, within a column, Top to Bottom;
// otherwise the current cell. Cells outside columns 1 to 17 are skipped.
std::vector<GridCellRef> AddToListCells(bool multiselect, const GridCellRange& selection,
                                        GridCellRef current);

// What a cell adds: a byte cell its address (row address + column - 1) and
// its two digits as a HEX value; the Text cell the row address and its
// characters as a String value. A row address that is not hexadecimal
// raises EConvertError.
struct CellWatch {
  uint64_t address = 0;
  bool isString = false;
  std::string oldValue;
};
CellWatch WatchFromCell(std::string_view rowAddress, int col, std::string_view cellText,
                        AddressWidth width);

// The items of the list's context menu that can be used.
struct WatchMenuState {
  bool gotoAddress, add, change, remove, specific, removeAll;
  bool operator==(const WatchMenuState&) const = default;
};
WatchMenuState WatchMenu(bool rowSelected, size_t rows);

// "Address X already exists." CR "Rewrite ?"
std::string RewriteQuestion(std::string_view addressText);
// "Count: N"
std::string CountText(size_t rows);

// Where AddWatch finds a row whose Address begins with a full-width address
// text (the list's caption search: ASCII letters in any case), without a
// walk of the list per row. Rows are kept by list index; appends keep the
// index true, every other change of the list needs a Rebuild.
class WatchAddressIndex {
 public:
  explicit WatchAddressIndex(AddressWidth width) : digits_(width.digits) {}
  void Clear();
  // Row `row` (the next index, rows appended in order) has Address `address`.
  void Append(std::string_view address);
  size_t Count() const { return count_; }
  // The first row whose Address begins with `text` (`digits` long); -1: none.
  long First(std::string_view text) const;

 private:
  std::string Key(std::string_view address) const;
  unsigned digits_;
  size_t count_ = 0;
  std::unordered_map<std::string, size_t> first_;
};

}  // namespace ts
