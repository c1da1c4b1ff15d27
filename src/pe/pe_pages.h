#pragma once
// The page of each node kind as data: what the window shows for a node.
#include <memory>
#include <optional>
#include <string>

#include "pe/pe_tables.h"
#include "pe/pe_tree.h"

namespace ts::pe {

inline constexpr char kInaccessibleText[] = "This directory inaccessible";

// What a resource data entry's page needs to choose and fill its view.
struct ResourceDataPage {
  ListTable top;                       // the data entry's fields, one row
  std::shared_ptr<const Bytes> data;   // null when the entry has no data
  uint32_t offsetToData = 0;           // RVA of the data's first byte
  bool custom = false;
  std::string typeName;
  uint16_t typeId = 0;
  std::string parentText;              // text of the entry node's parent
};

struct Page {
  uint8_t kind = 0;
  std::string path;            // kind 0: the file's full path
  bool inaccessible = false;   // only the label kInaccessibleText
  std::string message;         // when not empty, the page shows only this text
  int topHeight = 0;           // pixels set for the top panel, 0 = unchanged
  std::optional<FieldTable> fields;
  std::optional<ListTable> list;
  std::optional<ResourceDataPage> resourceData;
};

// The page of tree.nodes[node], from the node's data only.
Page BuildPage(const Tree& tree, size_t node);

}  // namespace ts::pe
