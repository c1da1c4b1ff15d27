#pragma once
// A notebook: pages on top of each other without tabs, one shown at a time.
#include <string>
#include <vector>

#include "ui/controls.h"

namespace ts::ui {

class TNotebookPage : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TNotebookPage(TComponent* owner) : TWinControl(owner) {}
};

class TNotebook : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TNotebook(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 150); }
  // A new last page, owned by `owner`, filling the notebook; hidden unless it
  // is the first.
  TNotebookPage* AddPage(TComponent* owner, const std::string& name);
  const std::vector<TNotebookPage*>& Pages() const { return pages_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int PageIndex() const { return index_; }
  void SetPageIndex(int i);
  TNotebookPage* ActivePage() const { return index_ >= 0 ? pages_[static_cast<size_t>(index_)] : nullptr; }
  // The active page by its caption (AddPage gives a page its name as caption).
  std::string ActivePageName() const;
  void SetActivePageName(const std::string& name);

 private:
  std::vector<TNotebookPage*> pages_;
  int index_ = -1;
};

}  // namespace ts::ui
