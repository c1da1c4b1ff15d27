#include "wine/support/fixture_process.h"

#include <atomic>
#include <cstring>

#include "platform/wide_text.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using fixture::FixtureInfo;

constexpr DWORD kQuitTimeoutMs = 5000;

std::string UniqueName() {
  static std::atomic<unsigned> counter{0};
  return "TsFixture_" + std::to_string(GetCurrentProcessId()) + "_" +
         std::to_string(counter.fetch_add(1));
}

// Removes a folder of files.
void RemoveFolder(const std::string& path) {
  const std::wstring folder = platform::ToWide(path);
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::string NeedleText(const fixture::EncodedNeedle& needle) {
  std::string text(needle.size, '\0');
  fixture::DecodeNeedle(needle, reinterpret_cast<unsigned char*>(text.data()));
  return text;
}

std::string FixtureProcess::TargetPath() { return TestDirectory() + "\\" + fixture::kTargetExe; }

FixtureProcess::FixtureProcess(const FixtureOptions& options) {
  ok_ = Start(options);
  if (!ok_) Stop();
}

FixtureProcess::~FixtureProcess() {
  Stop();
  RemoveCopy();
}

bool FixtureProcess::CopyToUnicodeFolder() {
  using platform::ToWide;
  static std::atomic<unsigned> counter{0};
  copyFolder_ = TestDirectory() + "\\" + kUnicodeFolderPrefix + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(counter.fetch_add(1));
  // A folder of the same name left by a run that was killed goes first.
  if (GetFileAttributesW(ToWide(copyFolder_).c_str()) != INVALID_FILE_ATTRIBUTES) RemoveFolder(copyFolder_);
  if (!CreateDirectoryW(ToWide(copyFolder_).c_str(), nullptr)) {
    error_ = "cannot create the folder " + copyFolder_ + " (error " + std::to_string(GetLastError()) + ")";
    copyFolder_.clear();
    return false;
  }
  path_ = copyFolder_ + "\\" + kUnicodeExeName;
  const std::string dll = copyFolder_ + "\\" + fixture::kDllName;
  if (!CopyFileW(ToWide(TargetPath()).c_str(), ToWide(path_).c_str(), TRUE) ||
      !CopyFileW(ToWide(TestDirectory() + "\\" + fixture::kDllName).c_str(), ToWide(dll).c_str(), TRUE)) {
    error_ = "cannot copy the target into " + copyFolder_ + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

void FixtureProcess::RemoveCopy() {
  if (copyFolder_.empty()) return;
  RemoveFolder(copyFolder_);
  copyFolder_.clear();
}

bool FixtureProcess::Start(const FixtureOptions& options) {
  name_ = UniqueName();
  ready_.reset(CreateEventA(nullptr, TRUE, FALSE, (name_ + fixture::kReadySuffix).c_str()));
  quit_.reset(CreateEventA(nullptr, TRUE, FALSE, (name_ + fixture::kQuitSuffix).c_str()));
  if (!ready_ || !quit_) {
    error_ = "cannot create the fixture's events";
    return false;
  }
  path_ = TargetPath();
  if (options.unicodePath && !CopyToUnicodeFolder()) return false;
  const std::string& path = path_;
  std::string cmd = "\"" + path + "\" --name " + name_ + " --threads " +
                    std::to_string(options.threads) + " --parent " +
                    std::to_string(GetCurrentProcessId());
  if (options.windowSet)
    cmd += " --window-set";
  else if (options.window)
    cmd += " --window";
  if (options.churn) cmd += " --churn";
  if (options.big) cmd += " --big";
  if (options.delphiAtom) cmd += " --delphi-atom";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  std::wstring wideCmd = platform::ToWide(cmd);
  if (!CreateProcessW(platform::ToWide(path).c_str(), wideCmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi)) {
    error_ = "cannot start " + path + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  process_.reset(pi.hProcess);
  const platform::UniqueHandle thread(pi.hThread);
  info_.process_id = pi.dwProcessId;

  HANDLE waits[] = {ready_.get(), process_.get()};
  bool ready = false;
  bool ended = false;
  WaitFor(
      [&] {
        const DWORD r = WaitForMultipleObjects(2, waits, FALSE, 0);
        ready = r == WAIT_OBJECT_0;
        ended = r == WAIT_OBJECT_0 + 1;
        return ready || ended;
      },
      options.ready_timeout_ms);
  if (!ready) {
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    error_ = ended ? "the fixture ended with code " + std::to_string(code)
                   : "the fixture did not get ready in time";
    return false;
  }
  const platform::UniqueHandle mapping(
      OpenFileMappingA(FILE_MAP_READ, FALSE, (name_ + fixture::kInfoSuffix).c_str()));
  const void* view = mapping ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, sizeof(FixtureInfo))
                             : nullptr;
  if (view == nullptr) {
    error_ = "cannot read the fixture's information";
    return false;
  }
  std::memcpy(&info_, view, sizeof(info_));
  UnmapViewOfFile(view);
  if (info_.magic != fixture::kInfoMagic || info_.process_id != pi.dwProcessId) {
    error_ = "the fixture's information does not match";
    return false;
  }
  return true;
}

DWORD FixtureProcess::Stop() {
  if (!process_) return 0;
  if (quit_) SetEvent(quit_.get());
  if (WaitForSingleObject(process_.get(), kQuitTimeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), kQuitTimeoutMs);
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  process_.reset();
  return code;
}

fixture::MessageRecord FixtureProcess::Messages() const {
  fixture::MessageRecord rec{};
  SIZE_T got = 0;
  if (!ReadProcessMemory(process_.get(), reinterpret_cast<void*>(message_record()), &rec, sizeof rec, &got))
    rec = {};
  return rec;
}

bool FixtureProcess::HangThread() const {
  if (!PostMessageA(hang_window(), fixture::kHangMessage, 0, 0)) return false;
  return WaitFor([this] { return Messages().hung == 1; });
}

std::vector<DWORD> FixtureProcess::thread_ids() const {
  return std::vector<DWORD>(info_.thread_ids, info_.thread_ids + info_.thread_count);
}

bool FixtureProcess::exited() const {
  return !process_ || WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace ts::test
