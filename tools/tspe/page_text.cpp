#include "page_text.h"

#include <string>

#include "pe/pe_pages.h"
#include "pe/resource_data.h"
#include "pe/resource_hex_view.h"

namespace ts::tspe {
namespace {

std::string Indent(int level) { return std::string(2 * static_cast<size_t>(level), ' '); }

void WriteFields(std::ostream& out, const pe::FieldTable& t, const std::string& pad) {
  for (const pe::FieldRow& r : t.rows) {
    out << pad << TerminalText(r.Name) << " = " << TerminalText(r.Value);
    if (!r.Hint.empty()) out << "  ; " << TerminalText(r.Hint);
    out << '\n';
  }
}

void WriteList(std::ostream& out, const pe::ListTable& t, const std::string& pad) {
  out << pad << '|';
  for (const std::string& c : t.captions) out << ' ' << TerminalText(c) << " |";
  out << '\n';
  for (const auto& row : t.rows) {
    out << pad << '|';
    for (const pe::ListCell& c : row) out << ' ' << TerminalText(c.text) << " |";
    out << '\n';
  }
}

// The hex grid, its text column included.
void WriteHex(std::ostream& out, const pe::ResourceDataPage& d, const std::string& pad) {
  for (const auto& row : pe::HexViewTable(*d.data, d.offsetToData)) {
    out << pad << '|';
    for (const std::string& cell : row) out << ' ' << TerminalText(cell) << " |";
    out << '\n';
  }
}

const char* ViewName(pe::ResourceViewKind kind) {
  switch (kind) {
    case pe::ResourceViewKind::Bitmap: return "Bitmap view";
    case pe::ResourceViewKind::Icon: return "Icon view";
    case pe::ResourceViewKind::Cursor: return "Cursor view";
    case pe::ResourceViewKind::Avi: return "Animation view";
    default: return "";
  }
}

// The data page as the window would choose to show it: decoded text, or the
// hex view, or the name of a picture view followed by the bytes as hex.
void WriteResourceData(std::ostream& out, const pe::ResourceDataPage& d, const std::string& pad) {
  WriteList(out, d.top, pad);
  if (!d.data) return;
  pe::ResourceDataView view =
      pe::ChooseResourceDataView(d.custom, d.typeName, d.typeId, d.parentText, *d.data);
  if (view.failed) out << pad << TerminalText(view.failureText) << '\n';
  switch (view.kind) {
    case pe::ResourceViewKind::None:
      return;
    case pe::ResourceViewKind::Text:
      for (const std::string& line : view.lines) out << pad << TerminalText(line) << '\n';
      return;
    case pe::ResourceViewKind::Hex:
      break;
    default:
      out << pad << ViewName(view.kind) << '\n';
      break;
  }
  WriteHex(out, d, pad);
}

void WritePage(std::ostream& out, const pe::Page& page, const std::string& pad) {
  if (!page.message.empty()) out << pad << TerminalText(page.message) << '\n';
  if (!page.path.empty()) out << pad << "Path: " << TerminalText(page.path) << '\n';
  if (page.inaccessible) out << pad << pe::kInaccessibleText << '\n';
  if (page.fields) WriteFields(out, *page.fields, pad);
  if (page.list) WriteList(out, *page.list, pad);
  if (page.resourceData) WriteResourceData(out, *page.resourceData, pad);
}

int Level(const pe::Tree& tree, size_t node) {
  int level = 0;
  for (size_t p = tree.nodes[node].parent; p != pe::InfoNode::kNoParent; p = tree.nodes[p].parent)
    ++level;
  return level;
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '.';
  return out;
}

void WriteTree(std::ostream& out, const pe::Tree& tree, bool withPages) {
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    int level = Level(tree, i);
    out << Indent(level) << TerminalText(tree.nodes[i].text) << '\n';
    if (withPages) WritePage(out, pe::BuildPage(tree, i), Indent(level + 2));
  }
}

}  // namespace ts::tspe
