#pragma once
// A test suite sharing one fixture process with its window set, started
// before the suite's first test and ended after its last.
#include <gtest/gtest.h>

#include "wine/support/fixture_process.h"

namespace ts::test {

class WindowSetFixtureSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() { fx = new FixtureProcess({.windowSet = true}); }
  static void TearDownTestSuite() {
    delete fx;
    fx = nullptr;
  }
  static inline FixtureProcess* fx = nullptr;
};

}  // namespace ts::test
