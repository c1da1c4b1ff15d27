#include "page_text.h"

#include <string>

#include "pe/pe_pages.h"

namespace ts::tspe {
namespace {

std::string Indent(int level) { return std::string(2 * static_cast<size_t>(level), ' '); }

void WriteFields(std::ostream& out, const pe::FieldTable& t, const std::string& pad) {
  for (const pe::FieldRow& r : t.rows) {
    out << pad << r.Name << " = " << r.Value;
    if (!r.Hint.empty()) out << "  ; " << r.Hint;
    out << '\n';
  }
}

void WriteList(std::ostream& out, const pe::ListTable& t, const std::string& pad) {
  out << pad << '|';
  for (const std::string& c : t.captions) out << ' ' << c << " |";
  out << '\n';
  for (const auto& row : t.rows) {
    out << pad << '|';
    for (const pe::ListCell& c : row) out << ' ' << c.text << " |";
    out << '\n';
  }
}

// Bytes of the hex view's text column that would upset a terminal become '.'.
pe::ListTable PrintableHex(pe::ListTable t) {
  for (auto& row : t.rows)
    for (char& c : row.back().text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '.';
  return t;
}

void WritePage(std::ostream& out, const pe::Page& page, const std::string& pad) {
  if (!page.path.empty()) out << pad << "Path: " << page.path << '\n';
  if (page.inaccessible) out << pad << pe::kInaccessibleText << '\n';
  if (page.fields) WriteFields(out, *page.fields, pad);
  if (page.list) WriteList(out, *page.list, pad);
  if (page.resourceData) {
    const pe::ResourceDataPage& d = *page.resourceData;
    WriteList(out, d.top, pad);
    if (d.data) WriteList(out, PrintableHex(pe::HexViewTable(d.offsetToData, *d.data)), pad);
  }
}

int Level(const pe::Tree& tree, size_t node) {
  int level = 0;
  for (size_t p = tree.nodes[node].parent; p != pe::InfoNode::kNoParent; p = tree.nodes[p].parent)
    ++level;
  return level;
}

}  // namespace

void WriteTree(std::ostream& out, const pe::Tree& tree, bool withPages) {
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    int level = Level(tree, i);
    out << Indent(level) << tree.nodes[i].text << '\n';
    if (withPages) WritePage(out, pe::BuildPage(tree, i), Indent(level + 2));
  }
}

}  // namespace ts::tspe
