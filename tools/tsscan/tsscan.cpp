// tsscan PID: value scans of a running process, one command a line on
// standard input, one answer a line on standard output (see
// scan/scan_console.h); errors as "error: <text>" on standard error.
// Exit status: 0, 1 when any command failed, 2 when the process cannot be
// opened or the arguments are wrong.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/process_identity.h"
#include "platform/process_memory_source.h"
#include "platform/system_code_page.h"
#include "platform/system_error.h"
#include "platform/temp_spill_file.h"
#include "scan/snapshot.h"
#include "scan/scan_console.h"

int main(int argc, char** argv) {
  ts::platform::InstallSystemCodePage();
  if (argc != 2) {
    std::cerr << "usage: tsscan PID\n";
    return 2;
  }
  const std::string_view arg = argv[1];
  DWORD pid = 0;
  const auto parsed = std::from_chars(arg.data(), arg.data() + arg.size(), pid);
  if (parsed.ec != std::errc() || parsed.ptr != arg.data() + arg.size()) {
    std::cerr << "error: '" << arg << "' is not a process id\n";
    return 2;
  }
  ts::platform::ProcessIdentity who;
  if (!ts::platform::IdentifyProcess(pid, who)) {
    // Taken before any output, which sets the thread's last error again.
    const std::string why = ts::platform::SystemErrorText();
    std::cerr << "error: cannot open process " << pid << ": " << why << '\n';
    return 2;
  }
  // An unknown initial value past the memory budget goes to a file of its own.
  auto snapshot = [] {
    return ts::scan::MakeSpillingSnapshot(ts::scan::kSnapshotMemoryBudget, []() -> std::unique_ptr<ts::SpillFile> {
      std::string error;
      std::unique_ptr<ts::platform::TempSpillFile> file = ts::platform::TempSpillFile::Create(error);
      if (!file) throw ts::scan::ScanValueError(ts::scan::SpillFailedText(error));
      return file;
    });
  };
  ts::scan::ScanConsole console(ts::platform::ProcessMemoryOpener(who), ts::scan::ScanConsole::DefaultBudget(),
                                snapshot);
  return console.Run(std::cin, std::cout, std::cerr);
}
