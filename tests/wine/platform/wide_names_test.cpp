// Names with the code page's letters beyond ASCII, read through the wide
// calls, come back as the system's ANSI calls give them.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/psapi.h"
#include "platform/toolhelp.h"
#include "platform/version_info.h"
#include "platform/window_info.h"
#include "wine/support/fixture_process.h"
#include "wine/support/wait.h"

namespace ts::platform {
namespace {

using test::FixtureProcess;

// Up to `count` letters of the ANSI code page beyond ASCII, each one byte
// that the code page turns into one letter whose UTF-16 unit is not the
// byte's value (Š, Œ, Ž in 1252), so that a name cut to bytes shows too.
std::string CodePageLetters(size_t count) {
  std::string letters;
  for (unsigned b = 0x80; b <= 0xFF && letters.size() < count; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wide[2] = {};
    if (::IsDBCSLeadByte(static_cast<BYTE>(b)) ||
        ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2) != 1 || !::IsCharAlphaW(wide[0]) ||
        wide[0] == b)
      continue;
    letters += byte;
  }
  return letters;
}

// A fresh folder under the temporary folder, named with the ANSI calls, and
// removed with what it holds.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    char temp[MAX_PATH + 1] = {};
    ::GetTempPathA(sizeof temp, temp);
    path_ = std::string(temp) + name + "-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~TempFolder() {
    for (const std::string& f : files_) ::DeleteFileA(f.c_str());
    ::RemoveDirectoryA(path_.c_str());
  }
  // A copy of the fixture DLL in the folder.
  std::string CopyOfFixtureDll(const std::string& name) {
    const std::string to = path_ + "\\" + name;
    const std::string from = test::TestDirectory() + "\\" + fixture::kDllName;
    if (!::CopyFileA(from.c_str(), to.c_str(), FALSE)) return {};
    files_.push_back(to);
    return to;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// The ANSI toolhelp record of the module loaded at `base` in this process.
MODULEENTRY32 AnsiModuleRecord(HMODULE base) {
  MODULEENTRY32 found{};
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, ::GetCurrentProcessId());
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  MODULEENTRY32 e{};
  e.dwSize = sizeof(e);
  for (BOOL more = ::Module32First(snapshot, &e); more; more = ::Module32Next(snapshot, &e))
    if (e.hModule == base) found = e;
  ::CloseHandle(snapshot);
  return found;
}

TEST(WideNames, AModulePathComesBackAsTheAnsiCallsGiveIt) {
  const std::string letters = CodePageLetters(3);
  if (letters.empty()) GTEST_SKIP() << "no single-byte letters beyond ASCII in code page " << ::GetACP();
  TempFolder folder("TsWide" + letters);
  const std::string path = folder.CopyOfFixtureDll("Mod" + letters + ".dll");
  ASSERT_FALSE(path.empty()) << ::GetLastError();
  const HMODULE module = ::LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr) << ::GetLastError();
  struct Free {
    HMODULE m;
    ~Free() { ::FreeLibrary(m); }
  } free{module};
  const HANDLE self = ::GetCurrentProcess();

  char ansi[kNameBufferLength] = {};
  ASSERT_GT(::GetModuleFileNameExA(self, module, ansi, kNameBufferLength), 0u);
  EXPECT_NE(std::string(ansi).find(letters), std::string::npos) << ansi;
  EXPECT_EQ(GetModuleFileNameExW(self, module), ansi);
  std::memset(ansi, 0, sizeof ansi);
  ASSERT_GT(::GetModuleBaseNameA(self, module, ansi, kNameBufferLength), 0u);
  EXPECT_EQ(GetModuleBaseNameW(self, module), ansi);
  std::memset(ansi, 0, sizeof ansi);
  if (::GetMappedFileNameA(self, module, ansi, kNameBufferLength) > 0) {
    EXPECT_EQ(GetMappedFileNameW(self, reinterpret_cast<uintptr_t>(module)), ansi);
  }

  // The toolhelp record, filled from the wide walk, holds what the ANSI walk holds.
  const MODULEENTRY32 expected = AnsiModuleRecord(module);
  ASSERT_EQ(expected.hModule, module);
  const std::vector<MODULEENTRY32> modules = SnapshotModules(::GetCurrentProcessId());
  const auto got = std::find_if(modules.begin(), modules.end(),
                                [&](const MODULEENTRY32& m) { return m.hModule == module; });
  ASSERT_NE(got, modules.end());
  EXPECT_STREQ(got->szModule, expected.szModule);
  EXPECT_STREQ(got->szExePath, expected.szExePath);
  EXPECT_NE(std::string(got->szExePath).find(letters), std::string::npos) << got->szExePath;
  EXPECT_EQ(got->modBaseAddr, expected.modBaseAddr);
  EXPECT_EQ(got->modBaseSize, expected.modBaseSize);
  EXPECT_EQ(got->dwSize, sizeof(MODULEENTRY32));
}

