#include "ui/find_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/wide_text.h"
#include "ui/forms.h"
#include "ui/message_hooks.h"
#include "ui/rtti.h"

namespace ts::ui {

namespace {

constexpr size_t kTextSize = 256;
constexpr int kFindWhatEdit = 0x480;  // the dialog's text box

// Open find dialogs, for their dialog keys.
std::vector<HWND>& OpenDialogs() {
  static std::vector<HWND> open;
  return open;
}

void Forget(HWND h) {
  auto& open = OpenDialogs();
  open.erase(std::remove(open.begin(), open.end(), h), open.end());
}

UINT FindMessage() {
  static const UINT msg = ::RegisterWindowMessageW(FINDMSGSTRINGW);
  return msg;
}

// The loop gives the open dialogs their keys, and the owner windows pass on
// the dialog's message, once a dialog has been opened.
void JoinMessageHooks() {
  static const bool joined = [] {
    AddMessageFilter(TFindDialog::HandleDialogMessage);
    SetRegisteredMessageHandler(FindMessage(), [](HWND, WPARAM, LPARAM lp) -> LRESULT {
      TFindDialog::Notify(lp);
      return 0;
    });
    return true;
  }();
  (void)joined;
}

}  // namespace

struct TFindDialog::State {
  FINDREPLACEW fr{};
  wchar_t text[kTextSize] = {};
};

const TClassInfo& TFindDialog::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TFindDialog", &TComponent::StaticClass());
    c.Property(StrProp<TFindDialog>("FindText", &TFindDialog::Text, &TFindDialog::SetText));
    c.Property(BitSetProp<TFindDialog>("Options", "TFindOptions",
                                    {"frDown", "frHideMatchCase", "frHideWholeWord", "frHideUpDown", "frMatchCase",
                                     "frWholeWord"},
                                    &TFindDialog::OptionBits, &TFindDialog::SetOptionBits));
    c.Property(EventProp<TFindDialog>("OnFind", "TNotifyEvent", &TFindDialog::OnFind));
    return c;
  }();
  return info;
}

TFindDialog::TFindDialog(TComponent* owner) : TComponent(owner), state_(std::make_unique<State>()) {}

TFindDialog::~TFindDialog() {
  CloseDialog();
}

void TFindDialog::SetText(const std::string& t) {
  text_ = t.substr(0, kTextSize - 1);
  if (IsOpen()) ::SetDlgItemTextW(handle_, kFindWhatEdit, platform::ToWide(text_).c_str());
}

unsigned TFindDialog::OptionBits() const {
  const bool flags[] = {down_, hideMatchCase_, hideWholeWord_, hideUpDown_, matchCase_, wholeWord_};
  unsigned bits = 0;
  for (unsigned i = 0; i < std::size(flags); ++i)
    if (flags[i]) bits |= 1u << i;
  return bits;
}

void TFindDialog::SetOptionBits(unsigned bits) {
  bool* flags[] = {&down_, &hideMatchCase_, &hideWholeWord_, &hideUpDown_, &matchCase_, &wholeWord_};
  for (unsigned i = 0; i < std::size(flags); ++i) *flags[i] = (bits >> i) & 1;
}

void TFindDialog::Execute() {
  if (IsOpen()) {
    ::SetDlgItemTextW(handle_, kFindWhatEdit, platform::ToWide(text_).c_str());
    ::SetActiveWindow(handle_);
    return;
  }
  handle_ = nullptr;
  HWND owner = nullptr;
  if (auto* c = dynamic_cast<TWinControl*>(Owner()); c && c->HandleAllocated()) owner = c->Handle();
  if (!owner && Screen && Screen->ActiveForm()) owner = Screen->ActiveForm()->Handle();
  if (!owner) owner = ::GetActiveWindow();
  if (!owner && Application) owner = Application->Handle();
  JoinMessageHooks();
  State& s = *state_;
  std::memset(&s.fr, 0, sizeof s.fr);
  ::lstrcpynW(s.text, platform::ToWide(text_).c_str(), kTextSize);
  s.fr.lStructSize = sizeof s.fr;
  s.fr.hwndOwner = owner;
  s.fr.lpstrFindWhat = s.text;
  s.fr.wFindWhatLen = kTextSize;
  s.fr.lCustData = reinterpret_cast<LPARAM>(this);
  s.fr.Flags = (down_ ? FR_DOWN : 0) | (matchCase_ ? FR_MATCHCASE : 0) | (wholeWord_ ? FR_WHOLEWORD : 0) |
               (hideWholeWord_ ? FR_HIDEWHOLEWORD : 0) | (hideUpDown_ ? FR_HIDEUPDOWN : 0) |
               (hideMatchCase_ ? FR_HIDEMATCHCASE : 0);
  handle_ = ::FindTextW(&s.fr);
  if (handle_) OpenDialogs().push_back(handle_);
}

bool TFindDialog::IsOpen() const { return handle_ && ::IsWindow(handle_); }

void TFindDialog::OwnerDestroying() {
  CloseDialog();
  TComponent::OwnerDestroying();
}

void TFindDialog::CloseDialog() {
  if (!handle_) return;
  HWND h = handle_;
  handle_ = nullptr;
  Forget(h);
  state_->fr.lCustData = 0;  // no notification reaches this object any more
  if (::IsWindow(h)) ::DestroyWindow(h);
}

bool TFindDialog::HandleDialogMessage(MSG& msg) {
  auto& open = OpenDialogs();
  for (size_t i = 0; i < open.size();) {
    HWND h = open[i];
    if (!::IsWindow(h)) {  // gone with its owner
      open.erase(open.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    if ((msg.hwnd == h || ::IsChild(h, msg.hwnd)) && ::IsDialogMessageW(h, &msg)) return true;
    ++i;
  }
  return false;
}

void TFindDialog::Notify(LPARAM lp) {
  auto* fr = reinterpret_cast<FINDREPLACEW*>(lp);
  auto* self = fr ? reinterpret_cast<TFindDialog*>(fr->lCustData) : nullptr;
  if (!self) return;
  if (fr->Flags & FR_DIALOGTERM) {
    Forget(self->handle_);
    self->handle_ = nullptr;
    return;
  }
  if (!(fr->Flags & FR_FINDNEXT)) return;
  self->text_ = platform::FromWide(self->state_->text);
  self->down_ = (fr->Flags & FR_DOWN) != 0;
  self->matchCase_ = (fr->Flags & FR_MATCHCASE) != 0;
  self->wholeWord_ = (fr->Flags & FR_WHOLEWORD) != 0;
  if (self->OnFind) self->OnFind(self);
}

}  // namespace ts::ui
