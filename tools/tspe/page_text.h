#pragma once
// Plain-text form of the PE tree and its pages.
#include <ostream>

#include "pe/pe_tree.h"

namespace ts::tspe {

// Every node, indented two spaces per level, with its page's tables below it.
void WriteTree(std::ostream& out, const pe::Tree& tree, bool withPages);

}  // namespace ts::tspe
