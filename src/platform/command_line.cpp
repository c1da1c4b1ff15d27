#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/wide_text.h"

namespace ts::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(FromWide(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace ts::platform
