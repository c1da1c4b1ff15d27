#pragma once
// The common dialogs. Execute goes through the application's responder when
// one is installed.
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/graphics.h"

namespace ts::ui {

class TCommonDialog : public TComponent {
  TS_CLASS_INFO()
 public:
  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
  bool Execute();
  // The help topic of the dialog (0: none).
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int c) { helpContext_ = c; }

 protected:
  virtual bool DoExecute() = 0;

 private:
  int helpContext_ = 0;
};

// The options of the file dialogs, bit n for entry n of OpenOptionNames().
enum TOpenOption : unsigned {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofNoValidate,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoDereferenceLinks,
  ofEnableSizing
};
using TOpenOptions = unsigned;
inline constexpr TOpenOptions OpenOption(TOpenOption o) { return 1u << o; }
const std::vector<std::string>& OpenOptionNames();

class TOpenDialog : public TCommonDialog {
  TS_CLASS_INFO()
 public:
  explicit TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}
  std::string FileName() const { return fileName_; }
  void SetFileName(const std::string& f) { fileName_ = f; }
  // "Description|*.ext|Description|*.ext"
  std::string Filter() const { return filter_; }
  void SetFilter(const std::string& f) { filter_ = f; }
  std::string DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const std::string& e) { defaultExt_ = e; }
  // The folder the dialog starts in (empty: the system's choice).
  std::string InitialDir() const { return initialDir_; }
  void SetInitialDir(const std::string& d) { initialDir_ = d; }
  std::string Title() const { return title_; }  // empty: the system's
  void SetTitle(const std::string& t) { title_ = t; }
  // The filter shown first, from 1.
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int i) { filterIndex_ = i; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions o) { options_ = o; }
  // Save dialogs: ask before replacing an existing file.
  bool OverwritePrompt() const { return HasOption(ofOverwritePrompt); }
  void SetOverwritePrompt(bool v) { SetOption(ofOverwritePrompt, v); }
  // The file, or the folder the file is in, the person names must exist.
  bool FileMustExist() const { return HasOption(ofFileMustExist); }
  void SetFileMustExist(bool v) { SetOption(ofFileMustExist, v); }
  bool PathMustExist() const { return HasOption(ofPathMustExist); }
  void SetPathMustExist(bool v) { SetOption(ofPathMustExist, v); }
  bool IsSave() const { return save_; }
  // The system dialog's OFN_ flags for the options.
  unsigned long SystemFlags() const;

 protected:
  bool DoExecute() override;
  bool save_ = false;

 private:
  bool HasOption(TOpenOption o) const { return (options_ & OpenOption(o)) != 0; }
  void SetOption(TOpenOption o, bool v) { options_ = v ? options_ | OpenOption(o) : options_ & ~OpenOption(o); }
  std::string fileName_, filter_, defaultExt_, initialDir_, title_;
  int filterIndex_ = 1;
  TOpenOptions options_ = OpenOption(ofHideReadOnly) | OpenOption(ofEnableSizing);
};

class TSaveDialog : public TOpenDialog {
  TS_CLASS_INFO()
 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) { save_ = true; }
};

// The font dialog: starts with Font and, when the user confirms, Font holds
// the choice.
class TFontDialog : public TCommonDialog {
  TS_CLASS_INFO()
 public:
  explicit TFontDialog(TComponent* owner) : TCommonDialog(owner) {}
  TFont& Font() { return font_; }
  // Only fonts that exist may be chosen.
  bool ForceFontExist() const { return forceFontExist_; }
  void SetForceFontExist(bool v) { forceFontExist_ = v; }

 protected:
  bool DoExecute() override;

 private:
  TFont font_;
  bool forceFontExist_ = false;
};

// The colour dialog: starts at Color and, when the user confirms, Color
// holds the choice (an RGB value).
class TColorDialog : public TCommonDialog {
  TS_CLASS_INFO()
 public:
  explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }

 protected:
  bool DoExecute() override;

 private:
  TColor color_ = clBlack;
};

}  // namespace ts::ui
