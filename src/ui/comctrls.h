#pragma once
// The up-down control and the gauge.
#include <string>

#include "ui/controls.h"

namespace ts::ui {

class TEdit;

// Arrows that step a number shown in an associated edit.
class TUpDown : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TUpDown(TComponent* owner);
  TEdit* Associate() const { return associate_; }
  void SetAssociate(TEdit* e);
  // The edit is scaled first; the arrows then take their place beside it.
  void ScaleChanged(int fromDpi) override;
  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  // The number in the associate when it holds one in range, else the
  // position last set.
  int Position() const;
  void SetPosition(int v);
  bool Thousands() const { return thousands_; }
  // Digit groups in the associate's number.
  void SetThousands(bool v);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v) { wrap_ = v; }
  // One step up (+1) or down (-1) as a click on an arrow does.
  void Step(int direction);
  // Before the position moves to `newPosition`; clear `allowChange` to keep
  // the old one.
  std::function<void(TObject* sender, bool& allowChange, int newPosition)> OnChanging;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;

 private:
  void ShowPosition();
  std::string PositionText() const;
  void ReadAssociate();
  TEdit* associate_ = nullptr;
  int min_ = 0, max_ = 100, increment_ = 1, position_ = 0;
  bool thousands_ = true, wrap_ = false;
};

// A bar from MinValue to MaxValue showing Progress.
class TGauge : public TCustomControl {
  TS_CLASS_INFO()
 public:
  explicit TGauge(TComponent* owner);
  int MinValue() const { return min_; }
  void SetMinValue(int v);
  int MaxValue() const { return max_; }
  void SetMaxValue(int v);
  int Progress() const { return progress_; }
  void SetProgress(int v);
  TColor ForeColor() const { return foreColor_; }
  void SetForeColor(TColor c);

 protected:
  void Paint(HDC dc) override;

 private:
  int PercentDone() const;
  TSolidBrush barBrush_;
  int min_ = 0, max_ = 100, progress_ = 0;
  TColor foreColor_ = clBlue;
};

}  // namespace ts::ui