TEST(WideNames, AnotherProcesssWindowCaptionComesBackAsTheAnsiCallGivesIt) {
  const std::string letters = CodePageLetters(3);
  if (letters.empty()) GTEST_SKIP() << "no single-byte letters beyond ASCII in code page " << ::GetACP();
  FixtureProcess fx({.window = true});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const std::string caption = "Fixture " + letters;
  ASSERT_TRUE(::SetWindowTextA(fx.window(), caption.c_str()));

  char ansi[501] = {};
  ASSERT_GT(::GetWindowTextA(fx.window(), ansi, sizeof ansi), 0);
  EXPECT_EQ(std::string(ansi), caption);
  EXPECT_EQ(WindowTitle(fx.window()), ansi);
  char className[256] = {};
  ASSERT_GT(::GetClassNameA(fx.window(), className, sizeof className), 0);
  EXPECT_EQ(WindowClassName(fx.window()), className);
}

// A version block with one string value, as a resource compiler lays it out.
class VersionBlock {
 public:
  // A node: length, value length, type, key, the value, the children.
  static std::vector<char> Node(const std::wstring& key, const void* value, size_t valueBytes, WORD valueLength,
                                WORD type, const std::vector<std::vector<char>>& children) {
    std::vector<char> node(6);
    Append(node, key.c_str(), (key.size() + 1) * sizeof(wchar_t));
    Pad(node);
    Append(node, value, valueBytes);
    for (const auto& child : children) {
      Pad(node);
      Append(node, child.data(), child.size());
    }
    const WORD header[3] = {static_cast<WORD>(node.size()), valueLength, type};
    std::memcpy(node.data(), header, sizeof header);
    return node;
  }
  static std::vector<char> WithText(const std::wstring& name, const std::wstring& text,
                                    const VS_FIXEDFILEINFO& fixed) {
    const auto value = Node(name, text.c_str(), (text.size() + 1) * sizeof(wchar_t),
                            static_cast<WORD>(text.size() + 1), 1, {});
    const auto table = Node(L"040904E4", nullptr, 0, 0, 1, {value});
    const auto strings = Node(L"StringFileInfo", nullptr, 0, 0, 1, {table});
    return Node(L"VS_VERSION_INFO", &fixed, sizeof fixed, sizeof fixed, 0, {strings});
  }

 private:
  static void Append(std::vector<char>& to, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    to.insert(to.end(), p, p + size);
  }
  static void Pad(std::vector<char>& to) { to.resize((to.size() + 3) & ~size_t{3}); }
};

