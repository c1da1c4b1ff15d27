#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/ntquery.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "wine/support/fixture_process.h"
#include "wine/support/wait.h"

namespace ts::platform {
namespace {

using test::FixtureProcess;
using test::WaitFor;

TEST(ProcessPriority, EachClassReadsBackAsSet) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  for (DWORD cls : {IDLE_PRIORITY_CLASS, HIGH_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS}) {
    {
      const UniqueHandle setter = OpenProcess(kProcessSetInformation, fx.pid());
      ASSERT_TRUE(setter);
      EXPECT_TRUE(SetPriorityClass(setter.get(), cls));
    }
    const UniqueHandle reader = OpenProcess(kProcessQueryInformation, fx.pid());
    ASSERT_TRUE(reader);
    EXPECT_EQ(GetPriorityClass(reader.get()), cls);
  }
}

TEST(ProcessPriority, FailureReadsAsZero) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  const UniqueHandle no_query = OpenProcess(kProcessTerminate, fx.pid());
  ASSERT_TRUE(no_query);
  EXPECT_EQ(GetPriorityClass(no_query.get()), 0u);
  EXPECT_EQ(GetPriorityClass(nullptr), 0u);
}

TEST(Process, OpeningAnEndedProcessFails) {
  DWORD pid = 0;
  {
    FixtureProcess fx;
    ASSERT_TRUE(fx.ok()) << fx.error();
    pid = fx.pid();
  }
  // The system may keep the ended process a moment longer.
  EXPECT_TRUE(WaitFor([&] { return !OpenProcess(kProcessAllAccess, pid); }));
  EXPECT_FALSE(OpenProcess(kProcessAllAccess, 0xFFFFFFF0));
}

TEST(Process, TerminateEndsTheFixture) {
  FixtureProcess fx({.threads = 2});
  ASSERT_TRUE(fx.ok()) << fx.error();
  {
    const UniqueHandle killer = OpenProcess(kProcessTerminate, fx.pid());
    ASSERT_TRUE(killer);
    EXPECT_TRUE(TerminateProcess(killer.get()));
  }
  EXPECT_TRUE(WaitFor([&] { return fx.exited(); }));
  DWORD code = 99;
  GetExitCodeProcess(fx.handle(), &code);
  EXPECT_EQ(code, 0u);
}

TEST(Process, TerminateWithoutTheRightFails) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  const UniqueHandle reader = OpenProcess(kProcessQueryInformation, fx.pid());
  ASSERT_TRUE(reader);
  EXPECT_FALSE(TerminateProcess(reader.get()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(fx.exited());
}

TEST(ThreadPriority, EachLevelReadsBackAsSet) {
  FixtureProcess fx({.threads = 1});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const DWORD tid = fx.thread_ids().at(0);
  for (int level : {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                    THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                    THREAD_PRIORITY_TIME_CRITICAL}) {
    {
      const UniqueHandle setter = OpenThread(tid);
      ASSERT_TRUE(setter);
      EXPECT_TRUE(SetThreadPriority(setter.get(), level));
    }
    const UniqueHandle reader = OpenThread(tid);
    ASSERT_TRUE(reader);
    EXPECT_EQ(GetThreadPriority(reader.get()), level);
  }
}

TEST(Thread, TerminateRemovesTheThreadAndLeavesTheOthers) {
  FixtureProcess fx({.threads = 3});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const DWORD victim = fx.thread_ids().at(1);
  {
    const UniqueHandle t = OpenThread(victim);
    ASSERT_TRUE(t);
    EXPECT_TRUE(TerminateThread(t.get()));
  }
  const auto listed = [&](DWORD tid) {
    const auto p = FindSystemProcess(fx.pid());
    if (!p) return false;
    for (const auto& t : p->threads) {
      if (t.thread_id == tid) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitFor([&] { return !listed(victim); }));
  EXPECT_TRUE(listed(fx.thread_ids().at(0)));
  EXPECT_TRUE(listed(fx.thread_ids().at(2)));
  EXPECT_FALSE(fx.exited());
  // An ended thread can no longer be opened.
  EXPECT_FALSE(OpenThread(victim));
}

TEST(ProcessPriority, ChangeWithoutTheRightFailsWithTheSystemsError) {
  FixtureProcess fx({.threads = 1});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const UniqueHandle reader = OpenProcess(kProcessQueryInformation, fx.pid());
  ASSERT_TRUE(reader);
  SetLastError(0);
  EXPECT_FALSE(SetPriorityClass(reader.get(), HIGH_PRIORITY_CLASS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetPriorityClass(reader.get()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
  SetLastError(0);
  EXPECT_FALSE(SetThreadPriority(nullptr, THREAD_PRIORITY_HIGHEST));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A forced failure leaves the process and thread as they were and the
// forced error as the last error; undone, the calls work again.
TEST(ForcedFailure, EachCallFailsWithTheForcedErrorUntilUndone) {
  FixtureProcess fx({.threads = 1});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const UniqueHandle process = OpenProcess(kProcessAllAccess, fx.pid());
  const UniqueHandle thread = OpenThread(fx.thread_ids().at(0));
  ASSERT_TRUE(process && thread);
  struct Case {
    ForcedCall call;
    std::function<bool()> run;
  };
  const Case cases[] = {
      {ForcedCall::SetPriorityClass, [&] { return SetPriorityClass(process.get(), IDLE_PRIORITY_CLASS); }},
      {ForcedCall::SetThreadPriority, [&] { return SetThreadPriority(thread.get(), THREAD_PRIORITY_LOWEST); }},
      {ForcedCall::TerminateThread, [&] { return TerminateThread(thread.get()); }},
      {ForcedCall::TerminateProcess, [&] { return TerminateProcess(process.get()); }},
  };
  for (const Case& c : cases) {
    ForceCallFailure(c.call, ERROR_ACCESS_DENIED);
    SetLastError(0);
    EXPECT_FALSE(c.run()) << static_cast<int>(c.call);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << static_cast<int>(c.call);
    ForceCallFailure(c.call, 0);
  }
  EXPECT_EQ(GetPriorityClass(process.get()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
  EXPECT_EQ(GetThreadPriority(thread.get()), THREAD_PRIORITY_NORMAL);
  EXPECT_FALSE(fx.exited());
  for (const Case& c : cases) EXPECT_TRUE(c.run()) << static_cast<int>(c.call);
  EXPECT_TRUE(WaitFor([&] { return fx.exited(); }));
}

TEST(Thread, WithoutOpenThreadNothingOpens) {
  FixtureProcess fx({.threads = 1});
  ASSERT_TRUE(fx.ok()) << fx.error();
  ForceOpenThreadMissing(true);
  EXPECT_FALSE(HasOpenThread());
  EXPECT_FALSE(OpenThread(fx.thread_ids().at(0)));
  ForceOpenThreadMissing(false);
  EXPECT_TRUE(HasOpenThread());
  EXPECT_TRUE(OpenThread(fx.thread_ids().at(0)));
}

}  // namespace
}  // namespace ts::platform
