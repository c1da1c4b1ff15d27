#include "pe/pe_tables.h"

#include <algorithm>

#include "base/hex_text.h"

namespace ts::pe {

bool ListTable::IsEditable(unsigned column) const {
  return std::find(editable.begin(), editable.end(), column) != editable.end();
}

ListCell HexCell(uint64_t value, unsigned digits) { return {IntToHex(value, digits), digits}; }

ListCell TextCell(std::string text) { return {std::move(text), kTextDigits}; }

FieldRow HexField(std::string name, uint64_t value, unsigned digits, std::string hint) {
  return {std::move(name), IntToHex(value, digits), digits, std::move(hint)};
}

}  // namespace ts::pe
