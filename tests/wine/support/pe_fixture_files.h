#pragma once
// The PE fixture files (built by the host build) as Windows paths.
#include <string>

namespace ts::test {

// The file `name` of the PE fixture folder (TS_PE_FIXTURE_DIR, a Unix path
// the test scripts set), e.g. "user.exe"; fails the test when it is missing.
std::string PeFixturePath(const std::string& name);

}  // namespace ts::test
