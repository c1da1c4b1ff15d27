#pragma once
// Waiting for a condition with a deadline, the test program's messages
// pumped meanwhile.
#include <functional>
#include <string>

namespace ts::test {

inline constexpr unsigned kDefaultTimeoutMs = 10000;

// How many times slower than this machine the tests may run: the runner of a
// slow (emulated) machine sets TS_TIME_FACTOR; 1 when unset or not a number
// above 1. Every timing bound of a test is multiplied by it, deadlines too.
double TimeFactor();
// `ms` scaled by TimeFactor(), rounded up.
unsigned ScaledMs(unsigned ms);

// True as soon as `predicate` holds; false when `timeout_ms` (scaled by
// TimeFactor()) passes first.
bool WaitFor(const std::function<bool()>& predicate, unsigned timeout_ms = kDefaultTimeoutMs);

// Dispatches every message waiting in the calling thread's queue.
void PumpMessages();

// The folder of the running test program, without a trailing "\".
std::string TestDirectory();

}  // namespace ts::test
