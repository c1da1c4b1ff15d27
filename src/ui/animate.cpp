#include "ui/animate.h"

#include <commctrl.h>

#include <stdexcept>

#include "platform/wide_text.h"

namespace ts::ui {

const TClassInfo& TAnimate::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TAnimate", &TWinControl::StaticClass());
    c.Property(BoolProp<TAnimate>("Active", &TAnimate::Active, &TAnimate::SetActive));
    c.Property(StrProp<TAnimate>("FileName", &TAnimate::FileName, &TAnimate::SetFileName, "TFileName"));
    c.Property(EventProp<TAnimate>("OnStart", "TNotifyEvent", &TAnimate::OnStart));
    c.Property(EventProp<TAnimate>("OnStop", "TNotifyEvent", &TAnimate::OnStop));
    return c;
  }();
  return info;
}

TAnimate::TAnimate(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 100, 80); }

TAnimate::~TAnimate() {
  // The control lets go of the file when its window goes; closing first
  // keeps the order right for a caller that deletes the file next.
  if (hwnd_) Close();
}

void TAnimate::GetCreateParams(CreateParams& p) {
  TWinControl::GetCreateParams(p);
  p.className = ANIMATE_CLASSW;
  p.style |= ACS_CENTER | ACS_TRANSPARENT;
}

// A window made again opens the clip again (and plays it when it played).
void TAnimate::HandleCreated() {
  TWinControl::HandleCreated();
  if (fileName_.empty()) return;
  const std::string name = fileName_;
  const bool play = wantPlay_;
  fileName_.clear();
  if (Open(name) && play) Play(from_, to_, repeat_);
}

bool TAnimate::Open(const std::string& fileName) {
  Close();
  HandleNeeded();
  if (!hwnd_ || fileName.empty()) return false;
  const std::wstring name = platform::ToWide(fileName);
  if (!::SendMessageW(hwnd_, ACM_OPENW, 0, reinterpret_cast<LPARAM>(name.c_str()))) return false;
  fileName_ = fileName;
  return true;
}

void TAnimate::SetFileName(const std::string& fileName) {
  if (fileName == fileName_) return;
  if (fileName.empty()) {
    Close();
    return;
  }
  if (!Open(fileName)) throw std::runtime_error("Cannot open AVI");
}

void TAnimate::SetActive(bool v) {
  if (v == wantPlay_) return;
  if (!v) {
    Stop();
    return;
  }
  if (!Play(from_, to_, repeat_)) throw std::runtime_error("Cannot open AVI");
}

void TAnimate::Close() {
  wantPlay_ = false;
  if (hwnd_ && !fileName_.empty()) ::SendMessageW(hwnd_, ACM_OPENW, 0, 0);
  fileName_.clear();
  playing_ = false;
}

bool TAnimate::Play(int from, int to, int repeat) {
  if (!hwnd_ || fileName_.empty()) return false;
  from_ = from;
  to_ = to;
  repeat_ = repeat;
  const LPARAM range = MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to));
  wantPlay_ = ::SendMessageW(hwnd_, ACM_PLAY, static_cast<WPARAM>(repeat), range) != 0;
  return wantPlay_;
}

void TAnimate::Stop() {
  wantPlay_ = false;
  if (hwnd_ && !fileName_.empty()) ::SendMessageW(hwnd_, ACM_STOP, 0, 0);
}

bool TAnimate::HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_COMMAND && (HIWORD(wp) == ACN_START || HIWORD(wp) == ACN_STOP)) {
    playing_ = HIWORD(wp) == ACN_START;
    if (playing_ && OnStart) OnStart(this);
    if (!playing_ && OnStop) OnStop(this);
    result = 0;
    return true;
  }
  return TWinControl::HandleNotify(msg, wp, lp, result);
}

}  // namespace ts::ui
