#pragma once
// Plain-text form of the PE tree and its pages.
#include <ostream>
#include <string>
#include <string_view>

#include "pe/pe_tree.h"

namespace ts::tspe {

// The text with every byte a terminal would obey (below 20h, and 7Fh) as '.',
// so that a file's bytes cannot move the cursor, ring or recolour.
std::string TerminalText(std::string_view text);

// Every node, indented two spaces per level, with its page's tables below it.
void WriteTree(std::ostream& out, const pe::Tree& tree, bool withPages);

}  // namespace ts::tspe
