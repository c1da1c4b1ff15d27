#pragma once
// A process known by its identifier and its creation time, so that an
// identifier taken over by a new process is never mistaken for the old one.
#include <windows.h>

#include <cstdint>

#include "platform/handles.h"

namespace ts::platform {

struct ProcessIdentity {
  DWORD id = 0;
  uint64_t created = 0;  // creation time (GetProcessTimes), 100 ns units
};

// Reads the creation time; false when the process cannot be opened.
bool IdentifyProcess(DWORD id, ProcessIdentity& out);

// OpenProcess(access, id), kept only when the process is still running and
// still has the remembered creation time; else an empty handle. `access`
// must include PROCESS_QUERY_INFORMATION (kProcessAllAccess does).
UniqueHandle OpenIdentifiedProcess(const ProcessIdentity& who, DWORD access);

// Tests: while set, the process with this identifier reports this creation
// time (0: off).
void ForceCreationTime(DWORD id, uint64_t created);

}  // namespace ts::platform
