#include "search/USearch.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "base/address_width.h"
#include "base/ansi_text.h"
#include "base/blank_text.h"
#include "base/convert.h"
#include "base/hex_key_filter.h"
#include "base/hex_text.h"
#include "base/region_info.h"
#include "search/finish_presets.h"

namespace ts::search {

using namespace ts::ui;

TfmSearch* fmSearch = nullptr;
ValueEntry valueEntry;

namespace {

constexpr int kNarrowWidth = 208;  // the left column
constexpr int kWideWidth = 406;    // both columns
constexpr int kClientHeight = 295;
constexpr int kWideClientWidth = 400;
// The left column spans kMargin..kColumnRight of the narrow client area; the
// right one starts at kRightLeft.
constexpr int kMargin = 6;
constexpr int kColumnRight = 196;
constexpr int kColumnWidth = kColumnRight - kMargin;
constexpr int kRightLeft = 204;
constexpr int kRightWidth = 192;
constexpr int kCheckHeight = 15;
constexpr int kOptionTop = 115;  // the seven option boxes
constexpr int kOptionPitch = 15;
constexpr int kHalf = 128;       // the boxes beside a button
constexpr int kGroupTop = 18;    // the protection boxes in their group
constexpr int kGroupPitch = 16;

constexpr const char* kBasePriorities[] = {"IDLE", "NORMAL", "HIGH", "REALTIME"};
constexpr const char* kDeltaPriorities[] = {"IDLE",         "LOWEST",  "BELOW_NORMAL", "NORMAL",
                                            "ABOVE_NORMAL", "HIGHEST", "TIME_CRITICAL"};

}  // namespace

const TClassInfo& TfmSearch::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmSearch", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmSearch, FormCreate),
        TS_METHOD(TfmSearch, BitBtn1Click),
        TS_METHOD(TfmSearch, btMoreClick),
        TS_METHOD(TfmSearch, rbHexClick),
        TS_METHOD(TfmSearch, btInsClick),
        TS_METHOD(TfmSearch, chbCheckClick),
        TS_METHOD(TfmSearch, cbFastClick),
        TS_METHOD(TfmSearch, cbSuperClick),
        TS_METHOD(TfmSearch, cbOnlyModulesClick),
        TS_METHOD(TfmSearch, cbWithOutMClick),
        TS_METHOD(TfmSearch, cbFinishChange),
        TS_METHOD(TfmSearch, edStartAddrKeyPress),
        TS_METHOD(TfmSearch, edStartAddrKeyDown),
    });
    return c;
  }();
  return info;
}

