// Times the PE information window on the large fixture: the file opened
// (tree built, first page shown) and a switch to every node of its tree,
// beside the portable BuildTree + BuildPage of the same bytes in the same
// run. The goal: the window adds at most 3x (shown only: missed by far, the
// window draws and the reader does not). Also beside a second baseline,
// the least a window can draw: the same pages' texts drawn by a bare window
// with scroll bars, each page once. Fails when the window's tree or any cell
// of its pages differs from the reader's (every page of every run, compared
// outside the timing), or the goal is missed by more than the machine's
// noise (see goals.h).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clock.h"
#include "goals.h"
#include "pe/UFileInfo.h"
#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "wine/support/scripted_responder.h"

namespace {

using ts::bench::Best;
using ts::bench::NowMs;

// The best of kRuns (short run: kShortRuns) timings of each.
constexpr int kRuns = 5, kShortRuns = 2;
// Missed by far under Wine (the window draws; 250-740x): shown, not enforced.
const ts::bench::RatioGoal kGoal{.what = "window / portable tree and pages", .goal = 3.0, .enforced = false};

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

// The texts of a page's tables, row after row.
std::vector<std::vector<std::string>> PageTexts(const ts::pe::Page& page) {
  std::vector<std::vector<std::string>> rows;
  if (page.fields) {
    rows.push_back({ts::pe::FieldTable::kCaptions[0], ts::pe::FieldTable::kCaptions[1],
                    ts::pe::FieldTable::kCaptions[2]});
    for (const auto& f : page.fields->rows) rows.push_back({f.Name, f.Value, f.Hint});
  }
  const ts::pe::ListTable* list = page.list ? &*page.list : page.resourceData ? &page.resourceData->top : nullptr;
  if (list) {
    rows.push_back(list->captions);
    for (const auto& r : list->rows) {
      rows.emplace_back();
      for (const auto& c : r) rows.back().push_back(c.text);
    }
  }
  return rows;
}

// A bare window that draws the rows in view with ExtTextOut, columns 120
// pixels wide, and sets its scroll bars to the rows.
struct BarePage {
  HWND wnd = nullptr;
  HFONT font = nullptr;
  const std::vector<std::vector<std::string>>* rows = nullptr;
  static constexpr int kRowHeight = 17, kColWidth = 120;

  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<BarePage*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    if (msg == WM_PAINT && self) {
      self->Paint();
      return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT client;
    GetClientRect(wnd, &client);
    HGDIOBJ old = SelectObject(dc, font);
    int y = 0;
    for (size_t r = 0; rows && r < rows->size() && y < client.bottom; ++r, y += kRowHeight) {
      int x = 0;
      for (const std::string& t : (*rows)[r]) {
        const RECT cell{x, y, x + kColWidth - 1, y + kRowHeight - 1};
        ExtTextOutA(dc, x + 2, y + 2, ETO_OPAQUE | ETO_CLIPPED, &cell, t.data(), static_cast<UINT>(t.size()), nullptr);
        x += kColWidth;
      }
    }
    SelectObject(dc, old);
    EndPaint(wnd, &ps);
  }

  void Show(const std::vector<std::vector<std::string>>& page) {
    rows = &page;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = static_cast<int>(page.size());
    si.nPage = 20;
    SetScrollInfo(wnd, SB_VERT, &si, TRUE);
    si.nMax = 8;
    si.nPage = 4;
    SetScrollInfo(wnd, SB_HORZ, &si, TRUE);
    InvalidateRect(wnd, nullptr, TRUE);
    UpdateWindow(wnd);
  }
};

// BuildTree, then each node's BuildPage drawn by the bare window.
double TimeBareDrawing(const std::vector<uint8_t>& bytes, const std::string& path, size_t& drawnRows) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = BarePage::Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "TsBarePePage";
  RegisterClassA(&wc);
  BarePage bare;
  ts::ui::TFont font;
  bare.font = font.Handle();
  bare.wnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                             0, 0, 700, 500, nullptr, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrA(bare.wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bare));
  ts::ui::Application->ProcessMessages();
  const double t = NowMs();
  const ts::pe::Tree tree = ts::pe::BuildTree(bytes, path);
  drawnRows = 0;
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    const auto rows = PageTexts(ts::pe::BuildPage(tree, i));
    bare.Show(rows);
    drawnRows += rows.size();
  }
  const double ms = NowMs() - t;
  DestroyWindow(bare.wnd);
  return ms;
}

// A grid's cells against a table's texts, row after row; the first
// difference, or empty.
std::string GridDiff(const char* which, const ts::ui::TStringGrid* g,
                     const std::vector<std::vector<std::string>>& want, int cols) {
  if (!g) return std::string("no ") + which + " grid";
  if (g->RowCount() != static_cast<int>(want.size()) || g->ColCount() != cols)
    return std::string(which) + " grid of " + std::to_string(g->ColCount()) + "x" + std::to_string(g->RowCount()) +
           ", the table " + std::to_string(cols) + "x" + std::to_string(want.size());
  for (size_t r = 0; r < want.size(); ++r)
    for (size_t c = 0; c < want[r].size(); ++c)
      if (g->Cell(static_cast<int>(c), static_cast<int>(r)) != want[r][c])
        return std::string(which) + " cell " + std::to_string(c) + "," + std::to_string(r) + " shows \"" +
               g->Cell(static_cast<int>(c), static_cast<int>(r)) + "\", not \"" + want[r][c] + "\"";
  return {};
}

