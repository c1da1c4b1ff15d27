#include "ui/notebook.h"

#include <stdexcept>

#include "base/text_compare.h"

namespace ts::ui {

const TClassInfo& TNotebookPage::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TPage", &TWinControl::StaticClass());
    c.Property(CaptionProp());
    return c;
  }();
  return info;
}

const TClassInfo& TNotebook::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TNotebook", &TWinControl::StaticClass());
    c.Property(StrProp<TNotebook>("ActivePage", &TNotebook::ActivePageName, &TNotebook::SetActivePageName));
    c.Property(IntProp<TNotebook>("PageIndex", &TNotebook::PageIndex, &TNotebook::SetPageIndex));
    return c;
  }();
  return info;
}

TNotebookPage* TNotebook::AddPage(TComponent* owner, const std::string& name) {
  auto* page = Make<TNotebookPage>(owner, name);
  page->SetCaption(name);
  page->SetVisible(pages_.empty());
  page->SetAlign(alClient);
  page->SetParent(this);
  pages_.push_back(page);
  if (index_ < 0) index_ = 0;
  return page;
}

std::string TNotebook::ActivePageName() const { return ActivePage() ? ActivePage()->Caption() : std::string(); }

// Pages are named by their captions, in any letter case.
void TNotebook::SetActivePageName(const std::string& name) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (CompareTextAscii(pages_[i]->Caption(), name) == 0) return SetPageIndex(static_cast<int>(i));
  throw std::invalid_argument("the notebook has no page \"" + name + "\"");
}

void TNotebook::SetPageIndex(int i) {
  if (i < 0 || i >= PageCount() || i == index_) return;
  // The new page shows before the old one hides: no flash of the notebook.
  pages_[static_cast<size_t>(i)]->SetVisible(true);
  if (index_ >= 0) pages_[static_cast<size_t>(index_)]->SetVisible(false);
  index_ = i;
}

}  // namespace ts::ui
