#include "wine/support/pe_fixture_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ts::test {

std::string PeFixturePath(const std::string& name) {
  const char* dir = std::getenv("TS_PE_FIXTURE_DIR");
  if (!dir || !*dir) {
    ADD_FAILURE() << "TS_PE_FIXTURE_DIR is not set (scripts/wine-tests.sh sets it)";
    return {};
  }
  std::string path = std::string(dir) + "/" + name;
  // Wine's drive Z: is the Unix root.
  if (path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    ADD_FAILURE() << "no PE fixture file " << path << " (build the host edition's pe_fixtures)";
  return path;
}

}  // namespace ts::test
