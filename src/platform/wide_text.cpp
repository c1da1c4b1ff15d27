#include "platform/wide_text.h"

#include <windows.h>

namespace ts::platform {

namespace {
constexpr UINT kProgramCodePage = CP_ACP;
}

std::wstring ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int units = ::MultiByteToWideChar(kProgramCodePage, 0, text.data(), size, nullptr, 0);
  std::wstring out(units > 0 ? static_cast<size_t>(units) : 0, L'\0');
  if (units > 0) ::MultiByteToWideChar(kProgramCodePage, 0, text.data(), size, out.data(), units);
  return out;
}

std::string FromWide(const wchar_t* text, int units) {
  if (!text) return {};
  if (units < 0) units = static_cast<int>(::lstrlenW(text));
  if (units == 0) return {};
  const int size = ::WideCharToMultiByte(kProgramCodePage, 0, text, units, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) ::WideCharToMultiByte(kProgramCodePage, 0, text, units, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace ts::platform