TfmSearch::TfmSearch(TComponent* owner) : TForm(owner) {
  SetName("fmSearch");
  SetCaption("Search options");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(kWideClientWidth, kClientHeight);

  // A list's new style makes its window again, last among its siblings: the
  // style comes before the list has a parent.
  auto list = [&](const char* name, int left, int top, int width) {
    TComboBox* cb = Make<TComboBox>(this, name, nullptr, {left, top, width, 21});
    cb->SetStyle(csDropDownList);
    cb->SetParent(this);
    return cb;
  };

  // Left column: labels over the address boxes (16 digits need the
  // column's width), the priority lists beside "Search" and Cancel.
  lbStartAddr = Make<TLabel>(this, "lbStartAddr", this, {kMargin, 2, kColumnWidth, 13}, "Start address:");
  edStartAddr = Make<TEdit>(this, "edStartAddr", this, {kMargin, 15, kColumnWidth, 21});
  edStartAddr->SetMaxLength(static_cast<int>(kEditionAddress.digits));
  lbFinish = Make<TLabel>(this, "lbFinish", this, {kMargin, 37, kColumnWidth, 13}, "Finish address:");
  cbFinish = Make<TComboBox>(this, "cbFinish", this, {kMargin, 50, kColumnWidth, 21});
  cbFinish->SetStyle(csDropDown);
  cbFinish->SetMaxLength(static_cast<int>(kEditionAddress.digits));
  for (const FinishPreset& p : FinishPresets(kEditionAddress)) cbFinish->AddItem(std::string(p.item));
  rbString = Make<TRadioButton>(this, "rbString", this, {kMargin, 74, 54, kCheckHeight}, "String");
  rbHex = Make<TRadioButton>(this, "rbHex", this, {62, 74, 44, kCheckHeight}, "HEX");
  cbCase = Make<TCheckBox>(this, "cbCase", this, {108, 74, kColumnRight - 108, kCheckHeight}, "Char case");
  lbValue = Make<TLabel>(this, "lbValue", this, {kMargin, 95, 38, 13}, "Value:");
  edString = Make<TEdit>(this, "edString", this, {46, 91, kColumnRight - 46 - 26, 21});
  edString->SetMaxLength(256);
  btIns = Make<TButton>(this, "btIns", this, {kColumnRight - 24, 91, 24, 21}, "...");
  btIns->SetEnabled(false);
  // The option boxes, a row each.
  auto option = [&](const char* name, const char* caption, int row, int width = kColumnWidth) {
    return Make<TCheckBox>(this, name, this, {kMargin, kOptionTop + row * kOptionPitch, width, kCheckHeight}, caption);
  };
  constexpr int kButtonLeft = kMargin + kHalf + 4;
  constexpr int kButtonWidth = kColumnRight - kButtonLeft;
  cbStop = option("cbStop", "Stop on first occurs", 0, kHalf);
  btMore = Make<TButton>(this, "btMore", this, {kButtonLeft, kOptionTop, kButtonWidth, 23}, "More ->");
  cbFast = option("cbFast", "Optimizing search", 1, kHalf);
  cbOnlyModules = option("cbOnlyModules", "Only modules", 2);
  cbWithOutM = option("cbWithOutM", "With out modules", 3);
  cbNoInfo = option("cbNoInfo", "Demonstrate the information", 4);
  cbSuper = option("cbSuper", "Super Fast Search", 5);
  cbShowTime = option("cbShowTime", "Show Time after search", 6);
  lbBasePrioritet = Make<TLabel>(this, "lbBasePrioritet", this, {kMargin, 222, kHalf, 13}, "Base Prioritet:");
  cbBasePrioritet = list("cbBasePrioritet", kMargin, 235, kHalf);
  for (const char* p : kBasePriorities) cbBasePrioritet->AddItem(p);
  lbDeltaPrioritet = Make<TLabel>(this, "lbDeltaPrioritet", this, {kMargin, 258, kHalf, 13}, "Delta Prioritet:");
  cbDeltaPrioritet = list("cbDeltaPrioritet", kMargin, 271, kHalf);
  for (const char* p : kDeltaPriorities) cbDeltaPrioritet->AddItem(p);
  BitBtn1 = Make<TBitBtn>(this, "BitBtn1", this, {kButtonLeft, 234, kButtonWidth, 23}, "Search");
  BitBtn1->SetDefault(true);  // BitBtn1Click decides whether it closes
  BitBtn2 = Make<TBitBtn>(this, "BitBtn2", this, {kButtonLeft, 270, kButtonWidth, 23});
  BitBtn2->SetKind(bkCancel);

  // Right column.
  cbInfo = Make<TCheckBox>(this, "cbInfo", this, {kRightLeft + 2, 2, kRightWidth - 2, kCheckHeight},
                           "Information from address space:");
  cbInfo->SetWordWrap(true);
  cbInfo->SetHeight(28);
  GroupBox1 = Make<TGroupBox>(this, "GroupBox1", this, {kRightLeft, 34, kRightWidth, kGroupTop + 11 * kGroupPitch + 6},
                              "Page protect");
  // The protection boxes, one under the other in their group.
  int row = 0;
  auto protect = [&](const char* name, const char* caption) {
    const int top = kGroupTop + row++ * kGroupPitch;
    return Make<TCheckBox>(this, name, GroupBox1, {6, top, kRightWidth - 10, kCheckHeight}, caption);
  };
  chbPAGE_READONLY = protect("chbPAGE_READONLY", "PAGE_READONLY");
  chbPAGE_READWRITE = protect("chbPAGE_READWRITE", "PAGE_READWRITE");
  chbPAGE_WRITECOPY = protect("chbPAGE_WRITECOPY", "PAGE_WRITECOPY");
  chbPAGE_EXECUTE = protect("chbPAGE_EXECUTE", "PAGE_EXECUTE");
  chbPAGE_EXECUTE_READ = protect("chbPAGE_EXECUTE_READ", "PAGE_EXECUTE_READ");
  chbPAGE_EXECUTE_WRITECOPY = protect("chbPAGE_EXECUTE_WRITECOPY", "PAGE_EXECUTE_WRITECOPY");
  chbPAGE_EXECUTE_READWRITE = protect("chbPAGE_EXECUTE_READWRITE", "PAGE_EXECUTE_READWRITE");
  chbPAGE_GUARD = protect("chbPAGE_GUARD", "PAGE_GUARD");
  chbPAGE_NOACCESS = protect("chbPAGE_NOACCESS", "PAGE_NOACCESS");
  chbPAGE_NOCACHE = protect("chbPAGE_NOCACHE", "PAGE_NOCACHE");
  chbCheck = protect("chbCheck", "Check all");
  for (TCheckBox* cb : ProtectBoxes()) cb->SetChecked(true);
  chbCheck->SetChecked(true);
  const int belowGroup = GroupBox1->Top() + GroupBox1->Height() + 6;
  cbPreSearch = Make<TCheckBox>(this, "cbPreSearch", this, {kRightLeft + 2, belowGroup, kRightWidth - 2, kCheckHeight},
                                "Check Pre-search results");
  cbPreSearch->SetEnabled(false);
  rbString->SetChecked(true);

  Bind(edStartAddr->OnKeyPress, &TfmSearch::edStartAddrKeyPress);
  Bind(edStartAddr->OnKeyDown, &TfmSearch::edStartAddrKeyDown);
  Bind(cbFinish->OnKeyPress, &TfmSearch::edStartAddrKeyPress);
  Bind(cbFinish->OnChange, &TfmSearch::cbFinishChange);
  Bind(rbString->OnClick, &TfmSearch::rbHexClick);
  Bind(rbHex->OnClick, &TfmSearch::rbHexClick);
  Bind(btIns->OnClick, &TfmSearch::btInsClick);
  Bind(btMore->OnClick, &TfmSearch::btMoreClick);
  Bind(cbFast->OnClick, &TfmSearch::cbFastClick);
  Bind(cbOnlyModules->OnClick, &TfmSearch::cbOnlyModulesClick);
  Bind(cbWithOutM->OnClick, &TfmSearch::cbWithOutMClick);
  Bind(cbSuper->OnClick, &TfmSearch::cbSuperClick);
  Bind(chbCheck->OnClick, &TfmSearch::chbCheckClick);
  Bind(BitBtn1->OnClick, &TfmSearch::BitBtn1Click);
  Bind(OnCreate, &TfmSearch::FormCreate);
}

