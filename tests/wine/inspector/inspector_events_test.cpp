// The events page: handler names from the forms' method tables, assigning
// and removing handlers, and the object selector.
#include <gtest/gtest.h>

#include "base/utf8.h"
#include "wine/inspector/inspector_fixture.h"
#include "wine/support/keyboard.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

class TEventsHost : public TForm {
  TS_CLASS_INFO()
 public:
  explicit TEventsHost(TComponent* owner) : TForm(owner) {
    SetName("EventsHost");
    source = Make<TInspectedThing>(this, "Source");
    Bind(source->OnThing, &TEventsHost::ThingHappened);
  }
  void ThingHappened(TObject*) { ++calls; }
  TInspectedThing* source;
  int calls = 0;
};

const TClassInfo& TEventsHost::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TEventsHost", &TForm::StaticClass());
    c.Methods({TS_METHOD(TEventsHost, ThingHappened)});
    return c;
  }();
  return info;
}

struct EventsFixture {
  EventsFixture() : host(ui::Create<TEventsHost>(&TestApplication())) {}
  ~EventsFixture() { delete host; }
  TEventsHost* host;
};

void EnterEvent(InspectorForm& f, const std::string& text) {
  TvelStringGrid* g = f.inspector->EventsGrid();
  f.inspector->Pages()->SetActivePageIndex(1);
  g->SetFocus();
  g->FocusCell(1, 0);
  g->SetEditorMode(true);
  HWND edit = g->Editor()->Handle();
  SendMessageA(edit, EM_SETSEL, 0, -1);
  TypeKeys(edit, "\b" + text);
  PressKey(edit, VK_RETURN);
  Pump();
}

TEST(InspectorEvents, HandlersAreNamedByTheirFormAndAssignedOrRemovedByName) {
  EventsFixture e;
  InspectorForm f;  // made after the form: its handler list has it
  ASSERT_EQ(f.inspector->Handlers().size(), 1u);
  EXPECT_EQ(f.inspector->Handlers()[0].text, "EventsHost.ThingHappened");
  EXPECT_EQ(f.inspector->Handlers()[0].eventType, "TNotifyEvent");

  f.inspector->ShowObject(e.host->source);
  EXPECT_EQ(f.inspector->EventsGrid()->Cell(1, 0), "EventsHost.ThingHappened");

  auto* other = Make<TInspectedThing>(f.form, "Other");
  f.inspector->ShowObject(other);
  EXPECT_EQ(f.inspector->EventsGrid()->Cell(1, 0), "");
  EXPECT_EQ(f.inspector->EditTypeOf(f.inspector->EventsGrid(), 0), edList);
  EnterEvent(f, "eventshost.thinghappened");
  ASSERT_TRUE(other->OnThing);
  other->OnThing(other);
  EXPECT_EQ(e.host->calls, 1);
  EXPECT_EQ(f.inspector->EventsGrid()->Cell(1, 0), "EventsHost.ThingHappened");

  {
    ScriptedResponder responder;
    responder.ExpectMessageBox(IDOK);
    EnterEvent(f, "EventsHost.Nothing");
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, Utf16ToUtf8(u"Неверное значение свойства."));
  }
  EXPECT_TRUE(other->OnThing);

  EnterEvent(f, "");
  EXPECT_FALSE(other->OnThing);
  EXPECT_EQ(f.inspector->EventsGrid()->Cell(1, 0), "");
}

TEST(InspectorEvents, TheSelectorListsTheApplicationsComponentsAndShowsOneOnEnter) {
  EventsFixture e;
  InspectorForm f;
  TvelCombo* selector = f.inspector->ObjectSelector();
  const int host = selector->IndexOf("EventsHost");
  const int source = selector->IndexOf("EventsHost - Source");
  ASSERT_GE(host, 0);
  EXPECT_EQ(source, host + 1);
  EXPECT_EQ(selector->ItemData(source), e.host->source);

  f.inspector->ShowObject(nullptr);
  selector->SetItemIndex(host);
  selector->SetFocus();
  PressKey(selector->Handle(), VK_DOWN);
  Pump();
  EXPECT_EQ(selector->ItemIndex(), source);
  EXPECT_EQ(f.inspector->Inspected(), nullptr);  // browsing shows nothing
  PressKey(selector->Handle(), VK_RETURN);
  Pump();
  EXPECT_EQ(f.inspector->Inspected(), e.host->source);
  const HWND focus = GetFocus();
  EXPECT_TRUE(focus == f.Props()->Handle() || focus == f.Props()->Editor()->Handle());
}

TEST(InspectorEvents, FilterItemsAndDisplayNamesApplyAtTheNextShow) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  TStringList filter;
  filter.Add("count");
  filter.Add("Name");
  f.inspector->SetFilterItems(filter);
  f.inspector->PropNames().SetLines({"Ratio", "Text"});
  f.inspector->RusNames().SetLines({"Ratio-ru", "Text-ru"});
  f.inspector->EngNames().SetLines({"Ratio-en", "Text-en"});
  f.inspector->ShowObject(thing);
  EXPECT_EQ(f.RowOf("Count"), -1);
  EXPECT_EQ(f.RowOf("Name"), -1);
  EXPECT_EQ(f.inspector->NameRow(), 0);
  EXPECT_EQ(f.Props()->Cell(0, f.RowOf("Ratio")), "  Ratio-ru");
  f.inspector->SetLanguage(inspector::lgEnglish);
  f.inspector->SetFilter(false);  // shows again, unfiltered
  EXPECT_GE(f.RowOf("Count"), 0);
  EXPECT_EQ(f.Props()->Cell(0, f.RowOf("Text")), "  Text-en");
  f.inspector->SetLanguage(inspector::lgNone);
  f.inspector->ShowObject(thing);
  EXPECT_EQ(f.Props()->Cell(0, f.RowOf("Text")), "  Text");
}

TEST(InspectorEvents, TheTitleNamesTheObjectWhenTheSelectorIsHidden) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Titled");
  f.inspector->ObjectSelector()->SetVisible(false);
  f.inspector->ShowObject(thing);
  EXPECT_EQ(f.inspector->TitleLabel()->Caption(), "Object - Titled");
}

}  // namespace
}  // namespace ts::test
