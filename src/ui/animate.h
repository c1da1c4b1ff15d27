#pragma once
// The animation view on the common animation control: plays a silent AVI
// clip from a file, centred in the control.
#include <string>

#include "ui/controls.h"

namespace ts::ui {

class TAnimate : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TAnimate(TComponent* owner);
  ~TAnimate() override;

  // Opens the clip (closing the one before) and shows its first frame;
  // false when the control cannot read it. The control keeps the file open
  // until Close.
  bool Open(const std::string& fileName);
  // Closes the clip and lets go of its file.
  void Close();
  std::string FileName() const { return fileName_; }
  // Opens the clip by name (empty: closes it); the clip open already stays
  // as it is.
  void SetFileName(const std::string& fileName);
  // Playing, or asked to play.
  bool Active() const { return wantPlay_; }
  void SetActive(bool v);
  bool IsOpen() const { return !fileName_.empty(); }
  // Plays frames from..to (to = -1: the last) `repeat` times (-1: for ever).
  bool Play(int from = 0, int to = -1, int repeat = -1);
  void Stop();
  // Between the control's start and stop notifications.
  bool Playing() const { return playing_; }

  TNotifyEvent OnStart;
  TNotifyEvent OnStop;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;

 private:
  std::string fileName_;
  bool playing_ = false;
  bool wantPlay_ = false;
  int from_ = 0, to_ = -1, repeat_ = -1;
};

}  // namespace ts::ui
