// Times the PE information window on the large fixture: the file opened
// (tree built, first page shown) and a switch to every node of its tree,
// beside the portable BuildTree + BuildPage of the same bytes in the same
// run. The goal: the window adds at most 3x. Fails when the window's tree or
// pages differ from the reader's.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clock.h"
#include "pe/UFileInfo.h"
#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "wine/support/scripted_responder.h"

namespace {

using ts::bench::Median;
using ts::bench::NowMs;

constexpr int kRuns = 5;
constexpr double kGoalRatio = 3.0;

// big.dll of the host build's fixtures: TS_PE_FIXTURE_DIR, else where the
// build puts it beside this program's build folder.
std::string FixturePath() {
  std::string dir;
  if (const char* env = std::getenv("TS_PE_FIXTURE_DIR"); env && *env) {
    dir = std::string("Z:") + env;
  } else {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    dir = self;
    dir = dir.substr(0, dir.find_last_of('\\')) + "\\..\\..\\..\\host\\tests\\fixtures\\pe";
  }
  for (char& c : dir)
    if (c == '/') c = '\\';
  return dir + "\\big.dll";
}

}  // namespace

int main() {
  ts::test::TestApplication();
  const std::string path = FixturePath();
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::printf("WRONG RESULT: no fixture file %s (build the host edition's pe_large_fixture)\n", path.c_str());
    return 1;
  }

  std::vector<double> bare, window, undrawn;
  size_t nodes = 0, rows = 0, exportRows = 0;
  bool wrong = false;
  for (int run = 0; run < kRuns; ++run) {
    double t = NowMs();
    const ts::pe::Tree tree = ts::pe::BuildTree(bytes, path);
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      const ts::pe::Page page = ts::pe::BuildPage(tree, i);
      if (page.list) rows += page.list->rows.size();
    }
    bare.push_back(NowMs() - t);
    nodes = tree.nodes.size();

    ts::pe::TfmFileInfo fm(&ts::test::TestApplication());
    fm.Show();
    ts::ui::Application->ProcessMessages();
    t = NowMs();
    fm.LoadPeFile(path);
    ts::ui::Application->ProcessMessages();
    size_t shown = fm.lbTopStatus->Caption() == fm.PeTree().nodes.at(0).text ? 1 : 0;
    for (size_t i = 1; i < fm.PeTree().nodes.size(); ++i) {
      fm.TV->SetSelected(fm.NodeOf(i));
      ts::ui::Application->ProcessMessages();
      const ts::pe::InfoNode& n = fm.PeTree().nodes[i];
      shown += fm.lbTopStatus->Caption() == n.text && fm.ntbInfo->PageIndex() == n.kind;
      if (n.kind == ts::pe::kExports) exportRows = static_cast<size_t>(fm.ListGrid()->RowCount() - 1);
    }
    window.push_back(NowMs() - t);
    // The same pages put together without drawing them.
    t = NowMs();
    for (size_t i = 0; i < fm.PeTree().nodes.size(); ++i) fm.ShowPage(i, false);
    undrawn.push_back(NowMs() - t);
    ts::ui::Application->ProcessMessages();
    if (fm.PeTree().nodes.size() != nodes || fm.TV->Count() != static_cast<int>(nodes) || shown != nodes ||
        !fm.PeTree().error.empty()) {
      std::printf("WRONG RESULT: %zu of %zu pages shown, %d tree nodes\n", shown, nodes, fm.TV->Count());
      wrong = true;
    }
  }
  if (exportRows < 3000) {
    std::printf("WRONG RESULT: the export page shows %zu rows, the large fixture has 3,000 exports\n", exportRows);
    wrong = true;
  }
  const double b = Median(bare), w = Median(window);
  const double ratio = w / b;
  std::printf("big.dll: %zu nodes, %zu list rows (%zu on the export page)\n", nodes, rows / kRuns, exportRows);
  std::printf("portable BuildTree + BuildPage of every node: %.1f ms\n", b);
  std::printf("window: open and show every node: %.1f ms (%.1f us a node)\n", w, w * 1000.0 / static_cast<double>(nodes));
  std::printf("of which pages put together without drawing: %.1f ms (%.1fx the portable work)\n",
              Median(undrawn), Median(undrawn) / b);
  std::printf("ratio %.2fx (goal <= %.1fx): %s\n", ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
  return wrong ? 1 : 0;
}
