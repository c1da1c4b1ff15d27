#pragma once
// What a main-list row carries for the windows opened on it: the process
// identifier (NT processes), the image base (NT drivers) or a copy of the
// ToolHelp32 process record (9x family). Windows take their own copy.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <memory>

namespace ts::platform {

struct ProcessEntry {
  uintptr_t id = 0;
  std::unique_ptr<PROCESSENTRY32W> record;

  // The process identifier: the record's on the 9x family.
  DWORD ProcessId() const { return record ? record->th32ProcessID : static_cast<DWORD>(id); }
  // The 9x record a window keeps: the row's own, or one naming the process.
  std::unique_ptr<PROCESSENTRY32W> RecordCopy() const {
    auto r = std::make_unique<PROCESSENTRY32W>();
    if (record) {
      *r = *record;
    } else {
      r->dwSize = sizeof(PROCESSENTRY32W);
      r->th32ProcessID = ProcessId();
    }
    return r;
  }
  ProcessEntry Copy() const {
    ProcessEntry c;
    c.id = id;
    if (record) c.record = std::make_unique<PROCESSENTRY32W>(*record);
    return c;
  }
};

}  // namespace ts::platform
