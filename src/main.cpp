#include <windows.h>

#include "app/UMain.h"
#include "memory/UIns.h"
#include "platform/family.h"
#include "platform/system_code_page.h"
#include "search/UProgress.h"
#include "search/USearch.h"
#include "ui/forms.h"
#include "windows/UMessages.h"
#include "windows/USendMessage.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ts::platform::InitPlatformFamily();
  ts::platform::InstallSystemCodePage();
  ts::ui::TApplication app;
  app.Initialize();
  app.SetTitle("Taskscope");
  // The forms that live for the whole run, in this order.
  app.CreateForm<ts::app::TfmProcess>();
  ts::search::fmSearch = app.CreateForm<ts::search::TfmSearch>();
  ts::search::fmProgress = app.CreateForm<ts::search::TfmProgress>();
  ts::memory::fmIns = app.CreateForm<ts::memory::TfmIns>();
  ts::search::valueEntry = ts::memory::AskValueHex;  // the search dialog's "..."
  ts::windows::fmSendMes = app.CreateForm<ts::windows::TfmSendMes>();
  ts::windows::fmMess = app.CreateForm<ts::windows::TfmMess>();
  app.Run();
  return 0;
}
