#include "platform/psapi.h"

#include <algorithm>
#include <cwchar>

#include "platform/library.h"
#include "platform/wide_text.h"

namespace ts::platform {
namespace {

struct Psapi {
  BOOL(WINAPI* enum_processes)(DWORD*, DWORD, DWORD*) = nullptr;
  BOOL(WINAPI* enum_device_drivers)(LPVOID*, DWORD, DWORD*) = nullptr;
  BOOL(WINAPI* enum_process_modules)(HANDLE, HMODULE*, DWORD, DWORD*) = nullptr;
  DWORD(WINAPI* get_device_driver_file_name)(LPVOID, LPWSTR, DWORD) = nullptr;
  DWORD(WINAPI* get_module_file_name_ex)(HANDLE, HMODULE, LPWSTR, DWORD) = nullptr;
  DWORD(WINAPI* get_module_base_name)(HANDLE, HMODULE, LPWSTR, DWORD) = nullptr;
  BOOL(WINAPI* get_module_information)(HANDLE, HMODULE, MODULEINFO*, DWORD) = nullptr;
  BOOL(WINAPI* query_working_set)(HANDLE, PVOID, DWORD) = nullptr;
  DWORD(WINAPI* get_mapped_file_name)(HANDLE, LPVOID, LPWSTR, DWORD) = nullptr;
  bool loaded = false;

