#pragma once
// Files and folders of the system.
#include <string>

namespace ts::platform {

// True when the path names an existing file (a folder is not a file).
bool FileExists(const std::string& path);
// The system directory without a trailing "\".
std::string SystemDirectory();
// The program's own file.
std::string ModuleFileName();

}  // namespace ts::platform
