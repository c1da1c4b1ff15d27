#include "platform/ntquery.h"

#include <cstring>

#include "platform/handles.h"
#include "platform/library.h"

namespace ts::platform {
namespace {

constexpr ULONG kSystemProcessInformation = 5;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);
// Growth stops here: a larger answer means something else is wrong.
constexpr size_t kNtQueryMaxBytes = size_t{256} << 20;

using QueryFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

size_t g_initial_bytes = kNtQueryInitialBytes;

// The records as this edition's system lays them out (only the fields read).
struct ThreadRecord {
  LARGE_INTEGER kernel_time, user_time, create_time;
  ULONG wait_time;
  void* start_address;
  HANDLE unique_process, unique_thread;
  LONG priority;
  LONG base_priority;
  ULONG context_switches, thread_state, wait_reason;
};

struct ProcessRecord {
  ULONG next_entry_offset;
  ULONG number_of_threads;
  LARGE_INTEGER reserved[6];
  USHORT image_name_length, image_name_maximum;
  wchar_t* image_name;
  LONG base_priority;
  HANDLE unique_process_id;
  HANDLE inherited_from_unique_process_id;
  ULONG handle_count, session_id;
  ULONG_PTR unique_process_key;
  SIZE_T vm_counters[12];
  LARGE_INTEGER io_counters[6];
};

#ifdef _WIN64
static_assert(offsetof(ProcessRecord, base_priority) == 72);
static_assert(offsetof(ProcessRecord, unique_process_id) == 80);
static_assert(offsetof(ProcessRecord, inherited_from_unique_process_id) == 88);
static_assert(sizeof(ProcessRecord) == 256);
static_assert(offsetof(ThreadRecord, unique_thread) == 48);
static_assert(offsetof(ThreadRecord, priority) == 56);
static_assert(offsetof(ThreadRecord, base_priority) == 60);
static_assert(sizeof(ThreadRecord) == 80);
#else
static_assert(offsetof(ProcessRecord, number_of_threads) == 4);
static_assert(offsetof(ProcessRecord, base_priority) == 64);
static_assert(offsetof(ProcessRecord, unique_process_id) == 68);
static_assert(offsetof(ProcessRecord, inherited_from_unique_process_id) == 72);
static_assert(sizeof(ProcessRecord) == 184);
static_assert(offsetof(ThreadRecord, unique_thread) == 36);
static_assert(offsetof(ThreadRecord, priority) == 40);
static_assert(offsetof(ThreadRecord, base_priority) == 44);
static_assert(sizeof(ThreadRecord) == 64);
#endif

DWORD Id(HANDLE h) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(h)); }

template <class T>
T ReadAt(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

NtProcessInfo ReadProcess(const unsigned char* record, size_t room) {
  const auto p = ReadAt<ProcessRecord>(record);
  NtProcessInfo info{Id(p.unique_process_id), Id(p.inherited_from_unique_process_id),
                     p.base_priority, p.number_of_threads, {}};
  // Only the thread records that lie inside the record's room.
  const size_t fit = (room - sizeof(ProcessRecord)) / sizeof(ThreadRecord);
  const size_t n = p.number_of_threads < fit ? p.number_of_threads : fit;
  for (size_t i = 0; i < n; ++i) {
    const auto t = ReadAt<ThreadRecord>(record + sizeof(ProcessRecord) + i * sizeof(ThreadRecord));
    info.threads.push_back({Id(t.unique_thread), t.priority, t.base_priority});
  }
  return info;
}

}  // namespace

std::vector<NtProcessInfo> ParseSystemProcesses(const unsigned char* data, size_t size) {
  std::vector<NtProcessInfo> processes;
  size_t at = 0;
  // Steps before it reads: the first record is never examined.
  while (at + sizeof(ProcessRecord) <= size) {
    const ULONG next = ReadAt<ULONG>(data + at);
    if (next == 0 || next > size - at) break;
    at += next;
    if (at + sizeof(ProcessRecord) > size) break;
    const ULONG following = ReadAt<ULONG>(data + at);
    const size_t room = following != 0 && following <= size - at ? following : size - at;
    processes.push_back(ReadProcess(data + at, room < sizeof(ProcessRecord) ? sizeof(ProcessRecord) : room));
  }
  return processes;
}

std::optional<std::vector<NtProcessInfo>> QuerySystemProcesses() {
  const UniqueModule ntdll(::LoadLibraryW(L"NTDLL.DLL"));
  const auto query = ProcAddress<QueryFn>(ntdll.get(), "NtQuerySystemInformation");
  if (query == nullptr) return std::nullopt;
  std::vector<unsigned char> buffer(g_initial_bytes);
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), 0);
    const LONG status = query(kSystemProcessInformation, buffer.data(),
                              static_cast<ULONG>(buffer.size()), nullptr);
    if (status != kStatusInfoLengthMismatch) break;
    if (buffer.size() * 2 > kNtQueryMaxBytes) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  return ParseSystemProcesses(buffer.data(), buffer.size());
}

std::optional<NtProcessInfo> FindSystemProcess(DWORD process_id) {
  auto processes = QuerySystemProcesses();
  if (!processes) return std::nullopt;
  for (auto& p : *processes) {
    if (p.process_id == process_id) return std::move(p);
  }
  return std::nullopt;
}

void SetNtQueryInitialBytesForTest(size_t bytes) {
  g_initial_bytes = bytes == 0 ? kNtQueryInitialBytes : bytes;
}

}  // namespace ts::platform
