#include <windows.h>

#include "app/UMain.h"
#include "platform/family.h"
#include "platform/system_code_page.h"
#include "ui/forms.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ts::platform::InitPlatformFamily();
  ts::platform::InstallSystemCodePage();
  ts::ui::TApplication app;
  app.Initialize();
  app.SetTitle("Taskscope");
  app.CreateForm<ts::app::TfmProcess>();
  app.Run();
  return 0;
}
