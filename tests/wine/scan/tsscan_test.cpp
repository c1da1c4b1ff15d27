// tsscan driven through its pipes as a script would: a command written, its
// one answer read, the target changed in between.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/address_width.h"
#include "base/hex_text.h"
#include "platform/memory.h"
#include "platform/system_error.h"
#include "wine/support/fixture_process.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

// The pieces one after the other (GCC 12 warns of overlap, falsely, in
// "literal" + string).
std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view p : pieces) out.append(p);
  return out;
}

// A console program with its standard streams on pipes.
class PipedProgram {
 public:
  explicit PipedProgram(std::string commandLine) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE inRead, outWrite, errWrite;
    if (!CreatePipe(&inRead, &in_, &inherit, 0) || !CreatePipe(&out_, &outWrite, &inherit, 0) ||
        !CreatePipe(&err_, &errWrite, &inherit, 0))
      return;
    // Our ends stay ours.
    for (HANDLE h : {in_, out_, err_}) SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    PROCESS_INFORMATION pi{};
    started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                              nullptr, &si, &pi) != FALSE;
    for (HANDLE h : {inRead, outWrite, errWrite}) CloseHandle(h);
    if (started_) {
      process_ = pi.hProcess;
      CloseHandle(pi.hThread);
    }
  }
  ~PipedProgram() {
    CloseInput();
    if (process_) {
      if (WaitForSingleObject(process_, ScaledMs(10000)) != WAIT_OBJECT_0) TerminateProcess(process_, 9);
      CloseHandle(process_);
    }
    for (HANDLE h : {out_, err_})
      if (h) CloseHandle(h);
  }
  bool started() const { return started_; }

  void Write(const std::string& line) {
    const std::string text = Cat({line, "\n"});
    DWORD written = 0;
    WriteFile(in_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
  // The next line of standard output (or error), without its end; empty
  // when none came in time.
  std::string ReadLine(bool fromError = false) {
    std::string& pending = fromError ? errText_ : outText_;
    HANDLE pipe = fromError ? err_ : out_;
    WaitFor([&] {
      DWORD available = 0;
      if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        std::string chunk(available, '\0');
        DWORD got = 0;
        if (ReadFile(pipe, chunk.data(), available, &got, nullptr)) pending.append(chunk, 0, got);
      }
      return pending.find('\n') != std::string::npos;
    });
    const size_t end = pending.find('\n');
    if (end == std::string::npos) return {};
    std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  std::string Ask(const std::string& command) {
    Write(command);
    return ReadLine();
  }
  void CloseInput() {
    if (in_) CloseHandle(in_);
    in_ = nullptr;
  }
  // The exit status once it has ended; -1 when it did not in time.
  long ExitStatus() {
    if (WaitForSingleObject(process_, ScaledMs(10000)) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
  }

 private:
  bool started_ = false;
  HANDLE process_ = nullptr;
  HANDLE in_ = nullptr, out_ = nullptr, err_ = nullptr;
  std::string outText_, errText_;
};

// tsscan.exe of the same build: beside the test program (the emulated
// machine's folder), else in the build tree's tools folder.
std::string TsscanPath() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self);
  dir.erase(dir.find_last_of('\\') + 1);
  const std::string beside = Cat({dir, "tsscan.exe"});
  if (GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
  return dir.append("..\\..\\tools\\tsscan\\tsscan.exe");
}

void WriteInt(HANDLE process, uintptr_t at, int32_t value) {
  ASSERT_TRUE(platform::WriteProcessMemory(process, at, &value, sizeof value));
}

TEST(Tsscan, AScriptScansTheTargetNarrowsUndoesAndWrites) {
  FixtureProcess target;
  ASSERT_TRUE(target.ok()) << target.error();
  // A value found nowhere else, aligned, in the planted READWRITE block.
  const uintptr_t at = target.plant_block_address() + 0x800;
  constexpr int32_t kValue = 1592594996;
  WriteInt(target.handle(), at, kValue);
  const std::string address = AddressText(at, kEditionAddress);

  PipedProgram scan(Cat({"\"", TsscanPath(), "\" ", std::to_string(target.pid())}));
  ASSERT_TRUE(scan.started()) << TsscanPath();
  EXPECT_EQ(scan.Ask("type i32"), "ok");
  EXPECT_EQ(scan.Ask(Cat({"first = ", std::to_string(kValue)})), "1 matches");
  WriteInt(target.handle(), at, kValue - 3);
  EXPECT_EQ(scan.Ask("next decreased"), "1 matches");
  EXPECT_EQ(scan.Ask("list"), Cat({address, " ", std::to_string(kValue - 3)}));
  EXPECT_EQ(scan.Ask("next increased"), "0 matches");
  EXPECT_EQ(scan.Ask("undo"), "1 matches");
  EXPECT_EQ(scan.Ask("redo"), "0 matches");
  EXPECT_EQ(scan.Ask("undo"), "1 matches");
  EXPECT_EQ(scan.Ask(Cat({"set ", address, " 7"})), "ok");
  int32_t now = 0;
  ASSERT_TRUE(platform::ReadProcessMemory(target.handle(), at, &now, sizeof now));
  EXPECT_EQ(now, 7);
  EXPECT_EQ(scan.Ask(Cat({"next decreased-by ", std::to_string(kValue - 3 - 7)})), "1 matches");
  scan.Write("bogus");
  EXPECT_EQ(scan.ReadLine(true), "error: unknown command 'bogus'");
  EXPECT_EQ(scan.Ask("count"), "1 matches") << "it reads on after an error";
  scan.CloseInput();
  EXPECT_EQ(scan.ExitStatus(), 1) << "a command failed";
}

TEST(Tsscan, AProcessThatCannotBeOpenedEndsWithStatus2) {
  PipedProgram scan(Cat({"\"", TsscanPath(), "\" 4000000000"}));
  ASSERT_TRUE(scan.started());
  // No such process: the system's own text for it.
  EXPECT_EQ(scan.ReadLine(true),
            Cat({"error: cannot open process 4000000000: ", platform::SystemErrorText(ERROR_INVALID_PARAMETER)}));
  EXPECT_EQ(scan.ExitStatus(), 2);
}

}  // namespace
}  // namespace ts::test
