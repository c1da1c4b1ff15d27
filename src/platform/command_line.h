#pragma once
// The arguments a console tool was started with, as the program's strings.
#include <string>
#include <vector>

namespace ts::platform {

// On Windows from the wide command line (CommandLineToArgvW) through
// FromWide, so that a file name arrives as the system gave it; argv when
// that cannot be read. Elsewhere argv.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace ts::platform
