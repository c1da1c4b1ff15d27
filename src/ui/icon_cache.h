#pragma once
// Icons of files kept in a small and a large image list at the same index:
// each file's icon is extracted once and again only when the file's write
// time changes; images no file asked for in a pass are reused or dropped.
#include <windows.h>

#include <functional>
#include <string>

#include "base/icon_slots.h"

namespace ts::ui {

class TImageList;

class TIconCache {
 public:
  // Extracts the icon of a path (null: none); `isFile` tells whether the path
  // names an existing file. The caller of the extractor destroys the icon.
  using Extractor = std::function<HICON(const std::string& path, bool isFile)>;

  TIconCache(TImageList& small, TImageList& large, Extractor extract);

  void BeginPass();
  // The image index of the path's icon; `fallback` stands in when the path
  // yields none.
  int IndexFor(const std::string& path, HICON fallback);
  // Frees the images not asked for since BeginPass; the free ones at the end
  // leave the image lists.
  void EndPass();
  // Forgets every icon and empties both image lists.
  void Clear();

  // Icons extracted since the cache was made.
  int Extractions() const { return extractions_; }

 private:
  TImageList& small_;
  TImageList& large_;
  Extractor extract_;
  IconSlots slots_;
  int extractions_ = 0;
};

}  // namespace ts::ui
