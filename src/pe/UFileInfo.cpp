#include "pe/UFileInfo.h"

// Placeholder until the window lands.
namespace ts::pe {

const ui::TClassInfo& TfmFileInfo::StaticClass() {
  static const ui::TClassInfo info("TfmFileInfo", &ui::TForm::StaticClass());
  return info;
}
TfmFileInfo::TfmFileInfo(ui::TComponent* owner) : ui::TForm(owner) {}
void TfmFileInfo::LoadPeFile(const std::string&) {}

}  // namespace ts::pe
