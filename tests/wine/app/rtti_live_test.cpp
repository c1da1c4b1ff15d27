// Every published property of every object of the running program, as the
// object tree and the inspector reach them: the application's ownership tree
// and the screen's forms with their controls, with the windows the program
// opens. Each property reads without an error, and writing back the value
// just read leaves every property of the object reading as before and its
// window as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/UAbout.h"
#include "app/UMain.h"
#include "details/UPInfoSInfo.h"
#include "memory/UIns.h"
#include "pe/UFileInfo.h"
#include "platform/files.h"
#include "search/UProgress.h"
#include "search/USearch.h"
#include "ui/strings.h"
#include "windows/UMessages.h"
#include "windows/USendMessage.h"
#include "windows/UThreadWin.h"
#include "wine/support/fixture_suite.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/viewer_on_fixture.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

std::string Address(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

// The value as the inspector tells values apart: the number, the text, the
// object (with a string list's lines), the set bits, the handler.
std::string ValueText(const TPropInfo& p, const TPropValue& v) {
  switch (p.kind) {
    case TTypeKind::String:
      return "'" + v.text + "'";
    case TTypeKind::Float: {
      char text[64];
      std::snprintf(text, sizeof text, "%a", v.number);
      return text;
    }
    case TTypeKind::Class:
      if (const TStrings* s = As<TStrings>(v.object)) return Address(v.object) + " [" + s->Text() + "]";
      return Address(v.object);
    case TTypeKind::Method:
      return Address(v.event);
    default:
      return std::to_string(v.ordinal);
  }
}

struct PropertyText {
  std::string name, text;
  bool operator==(const PropertyText&) const = default;
};

// Every property's value text; a property that cannot be read adds a fault.
std::vector<PropertyText> Snapshot(TObject& o, std::vector<std::string>* faults) {
  std::vector<PropertyText> out;
  for (const TPropInfo* p : o.ClassType().Properties()) {
    try {
      out.push_back({p->name, ValueText(*p, p->get(o))});
    } catch (const std::exception& e) {
      out.push_back({p->name, "<unreadable>"});
      if (faults) faults->push_back(o.ClassName() + "." + p->name + ": reading failed: " + e.what());
    }
  }
  return out;
}

std::string NameOf(TObject& o) {
  std::string name = o.ClassName();
  if (const auto* c = As<TComponent>(&o)) name.append(" ").append(c->Name());
  return name;
}

// Components by ownership, controls by containment, and the objects that
// class properties hold and no component owns (fonts, string lists).
void Collect(TObject* o, std::vector<TObject*>& out, std::set<TObject*>& seen) {
  if (!o || !seen.insert(o).second) return;
  out.push_back(o);
  if (auto* c = As<TComponent>(o))
    for (TComponent* owned : c->Components()) Collect(owned, out, seen);
  if (auto* w = As<TWinControl>(o))
    for (TControl* child : w->Controls()) Collect(child, out, seen);
  for (const TPropInfo* p : o->ClassType().Properties()) {
    if (p->kind != TTypeKind::Class) continue;
    try {
      TObject* held = p->get(*o).object;
      if (held && !As<TComponent>(held)) Collect(held, out, seen);
    } catch (const std::exception&) {
      // Reported by Snapshot.
    }
  }
}

std::vector<TObject*> LiveObjects() {
  std::vector<TObject*> out;
  std::set<TObject*> seen;
  Collect(&TestApplication(), out, seen);
  Collect(Screen, out, seen);
  for (TForm* f : Screen->Forms()) Collect(f, out, seen);
  for (TComponent* d : Screen->DataModules()) Collect(d, out, seen);
  return out;
}

// The program's windows: the main window and the five forms made with it at
// start, and the windows it opens, each filled as when it opens.
class ProgramWindows : public WindowSetFixtureSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fx->ok()) << fx->error();
    TApplication& app = TestApplication();
    main = ui::CreateUnique<app::TfmProcess>(&app);
    search::fmSearch = ui::Create<search::TfmSearch>(&app);
    search::fmProgress = ui::Create<search::TfmProgress>(&app);
    memory::fmIns = ui::Create<memory::TfmIns>(&app);
    windows::fmSendMes = ui::Create<windows::TfmSendMes>(&app);
    windows::fmMess = ui::Create<windows::TfmMess>(&app);
    main->Show();
    viewer = ShowViewerOn(*fx);
    details = ui::CreateUnique<details::TfmPISI>(&app);
    details->FProcessID = fx->pid();
    details->ShowProcessInfoNT();
    details->ShowSystemInfo();
    details->ShowPage();
    details->Show();
    threads = ui::CreateUnique<windows::TfmThWin>(&app);
    threads->FForProcess = true;
    threads->LoadProcessThreads(fx->pid());
    threads->Show();
    peWindow = ui::CreateUnique<pe::TfmFileInfo>(&app);
    peWindow->Show();
    peWindow->LoadPeFile(platform::ModuleFileName());
    about = ui::CreateUnique<app::TfmAbout>(&app);
    about->Show();
    PumpMessages();
  }
  void TearDown() override {
    about.reset();
    peWindow.reset();
    threads.reset();
    details.reset();
    viewer.reset();
    main.reset();
    for (TForm** f : {reinterpret_cast<TForm**>(&windows::fmMess), reinterpret_cast<TForm**>(&windows::fmSendMes),
                      reinterpret_cast<TForm**>(&memory::fmIns), reinterpret_cast<TForm**>(&search::fmProgress),
                      reinterpret_cast<TForm**>(&search::fmSearch)}) {
      delete *f;
      *f = nullptr;
    }
  }

  std::unique_ptr<app::TfmProcess> main;
  std::unique_ptr<memory::TfmDumpMem> viewer;
  std::unique_ptr<details::TfmPISI> details;
  std::unique_ptr<windows::TfmThWin> threads;
  std::unique_ptr<pe::TfmFileInfo> peWindow;
  std::unique_ptr<app::TfmAbout> about;
};

