// tspe's output holds no byte a terminal would obey, whatever the file holds.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/pe/pe_image_maker.h"
#include "host/temp_folder.h"

namespace ts::tspe {
namespace {

using pe::testing::ImageMaker;

struct TspeRun {
  std::string output;  // stdout and stderr
  int status = -1;
};

TspeRun Tspe(const std::string& args) {
  const std::string command = std::string(TS_TSPE) + " " + args + " 2>&1";
  TspeRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The bytes a terminal obeys; '\n' ends tspe's own lines.
std::string ControlBytesIn(const std::string& text) {
  std::string found;
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) found.push_back(c);
  return found;
}

using TspeOutput = test::TempFolderTest;

TEST_F(TspeOutput, SectionNameWithEscBelAndBackspaceIsShownEscaped) {
  ImageMaker m(0x400, 2);
  m.Section(0, "\x1B[31m\a\b", 0x1000, 0x100, 0x200);
  m.Section(1, "\x7F\x1B]0;x\a", 0x2000, 0x100, 0x300);
  m.Put32(ImageMaker::kLfanew + 24 + 28, 0x400000);  // ImageBase
  const std::string path =
      Write("esc.exe", {reinterpret_cast<const char*>(m.bytes.data()), m.bytes.size()});
  for (const char* options : {"", "-t "}) {
    const TspeRun run = Tspe(options + ("'" + path + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ControlBytesIn(run.output), "") << options;
    EXPECT_NE(run.output.find(".[31m.."), std::string::npos) << options << run.output;
    EXPECT_NE(run.output.find("..]0;x."), std::string::npos) << options << run.output;
  }
}

TEST_F(TspeOutput, FileNameInAFailureIsShownEscaped) {
  const std::string missing = (dir_ / "no\x1B[2Jsuch\a.exe").string();
  const TspeRun run = Tspe("'" + missing + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ControlBytesIn(run.output), "");
  EXPECT_NE(run.output.find("no.[2Jsuch..exe: cannot open the file"), std::string::npos)
      << run.output;
}

// A directory that points outside the file shows the failure under its own
// node; the directory after it is still shown, and the run ends with it.
TEST_F(TspeOutput, FailedDirectoryShowsItsMessageAndTheNextIsRead) {
  ImageMaker m(0x400);
  m.Directory(0, 0x9000, 40);   // exports past the end
  m.Directory(10, 0x100, 64);   // load configuration
  const std::string path =
      Write("bad.dll", {reinterpret_cast<const char*>(m.bytes.data()), m.bytes.size()});
  const TspeRun run = Tspe("'" + path + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("\n  Export\n      Bad PE format.\n  Load Config\n"
                            "      This directory inaccessible\n"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(run.output.ends_with("\nBad PE format.\n")) << run.output;
}

}  // namespace
}  // namespace ts::tspe