std::array<TCheckBox*, 10> TfmSearch::ProtectBoxes() const {
  return {chbPAGE_READONLY,          chbPAGE_READWRITE,         chbPAGE_WRITECOPY, chbPAGE_EXECUTE,
          chbPAGE_EXECUTE_READ,      chbPAGE_EXECUTE_WRITECOPY, chbPAGE_EXECUTE_READWRITE,
          chbPAGE_GUARD,             chbPAGE_NOACCESS,          chbPAGE_NOCACHE};
}

void TfmSearch::FormCreate(TObject*) {
  SetWidth(kNarrowWidth);
  CenterHorizontally();
  edString->OnKeyPress = nullptr;
  cbFinish->SetItemIndex(kDefaultFinishPreset);
  cbBasePrioritet->SetItemIndex(1);
  cbDeltaPrioritet->SetItemIndex(1);
}

void TfmSearch::CenterHorizontally() { SetLeft(::GetSystemMetrics(SM_CXSCREEN) / 2 - Width() / 2); }

void TfmSearch::BitBtn1Click(TObject*) {
  const struct {
    std::string text;
    TWinControl* box;
    const char* message;
  } checks[] = {
      {edStartAddr->Text(), edStartAddr, "Input Start Address !"},
      {cbFinish->Text(), cbFinish, "Input Finish Address !"},
      {edString->Text(), edString, "Input Search Value !"},
  };
  for (const auto& c : checks) {
    if (IsBlankText(c.text)) {
      ShowMessage(c.message);
      c.box->SetFocus();
      return;
    }
  }
  SetModalResult(mrOk);
}

void TfmSearch::btMoreClick(TObject*) {
  const bool more = btMore->Caption() == "More ->";
  btMore->SetCaption(more ? "<- Less" : "More ->");
  SetWidth(more ? kWideWidth : kNarrowWidth);
  CenterHorizontally();
}

// Both radio buttons click here; a click on the one already checked
// changes nothing.
void TfmSearch::rbHexClick(TObject*) {
  const bool hex = rbHex->Checked();
  if (hex == hexValue_) return;
  hexValue_ = hex;
  if (hex) {
    Bind(edString->OnKeyPress, &TfmSearch::edStartAddrKeyPress);
    edString->SetText(StrToHexText(Utf8ToAnsi(edString->Text())));
  } else {
    edString->OnKeyPress = nullptr;
    edString->SetText(AnsiToUtf8(HexTextToStr(edString->Text())));
  }
  cbCase->SetEnabled(!hex);
  btIns->SetEnabled(hex);
}

