#pragma once
// The tables in which a page presents its data: a name/value/hint table and a
// list with a caption row. The window only renders them.
#include <cstdint>
#include <string>
#include <vector>

namespace ts::pe {

// Digit width of a cell that is not a hex number.
inline constexpr unsigned kTextDigits = 4;

struct FieldRow {
  std::string Name;
  std::string Value;
  unsigned Digits = 8;
  std::string Hint;
};

struct FieldTable {
  static constexpr const char* kCaptions[3] = {"Name", "Value", "Hint"};
  std::vector<FieldRow> rows;
  // Only the Value column accepts edits.
  static constexpr unsigned kEditableColumn = 1;
};

struct ListCell {
  std::string text;
  unsigned digits = kTextDigits;
};

struct ListTable {
  std::vector<std::string> captions;
  std::vector<std::vector<ListCell>> rows;
  std::vector<unsigned> editable;  // columns that accept edits
  bool selectFirst = false;        // first item row becomes current, column 0

  bool IsEditable(unsigned column) const;
};

// A hex value at its digit width.
ListCell HexCell(uint64_t value, unsigned digits);
ListCell TextCell(std::string text);
FieldRow HexField(std::string name, uint64_t value, unsigned digits, std::string hint);

}  // namespace ts::pe
