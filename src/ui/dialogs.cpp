#include "ui/dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include "ui/forms.h"

namespace ts::ui {

const TClassInfo& TCommonDialog::StaticClass() {
  static const TClassInfo info("TCommonDialog", &TComponent::StaticClass());
  return info;
}

const TClassInfo& TOpenDialog::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TOpenDialog", &TCommonDialog::StaticClass());
    c.Property(StrProp<TOpenDialog>("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName, "TFileName"));
    c.Property(StrProp<TOpenDialog>("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter));
    return c;
  }();
  return info;
}

const TClassInfo& TSaveDialog::StaticClass() {
  static const TClassInfo info("TSaveDialog", &TOpenDialog::StaticClass());
  return info;
}

bool TCommonDialog::Execute() {
  if (Application && Application->Responder()) return Application->Responder()->ExecuteDialog(*this);
  return DoExecute();
}

bool TOpenDialog::DoExecute() {
  std::string filter = filter_;
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.append(2, '\0');
  char file[MAX_PATH] = {};
  lstrcpynA(file, fileName_.c_str(), MAX_PATH);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = ::GetActiveWindow();
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
  ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (save_ && overwritePrompt_) ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (fileMustExist_) ofn.Flags |= OFN_FILEMUSTEXIST;
  if (pathMustExist_) ofn.Flags |= OFN_PATHMUSTEXIST;
  const BOOL ok = save_ ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
  if (ok) fileName_ = file;
  return ok != FALSE;
}

// ---- TFontDialog ------------------------------------------------------------

const TClassInfo& TFontDialog::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TFontDialog", &TCommonDialog::StaticClass());
    c.Property(FontProp<TFontDialog>(&TFontDialog::Font));
    return c;
  }();
  return info;
}

bool TFontDialog::DoExecute() {
  LOGFONTA lf = font_.LogFont();
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = ::GetActiveWindow();
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | (forceFontExist_ ? CF_FORCEFONTEXIST : 0);
  cf.rgbColors = ColorToRGB(font_.Color());
  if (!::ChooseFontA(&cf)) return false;
  font_.SetName(lf.lfFaceName);
  font_.SetSize((cf.iPointSize + 5) / 10);
  unsigned chosen = 0;
  if (lf.lfWeight >= FW_BOLD) chosen |= fsBold;
  if (lf.lfItalic) chosen |= fsItalic;
  if (lf.lfUnderline) chosen |= fsUnderline;
  if (lf.lfStrikeOut) chosen |= fsStrikeOut;
  font_.SetStyleBits(static_cast<int>(chosen));
  font_.SetColor(cf.rgbColors);
  return true;
}

const TClassInfo& TColorDialog::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TColorDialog", &TCommonDialog::StaticClass());
    c.Property(ColorProp<TColorDialog>("Color", &TColorDialog::Color, &TColorDialog::SetColor));
    return c;
  }();
  return info;
}

bool TColorDialog::DoExecute() {
  // The custom colours the user mixed stay for the run.
  static COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = ::GetActiveWindow();
  cc.rgbResult = ColorToRGB(color_);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!::ChooseColorA(&cc)) return false;
  color_ = cc.rgbResult;
  return true;
}

}  // namespace ts::ui