TEST_F(ProgramWindows, EveryPropertyReadsAndTakesBackItsOwnValueChangingNothing) {
  std::vector<std::string> faults;
  std::set<std::string> classes;
  int objects = 0, properties = 0, writes = 0, windows = 0;
  for (TObject* o : LiveObjects()) {
    ++objects;
    classes.insert(o->ClassName());
    const std::vector<PropertyText> before = Snapshot(*o, &faults);
    // Every control of the toolkit has a window, whatever class it names.
    auto* control = dynamic_cast<TWinControl*>(o);
    const HWND window = control && control->HandleAllocated() ? control->Handle() : nullptr;
    windows += window != nullptr;
    for (const TPropInfo* p : o->ClassType().Properties()) {
      ++properties;
      if (!p->set || p->kind == TTypeKind::Method) continue;
      ++writes;
      try {
        p->set(*o, p->get(*o));
      } catch (const std::exception& e) {
        faults.push_back(NameOf(*o) + "." + p->name + ": writing back failed: " + e.what());
        continue;
      }
      PumpMessages();
      if (window && (!control->HandleAllocated() || control->Handle() != window))
        faults.push_back(NameOf(*o) + "." + p->name + " written back made the window anew");
      const std::vector<PropertyText> after = Snapshot(*o, nullptr);
      for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
          faults.push_back(NameOf(*o) + "." + p->name + " written back changed " + before[i].name + " from " +
                           before[i].text + " to " + after[i].text);
    }
  }
  std::string report;
  for (const std::string& f : faults) report += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report;
  std::printf("[ covered  ] %d objects of %zu classes (%d with windows), %d properties, %d written back\n", objects,
              classes.size(), windows, properties, writes);
  RecordProperty("objects", objects);
  RecordProperty("properties", properties);
  // The walk reached the program's windows and the kinds of object on them.
  for (const char* c : {"TApplication", "TScreen", "TfmProcess", "TfmSearch", "TfmProgress", "TfmIns", "TfmSendMes",
                        "TfmMess", "TfmDumpMem", "TfmPISI", "TfmThWin", "TfmFileInfo", "TfmAbout", "TButton",
                        "TBitBtn", "TLabel", "TEdit", "TComboBox", "TCheckBox", "TRadioButton", "TPanel", "TGroupBox",
                        "TListView", "TTreeView", "TStringGrid", "TInplaceEdit", "TPageControl", "TTabSheet",
                        "TSplitter", "TCheckListBox", "TRichEdit", "TUpDown", "TGauge", "THoverLabel", "TImageList",
                        "TPopupMenu", "TMenuItem", "TTimer", "TOpenDialog", "TSaveDialog", "TFindDialog", "TFont"})
    EXPECT_TRUE(classes.count(c)) << c << " not reached";
}

}  // namespace
}  // namespace ts::test
