#pragma once
// The resource data area of the PE window: the data bar ("Save", "Font",
// "Hex View"), the content panel with pnResDataTop and the picture,
// animation, text and hex views, ResourceData and the current Save and Font
// actions, the text view's context menu and its search.
#include <functional>
#include <string>
#include <vector>

#include "pe/pe_pages.h"

namespace ts::ui {
class TForm;
class TWinControl;
class TPanel;
class TCheckBox;
}  // namespace ts::ui

namespace ts::pe {

class TResourceView {
 public:
  // Creates the controls, owned by `form` (named as the window names them:
  // pnResDataBottom, bibSaveToFile, bibFont, chbHexView, pnResDataTop, re,
  // pmMemo and its items, fdFileInfo, sd, fd; the content panel pnResData,
  // the animation view aniResData, the picture view imgResData and the hex
  // grid sgHexView), inside `parent` (pnResource_Main).
  TResourceView(ui::TForm* form, ui::TWinControl* parent);
  // Closes the clip and removes its file; must run before the form frees
  // the controls (a member of the form is destroyed in time).
  ~TResourceView();
  TResourceView(const TResourceView&) = delete;
  TResourceView& operator=(const TResourceView&) = delete;

  // A page of kind 12 with a subdirectory: the data bar hidden, every view
  // hidden.
  void ShowDirectory();
  // The data page of a data entry (steps 1 and 3 to 9): the window has
  // placed its list grid with page.top on TopPanel() before.
  void ShowData(const ResourceDataPage& page, bool hexView);
  // pnResDataTop, where the window places the list grid of the entry's fields.
  ui::TPanel* TopPanel() const;
  // chbHexView; the window binds its click.
  ui::TCheckBox* HexViewBox() const;

  // The current "Save" action (the tree's "Save" runs the same).
  bool CanSave() const;
  void Save();
  // Closes the text view's find dialog (every page switch does).
  void CloseTextFind();
  // The bytes of the shown data entry.
  const std::vector<uint8_t>& ResourceData() const;
  // The temporary clip file's path (empty while no clip is shown): a
  // "tmpAvi.avi" made anew in a folder of its own under the system's
  // temporary folder, removed with the folder when the view changes and when
  // the view goes.
  std::string ClipPath() const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace ts::pe