  Psapi() {
    // Loaded once and kept for the program's life.
    const HMODULE m = ::LoadLibraryW(L"PSAPI.dll");
    if (reinterpret_cast<uintptr_t>(m) < 32) return;
    loaded = true;
    enum_processes = ProcAddress<decltype(enum_processes)>(m, "EnumProcesses");
    enum_device_drivers = ProcAddress<decltype(enum_device_drivers)>(m, "EnumDeviceDrivers");
    enum_process_modules = ProcAddress<decltype(enum_process_modules)>(m, "EnumProcessModules");
    get_device_driver_file_name =
        ProcAddress<decltype(get_device_driver_file_name)>(m, "GetDeviceDriverFileNameW");
    get_module_file_name_ex =
        ProcAddress<decltype(get_module_file_name_ex)>(m, "GetModuleFileNameExW");
    get_module_base_name = ProcAddress<decltype(get_module_base_name)>(m, "GetModuleBaseNameW");
    get_module_information =
        ProcAddress<decltype(get_module_information)>(m, "GetModuleInformation");
    query_working_set = ProcAddress<decltype(query_working_set)>(m, "QueryWorkingSet");
    get_mapped_file_name = ProcAddress<decltype(get_mapped_file_name)>(m, "GetMappedFileNameW");
  }
};

bool g_missing = false;
std::optional<std::vector<std::pair<uintptr_t, std::string>>> g_drivers;
std::optional<std::vector<uintptr_t>> g_working_set;

// QueryWorkingSet over the forced entries: the count in word 0, the entries
// after it, or ERROR_BAD_LENGTH with the count when they do not fit.
BOOL WINAPI ForcedQueryWorkingSet(HANDLE, PVOID buffer, DWORD bytes) {
  const size_t count = g_working_set->size();
  auto* words = static_cast<uintptr_t*>(buffer);
  if (bytes < sizeof(uintptr_t)) {
    ::SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  words[0] = count;
  if ((count + 1) * sizeof(uintptr_t) > bytes) {
    ::SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  std::copy(g_working_set->begin(), g_working_set->end(), words + 1);
  return TRUE;
}

const Psapi* Entries() {
  static const Psapi entries;
  return g_missing || !entries.loaded ? nullptr : &entries;
}

// The entry `member`, or null when PSAPI or the entry is missing.
template <class Fn>
Fn Entry(Fn Psapi::*member) {
  const Psapi* p = Entries();
  return p == nullptr ? nullptr : p->*member;
}

// Calls an enumeration over a buffer of kEnumBufferBytes and keeps the
// needed / entry-size entries the buffer holds.
template <class T, class Call>
std::optional<std::vector<T>> EnumInto(Call call) {
  constexpr size_t capacity = EnumCapacity(sizeof(T));
  // Room for whole entries past the byte count handed over.
  std::vector<T> entries((kEnumBufferBytes + sizeof(T) - 1) / sizeof(T));
  DWORD needed = 0;
  if (!call(entries.data(), static_cast<DWORD>(kEnumBufferBytes), &needed)) return std::nullopt;
  entries.resize(std::min<size_t>(needed / sizeof(T), capacity));
  return entries;
}

// A name call over a buffer of 261 UTF-16 units; 0 gives an empty text.
template <class Call>
std::string NameInto(Call call) {
  wchar_t buffer[kNameBufferLength] = {};
  const DWORD len = call(buffer, kNameBufferLength);
  if (len == 0) return std::string();
  return FromWide(buffer, static_cast<int>(wcsnlen(buffer, kNameBufferLength)));
}

}  // namespace

bool HasPsapi() { return Entries() != nullptr; }

void ForcePsapiMissing(bool missing) { g_missing = missing; }

void ForceWorkingSet(std::optional<std::vector<uintptr_t>> entries) { g_working_set = std::move(entries); }

void ForceDeviceDrivers(std::optional<std::vector<std::pair<uintptr_t, std::string>>> drivers) {
  g_drivers = std::move(drivers);
}

std::optional<std::vector<DWORD>> EnumProcesses() {
  const auto fn = Entry(&Psapi::enum_processes);
  if (fn == nullptr) return std::nullopt;
  return EnumInto<DWORD>([fn](DWORD* b, DWORD cb, DWORD* n) { return fn(b, cb, n) != FALSE; });
}

std::optional<std::vector<uintptr_t>> EnumDeviceDrivers() {
  if (g_drivers) {
    std::vector<uintptr_t> bases;
    for (const auto& [base, name] : *g_drivers) bases.push_back(base);
    return bases;
  }
  const auto fn = Entry(&Psapi::enum_device_drivers);
  if (fn == nullptr) return std::nullopt;
  return EnumInto<uintptr_t>([fn](uintptr_t* b, DWORD cb, DWORD* n) {
    return fn(reinterpret_cast<LPVOID*>(b), cb, n) != FALSE;
  });
}

std::vector<HMODULE> EnumProcessModules(HANDLE process) {
  const auto fn = Entry(&Psapi::enum_process_modules);
  if (fn == nullptr) return {};
  auto modules = EnumInto<HMODULE>(
      [fn, process](HMODULE* b, DWORD cb, DWORD* n) { return fn(process, b, cb, n) != FALSE; });
  return modules ? std::move(*modules) : std::vector<HMODULE>();
}

std::string GetDeviceDriverFileNameW(uintptr_t image_base) {
  if (g_drivers) {
    for (const auto& [base, name] : *g_drivers)
      if (base == image_base) return name;
    return {};
  }
  const auto fn = Entry(&Psapi::get_device_driver_file_name);
  if (fn == nullptr) return {};
  return NameInto([&](LPWSTR b, DWORD n) { return fn(reinterpret_cast<LPVOID>(image_base), b, n); });
}

std::string GetModuleFileNameExW(HANDLE process, HMODULE module) {
  const auto fn = Entry(&Psapi::get_module_file_name_ex);
  if (fn == nullptr) return {};
  return NameInto([&](LPWSTR b, DWORD n) { return fn(process, module, b, n); });
}

std::string GetModuleBaseNameW(HANDLE process, HMODULE module) {
  const auto fn = Entry(&Psapi::get_module_base_name);
  if (fn == nullptr) return {};
  return NameInto([&](LPWSTR b, DWORD n) { return fn(process, module, b, n); });
}

std::optional<MODULEINFO> GetModuleInformation(HANDLE process, HMODULE module) {
  const auto fn = Entry(&Psapi::get_module_information);
  if (fn == nullptr) return std::nullopt;
  MODULEINFO info{};
  if (!fn(process, module, &info, sizeof(info))) return std::nullopt;
  return info;
}

std::optional<std::vector<uintptr_t>> QueryWorkingSet(HANDLE process) {
  const auto fn = g_working_set && HasPsapi() ? &ForcedQueryWorkingSet : Entry(&Psapi::query_working_set);
  if (fn == nullptr) return std::nullopt;
  // Word 0 is the entry count, the entries follow; all words pointer-sized.
  constexpr size_t words = EnumCapacity(sizeof(uintptr_t));
  std::vector<uintptr_t> buffer(words + 1);
  if (!fn(process, buffer.data(), static_cast<DWORD>(kEnumBufferBytes))) return std::nullopt;
  const size_t count = std::min<size_t>(buffer[0], words - 1);
  return std::vector<uintptr_t>(buffer.begin() + 1, buffer.begin() + 1 + count);
}

std::string GetMappedFileNameW(HANDLE process, uintptr_t address) {
  const auto fn = Entry(&Psapi::get_mapped_file_name);
  if (fn == nullptr) return {};
  return NameInto([&](LPWSTR b, DWORD n) { return fn(process, reinterpret_cast<LPVOID>(address), b, n); });
}

}  // namespace ts::platform
