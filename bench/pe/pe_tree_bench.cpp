// Tree and pages of the large PE fixtures (thousands of exports, imports and
// resources), in files/s and bytes/s of wall time, beside `objdump -p` on the
// same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "platform/mapped_file.h"
#include "pe/resource_data.h"

namespace {

std::string Fixture(const char* name) { return std::string(TS_PE_FIXTURE_DIR) + "/" + name; }

// Every node's page, and for resource data pages the view chosen for them.
void BuildEveryPage(const ts::pe::Tree& tree) {
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    ts::pe::Page page = ts::pe::BuildPage(tree, i);
    if (page.resourceData && page.resourceData->data) {
      const ts::pe::ResourceDataPage& d = *page.resourceData;
      benchmark::DoNotOptimize(
          ts::pe::ChooseResourceDataView(d.custom, d.typeName, d.typeId, d.parentText, *d.data));
    }
    benchmark::DoNotOptimize(page);
  }
}

void TreeAndPages(benchmark::State& state, const char* name) {
  std::string path = Fixture(name);
  const auto view = ts::platform::MappedFile::OpenReadOnly(path);
  if (!view) {
    state.SkipWithError("fixture missing");
    return;
  }
  size_t nodes = 0;
  for (auto _ : state) {
    ts::pe::Tree tree = ts::pe::BuildTree(view.Bytes(), path);
    BuildEveryPage(tree);
    nodes = tree.nodes.size();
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
    size = view.Bytes().size();
    ts::pe::Tree tree = ts::pe::BuildTree(view.Bytes(), path);
    view.reset();
    BuildEveryPage(tree);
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
    size_t got;
    while (pipe && (got = fread(buf, 1, sizeof buf, pipe)) > 0) bytes += got;
    if (pipe) pclose(pipe);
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
BENCHMARK_MAIN();