TEST(WideNames, AVersionStringComesBackAsTheAnsiCallsGiveIt) {
  const std::string letters = CodePageLetters(3);
  if (letters.empty()) GTEST_SKIP() << "no single-byte letters beyond ASCII in code page " << ::GetACP();
  TempFolder folder("TsWideVer");
  const std::string path = folder.CopyOfFixtureDll("Ver" + letters + ".dll");
  ASSERT_FALSE(path.empty()) << ::GetLastError();

  const std::string description = "Fixture " + letters;
  wchar_t wide[64] = {};
  ASSERT_GT(::MultiByteToWideChar(CP_ACP, 0, description.c_str(), -1, wide, 64), 0);
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  fixed.dwFileVersionMS = 0x00020003;
  fixed.dwFileVersionLS = 0x00040005;
  std::vector<char> block = VersionBlock::WithText(L"FileDescription", wide, fixed);
  HANDLE update = ::BeginUpdateResourceA(path.c_str(), FALSE);
  ASSERT_NE(update, nullptr) << ::GetLastError();
  ASSERT_TRUE(::UpdateResourceA(update, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), block.data(),
                                static_cast<DWORD>(block.size())));
  ASSERT_TRUE(::EndUpdateResourceA(update, FALSE)) << ::GetLastError();

  const char* const key = "\\StringFileInfo\\040904E4\\FileDescription";
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> ansiBlock(size);
  ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), handle, size, ansiBlock.data()));
  char* ansi = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueA(ansiBlock.data(), key, reinterpret_cast<void**>(&ansi), &length));
  ASSERT_NE(ansi, nullptr);
  EXPECT_EQ(std::string(ansi), description);

  const auto info = FileVersionInfo::Load(path);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Text(key), std::optional<std::string>(ansi));
  EXPECT_EQ(info->Text("\\StringFileInfo\\040904E4\\ProductName"), std::nullopt);
  const auto gotFixed = info->Fixed();
  ASSERT_TRUE(gotFixed.has_value());
  EXPECT_EQ(gotFixed->dwFileVersionMS, fixed.dwFileVersionMS);
  EXPECT_EQ(gotFixed->dwFileVersionLS, fixed.dwFileVersionLS);
}

// tspe.exe beside the test programs (the emulated machine's folder) or in
// the build's tools folder.
std::string TspePath() {
  const std::string beside = test::TestDirectory() + "\\tspe.exe";
  if (::GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
  return test::TestDirectory() + "\\..\\..\\tools\\tspe\\tspe.exe";
}

// The exit code of tspe -t over `file`, its output thrown away; -1 when it
// did not start or end.
long RunTspe(const std::string& file) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul = ::CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                             nullptr);
  if (nul == INVALID_HANDLE_VALUE) return -1;
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = nul;
  PROCESS_INFORMATION pi{};
  std::string cmd = TspePath();
  cmd.insert(cmd.begin(), '"');
  cmd.append("\" -t \"").append(file).push_back('"');
  const BOOL started = ::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  ::CloseHandle(nul);
  if (!started) return -1;
  DWORD code = STILL_ACTIVE;
  if (::WaitForSingleObject(pi.hProcess, test::ScaledMs(30000)) == WAIT_OBJECT_0)
    ::GetExitCodeProcess(pi.hProcess, &code);
  else
    ::TerminateProcess(pi.hProcess, 1);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return code == STILL_ACTIVE ? -1 : static_cast<long>(code);
}

TEST(WideNames, TspeOpensAFileNamedWithTheCodePagesLetters) {
  const std::string letters = CodePageLetters(3);
  if (letters.empty()) GTEST_SKIP() << "no single-byte letters beyond ASCII in code page " << ::GetACP();
  TempFolder folder("TsWidePe" + letters);
  const std::string path = folder.CopyOfFixtureDll("Pe" + letters + ".dll");
  ASSERT_FALSE(path.empty()) << ::GetLastError();
  EXPECT_EQ(RunTspe(path), 0) << TspePath();
  // A name it cannot open says so in the status.
  EXPECT_EQ(RunTspe(path + ".missing"), 1);
}

}  // namespace
}  // namespace ts::platform
