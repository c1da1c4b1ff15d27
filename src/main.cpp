#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  MessageBoxA(nullptr, "Taskscope", "Taskscope", MB_OK);
  return 0;
}
