// Names with letters no ANSI code page holds together (Chinese, Greek, an
// emoji), read through the wide calls, come back whole as UTF-8.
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

// Chinese, Greek and an emoji, in UTF-8.
const std::string kLetters = "\xE4\xB8\xAD\xE6\x96\x87\xCE\xB1\xCE\xB2\xF0\x9F\x98\x80";

// The system's own UTF-8 form of a wide text.
std::string SystemUtf8(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  std::string out(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
  if (!out.empty()) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  return out;
}
std::wstring SystemWide(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  std::wstring out(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  if (!out.empty()) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), static_cast<int>(out.size()));
  return out;
}

// A fresh folder under the temporary folder, named with the wide calls, and
// removed with what it holds.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    path_ = SystemUtf8(temp) + name + "-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryW(SystemWide(path_).c_str(), nullptr);
  }
  ~TempFolder() {
    for (const std::string& f : files_) ::DeleteFileW(SystemWide(f).c_str());
    ::RemoveDirectoryW(SystemWide(path_).c_str());
  }
  // A copy of the fixture DLL in the folder.
  std::string CopyOfFixtureDll(const std::string& name) {
    const std::string to = path_ + "\\" + name;
    const std::string from = test::TestDirectory() + "\\" + fixture::kDllName;
    if (!::CopyFileW(SystemWide(from).c_str(), SystemWide(to).c_str(), FALSE)) return {};
    files_.push_back(to);
    return to;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

TEST(WideNames, AModulePathComesBackWhole) {
  TempFolder folder("TsWide" + kLetters);
  const std::string path = folder.CopyOfFixtureDll("Mod" + kLetters + ".dll");
  ASSERT_FALSE(path.empty()) << ::GetLastError();
  const HMODULE module = ::LoadLibraryW(SystemWide(path).c_str());
  ASSERT_NE(module, nullptr) << ::GetLastError();
  struct Free {
    HMODULE m;
    ~Free() { ::FreeLibrary(m); }
  } free{module};
  const HANDLE self = ::GetCurrentProcess();

  wchar_t wide[kNameBufferLength] = {};
  ASSERT_GT(::GetModuleFileNameExW(self, module, wide, kNameBufferLength), 0u);
  const std::string systemPath = SystemUtf8(wide);
  EXPECT_NE(systemPath.find("Mod" + kLetters + ".dll"), std::string::npos) << systemPath;
  EXPECT_EQ(GetModuleFileNameExW(self, module), systemPath);
  std::memset(wide, 0, sizeof wide);
  ASSERT_GT(::GetModuleBaseNameW(self, module, wide, kNameBufferLength), 0u);
  EXPECT_EQ(GetModuleBaseNameW(self, module), SystemUtf8(wide));
  EXPECT_EQ(GetModuleBaseNameW(self, module), "Mod" + kLetters + ".dll");
  std::memset(wide, 0, sizeof wide);
  if (::GetMappedFileNameW(self, module, wide, kNameBufferLength) > 0) {
    EXPECT_EQ(GetMappedFileNameW(self, reinterpret_cast<uintptr_t>(module)), SystemUtf8(wide));
  }

  // The toolhelp record holds the names as the system gives them.
  const std::vector<MODULEENTRY32W> modules = SnapshotModules(::GetCurrentProcessId());
  const auto got = std::find_if(modules.begin(), modules.end(),
                                [&](const MODULEENTRY32W& m) { return m.hModule == module; });
  ASSERT_NE(got, modules.end());
  EXPECT_EQ(SystemUtf8(got->szModule), "Mod" + kLetters + ".dll");
  EXPECT_EQ(SystemUtf8(got->szExePath), systemPath);
  EXPECT_EQ(got->dwSize, sizeof(MODULEENTRY32W));
}

TEST(WideNames, AnotherProcesssWindowCaptionComesBackWhole) {
  FixtureProcess fx({.window = true});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const std::string caption = "Fixture " + kLetters;
  ASSERT_TRUE(::SetWindowTextW(fx.window(), SystemWide(caption).c_str()));
  EXPECT_EQ(WindowTitle(fx.window()), caption);
  wchar_t className[256] = {};
  ASSERT_GT(::GetClassNameW(fx.window(), className, 256), 0);
  EXPECT_EQ(WindowClassName(fx.window()), SystemUtf8(className));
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

TEST(WideNames, AVersionStringComesBackWhole) {
  TempFolder folder("TsWideVer");
  const std::string path = folder.CopyOfFixtureDll("Ver" + kLetters + ".dll");
  ASSERT_FALSE(path.empty()) << ::GetLastError();

  const std::string description = "Fixture " + kLetters;
  const std::wstring wide = SystemWide(description);
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  fixed.dwFileVersionMS = 0x00020003;
  fixed.dwFileVersionLS = 0x00040005;
  std::vector<char> block = VersionBlock::WithText(L"FileDescription", wide, fixed);
  HANDLE update = ::BeginUpdateResourceW(SystemWide(path).c_str(), FALSE);
  ASSERT_NE(update, nullptr) << ::GetLastError();
  ASSERT_TRUE(::UpdateResourceW(update, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), block.data(),
                                static_cast<DWORD>(block.size())));
  ASSERT_TRUE(::EndUpdateResourceW(update, FALSE)) << ::GetLastError();

  const char* const key = "\\StringFileInfo\\040904E4\\FileDescription";
  const auto info = FileVersionInfo::Load(path);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Text(key), std::optional<std::string>(description));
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
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = nul;
  PROCESS_INFORMATION pi{};
  std::string cmd = TspePath();
  cmd.insert(cmd.begin(), '"');
  cmd.append("\" -t \"").append(file).push_back('"');
  std::wstring wideCmd = SystemWide(cmd);
  const BOOL started = ::CreateProcessW(nullptr, wideCmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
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

TEST(WideNames, TspeOpensAFileNamedWithLettersNoCodePageHolds) {
  TempFolder folder("TsWidePe" + kLetters);
  const std::string path = folder.CopyOfFixtureDll("Pe" + kLetters + ".dll");
  ASSERT_FALSE(path.empty()) << ::GetLastError();
  EXPECT_EQ(RunTspe(path), 0) << TspePath();
  // A name it cannot open says so in the status.
  EXPECT_EQ(RunTspe(path + ".missing"), 1);
}

}  // namespace
}  // namespace ts::platform
