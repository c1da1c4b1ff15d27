#pragma once
// A search frame that records what the walk reports, and a runner of the
// three variants over a fake address space.
#include <string>
#include <utility>
#include <vector>

#include "base/ansi_case.h"
#include "base/stop_search.h"
#include "host/fake_address_space.h"
#include "search/scanner.h"

namespace ts::test {

struct Recorder : SearchFrame {
  std::vector<uint64_t> hits;
  std::vector<std::string> values;
  std::vector<bool> isString;
  std::vector<uint64_t> progress;  // chunk addresses of progress updates
  std::vector<std::pair<uint64_t, uint64_t>> progressRange;
  std::vector<uint64_t> candidates;
  std::string events;  // P pump, S progress, H hit, C candidate, in order
  long pumps = 0;
  long stopAtPump = -1;      // sets StopSearch at this pump
  long stopAtProgress = -1;  // sets StopSearch at this progress report

  void PumpMessages() override {
    events += 'P';
    if (++pumps == stopAtPump) StopSearch = true;
  }
  void ShowSearchProgress(uint64_t a, uint64_t s, uint64_t f, const RegionInfo&, uint32_t) override {
    Progress(a, s, f);
  }
  void ShowFastProgress(uint64_t a, uint64_t s, uint64_t f) override { Progress(a, s, f); }
  void Progress(uint64_t a, uint64_t s, uint64_t f) {
    events += 'S';
    progress.push_back(a);
    progressRange.emplace_back(s, f);
    if (static_cast<long>(progress.size()) == stopAtProgress) StopSearch = true;
  }
  void ShowCandidate(uint64_t a, uint64_t, uint32_t, uint64_t) override {
    events += 'C';
    candidates.push_back(a);
  }
  void AddWatch(uint64_t a, bool str, const std::string& v) override {
    events += 'H';
    hits.push_back(a);
    isString.push_back(str);
    values.push_back(v);
  }
};

enum class Variant { Plain, Optimized, SuperFast };
inline const char* Name(Variant v) {
  return v == Variant::Plain ? "plain" : v == Variant::Optimized ? "optimizing" : "super fast";
}

struct Outcome {
  std::vector<uint64_t> hits;
  std::vector<std::string> values;
  uint32_t count = 0;
};

inline Outcome RunSearch(Variant v, MemorySource& space, const SearchRequest& req,
                         const ModuleList& modules, uint32_t protects = 0x3FF,
                         size_t piece = size_t{1} << 20, Recorder* rec = nullptr) {
  ProtectSelection sel{protects};
  SearchEnvironment env;
  env.modules = &modules;
  env.upper = &Cp1252Upper();
  env.protects = &sel;
  env.pieceSize = piece;
  Recorder local;
  Recorder& r = rec ? *rec : local;
  Outcome out;
  if (v == Variant::SuperFast) {
    SearchResults results;
    out.count = SearchSuperFast(space, req, env, r, results);
    for (size_t i = 0; i < results.Count(); ++i) {
      out.hits.push_back(results.At(i).Address);
      out.values.push_back(results.At(i).Value);
    }
  } else {
    out.count = v == Variant::Plain ? SearchPlain(space, req, env, r) : SearchOptimized(space, req, env, r);
    out.hits = r.hits;
    out.values = r.values;
  }
  return out;
}

}  // namespace ts::test
