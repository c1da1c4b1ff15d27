#include "platform/wide_text.h"

#include <cwchar>

#include "base/utf8.h"

namespace ts::platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide text is UTF-16");

std::wstring ToWide(std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  return std::wstring(units.begin(), units.end());
}

std::string FromWide(const wchar_t* text, int units) {
  if (!text) return {};
  const size_t n = units < 0 ? std::wcslen(text) : static_cast<size_t>(units);
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), n));
}

}  // namespace ts::platform
