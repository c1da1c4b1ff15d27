#include "platform/toolhelp.h"

#include <string>

#include "platform/library.h"

namespace ts::platform {
namespace {

template <class Record>
using WalkFn = BOOL(WINAPI*)(HANDLE, Record*);

struct Toolhelp {
  HANDLE(WINAPI* create)(DWORD, DWORD) = nullptr;
  WalkFn<PROCESSENTRY32W> process_first = nullptr, process_next = nullptr;
  WalkFn<THREADENTRY32> thread_first = nullptr, thread_next = nullptr;
  WalkFn<MODULEENTRY32W> module_first = nullptr, module_next = nullptr;
  WalkFn<HEAPLIST32> heap_list_first = nullptr, heap_list_next = nullptr;
  BOOL(WINAPI* heap_first)(HEAPENTRY32*, DWORD, ULONG_PTR) = nullptr;
  BOOL(WINAPI* heap_next)(HEAPENTRY32*) = nullptr;

  Toolhelp() {
    // kernel32.dll stays loaded for the process's life: no reference is taken.
    const HMODULE k = ::GetModuleHandleW(L"kernel32.dll");
    create = ProcAddress<decltype(create)>(k, "CreateToolhelp32Snapshot");
    heap_list_first = ProcAddress<decltype(heap_list_first)>(k, "Heap32ListFirst");
    heap_list_next = ProcAddress<decltype(heap_list_next)>(k, "Heap32ListNext");
    heap_first = ProcAddress<decltype(heap_first)>(k, "Heap32First");
    heap_next = ProcAddress<decltype(heap_next)>(k, "Heap32Next");
    process_first = ProcAddress<decltype(process_first)>(k, "Process32FirstW");
    process_next = ProcAddress<decltype(process_next)>(k, "Process32NextW");
    thread_first = ProcAddress<decltype(thread_first)>(k, "Thread32First");
    thread_next = ProcAddress<decltype(thread_next)>(k, "Thread32Next");
    module_first = ProcAddress<decltype(module_first)>(k, "Module32FirstW");
    module_next = ProcAddress<decltype(module_next)>(k, "Module32NextW");
  }
};

bool g_missing = false;

// The forced heap walk: the heaps and where each walk stands.
struct ForcedHeaps {
  std::vector<HeapRows> heaps;
  size_t next_list = 0;
  const HeapRows* heap = nullptr;
  size_t next_block = 0;
};
std::optional<ForcedHeaps> g_heaps;

template <class Record>
bool SizeSet(const Record* r) {
  if (r->dwSize == sizeof(*r)) return true;
  ::SetLastError(ERROR_BAD_LENGTH);
  return false;
}

BOOL WINAPI ForcedHeapListNext(HANDLE, HEAPLIST32* l) {
  if (!SizeSet(l)) return FALSE;
  if (g_heaps->next_list >= g_heaps->heaps.size()) {
    ::SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *l = g_heaps->heaps[g_heaps->next_list++].list;
  return TRUE;
}

BOOL WINAPI ForcedHeapListFirst(HANDLE s, HEAPLIST32* l) {
  g_heaps->next_list = 0;
  return ForcedHeapListNext(s, l);
}

BOOL WINAPI ForcedHeapNext(HEAPENTRY32* e) {
  if (!SizeSet(e)) return FALSE;
  if (g_heaps->heap == nullptr || g_heaps->next_block >= g_heaps->heap->blocks.size()) {
    ::SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *e = g_heaps->heap->blocks[g_heaps->next_block++];
  return TRUE;
}

BOOL WINAPI ForcedHeapFirst(HEAPENTRY32* e, DWORD process_id, ULONG_PTR heap_id) {
  g_heaps->heap = nullptr;
  g_heaps->next_block = 0;
  for (const HeapRows& h : g_heaps->heaps)
    if (h.list.th32ProcessID == process_id && h.list.th32HeapID == heap_id) g_heaps->heap = &h;
  return ForcedHeapNext(e);
}

// The system's entries, looked up at first use.
const Toolhelp& System() {
  static const Toolhelp entries;
  return entries;
}

// Wine takes no heap snapshot: a thread snapshot's handle stands for it.
HANDLE WINAPI ForcedCreate(DWORD flags, DWORD process_id) {
  return System().create(flags == kSnapHeapList ? kSnapThread : flags, process_id);
}

// The entries in use; null while forced missing.
const Toolhelp* Entries() {
  static Toolhelp forced;
  const Toolhelp& entries = System();
  if (g_missing || entries.create == nullptr) return nullptr;
  if (!g_heaps) return &entries;
  forced = entries;
  forced.create = &ForcedCreate;
  forced.heap_list_first = &ForcedHeapListFirst;
  forced.heap_list_next = &ForcedHeapListNext;
  forced.heap_first = &ForcedHeapFirst;
  forced.heap_next = &ForcedHeapNext;
  return &forced;
}


template <class Fn, class... Args>
bool Call(Fn Toolhelp::*member, Args... args) {
  const Toolhelp* t = Entries();
  if (t == nullptr || t->*member == nullptr) return false;
  return (t->*member)(args...) != FALSE;
}

// One step of a walk, with the record's size put in dwSize first.
template <class Record>
bool Step(WalkFn<Record> Toolhelp::*member, HANDLE snapshot, Record* r) {
  r->dwSize = sizeof(*r);
  return Call(member, snapshot, r);
}

// First, then Next, collecting every record.
template <class Record, class Keep>
std::vector<Record> Walk(DWORD flags, DWORD process_id, bool (*first)(HANDLE, Record*),
                         bool (*next)(HANDLE, Record*), bool* ok, Keep keep) {
  std::vector<Record> records;
  const UniqueHandle snapshot = CreateToolhelp32Snapshot(flags, process_id);
  if (ok != nullptr) *ok = snapshot.valid();
  if (!snapshot) return records;
  Record r{};
  for (bool more = first(snapshot.get(), &r); more; more = next(snapshot.get(), &r)) {
    if (keep(r)) records.push_back(r);
  }
  return records;
}

template <class Record>
bool KeepAll(const Record&) { return true; }

}  // namespace

bool HasToolhelp() { return Entries() != nullptr; }

void ForceToolhelpMissing(bool missing) { g_missing = missing; }

void ForceHeapWalk(std::optional<std::vector<HeapRows>> heaps) {
  g_heaps.reset();
  if (heaps) g_heaps = ForcedHeaps{std::move(*heaps)};
}

UniqueHandle CreateToolhelp32Snapshot(DWORD flags, DWORD process_id) {
  const Toolhelp* t = Entries();
  if (t == nullptr) return UniqueHandle();
  return UniqueHandle(t->create(flags, process_id));
}

bool Process32First(HANDLE s, PROCESSENTRY32W* e) { return Step(&Toolhelp::process_first, s, e); }
bool Process32Next(HANDLE s, PROCESSENTRY32W* e) { return Step(&Toolhelp::process_next, s, e); }
bool Thread32First(HANDLE s, THREADENTRY32* e) { return Step(&Toolhelp::thread_first, s, e); }
bool Thread32Next(HANDLE s, THREADENTRY32* e) { return Step(&Toolhelp::thread_next, s, e); }
bool Module32First(HANDLE s, MODULEENTRY32W* e) { return Step(&Toolhelp::module_first, s, e); }
bool Module32Next(HANDLE s, MODULEENTRY32W* e) { return Step(&Toolhelp::module_next, s, e); }
bool Heap32ListFirst(HANDLE s, HEAPLIST32* l) { return Step(&Toolhelp::heap_list_first, s, l); }
bool Heap32ListNext(HANDLE s, HEAPLIST32* l) { return Step(&Toolhelp::heap_list_next, s, l); }
bool Heap32First(HEAPENTRY32* e, DWORD process_id, ULONG_PTR heap_id) {
  e->dwSize = sizeof(*e);
  return Call(&Toolhelp::heap_first, e, process_id, heap_id);
}
bool Heap32Next(HEAPENTRY32* e) {
  e->dwSize = sizeof(*e);
  return Call(&Toolhelp::heap_next, e);
}

std::vector<PROCESSENTRY32W> SnapshotProcesses(bool* ok) {
  return Walk(kSnapProcess, 0, &Process32First, &Process32Next, ok,
              KeepAll<PROCESSENTRY32W>);
}

std::vector<THREADENTRY32> SnapshotThreads(DWORD process_id, bool* ok) {
  return Walk(kSnapThread, process_id, &Thread32First, &Thread32Next, ok,
              [process_id](const THREADENTRY32& t) { return t.th32OwnerProcessID == process_id; });
}

std::vector<MODULEENTRY32W> SnapshotModules(DWORD process_id, bool* ok) {
  return Walk(kSnapModule, process_id, &Module32First, &Module32Next, ok,
              KeepAll<MODULEENTRY32W>);
}

std::vector<HEAPLIST32> SnapshotHeapLists(DWORD process_id, bool* ok) {
  return Walk(kSnapHeapList, process_id, &Heap32ListFirst, &Heap32ListNext,
              ok, KeepAll<HEAPLIST32>);
}

std::vector<HEAPENTRY32> HeapEntries(const HEAPLIST32& list) {
  std::vector<HEAPENTRY32> blocks;
  HEAPENTRY32 e{};
  for (bool more = platform::Heap32First(&e, list.th32ProcessID, list.th32HeapID); more;
       more = platform::Heap32Next(&e)) {
    blocks.push_back(e);
  }
  return blocks;
}

}  // namespace ts::platform
