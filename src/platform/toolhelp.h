#pragma once
// ToolHelp32 snapshots, looked up by name in kernel32.dll at first use.
#include <windows.h>
#include <tlhelp32.h>

#include <optional>
#include <vector>

#include "platform/handles.h"

namespace ts::platform {

#ifndef _WIN64
static_assert(sizeof(PROCESSENTRY32W) == 556, "process record");
static_assert(sizeof(THREADENTRY32) == 28, "thread record");
static_assert(sizeof(MODULEENTRY32W) == 1064, "module record");
static_assert(sizeof(HEAPLIST32) == 16, "heap list record");
static_assert(sizeof(HEAPENTRY32) == 36, "heap block record");
#endif

inline constexpr DWORD kSnapHeapList = 1;
inline constexpr DWORD kSnapProcess = 2;
inline constexpr DWORD kSnapThread = 4;
inline constexpr DWORD kSnapModule = 8;

// Without CreateToolhelp32Snapshot every call below fails (returns 0).
bool HasToolhelp();
// Tests take the entries away as on a system without them.
void ForceToolhelpMissing(bool missing);

// A heap and its blocks, as a test stands them in for the system's.
struct HeapRows {
  HEAPLIST32 list;
  std::vector<HEAPENTRY32> blocks;
};
// Tests stand these heaps in for the system's heap walk (Wine walks no
// heaps): the heap snapshot and the four heap entries then walk them as the
// system would, failing when a record's dwSize is not set. nullopt gives the
// system's back.
void ForceHeapWalk(std::optional<std::vector<HeapRows>> heaps);

// Empty handle on failure (the system answers INVALID_HANDLE_VALUE).
UniqueHandle CreateToolhelp32Snapshot(DWORD flags, DWORD process_id);
// The walks: First, then Next until either answers false. The record's
// dwSize is set by these calls. The process and module records are the wide
// ones: their names come whole (FromWide makes them the program's text).
bool Process32First(HANDLE snapshot, PROCESSENTRY32W* entry);
bool Process32Next(HANDLE snapshot, PROCESSENTRY32W* entry);
bool Thread32First(HANDLE snapshot, THREADENTRY32* entry);
bool Thread32Next(HANDLE snapshot, THREADENTRY32* entry);
bool Module32First(HANDLE snapshot, MODULEENTRY32W* entry);
bool Module32Next(HANDLE snapshot, MODULEENTRY32W* entry);
bool Heap32ListFirst(HANDLE snapshot, HEAPLIST32* list);
bool Heap32ListNext(HANDLE snapshot, HEAPLIST32* list);
bool Heap32First(HEAPENTRY32* entry, DWORD process_id, ULONG_PTR heap_id);
bool Heap32Next(HEAPENTRY32* entry);

// Whole walks, each over its own snapshot, closed before they return. An
// empty result also stands for a snapshot that could not be taken; the
// `ok` variants tell the two apart.
std::vector<PROCESSENTRY32W> SnapshotProcesses(bool* ok = nullptr);
// Threads of the system whose owner is `process_id`.
std::vector<THREADENTRY32> SnapshotThreads(DWORD process_id, bool* ok = nullptr);
std::vector<MODULEENTRY32W> SnapshotModules(DWORD process_id, bool* ok = nullptr);
std::vector<HEAPLIST32> SnapshotHeapLists(DWORD process_id, bool* ok = nullptr);
// The blocks of one heap list.
std::vector<HEAPENTRY32> HeapEntries(const HEAPLIST32& list);

}  // namespace ts::platform
