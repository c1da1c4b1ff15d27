#pragma once
// The short run of the Wine benchmark programs and their ratio goals.
// TS_BENCH_SHORT=1 (scripts/wine-bench.sh --short) takes fewer repetitions;
// every result is checked as in a full run.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ts::bench {

inline bool ShortRun() {
  static const bool brief = [] {
    const char* v = std::getenv("TS_BENCH_SHORT");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return brief;
}

// Repetitions of a measurement: `full`, or `brief` in a short run.
inline int Runs(int full, int brief) { return ShortRun() ? brief : full; }

// A ratio that must stay at most (or at least) `goal`. The machine is
// shared, and its load moves a ratio by up to `noise` (a factor, measured as
// the spread over short runs on a busy machine): the program fails only
// past the goal widened by that, and says "missed" short of it. A goal that
// is not `enforced` is shown and fails nothing.
struct RatioGoal {
  const char* what;
  double goal;
  double noise = 1.0;
  bool atMost = true;
  bool enforced = true;
};

// False past the bound of an enforced goal.
inline bool Within(const RatioGoal& g, double ratio) {
  return !g.enforced || (g.atMost ? ratio <= g.goal * g.noise : ratio >= g.goal / g.noise);
}

// Times a measurement is taken while its ratio falls past the bound: a fault
// misses every time, a burst of the machine's load seldom twice running.
constexpr int kAttempts = 2;

// Prints the ratio, the goal and the bound; false past the bound of an
// enforced goal.
inline bool Meets(const RatioGoal& g, double ratio) {
  const double bound = g.atMost ? g.goal * g.noise : g.goal / g.noise;
  const bool met = g.atMost ? ratio <= g.goal : ratio >= g.goal;
  const bool within = g.atMost ? ratio <= bound : ratio >= bound;
  char limit[64];
  if (g.enforced)
    std::snprintf(limit, sizeof limit, "fails %s %.2fx", g.atMost ? "above" : "below", bound);
  else
    std::snprintf(limit, sizeof limit, "shown, not enforced");
  std::printf("   goal: %s %.2fx, %s %.1fx (%s): %s\n", g.what, ratio, g.atMost ? "at most" : "at least", g.goal, limit,
              met ? "met" : within ? "missed, within the machine's noise" : "MISSED");
  std::fflush(stdout);
  return within || !g.enforced;
}

}  // namespace ts::bench
