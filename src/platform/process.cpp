#include "platform/process.h"

#include "platform/library.h"

namespace ts::platform {
namespace {

using OpenThreadFn = HANDLE(WINAPI*)(DWORD, BOOL, DWORD);

bool g_open_thread_missing = false;
DWORD g_forced[static_cast<int>(ForcedCall::Count_)] = {};


// kernel32.dll loaded for one use, with OpenThread looked up in it.
struct OpenThreadEntry {
  UniqueModule kernel{::LoadLibraryW(L"kernel32.dll")};
  OpenThreadFn fn = g_open_thread_missing ? nullptr
                                          : ProcAddress<OpenThreadFn>(kernel.get(), "OpenThread");
};

}  // namespace

UniqueHandle OpenProcess(DWORD access, DWORD process_id) {
  return UniqueHandle(::OpenProcess(access, FALSE, process_id));
}

bool TerminateProcess(HANDLE process) {
  if (ForcedFailure(ForcedCall::TerminateProcess)) return false;
  return ::TerminateProcess(process, 0) != FALSE;
}

DWORD GetPriorityClass(HANDLE process) { return ::GetPriorityClass(process); }

bool SetPriorityClass(HANDLE process, DWORD priority_class) {
  if (ForcedFailure(ForcedCall::SetPriorityClass)) return false;
  return ::SetPriorityClass(process, priority_class) != FALSE;
}

bool HasOpenThread() { return OpenThreadEntry{}.fn != nullptr; }

UniqueHandle OpenThread(DWORD thread_id) {
  OpenThreadEntry entry;
  if (entry.fn == nullptr) return UniqueHandle();
  return UniqueHandle(entry.fn(kThreadAllAccess, FALSE, thread_id));
}

bool TerminateThread(HANDLE thread) {
  if (ForcedFailure(ForcedCall::TerminateThread)) return false;
  return ::TerminateThread(thread, 0) != FALSE;
}

int GetThreadPriority(HANDLE thread) { return ::GetThreadPriority(thread); }

bool SetThreadPriority(HANDLE thread, int level) {
  if (ForcedFailure(ForcedCall::SetThreadPriority)) return false;
  return ::SetThreadPriority(thread, level) != FALSE;
}

void ForceOpenThreadMissing(bool missing) { g_open_thread_missing = missing; }

void ForceCallFailure(ForcedCall call, DWORD error) { g_forced[static_cast<int>(call)] = error; }

bool ForcedFailure(ForcedCall call) {
  const DWORD error = g_forced[static_cast<int>(call)];
  if (error == 0) return false;
  ::SetLastError(error);
  return true;
}

HANDLE GetCurrentProcess() { return ::GetCurrentProcess(); }
HANDLE GetCurrentThread() { return ::GetCurrentThread(); }
DWORD GetCurrentProcessId() { return ::GetCurrentProcessId(); }

}  // namespace ts::platform
