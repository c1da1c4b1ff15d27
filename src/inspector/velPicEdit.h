#pragma once
// The picture editor: a picture loaded from and saved to files, copied to
// and pasted from the program's picture slot, cleared; the picture dialog
// wraps it for the property inspector.
#include <windows.h>

#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/image.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"

namespace ts::inspector {

// The picture last copied by a picture editor, shared by every editor of
// the run: its clipboard format, data and palette. The format starts as the
// toolkit's own picture format, which no picture accepts.
struct TPictureSlot {
  UINT format;
  HANDLE data;
  HPALETTE palette;
};
const TPictureSlot& PictureSlot();
// Stores a copied picture; the slot owns `data` and frees what it held.
void SetPictureSlot(UINT format, HANDLE data, HPALETTE palette);
// Back to the start: nothing copied.
void ResetPictureSlot();

class TPictEditor : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TPictEditor(ui::TComponent* owner);

  ui::TScrollBox* ScrollBox1;
  ui::TImage* Image;
  ui::TPanel* pnButtons;
  ui::TButton* Load;
  ui::TButton* Save;
  ui::TButton* Copy;
  ui::TButton* Paste;
  ui::TButton* Clear;
  ui::TBitBtn* bibOk;
  ui::TBitBtn* bibCancel;
  ui::TOpenDialog* OD;
  ui::TSaveDialog* SD;

  void FormShow(ui::TObject* sender);
  void FormActivate(ui::TObject* sender);
  void LoadClick(ui::TObject* sender);
  void SaveClick(ui::TObject* sender);
  void CopyClick(ui::TObject* sender);
  void PasteClick(ui::TObject* sender);
  void ClearClick(ui::TObject* sender);
  void ScrollBox1Resize(ui::TObject* sender);

  // "&Вставить" is enabled exactly when the slot holds a picture.
  void EnablePaste();
  // The image at the centre of the scroll box, or at its top left in a
  // direction where it is larger.
  void CenterImage();

 protected:
  void GetCreateParams(CreateParams& p) override;

 private:
  void PictureTaken();
};

// A non-visual component that owns one picture editor.
class TPictDialog : public ui::TComponent {
  TS_CLASS_INFO()
 public:
  explicit TPictDialog(ui::TComponent* owner);
  // The caller fills its picture before Execute and reads it after.
  ui::TImage* Image() const { return editor_->Image; }
  TPictEditor* Editor() const { return editor_; }
  // Shows the editor; true when it was closed with OK.
  bool Execute();

 private:
  TPictEditor* editor_;
};

}  // namespace ts::inspector
