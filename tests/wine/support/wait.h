#pragma once
// Waiting for a condition with a deadline, the test program's messages
// pumped meanwhile.
#include <functional>
#include <string>

namespace ts::test {

inline constexpr unsigned kDefaultTimeoutMs = 10000;

// True as soon as `predicate` holds; false when `timeout_ms` passes first.
bool WaitFor(const std::function<bool()>& predicate, unsigned timeout_ms = kDefaultTimeoutMs);

// Dispatches every message waiting in the calling thread's queue.
void PumpMessages();

// The folder of the running test program, without a trailing "\".
std::string TestDirectory();

}  // namespace ts::test
