#include "ui/dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include "platform/wide_text.h"
#include "ui/forms.h"

namespace ts::ui {

const TClassInfo& TCommonDialog::StaticClass() {
  static const TClassInfo info("TCommonDialog", &TComponent::StaticClass());
  return info;
}

const TClassInfo& TOpenDialog::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TOpenDialog", &TCommonDialog::StaticClass());
    c.Property(StrProp<TOpenDialog>("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt));
    c.Property(StrProp<TOpenDialog>("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName, "TFileName"));
    c.Property(StrProp<TOpenDialog>("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter));
    c.Property(IntProp<TOpenDialog>("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex));
    c.Property(StrProp<TOpenDialog>("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir));
    c.Property(BitSetProp<TOpenDialog>("Options", "TOpenOptions", OpenOptionNames(), &TOpenDialog::Options,
                                    &TOpenDialog::SetOptions));
    c.Property(StrProp<TOpenDialog>("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle));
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

namespace {
// OFN_ flags in the order of TOpenOption.
constexpr unsigned long kOpenOptionFlags[] = {
    OFN_READONLY,         OFN_OVERWRITEPROMPT,  OFN_HIDEREADONLY,     OFN_NOCHANGEDIR,    OFN_NOVALIDATE,
    OFN_PATHMUSTEXIST,    OFN_FILEMUSTEXIST,    OFN_CREATEPROMPT,     OFN_SHAREAWARE,     OFN_NOREADONLYRETURN,
    OFN_NOTESTFILECREATE, OFN_NONETWORKBUTTON,  OFN_NODEREFERENCELINKS, OFN_ENABLESIZING};
}  // namespace

const std::vector<std::string>& OpenOptionNames() {
  static const std::vector<std::string> names{
      "ofReadOnly",     "ofOverwritePrompt",  "ofHideReadOnly",     "ofNoChangeDir",     "ofNoValidate",
      "ofPathMustExist", "ofFileMustExist",   "ofCreatePrompt",     "ofShareAware",      "ofNoReadOnlyReturn",
      "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoDereferenceLinks", "ofEnableSizing"};
  return names;
}

unsigned long TOpenDialog::SystemFlags() const {
  unsigned long flags = OFN_EXPLORER;
  for (size_t i = 0; i < std::size(kOpenOptionFlags); ++i)
    if (options_ & (1u << i)) flags |= kOpenOptionFlags[i];
  // The prompt belongs to saving only.
  if (!save_) flags &= ~static_cast<unsigned long>(OFN_OVERWRITEPROMPT);
  return flags;
}

bool TOpenDialog::DoExecute() {
  std::wstring filter = platform::ToWide(filter_);
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter.append(2, L'\0');
  wchar_t file[MAX_PATH] = {};
  ::lstrcpynW(file, platform::ToWide(fileName_).c_str(), MAX_PATH);
  const std::wstring defaultExt = platform::ToWide(defaultExt_);
  const std::wstring initialDir = platform::ToWide(initialDir_);
  const std::wstring title = platform::ToWide(title_);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = ::GetActiveWindow();
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex_);
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt.c_str();
  ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrTitle = title_.empty() ? nullptr : title.c_str();
  ofn.Flags = SystemFlags();
  const BOOL ok = save_ ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
  if (ok) {
    fileName_ = platform::FromWide(file);
    filterIndex_ = static_cast<int>(ofn.nFilterIndex);
    SetOptions((ofn.Flags & OFN_READONLY) ? options_ | OpenOption(ofReadOnly) : options_ & ~OpenOption(ofReadOnly));
  }
  return ok != FALSE;
}

// ---- TFontDialog ------------------------------------------------------------

const TClassInfo& TFontDialog::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TFontDialog", &TCommonDialog::StaticClass());
    c.Property(OwnedProp<TFontDialog, TFont>("Font", &TFontDialog::Font));
    return c;
  }();
  return info;
}

bool TFontDialog::DoExecute() {
  LOGFONTW lf = font_.LogFont();
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = ::GetActiveWindow();
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | (forceFontExist_ ? CF_FORCEFONTEXIST : 0);
  cf.rgbColors = ColorToRGB(font_.Color());
  if (!::ChooseFontW(&cf)) return false;
  font_.SetName(platform::FromWide(lf.lfFaceName));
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
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = ::GetActiveWindow();
  cc.rgbResult = ColorToRGB(color_);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!::ChooseColorW(&cc)) return false;
  color_ = cc.rgbResult;
  return true;
}

}  // namespace ts::ui
