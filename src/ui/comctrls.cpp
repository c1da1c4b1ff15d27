#include "ui/comctrls.h"

#include <commctrl.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/handles.h"
#include "platform/locale.h"
#include "ui/edits.h"

namespace ts::ui {

// ---- TUpDown ----------------------------------------------------------------

const TClassInfo& TUpDown::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TUpDown", &TWinControl::StaticClass());
    c.Property(IntProp<TUpDown>("Min", &TUpDown::Min, &TUpDown::SetMin, "Smallint"));
    c.Property(IntProp<TUpDown>("Max", &TUpDown::Max, &TUpDown::SetMax, "Smallint"));
    c.Property(IntProp<TUpDown>("Increment", &TUpDown::Increment, &TUpDown::SetIncrement));
    c.Property(IntProp<TUpDown>("Position", &TUpDown::Position, &TUpDown::SetPosition, "Smallint"));
    c.Property(BoolProp<TUpDown>("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands));
    c.Property(BoolProp<TUpDown>("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap));
    c.Property(ClassProp<TUpDown, TEdit>("Associate", &TUpDown::Associate, &TUpDown::SetAssociate));
    c.Property(EventProp<TUpDown>("OnChanging", "TUDChangingEvent", &TUpDown::OnChanging));
    return c;
  }();
  return info;
}

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 17, 21); }

void TUpDown::GetCreateParams(CreateParams& p) {
  // The control moves nothing by itself: every step comes here first.
  p.className = UPDOWN_CLASSW;
  p.style |= UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
}

void TUpDown::HandleCreated() {
  ::SendMessageW(hwnd_, UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  ::SendMessageW(hwnd_, UDM_SETPOS32, 0, position_);
  if (associate_) SetAssociate(associate_);
}

void TUpDown::SetAssociate(TEdit* e) {
  associate_ = e;
  if (hwnd_) ::SendMessageW(hwnd_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(e ? e->Handle() : nullptr), 0);
  ShowPosition();
}

void TUpDown::ScaleChanged(int) {
  if (!associate_) return;
  associate_->ChangeScale(dpi_);
  if (hwnd_) ::SendMessageW(hwnd_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate_->Handle()), 0);
}

void TUpDown::SetMin(int v) {
  min_ = v;
  if (hwnd_) ::SendMessageW(hwnd_, UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  SetPosition(position_);
}

void TUpDown::SetMax(int v) {
  max_ = v;
  if (hwnd_) ::SendMessageW(hwnd_, UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  SetPosition(position_);
}

void TUpDown::SetPosition(int v) {
  position_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (hwnd_) ::SendMessageW(hwnd_, UDM_SETPOS32, 0, position_);
  ShowPosition();
}

void TUpDown::SetThousands(bool v) {
  if (thousands_ == v) return;
  thousands_ = v;
  ShowPosition();
}

std::string TUpDown::PositionText() const {
  std::string digits = std::to_string(position_ < 0 ? -static_cast<long long>(position_) : position_);
  if (thousands_) {
    const char sep = platform::SystemThousandSeparator();
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, sep);
  }
  return position_ < 0 ? "-" + digits : digits;
}

void TUpDown::ShowPosition() {
  if (associate_) associate_->SetText(PositionText());
}

int TUpDown::Position() const {
  if (!associate_) return position_;
  std::string text = associate_->Text();
  if (thousands_) std::erase(text, platform::SystemThousandSeparator());
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec == std::errc() && end == text.data() + text.size())
    return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return position_;
}

// A number typed into the edit is where the next step starts.
void TUpDown::ReadAssociate() { position_ = Position(); }

void TUpDown::Step(int direction) {
  if (!enabled_ || direction == 0) return;
  ReadAssociate();
  const int lo = std::min(min_, max_), hi = std::max(min_, max_);
  long long next = position_ + static_cast<long long>(direction > 0 ? 1 : -1) * increment_;
  // Past one end: to the other end with Wrap, else to that end.
  if (next > hi) next = wrap_ ? lo : hi;
  if (next < lo) next = wrap_ ? hi : lo;
  if (next == position_) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow, static_cast<int>(next));
  if (!allow) return;
  SetPosition(static_cast<int>(next));
}

bool TUpDown::HandleNotify(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_NOTIFY) return false;
  const auto* ud = reinterpret_cast<const NMUPDOWN*>(lp);
  if (ud->hdr.code != UDN_DELTAPOS) return false;
  // A reversed range counts down on the up arrow; Step counts in Min to Max.
  Step((ud->iDelta > 0) == (min_ <= max_) ? 1 : -1);
  result = 1;  // the control keeps the position Step set
  return true;
}

// ---- TGauge -----------------------------------------------------------------

const TClassInfo& TGauge::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TGauge", &TCustomControl::StaticClass());
    c.Property(IntProp<TGauge>("MinValue", &TGauge::MinValue, &TGauge::SetMinValue, "Longint"));
    c.Property(IntProp<TGauge>("MaxValue", &TGauge::MaxValue, &TGauge::SetMaxValue, "Longint"));
    c.Property(IntProp<TGauge>("Progress", &TGauge::Progress, &TGauge::SetProgress, "Longint"));
    c.Property(ColorProp<TGauge>("ForeColor", &TGauge::ForeColor, &TGauge::SetForeColor));
    return c;
  }();
  return info;
}

TGauge::TGauge(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 100, 20);
  color_ = clWindow;
}

void TGauge::SetMinValue(int v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  SetProgress(progress_);
}

void TGauge::SetMaxValue(int v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  SetProgress(progress_);
}

void TGauge::SetProgress(int v) {
  progress_ = std::clamp(v, min_, max_);
  Invalidate();
}

void TGauge::SetForeColor(TColor c) {
  foreColor_ = c;
  Invalidate();
}

int TGauge::PercentDone() const {
  if (max_ <= min_) return 0;
  return static_cast<int>((static_cast<long long>(progress_) - min_) * 100 / (static_cast<long long>(max_) - min_));
}

void TGauge::Paint(HDC dc) {
  RECT r;
  ::GetClientRect(hwnd_, &r);
  ::DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const long long range = static_cast<long long>(max_) - min_;
  const int done =
      range > 0 ? static_cast<int>((static_cast<long long>(progress_) - min_) * (r.right - r.left) / range) : 0;
  const RECT bar{r.left, r.top, r.left + done, r.bottom};
  const RECT rest{r.left + done, r.top, r.right, r.bottom};
  ::FillRect(dc, &bar, barBrush_.Handle(foreColor_));
  ::FillRect(dc, &rest, BackgroundBrush());
  // The percentage in the middle: in the background's colour over the bar,
  // in the font's colour over the rest.
  const std::wstring text = std::to_wstring(PercentDone()) + L"%";
  const int saved = ::SaveDC(dc);
  ::SelectObject(dc, font_.Handle());
  ::SetBkMode(dc, TRANSPARENT);
  for (const auto& [part, color] : {std::pair{bar, color_}, std::pair{rest, font_.Color()}}) {
    // The context keeps a copy of the region.
    const platform::UniqueGdiObject clip(::CreateRectRgnIndirect(&part));
    ::SelectClipRgn(dc, static_cast<HRGN>(clip.get()));
    ::SetTextColor(dc, ColorToRGB(color));
    RECT t = r;
    ::DrawTextW(dc, text.c_str(), -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  ::RestoreDC(dc, saved);
}

}  // namespace ts::ui
