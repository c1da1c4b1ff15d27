#pragma once
// The fixture target process, started for one test and ended with it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/target/fixture_info.h"
#include "platform/handles.h"

namespace ts::test {

struct FixtureOptions {
  unsigned threads = 0;  // extra threads
  bool window = false;   // a top-level window with two child controls
  bool windowSet = false;  // and the window set of fixture_info.h
  bool churn = false;    // a thread that keeps changing a counter
  bool big = false;      // 256 MB of committed memory with planted values
  bool delphiAtom = false;  // the global atom "Delphi%.8X" of its process id
  // Started from a copy (with its DLL) in a fresh folder whose name, like the
  // copy's, holds Chinese, Greek and an emoji (kUnicodeFolderPrefix,
  // kUnicodeExeName); the folder goes when the target has ended.
  bool unicodePath = false;
  unsigned ready_timeout_ms = 15000;
};

// The names of the `unicodePath` copy, UTF-8: the folder is the prefix, the
// test program's id and a counter, beside the test program.
inline constexpr char kUnicodeFolderPrefix[] = "TsPath-\u4e2d\u6587\u03b1\u03b2\U0001F600-";
inline constexpr char kUnicodeExeName[] = "\u76ee\u6807\u03b1\u03b2\U0001F600.exe";

// A search needle of fixture_info.h, decoded.
std::string NeedleText(const fixture::EncodedNeedle& needle);

class FixtureProcess {
 public:
  // Starts the target and waits until it reports that everything exists.
  explicit FixtureProcess(const FixtureOptions& options = {});
  // Asks the target to quit; kills it when it does not, and waits for it.
  ~FixtureProcess();
  FixtureProcess(const FixtureProcess&) = delete;
  FixtureProcess& operator=(const FixtureProcess&) = delete;

  // False when the target did not start or get ready; error() says why.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  DWORD pid() const { return info_.process_id; }
  HANDLE handle() const { return process_.get(); }
  DWORD main_thread_id() const { return info_.main_thread_id; }
  // The extra threads, in the order they were started.
  std::vector<DWORD> thread_ids() const;
  uintptr_t marker_address() const { return static_cast<uintptr_t>(info_.marker_address); }
  uintptr_t dll_base() const { return static_cast<uintptr_t>(info_.dll_base); }
  // The planted READWRITE block, its planted bytes (kPlantBytes, off a page
  // boundary), the PAGE_EXECUTE_READ page (fixture_info.h).
  uintptr_t plant_block_address() const { return static_cast<uintptr_t>(info_.plant_block); }
  uintptr_t plant_address() const { return plant_block_address() + fixture::kPlantBytesOffset; }
  uintptr_t exec_address() const { return static_cast<uintptr_t>(info_.exec_address); }
  // The base of --big region i (fixture_info.h); 0 without `big`.
  uintptr_t big_region(size_t i) const { return static_cast<uintptr_t>(info_.big_regions[i]); }
  // The churned 32-bit counter; 0 without `churn`.
  uintptr_t counter_address() const { return static_cast<uintptr_t>(info_.counter_address); }
  // The needles of fixture_info.h in the fixture DLL's data.
  uintptr_t dll_text_needle() const { return static_cast<uintptr_t>(info_.dll_text_needle); }
  uintptr_t dll_bytes_needle() const { return static_cast<uintptr_t>(info_.dll_bytes_needle); }
  HWND window() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(info_.window)); }
  // The window set (null/0 without `windowSet`).
  HWND blank_window() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(info_.blank_window)); }
  HWND hang_window() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(info_.hang_window)); }
  DWORD hang_thread_id() const { return info_.hang_thread_id; }
  uintptr_t message_record() const { return static_cast<uintptr_t>(info_.message_record); }
  // The target's message record as it stands (zeros when it cannot be read).
  fixture::MessageRecord Messages() const;
  // Makes the hang thread stop answering and returns once it has (a send
  // made before the thread picked up the request would still be answered).
  // False when it did not within the wait.
  bool HangThread() const;
  // True once the process has ended.
  bool exited() const;
  // Asks the target to quit, kills it when it does not, and waits for it.
  // Answers its exit code: 0 when it quit on request.
  DWORD Stop();

  // The path of the target program.
  static std::string TargetPath();
  // The path this target was started from (UTF-8): TargetPath() or its copy.
  const std::string& path() const { return path_; }

 private:
  bool Start(const FixtureOptions& options);
  // Copies the target and its DLL into a fresh folder of letters beyond any
  // code page; path_ becomes the copy.
  bool CopyToUnicodeFolder();
  void RemoveCopy();

  std::string name_, path_, copyFolder_;
  platform::UniqueHandle ready_, quit_, process_;
  fixture::FixtureInfo info_{};
  bool ok_ = false;
  std::string error_;
};

}  // namespace ts::test
