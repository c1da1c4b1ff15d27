#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/process_identity.h"
#include "platform/process_memory_source.h"
#include "wine/support/fixture_process.h"
#include "wine/support/wait.h"

namespace ts::platform {
namespace {

using test::FixtureProcess;
using test::WaitFor;

// Clears the seam also when a test fails half way.
struct ForcedCreation {
  ForcedCreation(DWORD id, uint64_t created) { ForceCreationTime(id, created); }
  ~ForcedCreation() { ForceCreationTime(0, 0); }
};

TEST(ProcessIdentity, TheSameProcessOpensWithEveryWay) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  ProcessIdentity who;
  ASSERT_TRUE(IdentifyProcess(fx.pid(), who));
  EXPECT_EQ(who.id, fx.pid());
  EXPECT_NE(who.created, 0u);
  ProcessIdentity again;
  ASSERT_TRUE(IdentifyProcess(fx.pid(), again));
  EXPECT_EQ(again.created, who.created);

  const UniqueHandle process = OpenIdentifiedProcess(who, kProcessAllAccess);
  ASSERT_TRUE(process);
  EXPECT_EQ(::GetProcessId(process.get()), fx.pid());
  const auto source = ProcessMemorySource::Open(who);
  ASSERT_TRUE(source);
  char text[sizeof(fixture::kMarkerText)] = {};
  ASSERT_TRUE(source->Read(fx.marker_address(), text, sizeof(text)));
  EXPECT_STREQ(text, fixture::kMarkerText);
  EXPECT_TRUE(ProcessMemoryOpener(who)());
}

// A process with the same identifier but another creation time is another
// process: nothing opens it, the memory source included.
TEST(ProcessIdentity, AnotherCreationTimeRefuses) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  ProcessIdentity who;
  ASSERT_TRUE(IdentifyProcess(fx.pid(), who));
  {
    const ForcedCreation other(fx.pid(), who.created + 1);
    EXPECT_FALSE(OpenIdentifiedProcess(who, kProcessAllAccess));
    EXPECT_FALSE(ProcessMemorySource::Open(who));
    EXPECT_FALSE(ProcessMemoryOpener(who)());
    // Identified anew, it is the process the seam says.
    ProcessIdentity now;
    ASSERT_TRUE(IdentifyProcess(fx.pid(), now));
    EXPECT_EQ(now.created, who.created + 1);
    EXPECT_TRUE(OpenIdentifiedProcess(now, kProcessAllAccess));
    // The seam holds for its identifier only.
    ProcessIdentity self;
    ASSERT_TRUE(IdentifyProcess(GetCurrentProcessId(), self));
    EXPECT_TRUE(OpenIdentifiedProcess(self, kProcessAllAccess));
  }
  EXPECT_TRUE(OpenIdentifiedProcess(who, kProcessAllAccess));
  // A remembered time of 0 or a wrong identifier never matches.
  EXPECT_FALSE(OpenIdentifiedProcess(ProcessIdentity{fx.pid(), 0}, kProcessAllAccess));
  EXPECT_FALSE(OpenIdentifiedProcess(ProcessIdentity{0xFFFFFFF0, who.created}, kProcessAllAccess));
}

// Ended, also while our own handle keeps the process object alive.
TEST(ProcessIdentity, AnEndedProcessRefuses) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  ProcessIdentity who;
  ASSERT_TRUE(IdentifyProcess(fx.pid(), who));
  const UniqueHandle keep = OpenProcess(kProcessAllAccess, fx.pid());
  ASSERT_TRUE(keep);
  ASSERT_TRUE(TerminateProcess(keep.get()));
  ASSERT_TRUE(WaitFor([&] { return fx.exited(); }));
  EXPECT_FALSE(OpenIdentifiedProcess(who, kProcessAllAccess));
  EXPECT_FALSE(ProcessMemorySource::Open(who));
  fx.Stop();
  EXPECT_TRUE(WaitFor([&] { return !OpenIdentifiedProcess(who, kProcessAllAccess); }));
  ProcessIdentity gone;
  EXPECT_TRUE(WaitFor([&] { return !IdentifyProcess(0xFFFFFFF0, gone); }));
}

TEST(ProcessIdentity, WithoutQueryRightsNothingOpens) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  ProcessIdentity who;
  ASSERT_TRUE(IdentifyProcess(fx.pid(), who));
  EXPECT_FALSE(OpenIdentifiedProcess(who, kProcessTerminate));
}

}  // namespace
}  // namespace ts::platform
