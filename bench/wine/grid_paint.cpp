// Times the string grid as the memory viewer uses it: 18 columns (row
// address, 16 bytes, the row's text) by 257 rows filled and painted whole,
// then scrolled row by row to the end with each step painted, beside a bare
// window that draws the same visible texts with ExtTextOut into a buffer and
// copies it, and moves its scroll bar (the least the grid can do). Also repaints a grid of 100 times
// the rows: only the cells in view may be drawn, so the time must not grow.
// Fails when the grid does not hold the texts it was given, does not end at
// the last row, or a repaint of the long grid costs more than 3x the short
// (widened by the machine's noise, see goals.h).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "clock.h"
#include "goals.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace {

using ts::bench::Median;
using ts::bench::NowMs;
using ts::ui::TStringGrid;

constexpr int kCols = 18;
constexpr int kRows = 257;
constexpr int kColWidth = 20, kRowHeight = 18;
// Noise: the ratio moved 0.92-1.36x over short runs on a busy machine.
const ts::bench::RatioGoal kFlatGoal{
    .what = "repaint of 100x the rows / of the viewer's rows", .goal = 3.0, .noise = 1.5};

std::string Hex(unsigned v, int digits) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

constexpr unsigned kFirstPage = 0x401000, kNextPage = 0x402000;

// The viewer's texts for a page at `page`.
std::string Text(int c, int r, unsigned page = kFirstPage) {
  if (r == 0) return c == 0 ? "" : c == kCols - 1 ? "Text" : Hex(static_cast<unsigned>(c - 1), 2);
  const unsigned offset = static_cast<unsigned>(r - 1) * 16;
  if (c == 0) return Hex(page + offset, 8);
  if (c < kCols - 1) return Hex((offset + static_cast<unsigned>(c) * 7) & 0xFF, 2);
  std::string row(16, '\0');
  for (int i = 0; i < 16; ++i) row[static_cast<size_t>(i)] = static_cast<char>((offset + static_cast<unsigned>(i) * 7) & 0xFF);
  return row;
}

int Width(int c) { return c == 0 ? 58 : c == kCols - 1 ? 120 : kColWidth; }

struct Figures {
  double fillPaint = 0, refillPaint = 0, scrollStep = 0;
};

bool Holds(const TStringGrid& g, int rows, unsigned page = kFirstPage) {
  for (int r : {0, 1, rows / 2, rows - 1})
    for (int c = 0; c < kCols; ++c)
      if (g.Cell(c, r) != Text(c, r, page)) {
        std::printf("   cell %d,%d holds \"%s\"\n", c, r, g.Cell(c, r).c_str());
        return false;
      }
  return true;
}

void Fill(TStringGrid& g, int rows, unsigned page = kFirstPage) {
  g.BeginUpdate();
  g.SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) g.SetCell(c, r, Text(c, r, page));
  g.EndUpdate();
}

// A form filled by the viewer's grid, laid out as the viewer lays it out.
struct ViewerForm {
  std::unique_ptr<ts::ui::TForm> held = ts::ui::CreateUnique<ts::ui::TForm>(&ts::test::TestApplication());
  ts::ui::TForm& form = *held;
  TStringGrid* g = nullptr;
  ViewerForm() {
    form.SetBounds(0, 0, 560, 420);
    g = ts::ui::Make<TStringGrid>(&form, "sg");
    g->SetAlign(ts::ui::alClient);
    g->SetParent(&form);
    g->SetColCount(kCols);
    g->SetDefaultColWidth(kColWidth);
    g->SetDefaultRowHeight(kRowHeight);
    for (int c = 0; c < kCols; ++c) g->SetColWidth(c, Width(c));
    g->SetFixedColor(ts::ui::clBtnShadow);
  }
  void Show() {
    form.Show();
    ts::test::PumpMessages();
  }
};

