#include "pe/UResourceView.h"

#include <windows.h>

#include <memory>

#include "base/ansi_text.h"
#include "base/text_find.h"
#include "pe/resource_data.h"
#include "pe/resource_hex_view.h"
#include "platform/output_file.h"
#include "platform/private_temp_file.h"
#include "platform/system_error.h"
#include "ui/animate.h"
#include "ui/dialogs.h"
#include "ui/edits.h"
#include "ui/find_dialog.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/image.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "base/utf8.h"

namespace ts::pe {

using namespace ts::ui;

namespace {

constexpr int kDataBarHeight = 40;
constexpr int kDataTopHeight = 45;
constexpr int kHexAddressWidth = 58;
constexpr int kHexByteWidth = 18;
constexpr int kHexTextWidth = 120;
constexpr int kHexRowHeight = 16;
constexpr char kClipFileName[] = "tmpAvi.avi";

// "Text а <x> anymore found.", the а being the Cyrillic letter.
std::string NotFoundText(const std::string& what) {
  return Utf16ToUtf8(u"Text \u0430 <") + what + "> anymore found.";
}

}  // namespace

struct TResourceView::Impl {
  enum class FontTarget { None, Text, Hex };

  TForm* form;
  TPanel* pnResDataBottom;
  TBitBtn* bibSaveToFile;
  TBitBtn* bibFont;
  TCheckBox* chbHexView;
  TPanel* content;
  TPanel* pnResDataTop;
  TAnimate* animation;
  TRichEdit* re;
  TImage* picture;
  TStringGrid* hex;
  TPopupMenu* pmMemo;
  TMenuItem *miSearch, *miCancel, *miCut, *miCopy, *miPaste, *miDel, *miSelAll;
  TFindDialog* fdFileInfo;
  TSaveDialog* sd;
  TFontDialog* fd;

  std::vector<uint8_t> data;
  uint32_t rva = 0;
  std::unique_ptr<platform::PrivateTempFile> clip;
  std::vector<uint8_t> saveBytes;
  std::string saveFilter;
  FontTarget font = FontTarget::None;
  std::string lastFound;

  Impl(TForm* f, TWinControl* parent);
  void HideViews();
  void CloseClip();
  void SetActions(const ResourceDataView& view);
  void ShowText(const std::vector<std::string>& lines);
  void ShowHex();
  // The view chosen for the data; false when the data did not decode.
  bool ShowView(const ResourceDataView& view);
  void Fail(const std::string& text);
  void Save();
  void ChooseFont();
  void DrawHexCell(int col, int row, RECT rect, TGridDrawState state);
  void MemoPopup();
  void Search();
  void Find();
};

TResourceView::Impl::Impl(TForm* f, TWinControl* parent) : form(f) {
  pnResDataBottom = Make<TPanel>(form, "pnResDataBottom");
  pnResDataBottom->SetParent(parent);
  pnResDataBottom->SetAlign(alBottom);
  pnResDataBottom->SetHeight(kDataBarHeight);
  pnResDataBottom->SetVisible(false);
  bibSaveToFile = Make<TBitBtn>(form, "bibSaveToFile");
  bibSaveToFile->SetCaption("Save");
  bibSaveToFile->SetBounds(8, 7, 85, 27);
  bibSaveToFile->SetParent(pnResDataBottom);
  bibSaveToFile->OnClick = [this](TObject*) { Save(); };
  bibFont = Make<TBitBtn>(form, "bibFont");
  bibFont->SetCaption("Font");
  bibFont->SetBounds(101, 7, 85, 27);
  bibFont->SetParent(pnResDataBottom);
  bibFont->OnClick = [this](TObject*) { ChooseFont(); };
  chbHexView = Make<TCheckBox>(form, "chbHexView");
  chbHexView->SetCaption("Hex View");
  chbHexView->SetBounds(200, 12, 97, 17);
  chbHexView->SetParent(pnResDataBottom);

  content = Make<TPanel>(form, "pnResData");
  content->SetBevelOuter(bvNone);
  content->SetParent(parent);
  content->SetAlign(alClient);
  content->SetVisible(false);
  pnResDataTop = Make<TPanel>(form, "pnResDataTop");
  pnResDataTop->SetParent(content);
  pnResDataTop->SetAlign(alTop);
  pnResDataTop->SetHeight(kDataTopHeight);

  animation = Make<TAnimate>(form, "aniResData");
  animation->SetVisible(false);
  animation->SetParent(content);
  animation->SetAlign(alClient);

  pmMemo = Make<TPopupMenu>(form, "pmMemo");
  TMenuItem* root = pmMemo->Items();
  miSearch = NewItem(form, "miSearch", "Search", root, [this](TObject*) { Search(); });
  NewItem(form, "", "-", root);
  miCancel = NewItem(form, "miCancel", "Cancel", root, [this](TObject*) { re->Undo(); });
  NewItem(form, "", "-", root);
  miCut = NewItem(form, "miCut", "Cut", root, [this](TObject*) { re->CutToClipboard(); });
  miCopy = NewItem(form, "miCopy", "Copy", root, [this](TObject*) { re->CopyToClipboard(); });
  miPaste = NewItem(form, "miPaste", "Paste", root, [this](TObject*) { re->PasteFromClipboard(); });
  miDel = NewItem(form, "miDel", "Delete", root, [this](TObject*) { re->ClearSelection(); });
  NewItem(form, "", "-", root);
  miSelAll = NewItem(form, "miSelAll", "Select All", root, [this](TObject*) { re->SelectAll(); });
  pmMemo->OnPopup = [this](TObject*) { MemoPopup(); };

  re = Make<TRichEdit>(form, "re");
  re->SetVisible(false);
  re->SetReadOnly(true);
  re->SetScrollBars(ssBoth);
  re->SetPopupMenu(pmMemo);
  re->SetParent(content);
  re->SetAlign(alClient);

  picture = Make<TImage>(form, "imgResData");
  picture->SetVisible(false);
  picture->SetParent(content);
  picture->SetAlign(alClient);

  hex = Make<TStringGrid>(form, "sgHexView");
  hex->SetVisible(false);
  hex->SetDefaultRowHeight(kHexRowHeight);
  hex->SetFixedColor(clBtnShadow);
  hex->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                  goDrawFocusSelected);
  hex->OnDrawCell = [this](TObject*, int c, int r, RECT rect, TGridDrawState state) {
    DrawHexCell(c, r, rect, state);
  };
  hex->SetParent(content);
  hex->SetAlign(alClient);

