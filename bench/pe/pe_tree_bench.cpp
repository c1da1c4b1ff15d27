// Tree and pages of the large PE fixtures (thousands of exports, imports and
// resources), in files/s and bytes/s of wall time, beside `objdump -p` on the
// same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_check.h"
#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "platform/mapped_file.h"
#include "pe/resource_data.h"

namespace {

std::string Fixture(const char* name) { return std::string(TS_PE_FIXTURE_DIR) + "/" + name; }

// Every node's page, and for resource data pages the view chosen for them;
// answers the number of list rows of all pages.
size_t BuildEveryPage(const ts::pe::Tree& tree) {
  size_t rows = 0;
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    ts::pe::Page page = ts::pe::BuildPage(tree, i);
    if (page.resourceData && page.resourceData->data) {
      const ts::pe::ResourceDataPage& d = *page.resourceData;
      benchmark::DoNotOptimize(
          ts::pe::ChooseResourceDataView(d.custom, d.typeName, d.typeId, d.parentText, *d.data));
    }
    if (page.list) rows += page.list->rows.size();
    benchmark::DoNotOptimize(page);
  }
  return rows;
}

// The large fixtures list TS_PE_LARGE_COUNT exports (big.dll) or imports
// (big.exe), and big.exe has as many resources, each a node: a build that
// stopped early or lost rows is wrong.
bool CheckParse(benchmark::State& state, const ts::pe::Tree& tree, size_t rows, const char* name) {
  const size_t nodes = std::string(name) == "big.exe" ? TS_PE_LARGE_COUNT : 1;
  return ts::bench::Check(state, tree.error.empty(), std::string(name) + ": " + tree.error) &&
         ts::bench::Check(state, rows >= TS_PE_LARGE_COUNT,
                          std::string(name) + ": " + std::to_string(rows) + " list rows, fewer than " +
                              std::to_string(TS_PE_LARGE_COUNT)) &&
         ts::bench::Check(state, tree.nodes.size() >= nodes,
                          std::string(name) + ": " + std::to_string(tree.nodes.size()) + " nodes, fewer than " +
                              std::to_string(nodes));
}

void TreeAndPages(benchmark::State& state, const char* name) {
  std::string path = Fixture(name);
  const auto view = ts::platform::MappedFile::OpenReadOnly(path);
  if (!ts::bench::Check(state, view.valid(), "cannot open " + path)) return;
  size_t nodes = 0;
  for (auto _ : state) {
    ts::pe::Tree tree = ts::pe::BuildTree(view.Bytes(), path);
    const size_t rows = BuildEveryPage(tree);
    nodes = tree.nodes.size();
    if (!CheckParse(state, tree, rows, name)) return;
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * view.Bytes().size());
}

// Opening the file is part of the work, as it is for objdump.
void OpenTreeAndPages(benchmark::State& state, const char* name) {
  std::string path = Fixture(name);
  size_t size = 0;
  for (auto _ : state) {
    auto view = ts::platform::MappedFile::OpenReadOnly(path);
    if (!ts::bench::Check(state, view.valid(), "cannot open " + path)) return;
    size = view.Bytes().size();
    ts::pe::Tree tree = ts::pe::BuildTree(view.Bytes(), path);
    view.reset();
    if (!CheckParse(state, tree, BuildEveryPage(tree), name)) return;
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

void ObjdumpBaseline(benchmark::State& state, const char* name) {
  std::string command = std::string(TS_I686_OBJDUMP) + " -p '" + Fixture(name) + "'";
  size_t bytes = 0;
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    char buf[65536];
    size_t got, out = 0;
    while (pipe && (got = fread(buf, 1, sizeof buf, pipe)) > 0) out += got;
    const int status = pipe ? pclose(pipe) : -1;
    if (!ts::bench::Check(state, status == 0 && out > 0,
                          command + ": exit status " + std::to_string(status) + ", " + std::to_string(out) + " bytes"))
      return;
    bytes += out;
  }
  const auto view = ts::platform::MappedFile::OpenReadOnly(Fixture(name));
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * view.Bytes().size());
  benchmark::DoNotOptimize(bytes);
}

BENCHMARK_CAPTURE(TreeAndPages, big_exe, "big.exe")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OpenTreeAndPages, big_exe, "big.exe")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjdumpBaseline, big_exe, "big.exe")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TreeAndPages, big_dll, "big.dll")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OpenTreeAndPages, big_dll, "big.dll")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjdumpBaseline, big_dll, "big.dll")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
TS_BENCHMARK_MAIN()
