#pragma once

namespace ts {

// The program-wide stop flag of the progress window: cleared by the search
// and save loops when they start, set by the window's Stop action and by
// closing it, tested by the loops between steps. One thread; no lock.
inline bool StopSearch = false;

}  // namespace ts