  fdFileInfo = Make<TFindDialog>(form, "fdFileInfo");
  fdFileInfo->SetDown(true);
  fdFileInfo->SetHideWholeWord(true);
  fdFileInfo->SetHideUpDown(true);
  fdFileInfo->OnFind = [this](TObject*) { Find(); };
  sd = Make<TSaveDialog>(form, "sd");
  sd->SetFilter(std::string(kAllFilesFilter));
  sd->SetOverwritePrompt(true);
  fd = Make<TFontDialog>(form, "fd");
}

void TResourceView::Impl::CloseClip() {
  // The control holds the file open until the clip is closed.
  animation->Close();
  clip.reset();
}

void TResourceView::Impl::HideViews() {
  picture->SetVisible(false);
  picture->Clear();
  re->SetVisible(false);
  animation->SetVisible(false);
  CloseClip();
  hex->SetVisible(false);
}

void TResourceView::Impl::SetActions(const ResourceDataView& view) {
  saveBytes = view.saveBytes;
  saveFilter = view.saveFilter;
  font = !view.fontAction                      ? FontTarget::None
         : view.kind == ResourceViewKind::Text ? FontTarget::Text
                                               : FontTarget::Hex;
}

void TResourceView::Impl::ShowText(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  re->SetText(text);
  // A text set by the program is not one the person can take back.
  ::SendMessageA(re->Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
  re->SetVisible(true);
}

void TResourceView::Impl::ShowHex() {
  const std::vector<std::vector<std::string>> table = HexViewTable(data, rva);
  hex->BeginUpdate();
  hex->SetColCount(kHexViewColumns);
  hex->SetRowCount(static_cast<int>(table.size()));
  hex->SetFixedCols(1);
  hex->SetFixedRows(1);
  hex->SetColWidth(0, kHexAddressWidth);
  for (int c = 1; c <= 16; ++c) hex->SetColWidth(c, kHexByteWidth);
  hex->SetColWidth(kHexViewColumns - 1, kHexTextWidth);
  for (size_t r = 0; r < table.size(); ++r)
    for (size_t c = 0; c < table[r].size(); ++c) hex->SetCell(static_cast<int>(c), static_cast<int>(r), table[r][c]);
  hex->FocusCell(1, 1);
  hex->SetTopRow(1);
  hex->EndUpdate();
  hex->SetVisible(true);
  SetActions(HexDataView(data));
}

// Fixed cells: outlined on the button-shadow colour, the text in white 3
// pixels from the left and centred from top to bottom; the corner is bare.
void TResourceView::Impl::DrawHexCell(int col, int row, RECT rect, TGridDrawState state) {
  if (!(state & gdFixed)) return;
  TCanvas& canvas = hex->Canvas();
  canvas.SetBrushColor(clBtnShadow);
  canvas.SetPenColor(clBlack);
  canvas.Rectangle(rect);
  if (col == 0 && row == 0) return;
  const std::string text = hex->Cell(col, row);
  canvas.Font().SetColor(clWhite);
  const int top = rect.top + (rect.bottom - rect.top - canvas.TextHeight(text)) / 2;
  const RECT inside{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  canvas.TextRect(inside, rect.left + 3, top, text);
}

bool TResourceView::Impl::ShowView(const ResourceDataView& view) {
  switch (view.kind) {
    case ResourceViewKind::None: return true;
    case ResourceViewKind::Text: ShowText(view.lines); break;
    case ResourceViewKind::Hex: ShowHex(); return true;
    case ResourceViewKind::Bitmap:
      if (!picture->LoadBitmapFile(view.image)) return false;
      picture->SetVisible(true);
      break;
    case ResourceViewKind::Icon:
    case ResourceViewKind::Cursor:
      if (!picture->LoadIconResource(view.image, view.kind == ResourceViewKind::Icon, kIconResourceVersion))
        return false;
      picture->SetVisible(true);
      break;
    case ResourceViewKind::Avi:
      clip = platform::PrivateTempFile::Create(kClipFileName, view.image.data(), view.image.size());
      if (!clip) throw std::runtime_error(platform::SystemErrorText());
      animation->SetVisible(true);
      if (!animation->Open(clip->Path())) {
        animation->SetVisible(false);
        CloseClip();
        return false;
      }
      animation->Play();
      break;
  }
  SetActions(view);
  return true;
}

void TResourceView::Impl::Fail(const std::string& text) {
  Application->MessageBox(text, nullptr, MB_ICONERROR);
}

void TResourceView::Impl::Save() {
  if (saveFilter.empty()) return;
  sd->SetFilter(saveFilter);
  if (!sd->Execute()) return;
  auto file = platform::OutputFile::Create(sd->FileName());
  if (!file || !file->Write(saveBytes.data(), saveBytes.size())) Fail(platform::SystemErrorText());
}

void TResourceView::Impl::ChooseFont() {
  TFont* target = font == FontTarget::Text ? &re->Font() : font == FontTarget::Hex ? &hex->Font() : nullptr;
  if (!target) return;
  fd->Font().Assign(*target);
  if (fd->Execute()) target->Assign(fd->Font());
}

void TResourceView::Impl::MemoPopup() {
  miSearch->SetEnabled(true);
  miCancel->SetEnabled(re->CanUndo());
  miCopy->SetEnabled(re->SelLength() > 0);
  miCut->SetEnabled(false);
  miPaste->SetEnabled(false);
  miDel->SetEnabled(false);
  miSelAll->SetEnabled(true);
}

void TResourceView::Impl::Search() {
  fdFileInfo->SetText(lastFound);
  fdFileInfo->Execute();
}

// Forward from the end of the selection (from the start without one); the
// dialog's direction is not used.
void TResourceView::Impl::Find() {
  const std::string what = fdFileInfo->Text();
  const std::string text = re->ControlText();
  // The view counts UTF-16 units; the texts are UTF-8.
  const size_t from = re->SelLength() > 0 ? Utf8Offset(text, static_cast<size_t>(re->SelStart() + re->SelLength())) : 0;
  const size_t at = FindTextFrom(text, from, what, fdFileInfo->MatchCase());
  if (at == std::string::npos) {
    re->SetSelLength(0);
    Application->MessageBox(NotFoundText(what), "Information", MB_ICONINFORMATION);
    return;
  }
  re->SetFocus();
  re->SetSelStart(static_cast<int>(Utf16Offset(text, at)));
  re->SetSelLength(static_cast<int>(Utf16Offset(what, what.size())));
  lastFound = what;
}

TResourceView::TResourceView(TForm* form, TWinControl* parent) : impl_(new Impl(form, parent)) {}

// The controls go with the form; the clip file goes now.
TResourceView::~TResourceView() {
  impl_->CloseClip();
  delete impl_;
}

void TResourceView::ShowDirectory() {
  impl_->data.clear();
  impl_->HideViews();
  impl_->SetActions({});
  impl_->pnResDataBottom->SetVisible(false);
  impl_->content->SetVisible(false);
}

void TResourceView::ShowData(const ResourceDataPage& page, bool hexView) {
  Impl& v = *impl_;
  v.data.clear();
  v.HideViews();
  v.content->SetVisible(true);
  v.pnResDataBottom->SetVisible(true);
  v.SetActions({});
  if (!page.data || page.data->empty()) return;
  v.data = *page.data;
  v.rva = page.offsetToData;
  if (hexView) {
    v.ShowHex();
  } else {
    const ResourceDataView view =
        ChooseResourceDataView(page.custom, page.typeName, page.typeId, page.parentText, v.data);
    bool shown = false;
    std::string failure = view.failed ? view.failureText : std::string(kUnknownFormatText);
    try {
      shown = !view.failed && v.ShowView(view);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!shown) {
      v.Fail(failure);
      v.ShowHex();
    }
  }
  if (v.re->Visible()) v.re->Invalidate();
}

ui::TPanel* TResourceView::TopPanel() const { return impl_->pnResDataTop; }
ui::TCheckBox* TResourceView::HexViewBox() const { return impl_->chbHexView; }
bool TResourceView::CanSave() const { return !impl_->saveFilter.empty(); }
void TResourceView::Save() { impl_->Save(); }
void TResourceView::CloseTextFind() { impl_->fdFileInfo->CloseDialog(); }
const std::vector<uint8_t>& TResourceView::ResourceData() const { return impl_->data; }
std::string TResourceView::ClipPath() const { return impl_->clip ? impl_->clip->Path() : std::string(); }

}  // namespace ts::pe
