#pragma once
// Processes and threads of the system: opening, ending, priorities.
#include <windows.h>

#include "platform/handles.h"

namespace ts::platform {

// Access asked of OpenProcess by the callers.
inline constexpr DWORD kProcessTerminate = 0x0001;
inline constexpr DWORD kProcessSetInformation = 0x0200;
inline constexpr DWORD kProcessQueryInformation = 0x0400;
inline constexpr DWORD kProcessQueryAndRead = 0x0410;
inline constexpr DWORD kProcessAllAccess = 0x1F0FFF;
// Access asked of OpenThread.
inline constexpr DWORD kThreadAllAccess = 0x1F0FFF;

// Empty handle when the process cannot be opened.
UniqueHandle OpenProcess(DWORD access, DWORD process_id);
bool TerminateProcess(HANDLE process);
// 0 on failure, else one of the priority classes.
DWORD GetPriorityClass(HANDLE process);
// False on failure, with the system's last error.
bool SetPriorityClass(HANDLE process, DWORD priority_class);

// OpenThread is looked up by name in kernel32.dll on every use.
bool HasOpenThread();
// Empty handle when the thread cannot be opened or OpenThread is missing.
UniqueHandle OpenThread(DWORD thread_id);
bool TerminateThread(HANDLE thread);
int GetThreadPriority(HANDLE thread);
// False on failure, with the system's last error.
bool SetThreadPriority(HANDLE thread, int level);
// Tests take OpenThread away as on a system without it.
void ForceOpenThreadMissing(bool missing);

// The calls tests make fail as Windows can where Wine does not (ending an
// ended process or thread, changing its priority).
enum class ForcedCall {
  TerminateProcess,
  SetPriorityClass,
  TerminateThread,
  SetThreadPriority,
  WriteProcessMemory,  // Wine writes into read-only pages of other processes
  SpillFileWrite,      // a full disk
  Count_
};
// While `error` is not 0 the call is not made: it fails with `error` as the
// last error.
void ForceCallFailure(ForcedCall call, DWORD error);
// The wrappers' test: true, with the forced error as the last error, while
// `call` is made to fail.
bool ForcedFailure(ForcedCall call);

HANDLE GetCurrentProcess();
HANDLE GetCurrentThread();
DWORD GetCurrentProcessId();

}  // namespace ts::platform
