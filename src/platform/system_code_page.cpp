#include "platform/system_code_page.h"

#include <windows.h>


namespace ts::platform {

UpperTable SystemUpperTable() {
  UpperTable table{};
  // Byte by byte: in a double-byte code page a lead byte must not pair with
  // its neighbour.
  for (unsigned i = 0; i < 256; ++i) {
    char byte = static_cast<char>(i);
    ::CharUpperBuffA(&byte, 1);
    table[i] = static_cast<unsigned char>(byte);
  }
  return table;
}

std::string SystemUtf16ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const auto wide = reinterpret_cast<const wchar_t*>(text.data());
  const int units = static_cast<int>(text.size());
  const int size = ::WideCharToMultiByte(CP_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) ::WideCharToMultiByte(CP_ACP, 0, wide, units, out.data(), size, nullptr, nullptr);
  return out;
}

std::u16string SystemAnsiToUtf16(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int units = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::u16string out(units > 0 ? static_cast<size_t>(units) : 0, u'\0');
  if (units > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()), units);
  return out;
}

}  // namespace ts::platform
