// Builds the PE tree of the input, the page of every node and the view of
// every resource data page.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "pe/resource_data.h"
#include "pe/resource_hex_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ts::pe::Tree tree = ts::pe::BuildTree(std::span<const uint8_t>(data, size), "C:\\fuzz\\input.exe");
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    ts::pe::Page page = ts::pe::BuildPage(tree, i);
    if (page.resourceData && page.resourceData->data) {
      const ts::pe::ResourceDataPage& d = *page.resourceData;
      (void)ts::pe::ChooseResourceDataView(d.custom, d.typeName, d.typeId, d.parentText, *d.data);
      (void)ts::pe::HexViewTable(*d.data, d.offsetToData);
    }
  }
  return 0;
}
