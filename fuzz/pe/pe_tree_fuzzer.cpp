// Builds the PE tree of the input and the page of every node.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pe/pe_pages.h"
#include "pe/pe_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ts::pe::Tree tree = ts::pe::BuildTree(std::span<const uint8_t>(data, size), "C:\\fuzz\\input.exe");
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    ts::pe::Page page = ts::pe::BuildPage(tree, i);
    if (page.resourceData && page.resourceData->data)
      (void)ts::pe::HexViewTable(page.resourceData->offsetToData, *page.resourceData->data);
  }
  return 0;
}
