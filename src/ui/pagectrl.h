#pragma once
// Page controls: a tab strip over pages (TTabSheet); a page whose tab is
// hidden keeps its index.
#include <vector>

#include "ui/controls.h"

namespace ts::ui {

class TPageControl;

class TTabSheet : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TTabSheet(TComponent* owner) : TWinControl(owner) {}
  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* pc);
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  int PageIndex() const;
  void SetCaption(const std::string& c) override;

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TPageControl(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 289, 193); }
  const std::vector<TTabSheet*>& Pages() const { return pages_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* ActivePage() const { return active_; }
  int ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }
  void SetActivePage(TTabSheet* page);
  void SetActivePageIndex(int i) { SetActivePage(i >= 0 && i < PageCount() ? pages_[i] : nullptr); }
  // Switches pages as a click on the tab does, with OnChange.
  void SelectPage(TTabSheet* page);
  TNotifyEvent OnChange;

  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override { RebuildTabs(); }
  void BoundsChanged() override { LayoutPages(); }
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  friend class TTabSheet;
  void RebuildTabs();
  void LayoutPages();
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

class TGroupBox : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

 protected:
  void GetCreateParams(CreateParams& p) override;
  // The system's group box leaves its inside unpainted: it gets the box's
  // colour.
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace ts::ui
