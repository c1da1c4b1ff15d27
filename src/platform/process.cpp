#include "platform/process.h"

#include "platform/library.h"

namespace ts::platform {
namespace {

using OpenThreadFn = HANDLE(WINAPI*)(DWORD, BOOL, DWORD);

bool g_open_thread_missing = false;

// kernel32.dll loaded for one use, with OpenThread looked up in it.
struct OpenThreadEntry {
  UniqueModule kernel{::LoadLibraryA("kernel32.dll")};
  OpenThreadFn fn = g_open_thread_missing ? nullptr
                                          : ProcAddress<OpenThreadFn>(kernel.get(), "OpenThread");
};

}  // namespace

UniqueHandle OpenProcess(DWORD access, DWORD process_id) {
  return UniqueHandle(::OpenProcess(access, FALSE, process_id));
}

bool TerminateProcess(HANDLE process) { return ::TerminateProcess(process, 0) != FALSE; }

DWORD GetPriorityClass(HANDLE process) { return ::GetPriorityClass(process); }

void SetPriorityClass(HANDLE process, DWORD priority_class) {
  ::SetPriorityClass(process, priority_class);
}

bool HasOpenThread() { return OpenThreadEntry{}.fn != nullptr; }

UniqueHandle OpenThread(DWORD thread_id) {
  OpenThreadEntry entry;
  if (entry.fn == nullptr) return UniqueHandle();
  return UniqueHandle(entry.fn(kThreadAllAccess, FALSE, thread_id));
}

bool TerminateThread(HANDLE thread) { return ::TerminateThread(thread, 0) != FALSE; }

int GetThreadPriority(HANDLE thread) { return ::GetThreadPriority(thread); }

void SetThreadPriority(HANDLE thread, int level) { ::SetThreadPriority(thread, level); }

void ForceOpenThreadMissing(bool missing) { g_open_thread_missing = missing; }

HANDLE GetCurrentProcess() { return ::GetCurrentProcess(); }
HANDLE GetCurrentThread() { return ::GetCurrentThread(); }
DWORD GetCurrentProcessId() { return ::GetCurrentProcessId(); }

}  // namespace ts::platform
