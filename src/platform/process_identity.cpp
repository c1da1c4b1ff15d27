#include "platform/process_identity.h"

#include "platform/process.h"

namespace ts::platform {
namespace {

DWORD g_forced_id = 0;
uint64_t g_forced_created = 0;

// The creation time of an open process; false when it cannot be read.
bool CreationTime(HANDLE process, DWORD id, uint64_t& created) {
  FILETIME creation{}, exit{}, kernel{}, user{};
  if (!::GetProcessTimes(process, &creation, &exit, &kernel, &user)) return false;
  created = (static_cast<uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
  if (g_forced_created != 0 && id == g_forced_id) created = g_forced_created;
  return true;
}

bool StillRunning(HANDLE process) {
  DWORD code = 0;
  return ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
}

}  // namespace

bool IdentifyProcess(DWORD id, ProcessIdentity& out) {
  const UniqueHandle process = OpenProcess(kProcessQueryInformation, id);
  uint64_t created = 0;
  if (!process || !CreationTime(process.get(), id, created)) return false;
  out = ProcessIdentity{id, created};
  return true;
}

UniqueHandle OpenIdentifiedProcess(const ProcessIdentity& who, DWORD access) {
  UniqueHandle process = OpenProcess(access, who.id);
  uint64_t created = 0;
  if (!process || !CreationTime(process.get(), who.id, created) || created != who.created ||
      !StillRunning(process.get())) {
    return UniqueHandle();
  }
  return process;
}

void ForceCreationTime(DWORD id, uint64_t created) {
  g_forced_id = id;
  g_forced_created = created;
}

}  // namespace ts::platform
