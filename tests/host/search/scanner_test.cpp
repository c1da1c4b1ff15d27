#include "search/scanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "base/convert.h"
#include "host/search/search_frame_recorder.h"

// Table rows leave the trailing columns at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ts::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Hits = std::vector<uint64_t>;

// 32-bit layout: two modules with a few private regions between them.
//   00400000 app.exe: 00400000 READONLY page, 00401000-00403000 READWRITE
//   00500000-00502000 READWRITE, 00502000 READWRITE|GUARD page
//   00600000-00602000 reserved
//   00700000 EXECUTE_READWRITE page
//   10000000 lib.dll: 10000000-10002000 READONLY
//   20000000 READWRITE page (above the highest module)
FakeAddressSpace Layout() {
  FakeAddressSpace s(kAddress32);
  s.AddCommitted(0x00400000, 0x1000, kPageReadOnly, kMemImage);
  s.AddCommitted(0x00401000, 0x2000, kPageReadWrite, kMemImage);
  s.AddCommitted(0x00500000, 0x2000, kPageReadWrite);
  s.AddCommitted(0x00502000, 0x1000, kPageReadWrite | kPageGuard);
  s.AddRegion(0x00600000, 0x2000, kMemReserve, 0);
  s.AddCommitted(0x00700000, 0x1000, kPageExecuteReadWrite);
  s.AddCommitted(0x10000000, 0x2000, kPageReadOnly, kMemImage);
  s.AddCommitted(0x20000000, 0x1000, kPageReadWrite);
  return s;
}

const ModuleList kModules{{0x00400000, 0x3000, "app.exe"}, {0x10000000, 0x2000, "lib.dll"}};

struct Case {
  const char* name;
  std::function<void(FakeAddressSpace&)> fill;
  SearchRequest request;
  Hits plain;
  std::optional<Hits> optimizing;  // unset: as plain
  std::optional<Hits> fast;        // unset: as optimizing
  uint32_t protects = 0x3FF;
  const ModuleList* modules = &kModules;
};

SearchRequest Req(std::string value, uint64_t start = 0x00400000, uint64_t finish = 0x80000000,
                  int mode = kAllMemory) {
  SearchRequest r;
  r.Value = std::move(value);
  r.StartAddress = start;
  r.FinishAddress = finish;
  r.ModuleMode = mode;
  r.CaseSensitive = true;
  return r;
}

SearchRequest With(SearchRequest r, std::function<void(SearchRequest&)> f) {
  f(r);
  return r;
}

const ModuleList kNoModules{};

