#include "inspector/velPicEdit.h"

#include <algorithm>
#include <tuple>

#include "base/utf8.h"
#include "ui/picture.h"

namespace ts::inspector {

using namespace ts::ui;

namespace {

// Frees the slot's data when the program ends.
struct SlotHolder {
  TPictureSlot slot{0, nullptr, nullptr};
  bool started = false;
  ~SlotHolder() {
    if (slot.data) ::GlobalFree(slot.data);
  }
};

SlotHolder& Holder() {
  static SlotHolder holder;
  if (!holder.started) {
    holder.started = true;
    holder.slot.format = PictureClipboardFormat();
  }
  return holder;
}

}  // namespace

const TPictureSlot& PictureSlot() { return Holder().slot; }

void SetPictureSlot(UINT format, HANDLE data, HPALETTE palette) {
  TPictureSlot& slot = Holder().slot;
  if (slot.data && slot.data != data) ::GlobalFree(slot.data);
  slot = {format, data, palette};
}

void ResetPictureSlot() { SetPictureSlot(PictureClipboardFormat(), nullptr, nullptr); }

// ---- TPictEditor ------------------------------------------------------------

const TClassInfo& TPictEditor::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TPictEditor", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TPictEditor, FormShow),
        TS_METHOD(TPictEditor, FormActivate),
        TS_METHOD(TPictEditor, LoadClick),
        TS_METHOD(TPictEditor, SaveClick),
        TS_METHOD(TPictEditor, CopyClick),
        TS_METHOD(TPictEditor, PasteClick),
        TS_METHOD(TPictEditor, ClearClick),
        TS_METHOD(TPictEditor, ScrollBox1Resize),
    });
    return c;
  }();
  return info;
}

TPictEditor::TPictEditor(TComponent* owner) : TForm(owner) {
  SetName("PictEditor");
  SetCaption(Utf16ToUtf8(u"Редактор изображения"));
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 300, 250);
  SetConstraints(300, 250);

  pnButtons = Make<TPanel>(this, "pnButtons");
  pnButtons->SetBevelOuter(bvNone);
  pnButtons->SetWidth(88);
  pnButtons->SetAlign(alRight);
  pnButtons->SetParent(this);
  ScrollBox1 = Make<TScrollBox>(this, "ScrollBox1");
  ScrollBox1->SetAlign(alClient);
  ScrollBox1->SetParent(this);
  Image = Make<TImage>(this, "Image");
  Image->SetAutoSize(true);
  Image->SetParent(ScrollBox1);

  int top = 6;
  auto button = [&](const char* name, const char16_t* caption, int gap) {
    TButton* b = Make<TButton>(this, name, pnButtons, {7, top, 75, 25}, Utf16ToUtf8(caption));
    top += 25 + gap;
    return b;
  };
  Load = button("Load", u"&Загрузить...", 3);
  Save = button("Save", u"&Сохранить...", 3);
  Copy = button("Copy", u"&Копировать", 3);
  Paste = button("Paste", u"&Вставить", 3);
  Clear = button("Clear", u"&Очистить", 9);
  std::tie(bibOk, bibCancel) = MakeOkCancel(this, pnButtons, {"bibOk", 7, top}, {"bibCancel", 7, top + 25 + 3});
  bibOk->SetCaption(Utf16ToUtf8(u"ОК"));
  bibCancel->SetCaption(Utf16ToUtf8(u"Отмена"));

  OD = Make<TOpenDialog>(this, "OD");
  OD->SetFilter(GraphicFilter());
  OD->SetFileMustExist(true);
  SD = Make<TSaveDialog>(this, "SD");
  SD->SetFilter(GraphicFilter());

  Bind(OnShow, &TPictEditor::FormShow);
  Bind(OnActivate, &TPictEditor::FormActivate);
  Bind(Load->OnClick, &TPictEditor::LoadClick);
  Bind(Save->OnClick, &TPictEditor::SaveClick);
  Bind(Copy->OnClick, &TPictEditor::CopyClick);
  Bind(Paste->OnClick, &TPictEditor::PasteClick);
  Bind(Clear->OnClick, &TPictEditor::ClearClick);
  Bind(ScrollBox1->OnResize, &TPictEditor::ScrollBox1Resize);
}

// A sizeable frame with the system menu and the maximize box only.
void TPictEditor::GetCreateParams(CreateParams& p) {
  TForm::GetCreateParams(p);
  p.style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
}

void TPictEditor::EnablePaste() { Paste->SetEnabled(TPicture::SupportsClipboardFormat(PictureSlot().format)); }

void TPictEditor::CenterImage() {
  ScrollBox1->ScrollTo(0, 0);
  // Twice: the scroll bars the image calls for narrow the box.
  for (int round = 0; round < 2; ++round) {
    const int left = std::max(0, (ScrollBox1->ClientWidth() - Image->Width()) / 2);
    const int top = std::max(0, (ScrollBox1->ClientHeight() - Image->Height()) / 2);
    Image->SetBounds(left, top, Image->Width(), Image->Height());
    ScrollBox1->UpdateScrollRange();
  }
}

void TPictEditor::FormShow(TObject*) {
  EnablePaste();
  CenterImage();
}

void TPictEditor::FormActivate(TObject*) { EnablePaste(); }

void TPictEditor::ScrollBox1Resize(TObject*) { CenterImage(); }

// A picture loaded or pasted can be copied and cleared again.
void TPictEditor::PictureTaken() {
  Copy->SetEnabled(true);
  Clear->SetEnabled(true);
  CenterImage();
}

void TPictEditor::LoadClick(TObject*) {
  if (OD->Execute() && RunReported([&] { Image->Picture().LoadFromFile(OD->FileName()); })) PictureTaken();
}

void TPictEditor::SaveClick(TObject*) {
  if (const TGraphic* g = Image->Picture().Graphic()) SD->SetDefaultExt(g->DefaultExtension());
  if (SD->Execute()) RunReported([&] { Image->Picture().SaveToFile(SD->FileName()); });
}

void TPictEditor::CopyClick(TObject*) {
  UINT format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  if (!RunReported([&] { Image->Picture().SaveToClipboardFormat(format, data, palette); })) return;
  SetPictureSlot(format, data, palette);
  Paste->SetEnabled(true);
  Clear->SetEnabled(true);
}

void TPictEditor::PasteClick(TObject*) {
  const TPictureSlot& slot = PictureSlot();
  if (RunReported([&] { Image->Picture().LoadFromClipboardFormat(slot.format, slot.data, slot.palette); }))
    PictureTaken();
}

void TPictEditor::ClearClick(TObject*) {
  Image->Picture().SetGraphic(std::make_unique<TBitmap>());
  Clear->SetEnabled(false);
  Copy->SetEnabled(false);
  CenterImage();
}

// ---- TPictDialog ------------------------------------------------------------

const TClassInfo& TPictDialog::StaticClass() {
  static const TClassInfo info("TPictDialog", &TComponent::StaticClass());
  return info;
}

TPictDialog::TPictDialog(TComponent* owner) : TComponent(owner), editor_(ui::Create<TPictEditor>(this)) {}

bool TPictDialog::Execute() {
  editor_->EnablePaste();
  return editor_->ShowModal() == mrOk;
}

}  // namespace ts::inspector
