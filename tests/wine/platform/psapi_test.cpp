#include <gtest/gtest.h>

#include <algorithm>

#include "platform/process.h"
#include "platform/psapi.h"
#include "wine/support/fixture_process.h"
#include "wine/support/names.h"

namespace ts::platform {
namespace {

using test::FixtureProcess;
using test::HasFileName;

TEST(Psapi, EnumerationCapacityFollowsTheEntrySize) {
  EXPECT_EQ(EnumCapacity(4), 16383u);
  EXPECT_EQ(EnumCapacity(8), 8191u);
}

TEST(Psapi, ListsTheFixtureWithItsMainModuleAndDll) {
  FixtureProcess fx({.threads = 1});
  ASSERT_TRUE(fx.ok()) << fx.error();

  const auto ids = EnumProcesses();
  ASSERT_TRUE(ids.has_value());
  EXPECT_NE(std::find(ids->begin(), ids->end(), fx.pid()), ids->end());
  EXPECT_NE(std::find(ids->begin(), ids->end(), GetCurrentProcessId()), ids->end());

  const UniqueHandle process = OpenProcess(kProcessAllAccess, fx.pid());
  ASSERT_TRUE(process);
  const std::string main = GetModuleFileNameExW(process.get(), nullptr);
  EXPECT_TRUE(HasFileName(main, fixture::kTargetExe)) << main;
  EXPECT_NE(main.find('\\'), std::string::npos) << "a full path: " << main;

  const UniqueHandle reader = OpenProcess(kProcessQueryAndRead, fx.pid());
  ASSERT_TRUE(reader);
  const auto modules = EnumProcessModules(reader.get());
  ASSERT_FALSE(modules.empty());
  bool found_dll = false;
  for (HMODULE m : modules) {
    const std::string base = GetModuleBaseNameW(reader.get(), m);
    if (!HasFileName(base, fixture::kDllName)) continue;
    found_dll = true;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m), fx.dll_base());
    EXPECT_TRUE(HasFileName(GetModuleFileNameExW(reader.get(), m), fixture::kDllName));
    const auto info = GetModuleInformation(reader.get(), m);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info->lpBaseOfDll), fx.dll_base());
    EXPECT_GT(info->SizeOfImage, 0u);
    const auto entry = reinterpret_cast<uintptr_t>(info->EntryPoint);
    EXPECT_GT(entry, fx.dll_base());
    EXPECT_LT(entry, fx.dll_base() + info->SizeOfImage);
  }
  EXPECT_TRUE(found_dll);
}

TEST(Psapi, NameCallsAnswerEmptyForWhatTheyCannotName) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  const UniqueHandle reader = OpenProcess(kProcessQueryAndRead, fx.pid());
  ASSERT_TRUE(reader);
  // An address no module starts at.
  const auto bogus = reinterpret_cast<HMODULE>(fx.marker_address());
  EXPECT_EQ(GetModuleFileNameExW(reader.get(), bogus), "");
  EXPECT_FALSE(GetModuleInformation(reader.get(), bogus).has_value());
  EXPECT_TRUE(EnumProcessModules(nullptr).empty());
}

TEST(Psapi, DeviceDriversDoNotFailTheCaller) {
  // Wine may list no drivers at all; whatever it lists must be nameable or skipped.
  const auto bases = EnumDeviceDrivers();
  ASSERT_TRUE(bases.has_value());
  for (uintptr_t base : *bases) {
    const std::string name = GetDeviceDriverFileNameW(base);
    EXPECT_LT(name.size(), kNameBufferLength);
  }
}

TEST(Psapi, MappedFileNamesOfImages) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  const UniqueHandle reader = OpenProcess(kProcessQueryAndRead, fx.pid());
  ASSERT_TRUE(reader);
  struct Case { uintptr_t address; const char* file; };
  const Case cases[] = {
      {fx.dll_base(), fixture::kDllName},
      {fx.marker_address(), fixture::kTargetExe},  // static data of the program's image
      {0, ""},                                     // nothing is mapped there
  };
  for (const auto& c : cases) {
    const std::string mapped = GetMappedFileNameW(reader.get(), c.address);
    if (*c.file == 0) {
      EXPECT_EQ(mapped, "");
    } else {
      EXPECT_TRUE(HasFileName(mapped, c.file)) << mapped;
    }
  }
}

alignas(4096) unsigned char g_touched[4096];

TEST(Psapi, WorkingSetHoldsATouchedPage) {
  g_touched[0] = 1;
  const auto entries = QueryWorkingSet(GetCurrentProcess());
  if (!entries && GetLastError() == ERROR_INVALID_PARAMETER) {
    GTEST_SKIP() << "the system does not list working sets";
  }
  ASSERT_TRUE(entries.has_value()) << GetLastError();
  const auto page = reinterpret_cast<uintptr_t>(g_touched);
  const bool found = std::any_of(entries->begin(), entries->end(),
                                 [page](uintptr_t e) { return (e & ~uintptr_t{0xFFF}) == page; });
  EXPECT_TRUE(found) << entries->size() << " entries";
}

// The working set stood in: every entry the buffer holds comes back in order,
// up to the last that fits after the count word; one more does not fit.
TEST(Psapi, WorkingSetKeepsEveryEntryThatFits) {
  const size_t fits = (kEnumBufferBytes / sizeof(uintptr_t)) - 1;
  for (size_t n : {size_t{0}, size_t{1}, fits - 1, fits, fits + 1}) {
    std::vector<uintptr_t> entries;
    for (size_t i = 0; i < n; ++i) entries.push_back(0x10000 + i * 0x1000 + (i & 7));
    ForceWorkingSet(entries);
    SetLastError(0);
    const auto got = QueryWorkingSet(GetCurrentProcess());
    ForceWorkingSet(std::nullopt);
    if (n > fits) {
      EXPECT_FALSE(got.has_value()) << n;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
    } else {
      ASSERT_TRUE(got.has_value()) << n;
      EXPECT_EQ(*got, entries) << n;
    }
  }
}

TEST(Psapi, MissingLibraryMakesEveryCallAnswerNothing) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  const UniqueHandle reader = OpenProcess(kProcessQueryAndRead, fx.pid());
  ASSERT_TRUE(reader);
  ForcePsapiMissing(true);
  EXPECT_FALSE(HasPsapi());
  EXPECT_FALSE(EnumProcesses().has_value());
  EXPECT_FALSE(EnumDeviceDrivers().has_value());
  EXPECT_TRUE(EnumProcessModules(reader.get()).empty());
  EXPECT_EQ(GetModuleFileNameExW(reader.get(), nullptr), "");
  EXPECT_EQ(GetModuleBaseNameW(reader.get(), nullptr), "");
  EXPECT_FALSE(GetModuleInformation(reader.get(), reinterpret_cast<HMODULE>(fx.dll_base())));
  EXPECT_FALSE(QueryWorkingSet(reader.get()).has_value());
  EXPECT_EQ(GetMappedFileNameW(reader.get(), fx.dll_base()), "");
  ForcePsapiMissing(false);
  EXPECT_TRUE(HasPsapi());
  EXPECT_EQ(GetModuleFileNameExW(reader.get(), nullptr).empty(), false);
}

}  // namespace
}  // namespace ts::platform
