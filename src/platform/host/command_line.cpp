// The host's arguments are argv's bytes.
#include "platform/command_line.h"

namespace ts::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace ts::platform
