#include "pe/UResourceView.h"

// Placeholder until the resource views land.
namespace ts::pe {

struct TResourceView::Impl {
  std::vector<uint8_t> data;
};

TResourceView::TResourceView(ui::TForm*, ui::TWinControl*) : impl_(new Impl) {}
TResourceView::~TResourceView() { delete impl_; }
void TResourceView::ShowDirectory() {}
void TResourceView::ShowData(const ResourceDataPage&, bool) {}
ui::TPanel* TResourceView::TopPanel() const { return nullptr; }
ui::TCheckBox* TResourceView::HexViewBox() const { return nullptr; }
bool TResourceView::CanSave() const { return false; }
void TResourceView::Save() {}
void TResourceView::CloseTextFind() {}
const std::vector<uint8_t>& TResourceView::ResourceData() const { return impl_->data; }
std::string TResourceView::ClipPath() const { return {}; }

}  // namespace ts::pe
