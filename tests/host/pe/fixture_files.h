#pragma once
// The PE fixtures built by the build, and objdump's output for them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "pe/pe_tree.h"
#include "platform/mapped_file.h"

namespace ts::pe::testing {

#ifdef TS_PE_FIXTURE_DIR
inline std::string FixturePath(const std::string& name) {
  return std::string(TS_PE_FIXTURE_DIR) + "/" + name;
}
#define TS_NEED_PE_FIXTURES() (void)0
#else
inline std::string FixturePath(const std::string& name) { return name; }
// A build without the fixtures fails these tests rather than skipping them.
#define TS_NEED_PE_FIXTURES() \
  GTEST_FAIL() << "no PE fixtures: the i686 MinGW toolchain was missing when the build was configured"
#endif

inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Tree LoadFixture(const std::string& name) {
  const platform::MappedFile view = platform::MappedFile::OpenReadOnly(FixturePath(name));
  EXPECT_TRUE(view) << name;
  return BuildTree(view.Bytes(), FixturePath(name));
}

// What objdump prints for `options` on the fixture.
inline std::string Objdump(const std::string& options, const std::string& name) {
#ifdef TS_I686_OBJDUMP
  std::string command = std::string(TS_I686_OBJDUMP) + " " + options + " '" + FixturePath(name) + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  std::string out;
  char buf[4096];
  size_t got;
  while (pipe && (got = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, got);
  const int status = pipe ? pclose(pipe.release()) : -1;
  EXPECT_EQ(status, 0) << command;
  return out;
#else
  (void)options;
  (void)name;
  return {};
#endif
}

}  // namespace ts::pe::testing
