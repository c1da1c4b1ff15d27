#pragma once
// Benchmarks check their own results: a wrong result fails the benchmark
// and the program exits with 1, so that a broken subject cannot look fast.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace ts::bench {

inline bool& AnyWrong() {
  static bool wrong = false;
  return wrong;
}

// Fails the benchmark of `state` unless `ok`; answers `ok`.
inline bool Check(benchmark::State& state, bool ok, const std::string& what) {
  if (ok) return true;
  AnyWrong() = true;
  std::fprintf(stderr, "WRONG RESULT: %s\n", what.c_str());
  state.SkipWithError(what.c_str());
  return false;
}

inline int RunAndCheck(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (AnyWrong()) std::fprintf(stderr, "FAILED: some benchmarks gave wrong results (see above)\n");
  return AnyWrong() ? 1 : 0;
}

}  // namespace ts::bench

#define TS_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return ts::bench::RunAndCheck(argc, argv); }
