#include "memory/save_loop.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/stop_search.h"

namespace ts {

SaveResult SaveMemory(const MemorySourceOpener& open, const std::string& fileName,
                      uint64_t start, uint64_t finish, uint64_t pageSize, SaveFrame& frame) {
  // A finish at or below the start (the page end past the top wraps to 0)
  // names no bytes to save.
  if (finish <= start) return SaveResult::BadRange;
  std::unique_ptr<MemorySource> source = open ? open() : nullptr;
  if (!source) return SaveResult::ProcessClosed;
  const AddressWidth width = source->Width();

  uint64_t free = 0;
  if (!frame.FreeSpace(free) || free < width.Wrap(finish - start)) return SaveResult::NoDiskSpace;

  frame.BeginSave();
  StopSearch = false;
  std::unique_ptr<SaveSink> file = frame.CreateFile(fileName);
  if (!file) {
    frame.EndSave();
    return SaveResult::CannotCreate;
  }

  SaveResult result = SaveResult::Done;
  if (pageSize == 0) pageSize = 4096;
  std::vector<unsigned char> buffer(static_cast<size_t>(pageSize));
  for (uint64_t address = start; address < finish;) {
    frame.PumpMessages();
    if (StopSearch) {
      result = SaveResult::Stopped;
      break;
    }
    const size_t chunk = static_cast<size_t>(std::min(pageSize, finish - address));
    RegionInfo info;
    if (!source->Query(address, info)) info = RegionInfo{};
    frame.ShowSaveProgress(address, start, finish, info);
    if (!source->Read(address, buffer.data(), chunk)) std::memset(buffer.data(), 0, chunk);
    if (!file->Write(buffer.data(), chunk)) {
      result = SaveResult::WriteFailed;
      break;
    }
    address += chunk;  // finish - address >= chunk: cannot wrap
  }
  file.reset();
  frame.EndSave();
  return result;
}

}  // namespace ts