void TfmSearch::btInsClick(TObject*) {
  if (!valueEntry) return;
  try {
    if (std::optional<std::string> hex = valueEntry(FormStyle())) edString->SetText(*hex);
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

void TfmSearch::chbCheckClick(TObject*) { SetAllProtectChecks(); }

void TfmSearch::SetAllProtectChecks() {
  const bool on = chbCheck->Checked();
  for (TCheckBox* cb : ProtectBoxes()) cb->SetChecked(on);
}

void TfmSearch::EnableOtherProtects(bool on) {
  for (TCheckBox* cb : ProtectBoxes()) {
    if (cb == chbPAGE_READONLY || cb == chbPAGE_READWRITE) continue;
    cb->SetEnabled(on);
    cb->SetChecked(on);
  }
  chbCheck->SetEnabled(on);
}

void TfmSearch::cbFastClick(TObject*) {
  const bool fast = cbFast->Checked();
  EnableOtherProtects(!fast);
  cbSuper->SetEnabled(!fast);
}

void TfmSearch::cbSuperClick(TObject*) {
  const bool super = cbSuper->Checked();
  cbPreSearch->SetEnabled(super);
  for (TCheckBox* cb : {cbFast, cbNoInfo, cbStop}) {
    if (super) cb->SetChecked(false);
    cb->SetEnabled(!super);
  }
  EnableOtherProtects(!super);
}

void TfmSearch::cbOnlyModulesClick(TObject*) { cbWithOutM->SetEnabled(!cbOnlyModules->Checked()); }

void TfmSearch::cbWithOutMClick(TObject*) { cbOnlyModules->SetEnabled(!cbWithOutM->Checked()); }

// A preset picked from the list tells what it reaches; a typed address
// tells nothing.
void TfmSearch::cbFinishChange(TObject*) {
  if (!cbInfo->Checked()) return;
  const int index = cbFinish->ItemIndex();
  if (index < 0 || cbFinish->Text() != cbFinish->ItemText(index)) return;
  const FinishPreset& p = FinishPresets(kEditionAddress)[static_cast<size_t>(index)];
  const UINT icon = p.icon == PresetIcon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION;
  Application->MessageBox(std::string(p.text), std::string(p.caption).c_str(), MB_OK | icon);
}

void TfmSearch::edStartAddrKeyPress(TObject*, char& key) { key = HexKeyFilter(key); }

void TfmSearch::edStartAddrKeyDown(TObject*, WORD& key, TShiftState shift) {
  if (DropAddressKey(key, (shift & ssShift) != 0, (shift & ssCtrl) != 0, false)) key = 0;
}

SearchOptions TfmSearch::Options() const {
  SearchOptions o;
  SearchRequest& r = o.request;
  r.StartAddress = HexTextValue(edStartAddr->Text(), kEditionAddress.bits);
  r.FinishAddress = HexTextValue(cbFinish->Text(), kEditionAddress.bits);
  // A text is looked for as the bytes of the system's ANSI code page.
  r.Value = Utf8ToAnsi(edString->Text());
  r.IsString = rbString->Checked();
  r.CaseSensitive = cbCase->Checked();
  r.StopOnFirst = cbStop->Checked();
  r.ShowDetails = cbNoInfo->Checked();
  r.ModuleMode = cbWithOutM->Checked() ? kWithoutModules : cbOnlyModules->Checked() ? kOnlyModules : kAllMemory;
  o.protects = Protects();
  o.variant = cbFast->Checked()    ? SearchVariant::Optimized
              : cbSuper->Checked() ? SearchVariant::SuperFast
                                   : SearchVariant::Plain;
  o.ShowTime = cbShowTime->Checked();
  o.PreSearch = o.variant == SearchVariant::SuperFast && cbPreSearch->Checked();
  o.BasePriority = cbBasePrioritet->ItemIndex();
  o.DeltaPriority = cbDeltaPrioritet->ItemIndex();
  return o;
}

ProtectSelection TfmSearch::Protects() const {
  const std::pair<TCheckBox*, uint32_t> values[] = {
      {chbPAGE_NOACCESS, kPageNoAccess},
      {chbPAGE_READONLY, kPageReadOnly},
      {chbPAGE_READWRITE, kPageReadWrite},
      {chbPAGE_WRITECOPY, kPageWriteCopy},
      {chbPAGE_EXECUTE, kPageExecute},
      {chbPAGE_EXECUTE_READ, kPageExecuteRead},
      {chbPAGE_EXECUTE_READWRITE, kPageExecuteReadWrite},
      {chbPAGE_EXECUTE_WRITECOPY, kPageExecuteWriteCopy},
      {chbPAGE_GUARD, kPageGuard},
      {chbPAGE_NOCACHE, kPageNoCache},
  };
  ProtectSelection s;
  s.checked = 0;
  for (auto [box, value] : values)
    if (box->Checked()) s.checked |= value;
  return s;
}

void SetSearchStart(const std::string& text) {
  if (fmSearch) fmSearch->edStartAddr->SetText(text);
}

}  // namespace ts::search