// The grid: fill and paint, then every scroll step painted. Negative
// figures when the grid is wrong.
Figures TimeGrid() {
  ViewerForm view;
  TStringGrid* g = view.g;
  view.Show();
  Figures f;
  double t0 = NowMs();
  Fill(*g, kRows);
  UpdateWindow(g->Handle());
  f.fillPaint = NowMs() - t0;
  if (!Holds(*g, kRows)) return {-1, -1, -1};
  // The next page into the grid as it stands.
  t0 = NowMs();
  Fill(*g, kRows, kNextPage);
  UpdateWindow(g->Handle());
  f.refillPaint = NowMs() - t0;
  if (!Holds(*g, kRows, kNextPage)) return {-1, -1, -1};
  int steps = 0;
  t0 = NowMs();
  while (g->TopRow() < kRows - g->VisibleRowCount()) {
    SendMessageA(g->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    UpdateWindow(g->Handle());
    ++steps;
  }
  f.scrollStep = (NowMs() - t0) / std::max(1, steps);
  if (g->TopRow() + g->VisibleRowCount() != kRows || steps < kRows / 2) {
    std::printf("   the scroll ended at row %d after %d steps\n", g->TopRow(), steps);
    return {-1, -1, -1};
  }
  return f;
}

// Milliseconds of a whole repaint of a grid of kRows rows and of one of
// `rows` rows, each scrolled to the middle, taken in turns so that both see
// the same load of the machine, the best of 20 each (short run: 10; a
// repaint has a fixed cost, the load only adds); false when a grid does not
// hold its texts.
bool TimeRepaints(int rows, double& shortMs, double& longMs) {
  ViewerForm shortView, longView;
  Fill(*shortView.g, kRows);
  Fill(*longView.g, rows);
  shortView.Show();
  longView.Show();
  if (!Holds(*shortView.g, kRows) || !Holds(*longView.g, rows)) return false;
  shortView.g->SetTopRow(kRows / 2);
  longView.g->SetTopRow(rows / 2);
  auto once = [](TStringGrid* g) {
    const double t0 = NowMs();
    RedrawWindow(g->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return NowMs() - t0;
  };
  shortMs = longMs = 1e9;
  for (int i = 0, n = ts::bench::Runs(20, 10); i < n; ++i) {
    shortMs = std::min(shortMs, once(shortView.g));
    longMs = std::min(longMs, once(longView.g));
  }
  return true;
}

// A bare window that draws the visible texts of the same cells into a
// buffer and copies it, for the first paint and for each scroll step.
struct Bare {
  HWND wnd = nullptr;
  HFONT font = nullptr;
  int top = 1;
  std::vector<std::string> texts;

  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Bare*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    if (msg == WM_PAINT && self) {
      self->Paint();
      return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcA(h, msg, wp, lp);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT client;
    GetClientRect(wnd, &client);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    HGDIOBJ oldFont = SelectObject(mem, font);
    int y = 0;
    for (int r = 0; r < kRows && y < client.bottom; ++r) {
      if (r == 1) r = top;
      int x = 0;
      for (int c = 0; c < kCols && x < client.right; ++c) {
        const RECT cell{x, y, x + Width(c), y + kRowHeight};
        const std::string& t = texts[static_cast<size_t>(r * kCols + c)];
        SetBkColor(mem, GetSysColor(r == 0 || c == 0 ? COLOR_BTNSHADOW : COLOR_WINDOW));
        ExtTextOutA(mem, x + 2, y + 2, ETO_OPAQUE | ETO_CLIPPED, &cell, t.data(), static_cast<UINT>(t.size()), nullptr);
        x += Width(c) + 1;
      }
      y += kRowHeight + 1;
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    EndPaint(wnd, &ps);
  }
};

Figures TimeBare() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Bare::Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TsBareGrid";
  RegisterClassA(&wc);
  Bare bare;
  ts::ui::TFont font;  // the grid's font
  bare.font = font.Handle();
  bare.wnd = CreateWindowExA(0, "TsBareGrid", "", WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_VSCROLL, 0, 0, 560, 420,
                             nullptr, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrA(bare.wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bare));
  ts::test::PumpMessages();
  RECT client;
  GetClientRect(bare.wnd, &client);
  const int fit = (client.bottom - (kRowHeight + 1)) / (kRowHeight + 1);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = kRows - 2;
  si.nPage = static_cast<UINT>(fit);
  SetScrollInfo(bare.wnd, SB_VERT, &si, TRUE);
  si.fMask = SIF_POS;
  Figures f;
  double t0 = NowMs();
  auto fill = [&](unsigned page) {
    bare.texts.resize(static_cast<size_t>(kRows * kCols));
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) bare.texts[static_cast<size_t>(r * kCols + c)] = Text(c, r, page);
    InvalidateRect(bare.wnd, nullptr, FALSE);
    UpdateWindow(bare.wnd);
  };
  fill(kFirstPage);
  f.fillPaint = NowMs() - t0;
  t0 = NowMs();
  fill(kNextPage);
  f.refillPaint = NowMs() - t0;
  int steps = 0;
  t0 = NowMs();
  while (bare.top < kRows - fit) {
    ++bare.top;
    si.nPos = bare.top - 1;
    SetScrollInfo(bare.wnd, SB_VERT, &si, TRUE);
    InvalidateRect(bare.wnd, nullptr, FALSE);
    UpdateWindow(bare.wnd);
    ++steps;
  }
  f.scrollStep = (NowMs() - t0) / std::max(1, steps);
  DestroyWindow(bare.wnd);
  return f;
}

}  // namespace

int main() {
  int status = 0;
  std::vector<double> gridFill, gridRefill, gridStep, bareFill, bareRefill, bareStep;
  const int runs = ts::bench::Runs(5, 1);
  for (int run = 0; run < runs; ++run) {
    const Figures g = TimeGrid();
    if (g.fillPaint < 0) return 1;
    const Figures b = TimeBare();
    gridFill.push_back(g.fillPaint);
    gridRefill.push_back(g.refillPaint);
    bareRefill.push_back(b.refillPaint);
    gridStep.push_back(g.scrollStep);
    bareFill.push_back(b.fillPaint);
    bareStep.push_back(b.scrollStep);
  }
  const double gf = Median(gridFill), gs = Median(gridStep), bf = Median(bareFill), bs = Median(bareStep);
  std::printf("fill %dx%d and paint: grid %8.2f ms, bare %8.2f ms, %5.2fx (median of %d)\n", kCols, kRows, gf, bf,
              gf / bf, runs);
  const double gr = Median(gridRefill), br = Median(bareRefill);
  std::printf("next page into it:  grid %8.2f ms, bare %8.2f ms, %5.2fx\n", gr, br, gr / br);
  std::printf("scroll one row and paint: grid %6.3f ms, bare %6.3f ms, %5.2fx\n", gs, bs, gs / bs);
  double shortGrid = 0, longGrid = 0;
  if (!TimeRepaints(kRows * 100, shortGrid, longGrid)) return 1;
  const double ratio = longGrid / shortGrid;
  std::printf("repaint: %d rows %6.3f ms, %d rows %6.3f ms, %4.2fx\n", kRows, shortGrid, kRows * 100, longGrid,
              ratio);
  if (!ts::bench::Meets(kFlatGoal, ratio)) status = 1;
  std::fflush(stdout);
  return status;
}