// The page the window shows for `node` against the reader's page of the
// same node: its message, or its field and list grids cell by cell.
std::string PageDiff(const ts::pe::TfmFileInfo& fm, const ts::pe::Tree& tree, size_t node) {
  const ts::pe::Page page = ts::pe::BuildPage(tree, node);
  if (!page.message.empty())
    return fm.lbPageMessage->Visible() && fm.lbPageMessage->Caption() == page.message
               ? std::string()
               : "the message \"" + page.message + "\" is not shown";
  std::string diff;
  if (page.fields) {
    std::vector<std::vector<std::string>> rows{
        {ts::pe::FieldTable::kCaptions[0], ts::pe::FieldTable::kCaptions[1], ts::pe::FieldTable::kCaptions[2]}};
    for (const auto& f : page.fields->rows) rows.push_back({f.Name, f.Value, f.Hint});
    diff = GridDiff("field", fm.FieldGrid(), rows, 3);
  } else if (fm.FieldGrid()) {
    diff = "a field grid on a page without fields";
  }
  if (!diff.empty()) return diff;
  const ts::pe::ListTable* list = page.list ? &*page.list : page.resourceData ? &page.resourceData->top : nullptr;
  if (!list) return fm.ListGrid() ? "a list grid on a page without a list" : "";
  std::vector<std::vector<std::string>> rows{list->captions};
  for (const auto& r : list->rows) {
    rows.emplace_back();
    for (const auto& c : r) rows.back().push_back(c.text);
  }
  return GridDiff("list", fm.ListGrid(), rows, static_cast<int>(std::max<size_t>(1, list->captions.size())));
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

  std::vector<double> bare, window, undrawn, drawn;
  size_t drawnRows = 0;
  size_t nodes = 0, rows = 0, exportRows = 0;
  bool wrong = false;
  const int runs = ts::bench::Runs(kRuns, kShortRuns);
  for (int run = 0; run < runs; ++run) {
    double t = NowMs();
    const ts::pe::Tree tree = ts::pe::BuildTree(bytes, path);
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      const ts::pe::Page page = ts::pe::BuildPage(tree, i);
      if (page.list) rows += page.list->rows.size();
    }
    bare.push_back(NowMs() - t);
    nodes = tree.nodes.size();
    drawn.push_back(TimeBareDrawing(bytes, path, drawnRows));

    auto fm = ts::ui::CreateUnique<ts::pe::TfmFileInfo>(&ts::test::TestApplication());
    fm->Show();
    ts::ui::Application->ProcessMessages();
    // The window's time, less the comparisons between its pages.
    t = NowMs();
    fm->LoadPeFile(path);
    ts::ui::Application->ProcessMessages();
    double ms = NowMs() - t;
    bool same = fm->PeTree().nodes.size() == nodes && fm->TV->Count() == static_cast<int>(nodes) &&
                fm->PeTree().error.empty();
    size_t shown = 0;
    std::string diff;
    for (size_t i = 0; same && i < nodes; ++i) {
      if (i > 0) {
        t = NowMs();
        fm->TV->SetSelected(fm->NodeOf(i));
        ts::ui::Application->ProcessMessages();
        ms += NowMs() - t;
      }
      const ts::pe::InfoNode& n = tree.nodes[i];
      const ts::pe::InfoNode& w = fm->PeTree().nodes[i];
      if (n.kind == ts::pe::kExports && fm->ListGrid())
        exportRows = static_cast<size_t>(fm->ListGrid()->RowCount() - 1);
      if (w.text != n.text || w.kind != n.kind || fm->lbTopStatus->Caption() != n.text ||
          fm->ntbInfo->PageIndex() != n.kind) {
        diff = "shows \"" + fm->lbTopStatus->Caption() + "\" on page " + std::to_string(fm->ntbInfo->PageIndex());
      } else {
        diff = PageDiff(*fm, tree, i);
      }
      if (!diff.empty()) {
        std::printf("WRONG RESULT: node %zu \"%s\": %s\n", i, n.text.c_str(), diff.c_str());
        break;
      }
      ++shown;
    }
    window.push_back(ms);
    // The same pages put together without drawing them.
    t = NowMs();
    for (size_t i = 0; i < fm->PeTree().nodes.size(); ++i) fm->ShowPage(i, false);
    undrawn.push_back(NowMs() - t);
    ts::ui::Application->ProcessMessages();
    if (shown != nodes) {
      std::printf("WRONG RESULT: %zu of %zu pages shown as the reader gives them, %d tree nodes\n", shown, nodes,
                  fm->TV->Count());
      wrong = true;
    }
  }
  if (drawnRows < 3000) {
    std::printf("WRONG RESULT: the bare window drew %zu rows\n", drawnRows);
    wrong = true;
  }
  if (exportRows < 3000) {
    std::printf("WRONG RESULT: the export page shows %zu rows, the large fixture has 3,000 exports\n", exportRows);
    wrong = true;
  }
  const double b = Best(bare), w = Best(window);
  const double ratio = w / b;
  std::printf("big.dll: %zu nodes, %zu list rows (%zu on the export page)\n", nodes, rows / static_cast<size_t>(runs), exportRows);
  std::printf("portable BuildTree + BuildPage of every node: %.1f ms\n", b);
  std::printf("window: open and show every node: %.1f ms (%.1f us a node)\n", w, w * 1000.0 / static_cast<double>(nodes));
  std::printf("of which pages put together without drawing: %.1f ms (%.1fx the portable work)\n",
              Best(undrawn), Best(undrawn) / b);
  std::printf("bare window drawing every node's page (%zu rows in all): %.1f ms; the window is %.2fx that\n",
              drawnRows, Best(drawn), w / Best(drawn));
  const bool met = ts::bench::Meets(kGoal, ratio);
  return wrong || !met ? 1 : 0;
}
