#pragma once
// The PE information window.
#include <string>

#include "ui/forms.h"

namespace ts::pe {

class TfmFileInfo : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmFileInfo(ui::TComponent* owner);
  void LoadPeFile(const std::string& path);
};

}  // namespace ts::pe