const Case kCases[] = {
    {"inside a page", [](auto& s) { s.Put(0x00500100, "needle"); }, Req("needle"),
     {0x00500100}},
    {"across two pages: found by every variant",
     [](auto& s) { s.Put(0x00500FFD, "needle"); }, Req("needle"), {0x00500FFD}},
    {"across two regions: found by every variant",
     [](auto& s) { s.Put(0x00400FFD, "needle"); }, Req("needle"), {0x00400FFD}},
    {"across into a region whose box is unchecked: found, it is readable",
     [](auto& s) { s.Put(0x00400FFD, "needle"); }, Req("needle"), {0x00400FFD}, {}, {},
     kPageReadOnly},
    {"across into a guard page: not found, the rest cannot be read",
     [](auto& s) { s.Put(0x00501FFD, "needle"); }, Req("needle"), {}},
    {"across the finish: found when it starts below it",
     [](auto& s) {
       s.Put(0x00500FFD, "needle");
       s.Put(0x00501FFD, "needle");
     },
     Req("needle", 0x00400000, 0x00500FFE), {0x00500FFD}},
    {"stop on first: a hit across the chunk's end is the chunk's first",
     [](auto& s) {
       s.Put(0x00500FFD, "xyxy");
       s.Put(0x00501FF0, "xyxy");
     },
     With(Req("xyxy"), [](auto& r) { r.StopOnFirst = true; }), {0x00500FFD, 0x00501FF0},
     Hits{0x00500FFD}},
    {"guard region is never scanned", [](auto& s) { s.Put(0x00502010, "needle"); },
     Req("needle"), {}},
    {"protection boxes: EXECUTE_READWRITE checked",
     [](auto& s) { s.Put(0x00700010, "needle"); }, Req("needle"), {0x00700010}},
    {"protection boxes: only READONLY and READWRITE",
     [](auto& s) { s.Put(0x00700010, "needle"); }, Req("needle"), {}, {}, {},
     kPageReadOnly | kPageReadWrite},
    {"protection boxes: READWRITE unchecked skips READWRITE memory",
     [](auto& s) {
       s.Put(0x00400010, "needle");
       s.Put(0x00500010, "needle");
     },
     Req("needle"), {0x00400010}, {}, {}, kPageReadOnly},
    {"case-insensitive finds every spelling and reports upper case",
     [](auto& s) {
       s.Put(0x00500010, "ABC");
       s.Put(0x00500020, "Abc");
       s.Put(0x00500030, "abc");
       s.Put(0x00500040, "abd");
     },
     With(Req("abc"), [](auto& r) { r.CaseSensitive = false; }),
     {0x00500010, 0x00500020, 0x00500030}},
    {"case-insensitive folds code page letters",
     [](auto& s) { s.Put(0x00500010, "\xE0\xFF"); },  // a-grave, y-diaeresis
     With(Req("\xC0\x9F"), [](auto& r) { r.CaseSensitive = false; }), {0x00500010}},
    {"case-sensitive finds only the exact spelling",
     [](auto& s) {
       s.Put(0x00500010, "ABC");
       s.Put(0x00500030, "abc");
     },
     Req("abc"), {0x00500030}},
    {"hex with an odd digit count", [](auto& s) { s.Put(0x00500050, "\x0A\xBC"); },
     With(Req("ABC"), [](auto& r) { r.IsString = false; }), {0x00500050}},
    {"hex with an even digit count", [](auto& s) { s.Put(0x00500050, "\x0A\xBC"); },
     With(Req("0ABC"), [](auto& r) { r.IsString = false; }), {0x00500050}},
    {"stop on first: one hit per chunk",
     [](auto& s) {
       s.Put(0x00500010, "xy");
       s.Put(0x00500020, "xy");
       s.Put(0x00501010, "xy");
     },
     With(Req("xy"), [](auto& r) { r.StopOnFirst = true; }), {0x00500010, 0x00501010},
     Hits{0x00500010}},
    {"a hit starting below the finish may end beyond it",
     [](auto& s) {
       s.Put(0x00500011, "needle");
       s.Put(0x00500030, "needle");
     },
     Req("needle", 0x00400000, 0x00500012), {0x00500011}},
    {"a hit starting at the finish is not found",
     [](auto& s) { s.Put(0x00500012, "needle"); }, Req("needle", 0x00400000, 0x00500012),
     {}},
    {"region-sized variants stop at the end of the highest module",
     [](auto& s) { s.Put(0x20000010, "needle"); }, Req("needle", 0, 0xFFFFFFFF),
     {0x20000010}, Hits{}},
    {"region-sized variants scan nothing without modules",
     [](auto& s) { s.Put(0x00500010, "needle"); }, Req("needle", 0, 0xFFFFFFFF),
     {0x00500010}, Hits{}, std::nullopt, 0x3FF, &kNoModules},
    {"finish at or below start scans nothing", [](auto& s) { s.Put(0x00500010, "needle"); },
     Req("needle", 0x00500000, 0x00500000), {}},
    {"only modules ignores the start address",
     [](auto& s) {
       s.Put(0x00401100, "needle");
       s.Put(0x00500100, "needle");
       s.Put(0x10000100, "needle");
     },
     Req("needle", 0x00500000, 0x80000000, kOnlyModules), {0x00401100, 0x10000100}},
    {"only modules: a module at or above the finish ends the walk",
     [](auto& s) {
       s.Put(0x00401100, "needle");
       s.Put(0x10000100, "needle");
     },
     Req("needle", 0, 0x10000000, kOnlyModules), {0x00401100}},
    {"only modules scans nothing without modules",
     [](auto& s) { s.Put(0x00401100, "needle"); }, Req("needle", 0, 0x80000000, kOnlyModules),
     {}, std::nullopt, std::nullopt, 0x3FF, &kNoModules},
    {"without modules skips module memory",
     [](auto& s) {
       s.Put(0x00401100, "needle");
       s.Put(0x00500100, "needle");
       s.Put(0x20000100, "needle");
     },
     Req("needle", 0, 0xFFFFFFFF, kWithoutModules), {0x00500100}},
    {"unaligned start: a region chunk runs into the guard page and fails",
     [](auto& s) { s.Put(0x00500100, "needle"); }, Req("needle", 0x00500010, 0x00600000),
     {0x00500100}, Hits{}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SearchCases : public ::testing::TestWithParam<Case> {};

// Every case read in one piece per chunk, in pages and in pieces of a few
// dozen bytes: the hits are the same.
TEST_P(SearchCases, EveryVariantFindsWhatItsRulesAllow) {
  const Case& c = GetParam();
  const Hits opt = c.optimizing.value_or(c.plain);
  const Hits fast = c.fast.value_or(opt);
  for (size_t piece : {size_t{1} << 20, size_t{4096}, size_t{48}}) {
    for (Variant v : {Variant::Plain, Variant::Optimized, Variant::SuperFast}) {
      FakeAddressSpace space = Layout();
      c.fill(space);
      const Outcome out = RunSearch(v, space, c.request, *c.modules, c.protects, piece);
      const Hits& want = v == Variant::Plain ? c.plain : v == Variant::Optimized ? opt : fast;
      EXPECT_THAT(out.hits, ElementsAreArray(want)) << Name(v) << " piece " << piece;
      EXPECT_EQ(out.count, want.size()) << Name(v) << " piece " << piece;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Walk, SearchCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(SearchHits, ValueTextAndKindOfEachHit) {
  FakeAddressSpace space = Layout();
  space.Put(0x00500010, "aBc");
  space.Put(0x00500050, "\x0A\xBC");
  SearchRequest text = Req("abc");
  text.CaseSensitive = false;
  SearchRequest hex = Req("ABC");
  hex.IsString = false;
  for (Variant v : {Variant::Plain, Variant::Optimized, Variant::SuperFast}) {
    EXPECT_THAT(RunSearch(v, space, text, kModules).values, ElementsAre("ABC")) << Name(v);
    EXPECT_THAT(RunSearch(v, space, hex, kModules).values, ElementsAre("ABC")) << Name(v);
  }
  Recorder rec;
  RunSearch(Variant::Plain, space, hex, kModules, 0x3FF, 1 << 20, &rec);
  EXPECT_THAT(rec.isString, ElementsAre(false));
}

TEST(SearchHits, HexValueWithOtherCharactersIsAConversionError) {
  FakeAddressSpace space = Layout();
  SearchRequest r = Req("4G");
  r.IsString = false;
  StopSearch = true;
  EXPECT_THROW(RunSearch(Variant::Plain, space, r, kModules), EConvertError);
  EXPECT_TRUE(StopSearch) << "nothing may happen before the check";
  EXPECT_EQ(space.queries, 0);
}

// The walk ends at the top of the address space instead of wrapping to 0.
TEST(SearchWalk, EndsAtTheTopOfTheAddressSpace) {
  for (AddressWidth w : {kAddress32, kAddress64}) {
    const uint64_t top = w.mask - 0x1FFF;  // the last two pages
    FakeAddressSpace space(w);
    space.AddCommitted(0, 0x1000);
    space.AddCommitted(top, 0x2000);
    space.Put(0x10, "needle");
    space.Put(top + 0x1FF0, "needle");
    const ModuleList modules{{top, 0x2000 - 1, "top.dll"}};
    for (Variant v : {Variant::Plain, Variant::Optimized, Variant::SuperFast}) {
      space.queried.clear();
      const Outcome out = RunSearch(v, space, Req("needle", top, w.mask), modules);
      EXPECT_THAT(out.hits, ElementsAre(top + 0x1FF0)) << Name(v) << " " << w.bits;
      for (uint64_t a : space.queried) EXPECT_GE(a, top) << Name(v) << " wrapped to " << a;
    }
  }
}

// A failed region query skips the chunk; the walk moves on by a page.
TEST(SearchWalk, FailedQuerySkipsTheChunk) {
  FakeAddressSpace space = Layout();
  space.Put(0x00500100, "needle");
  space.Put(0x10000100, "needle");
  space.FailQueriesFrom(0x00500000);
  for (Variant v : {Variant::Plain, Variant::Optimized, Variant::SuperFast}) {
    EXPECT_THAT(RunSearch(v, space, Req("needle", 0x00400000, 0x00600000), kModules).hits,
                IsEmpty())
        << Name(v);
  }
}

TEST(SearchWalk, PlainReadsPagesRegionVariantsReadRegions) {
  FakeAddressSpace space = Layout();
  Recorder plain, opt;
  RunSearch(Variant::Plain, space, Req("x", 0x00500000, 0x00502000), kModules, 0x3FF, 1 << 20,
            &plain);
  EXPECT_THAT(plain.progress, ElementsAre(0x00500000, 0x00501000));
  RunSearch(Variant::Optimized, space, Req("x", 0x00400000, 0x10002000), kModules, 0x3FF,
            1 << 20, &opt);
  EXPECT_THAT(opt.progress, ElementsAre(0x00400000, 0x00401000, 0x00500000, 0x00700000,
                                        0x10000000));
}

TEST(SearchWalk, ProgressRangeByModuleMode) {
  FakeAddressSpace space = Layout();
  Recorder all, only;
  RunSearch(Variant::Optimized, space, Req("x", 0x00400000, 0x00500000), kModules, 0x3FF,
            1 << 20, &all);
  ASSERT_FALSE(all.progressRange.empty());
  EXPECT_EQ(all.progressRange[0], std::make_pair(uint64_t{0x00400000}, uint64_t{0x00500000}));
  RunSearch(Variant::SuperFast, space, Req("x", 0x00500000, 0x80000000, kOnlyModules),
            kModules, 0x3FF, 1 << 20, &only);
  ASSERT_FALSE(only.progressRange.empty());
  EXPECT_EQ(only.progress[0], 0x00400000u);
  EXPECT_EQ(only.progressRange[0], std::make_pair(uint64_t{0x00400000}, uint64_t{0x10002000}));
}

// The pump contract: a pump right before every chunk and every candidate
// offset, and at least one every kPumpSpan examined bytes.
TEST(SearchPumps, BeforeEveryChunkAndCandidateAndEverySpan) {
  for (bool details : {false, true}) {
    for (Variant v : {Variant::Plain, Variant::Optimized}) {
      FakeAddressSpace space(kAddress32);
      space.AddCommitted(0x00500000, 0x10000);
      space.Put(0x00500010, "x-zy");  // a candidate, no hit
      space.Put(0x00500020, "xzzy");  // a hit
      space.Put(0x00500030, "xaa");   // first byte only: a candidate with details
      space.Put(0x00509FFF, "xzzy");  // a hit across two pages
      SearchRequest r = Req("xzzy", 0x00500000, 0x00510000);
      r.ShowDetails = details;
      const ModuleList modules{{0x00500000, 0x10000, "a.dll"}};
      Recorder rec;
      const Outcome out = RunSearch(v, space, r, modules, 0x3FF, 1 << 20, &rec);
      const std::string what = std::string(Name(v)) + (details ? " with details" : "");
      EXPECT_THAT(out.hits, ElementsAre(0x00500020, 0x00509FFF)) << what;
      // Every hit and candidate report follows its pump at once.
      for (size_t i = 0; i < rec.events.size(); ++i) {
        if (rec.events[i] == 'H') {
          EXPECT_EQ(rec.events[i - 1], 'P') << what << " event " << i;
        } else if (rec.events[i] == 'C') {
          EXPECT_TRUE(rec.events[i - 1] == 'P' || rec.events.substr(i - 2, 2) == "PH")
              << what << " event " << i;
        }
      }
      // The chunks: one progress report each, right after a pump.
      const size_t chunks = v == Variant::Plain ? 16 : 1;
      EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), 'S'), long(chunks)) << what;
      EXPECT_EQ(rec.events.find("PS") == std::string::npos, false) << what;
      // With details every first-byte match is a candidate, else the offsets
      // whose middle and last bytes match too.
      const Hits wantCandidates =
          details ? Hits{0x00500010, 0x00500020, 0x00500030, 0x00509FFF} : Hits{};
      EXPECT_EQ(rec.candidates, wantCandidates) << what;
      const long candidates = details ? 4 : 3;  // without details: 10, 20, 9FFF
      EXPECT_GE(rec.pumps, long(0x10000 / kPumpSpan) + candidates) << what;
      EXPECT_LE(rec.pumps, long(0x10000 / kPumpSpan) + candidates + long(chunks) + 1) << what;
    }
  }
}

// A stop at any pump ends the walk at once (no pump after it) and keeps the
// hits reported before it.
TEST(SearchPumps, StopAtAnyPumpKeepsTheHitsBeforeIt) {
  for (Variant v : {Variant::Plain, Variant::Optimized}) {
    FakeAddressSpace space = Layout();
    space.Put(0x00500010, "xy");
    space.Put(0x00500020, "xy");
    space.Put(0x00500FFF, "xy");
    space.Put(0x00501010, "xy");
    space.Put(0x00700010, "xy");
    const SearchRequest r = Req("xy", 0x00500000, 0x00800000);
    Recorder full;
    const Outcome all = RunSearch(v, space, r, kModules, 0x3FF, 1 << 20, &full);
    ASSERT_EQ(all.hits.size(), 5u) << Name(v);
    // The number of pumps before each hit.
    std::vector<long> pumpOfHit;
    long pumps = 0;
    for (char e : full.events) {
      if (e == 'P') ++pumps;
      if (e == 'H') pumpOfHit.push_back(pumps);
    }
    for (long k = 1; k <= full.pumps; ++k) {
      Recorder rec;
      rec.stopAtPump = k;
      const Outcome out = RunSearch(v, space, r, kModules, 0x3FF, 1 << 20, &rec);
      Hits want;
      for (size_t h = 0; h < all.hits.size(); ++h)
        if (pumpOfHit[h] < k) want.push_back(all.hits[h]);
      EXPECT_EQ(rec.pumps, k) << Name(v) << " stopped at pump " << k;
      EXPECT_EQ(out.hits, want) << Name(v) << " stopped at pump " << k;
      EXPECT_EQ(out.count, want.size()) << Name(v) << " stopped at pump " << k;
    }
  }
}

// A stop requested while the walk runs (here at the first region's progress
// report) ends the plain and optimizing walks in that region; the super fast
// walk neither pumps nor reads the flag and finds every hit.
TEST(SearchWalk, SuperFastNeitherPumpsNorStops) {
  FakeAddressSpace space = Layout();
  space.Put(0x00500010, "xy");
  space.Put(0x00700010, "xy");
  const SearchRequest r = Req("xy", 0x00500000, 0x00800000);
  for (Variant v : {Variant::Plain, Variant::Optimized, Variant::SuperFast}) {
    Recorder rec;
    rec.stopAtProgress = 1;
    const Outcome out = RunSearch(v, space, r, kModules, 0x3FF, 1 << 20, &rec);
    if (v == Variant::SuperFast) {
      EXPECT_THAT(out.hits, ElementsAre(0x00500010, 0x00700010));
      EXPECT_EQ(rec.pumps, 0);
      EXPECT_THAT(rec.progress, ElementsAre(0x00500000, 0x00700000)) << "every region that qualifies";
    } else {
      EXPECT_THAT(out.hits, IsEmpty()) << Name(v);
      EXPECT_THAT(rec.progress, ElementsAre(0x00500000)) << Name(v);
    }
  }
}

TEST(SearchWalk, CandidatesReportedOnlyWithDetails) {
  FakeAddressSpace space = Layout();
  space.Put(0x00500010, "xa");
  space.Put(0x00500020, "xy");
  SearchRequest r = Req("xy", 0x00500000, 0x00501000);
  Recorder quiet, detailed;
  RunSearch(Variant::Plain, space, r, kModules, 0x3FF, 1 << 20, &quiet);
  EXPECT_THAT(quiet.candidates, IsEmpty());
  r.ShowDetails = true;
  RunSearch(Variant::Plain, space, r, kModules, 0x3FF, 1 << 20, &detailed);
  EXPECT_THAT(detailed.candidates, ElementsAre(0x00500010, 0x00500020));
}

// A huge sparse 64-bit space: the plain walk steps over free and reserved
// regions at once, keeps the offset of its start address and ends at the
// highest address the process can have.
TEST(SearchWalk64, PlainOverTheWholeUserSpaceEndsQuickly) {
  constexpr uint64_t kHighest = 0x00007FFFFFFEFFFF;
  FakeAddressSpace space(kAddress64);
  space.SetHighestAddress(kHighest);
  space.AddCommitted(0x10000, 0x3000);
  space.AddRegion(0x20000000, 0x100000000, kMemReserve, 0);
  space.AddCommitted(0x120000000, 0x2000);
  space.AddCommitted(0x7FF012340000, 0x2000, kPageExecuteReadWrite);
  space.AddCommitted(kHighest + 1, 0x10000);  // above the highest address: never read
  space.Put(0x10FF0, "needle");
  space.Put(0x120001000, "needle");
  space.Put(0x7FF012340800, "needle");
  space.Put(kHighest + 0x100, "needle");
  for (uint64_t start : {uint64_t{0}, uint64_t{0x10}}) {
    Recorder rec;
    const Outcome out =
        RunSearch(Variant::Plain, space, Req("needle", start, kAddress64.mask), {}, 0x3FF, 1 << 20, &rec);
    EXPECT_THAT(out.hits, ElementsAre(0x10FF0, 0x120001000, 0x7FF012340800)) << start;
    EXPECT_LT(space.queries, 100) << start;
    for (uint64_t a : rec.progress) EXPECT_EQ(a % 0x1000, start) << std::hex << a;
    for (uint64_t a : space.queried) EXPECT_LE(a, kHighest) << std::hex << a;
    space.queries = 0;
    space.queried.clear();
  }
}

// Every variant ends at the highest address, whatever the finish and the
// modules say.
TEST(SearchWalk64, NothingAboveTheHighestAddressIsRead) {
  FakeAddressSpace space(kAddress64);
  space.SetHighestAddress(0x7FFFFFFF);
  space.AddCommitted(0x10000, 0x1000);
  space.AddCommitted(0x80000000, 0x1000);
  space.Put(0x10100, "needle");
  space.Put(0x80000100, "needle");
  const ModuleList modules{{0x10000, 0x1000, "a.dll"}, {0x80000000, 0x1000, "b.dll"}};
  for (int mode : {kAllMemory, kOnlyModules, kWithoutModules}) {
    for (Variant v : {Variant::Plain, Variant::Optimized, Variant::SuperFast}) {
      space.queried.clear();
      const Outcome out = RunSearch(v, space, Req("needle", 0, kAddress64.mask, mode), modules);
      const Hits want = mode == kWithoutModules ? Hits{} : Hits{0x10100};
      EXPECT_EQ(out.hits, want)
          << Name(v) << " mode " << mode;
      for (uint64_t a : space.queried) EXPECT_LE(a, 0x7FFFFFFFu) << Name(v) << " mode " << mode;
    }
  }
}

// Queries that keep failing end the walk instead of stepping page by page
// through a 64-bit space.
TEST(SearchWalk64, ARunOfFailedQueriesEndsTheWalk) {
  FakeAddressSpace space(kAddress64);
  space.AddCommitted(0x10000, 0x1000);
  space.Put(0x10100, "needle");
  space.FailQueriesFrom(0x11000);
  const ModuleList modules{{0x10000, 0x7FF000000000, "huge.dll"}};
  for (int mode : {kAllMemory, kOnlyModules}) {
    for (Variant v : {Variant::Plain, Variant::Optimized, Variant::SuperFast}) {
      space.queries = 0;
      const Outcome out = RunSearch(v, space, Req("needle", 0x10000, kAddress64.mask, mode), modules);
      EXPECT_THAT(out.hits, ElementsAre(0x10100)) << Name(v);
      EXPECT_LE(space.queries, kFailedQueryRun + 2) << Name(v) << " mode " << mode;
    }
  }
}

// A region far larger than the pieces: reads stay bounded, values across
// piece boundaries and at the region's end are found, in order.
TEST(SearchPieces, RegionLargerThanAnyBuffer) {
  constexpr uint64_t kBase = 0x10000000, kSize = uint64_t{16} << 20;
  constexpr size_t kPiece = size_t{64} << 10;
  FakeAddressSpace space(kAddress32);
  space.AddCommitted(kBase, kSize);
  space.AddCommitted(kBase + kSize, 0x1000);
  const Hits want{kBase, kBase + kPiece - 3, kBase + 5 * kPiece - 8, kBase + kSize / 2 + 1,
                  kBase + kSize - 4};
  for (uint64_t a : want) space.Put(a, "needle!!");
  const ModuleList modules{{kBase, kSize + 0x1000, "big.dll"}};
  for (Variant v : {Variant::Plain, Variant::Optimized, Variant::SuperFast}) {
    space.largestRead = 0;
    SearchRequest r = Req("needle!!", kBase, kBase + kSize);
    const Outcome out = RunSearch(v, space, r, modules, 0x3FF, kPiece);
    EXPECT_THAT(out.hits, ElementsAreArray(want)) << Name(v);
    EXPECT_LE(space.largestRead, kPiece + 7) << Name(v);
  }
}

}  // namespace
}  // namespace ts::test
