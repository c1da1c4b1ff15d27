// The entry point of every Wine test program. Its output goes to a log file:
// unbuffered, so that a program that dies half way leaves every line it
// wrote, and a crash outside a test body names the test that was running.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {

// The running test, as "Suite.Name" (empty between tests). Read by the
// crash filter, so kept in a plain buffer.
char g_current[512];

void SetCurrent(const std::string& name) {
  const size_t n = name.size() < sizeof g_current - 1 ? name.size() : sizeof g_current - 1;
  g_current[n] = 0;
  memcpy(g_current, name.data(), n);
}

class CurrentTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& t) override {
    SetCurrent(std::string(t.test_suite_name()) + "." + t.name());
  }
  void OnTestEnd(const testing::TestInfo&) override { SetCurrent(""); }
};

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* r = info ? info->ExceptionRecord : nullptr;
  std::fprintf(stderr, "CRASH: exception %08lX at %p in %s\n", r ? static_cast<unsigned long>(r->ExceptionCode) : 0UL,
               r ? r->ExceptionAddress : nullptr, g_current[0] ? g_current : "(no test running)");
  std::fflush(stderr);
  return EXCEPTION_CONTINUE_SEARCH;
}

void ReportTerminate() {
  std::fprintf(stderr, "CRASH: std::terminate in %s\n", g_current[0] ? g_current : "(no test running)");
  std::fflush(stderr);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  SetUnhandledExceptionFilter(ReportCrash);
  std::set_terminate(ReportTerminate);
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new CurrentTest);
  return RUN_ALL_TESTS();
}
