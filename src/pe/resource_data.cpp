#include "pe/resource_data.h"

namespace ts::pe {

ResourceDataView HexDataView(std::span<const uint8_t> data) {
  ResourceDataView view;
  view.kind = ResourceViewKind::Hex;
  view.saveBytes.assign(data.begin(), data.end());
  view.saveFilter = kAllFilesFilter;
  view.fontAction = true;
  return view;
}

ResourceDataView ChooseResourceDataView(bool, std::string_view, uint16_t, std::string_view,
                                        std::span<const uint8_t> data) {
  if (data.empty()) return {};
  return HexDataView(data);
}

}  // namespace ts::pe
