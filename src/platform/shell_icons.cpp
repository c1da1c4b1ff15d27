#include "platform/shell_icons.h"

#include <shellapi.h>

#include <cstdint>

#include "platform/wide_text.h"

namespace ts::platform {

namespace {
ExtractIconSource testSource = nullptr;
}  // namespace

void SetExtractIconSourceForTest(ExtractIconSource source) { testSource = source; }

HICON ExtractAssociatedFileIcon(const std::string& path) {
  // The lookup may write the icon's source into the buffer and the index:
  // every call starts from the path and asks for the first icon.
  wchar_t buf[MAX_PATH] = {};
  lstrcpynW(buf, ToWide(path).c_str(), MAX_PATH);
  WORD index = 0;
  return ::ExtractAssociatedIconW(::GetModuleHandleW(nullptr), buf, &index);
}

HICON ExtractFirstIcon(const std::string& path) {
  HICON h = testSource ? testSource(path.c_str(), 0)
                       : ::ExtractIconW(::GetModuleHandleW(nullptr), ToWide(path).c_str(), 0);
  // 1 means "not a file with icons": no icon.
  return reinterpret_cast<uintptr_t>(h) > 1 ? h : nullptr;
}

}  // namespace ts::platform
