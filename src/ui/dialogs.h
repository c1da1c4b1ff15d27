#pragma once
// The common dialogs. Execute goes through the application's responder when
// one is installed.
#include <string>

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
  // Save dialogs: ask before replacing an existing file.
  bool OverwritePrompt() const { return overwritePrompt_; }
  void SetOverwritePrompt(bool v) { overwritePrompt_ = v; }
  // The file, or the folder the file is in, the person names must exist.
  bool FileMustExist() const { return fileMustExist_; }
  void SetFileMustExist(bool v) { fileMustExist_ = v; }
  bool PathMustExist() const { return pathMustExist_; }
  void SetPathMustExist(bool v) { pathMustExist_ = v; }
  bool IsSave() const { return save_; }

 protected:
  bool DoExecute() override;
  bool save_ = false;

 private:
  std::string fileName_, filter_, defaultExt_, initialDir_;
  bool overwritePrompt_ = false;
  bool fileMustExist_ = false, pathMustExist_ = false;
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
