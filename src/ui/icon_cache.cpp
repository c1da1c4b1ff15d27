#include "ui/icon_cache.h"

#include "platform/files.h"
#include "platform/handles.h"
#include "ui/imglist.h"

namespace ts::ui {

TIconCache::TIconCache(TImageList& small, TImageList& large, Extractor extract)
    : small_(small), large_(large), extract_(std::move(extract)) {}

void TIconCache::BeginPass() { slots_.BeginPass(); }

int TIconCache::IndexFor(const std::string& path, HICON fallback) {
  const std::optional<uint64_t> written = platform::FileWriteTime(path);
  const IconSlots::Take take = slots_.TakeFor(path, written.value_or(0));
  if (!take.load) return take.slot;
  ++extractions_;
  const platform::UniqueIcon icon(extract_(path, written.has_value()));
  const HICON use = icon ? icon.get() : fallback;
  small_.PutIcon(take.slot, use);
  large_.PutIcon(take.slot, use);
  return take.slot;
}

void TIconCache::EndPass() {
  const int size = slots_.EndPass();
  small_.Truncate(size);
  large_.Truncate(size);
}

void TIconCache::Clear() {
  slots_.Clear();
  small_.Clear();
  large_.Clear();
}

}  // namespace ts::ui
