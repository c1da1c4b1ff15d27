// The inspector's windows and objects come and go without leaving anything,
// and it reads every property of the toolkit's objects.
#include <gtest/gtest.h>

#include "inspector/velPropText.h"
#include "ui/checklst.h"
#include "ui/dialogs.h"
#include "ui/edits.h"
#include "ui/imglist.h"
#include "ui/listview.h"
#include "ui/menus.h"
#include "ui/pagectrl.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"
#include "ui/treeview.h"
#include "wine/inspector/inspector_fixture.h"
#include "wine/support/live_handles.h"

namespace ts::test {
namespace {

using namespace ts::ui;

TEST(InspectorLifetime, OpeningAndClosingLeavesNoHandles) {
  EXPECT_TRUE(LeavesNothing(
      [] {
        InspectorForm f;
        auto* thing = Make<TInspectedThing>(f.form, "Thing");
        f.inspector->ShowObject(thing);
        f.Select("Colour");
        f.inspector->DropDownList(true);
        Pump();
        f.Select("Options");
        f.inspector->ToggleExpand();
        f.Select("Font");
        f.inspector->ToggleExpand();
      },
      200));
}

TEST(InspectorLifetime, EveryPropertyOfToolkitObjectsGetsARowWithItsValue) {
  InspectorForm f;
  std::vector<TComponent*> objects = {
      new TButton(f.form),     new TLabel(f.form),       new TEdit(f.form),          new TMemo(f.form),
      new TComboBox(f.form),   new TCheckListBox(f.form), new TStringGrid(f.form),   new TListView(f.form),
      new TTreeView(f.form),   new TPanel(f.form),       new TPageControl(f.form),   new TTimer(f.form),
      new TPopupMenu(f.form),  new TMenuItem(f.form),    new TOpenDialog(f.form),    new TFontDialog(f.form),
      new TColorDialog(f.form), new TImageList(f.form, 16), new TCheckBox(f.form),   f.form,
      f.inspector,
  };
  for (TComponent* o : objects) {
    if (auto* c = As<TControl>(o); c && o != f.form && o != f.inspector) c->SetParent(f.form);
    f.inspector->ShowObject(o);
    int rows = 0;
    for (const TPropInfo* p : o->ClassType().Properties()) {
      if (p->kind == TTypeKind::Method) continue;
      const bool shown = p->kind == TTypeKind::Class ? true : static_cast<bool>(p->set);
      if (p->kind == TTypeKind::Class && !p->get(*o).object &&
          !inspector::DescendsFrom(p->classType, "TComponent"))
        continue;
      if (!shown) continue;
      ++rows;
      const int r = f.RowOf(p->name);
      EXPECT_GE(r, 0) << o->ClassName() << "." << p->name;
      if (r < 0) continue;
      const std::string text = f.Props()->Cell(1, r);
      if (p->kind == TTypeKind::Enumeration || p->kind == TTypeKind::Boolean) {
        EXPECT_NE(std::find(p->enumNames.begin(), p->enumNames.end(), text), p->enumNames.end())
            << o->ClassName() << "." << p->name << " = " << text;
      }
      if (p->kind == TTypeKind::Set) {
        EXPECT_EQ(text.substr(0, 1), "[") << o->ClassName() << "." << p->name;
      }
    }
    EXPECT_EQ(f.Props()->Rows(), rows) << o->ClassName();
  }
}

}  // namespace
}  // namespace ts::test
