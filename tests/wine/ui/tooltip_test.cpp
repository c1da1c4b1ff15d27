// A form whose controls show hints takes their tooltip window with it.
#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "wine/support/live_handles.h"

namespace ts::test {
namespace {

using namespace ts::ui;

TEST(Tooltip, AFormWithHintedControlsLeavesNothing) {
  for (bool onPanel : {false, true}) {
    EXPECT_TRUE(LeavesNothing(
        [&] {
          auto f = ui::CreateUnique<TForm>(Application);
          auto* panel = new TPanel(f.get());
          panel->SetAlign(alBottom);
          panel->SetParent(f.get());
          auto* b = new TButton(f.get());
          b->SetHint("Refresh list");
          b->SetShowHint(true);
          b->SetParent(onPanel ? static_cast<TWinControl*>(panel) : f.get());
          f->Show();
        },
        5))
        << (onPanel ? "on a panel" : "on the form");
  }
}

}  // namespace
}  // namespace ts::test
