#include "wine/support/layout_check.h"

#include <commctrl.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/wide_text.h"
#include "ui/grids.h"

namespace ts::test {
namespace {

std::string ClassOf(HWND h) {
  wchar_t buf[128] = {};
  ::GetClassNameW(h, buf, 128);
  return platform::FromWide(buf);
}

struct Walk {
  HWND form;
  LayoutRecord* record;
};

BOOL CALLBACK RecordChild(HWND h, LPARAM lp) {
  auto* walk = reinterpret_cast<Walk*>(lp);
  PlacedWindow w{};
  w.hwnd = h;
  w.parent = ::GetParent(h);
  ui::TWinControl* c = ui::TWinControl::FromHandle(h);
  w.name = c && !c->Name().empty() ? c->Name() : ClassOf(h);
  ::GetWindowRect(h, &w.rect);
  ::MapWindowPoints(nullptr, walk->form, reinterpret_cast<POINT*>(&w.rect), 2);
  w.visible = ::IsWindowVisible(h) != FALSE;
  if (ClassOf(h) == "SysListView32") {
    const HWND header = reinterpret_cast<HWND>(::SendMessageW(h, LVM_GETHEADER, 0, 0));
    const int n = header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < n; ++i) w.columns.push_back(static_cast<int>(::SendMessageW(h, LVM_GETCOLUMNWIDTH, i, 0)));
  }
  walk->record->windows.push_back(std::move(w));
  return TRUE;
}

}  // namespace

LayoutRecord RecordLayout(ui::TForm& form) {
  LayoutRecord record{};
  RECT r{};
  ::GetClientRect(form.Handle(), &r);
  record.client = {r.right, r.bottom};
  Walk walk{form.Handle(), &record};
  ::EnumChildWindows(form.Handle(), RecordChild, reinterpret_cast<LPARAM>(&walk));
  return record;
}

std::string LayoutText(const LayoutRecord& record) {
  std::ostringstream out;
  out << "client " << record.client.cx << " " << record.client.cy << "\n";
  for (const PlacedWindow& w : record.windows) {
    out << w.name << " " << ClassOf(w.hwnd) << " " << w.rect.left << " " << w.rect.top << " " << w.rect.right << " "
        << w.rect.bottom << (w.visible ? "" : " hidden");
    for (int c : w.columns) out << " " << c;
    out << "\n";
  }
  return out.str();
}

}  // namespace ts::test

namespace ts::test {
namespace {

std::wstring TextOf(HWND h) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(h)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text's extent in the window's font, broken into lines at `width`
// when `wrap`.
SIZE TextExtent(HWND h, const std::wstring& text, int width, bool wrap) {
  HDC dc = ::GetDC(h);
  auto font = reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0));
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, width, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
  ::SelectObject(dc, old);
  ::ReleaseDC(h, dc);
  return {r.right - r.left, r.bottom - r.top};
}

int TextHeight(HWND h, HFONT font) {
  HDC dc = ::GetDC(h);
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(h, dc);
  return tm.tmHeight;
}

bool OwnVisible(HWND h) { return (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

bool Overlap(const RECT& a, const RECT& b) {
  RECT both;
  return ::IntersectRect(&both, &a, &b) != FALSE;
}

std::string RectText(const RECT& r) {
  std::ostringstream out;
  out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return out.str();
}

void CheckText(const PlacedWindow& w, int dpi, std::vector<LayoutProblem>& out) {
  const std::string cls = ClassOf(w.hwnd);
  const std::wstring text = TextOf(w.hwnd);
  if (text.empty() || (cls != "Static" && cls != "Button")) return;
  const LONG style = ::GetWindowLongW(w.hwnd, GWL_STYLE);
  RECT client;
  ::GetClientRect(w.hwnd, &client);
  int room = client.right, height = client.bottom;
  bool wrap = false;
  if (cls == "Static") {
    const LONG kind = style & SS_TYPEMASK;
    if (kind != SS_LEFT && kind != SS_RIGHT && kind != SS_CENTER && kind != SS_LEFTNOWORDWRAP) return;
    wrap = kind != SS_LEFTNOWORDWRAP;
  } else {
    const LONG kind = style & BS_TYPEMASK;
    const auto scaled = [dpi](int v) { return ::MulDiv(v, dpi, 96); };
    if (kind == BS_GROUPBOX) {
      room -= scaled(16);  // the caption stands in the frame, a margin each side
      height = room > 0 ? client.bottom : 0;
    } else if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON ||
               kind == BS_3STATE || kind == BS_AUTO3STATE) {
      room -= scaled(13) + scaled(3);  // the box and the gap after it
      wrap = (style & BS_MULTILINE) != 0;
    } else if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
      room -= 2 * scaled(2);  // the frame
      wrap = (style & BS_MULTILINE) != 0;
    } else {
      return;
    }
  }
  const SIZE need = TextExtent(w.hwnd, text, std::max(room, 1), wrap);
  const bool clipped = need.cx > room || (wrap ? need.cy > height : false);
  if (clipped) {
    std::ostringstream d;
    d << "text \"" << platform::FromWide(text) << "\" needs " << need.cx << "x" << need.cy << ", room " << room << "x"
      << height;
    out.push_back({"clipped " + w.name, d.str()});
  }
}

void CheckColumns(const PlacedWindow& w, int dpi, std::vector<LayoutProblem>& out) {
  const HWND header = reinterpret_cast<HWND>(::SendMessageW(w.hwnd, LVM_GETHEADER, 0, 0));
  if (!header) return;
  for (size_t i = 0; i < w.columns.size(); ++i) {
    wchar_t buf[256] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buf;
    item.cchTextMax = 256;
    ::SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    const std::wstring text = buf;
    if (text.empty()) continue;
    // The header's own margins: 6 pixels each side at 96 DPI.
    const int need = TextExtent(header, text, 1, false).cx + 2 * ::MulDiv(6, dpi, 96);
    if (need > w.columns[i]) {
      std::ostringstream d;
      d << "column \"" << platform::FromWide(text) << "\" needs " << need << ", width " << w.columns[i];
      out.push_back({"clipped " + w.name + " column " + std::to_string(i), d.str()});
    }
  }
  // A row against the list's font.
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  if (::SendMessageW(w.hwnd, LVM_GETITEMCOUNT, 0, 0) > 0 &&
      ::SendMessageW(w.hwnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row))) {
    const int text = TextHeight(w.hwnd, reinterpret_cast<HFONT>(::SendMessageW(w.hwnd, WM_GETFONT, 0, 0)));
    if (row.bottom - row.top < text)
      out.push_back({"low rows " + w.name,
                     "row " + std::to_string(row.bottom - row.top) + ", text " + std::to_string(text)});
  }
}

}  // namespace

std::vector<LayoutProblem> CheckLayout(ui::TForm& form, const LayoutRecord* base) {
  const LayoutRecord now = RecordLayout(form);
  const int dpi = form.CurrentDpi();
  std::vector<LayoutProblem> out;
  for (const PlacedWindow& w : now.windows) {
    if (!OwnVisible(w.hwnd)) continue;
    CheckText(w, dpi, out);
    if (ClassOf(w.hwnd) == "SysListView32") CheckColumns(w, dpi, out);
    if (auto* grid = ui::As<ui::TStringGrid>(ui::TWinControl::FromHandle(w.hwnd))) {
      const int text = TextHeight(w.hwnd, grid->Font().Handle());
      if (grid->DefaultRowHeight() < text)
        out.push_back({"low rows " + w.name,
                       "row " + std::to_string(grid->DefaultRowHeight()) + ", text " + std::to_string(text)});
    }
    // Against the parent's client area, in the form's coordinates.
    RECT parent{};
    ::GetClientRect(w.parent, &parent);
    ::MapWindowPoints(w.parent, form.Handle(), reinterpret_cast<POINT*>(&parent), 2);
    RECT inside;
    ::IntersectRect(&inside, &w.rect, &parent);
    if (!::EqualRect(&inside, &w.rect) && !::IsRectEmpty(&w.rect))
      out.push_back({"outside " + w.name, RectText(w.rect) + " in " + RectText(parent)});
  }
  if (base) {
    for (size_t i = 0; i < now.windows.size(); ++i)
      for (size_t j = i + 1; j < now.windows.size(); ++j) {
        const PlacedWindow& a = now.windows[i];
        const PlacedWindow& b = now.windows[j];
        if (a.parent != b.parent || !OwnVisible(a.hwnd) || !OwnVisible(b.hwnd) || !Overlap(a.rect, b.rect)) continue;
        const auto at96 = [&](HWND h) -> const PlacedWindow* {
          for (const PlacedWindow& p : base->windows)
            if (p.hwnd == h) return &p;
          return nullptr;
        };
        const PlacedWindow* a96 = at96(a.hwnd);
        const PlacedWindow* b96 = at96(b.hwnd);
        if (a96 && b96 && Overlap(a96->rect, b96->rect)) continue;
        out.push_back({"overlap " + a.name + " " + b.name, RectText(a.rect) + " and " + RectText(b.rect)});
      }
  }
  return out;
}

std::string NewProblems(const std::vector<LayoutProblem>& now, const std::vector<LayoutProblem>& before) {
  std::set<std::string> known;
  for (const LayoutProblem& p : before) known.insert(p.key);
  std::string text;
  for (const LayoutProblem& p : now)
    if (!known.count(p.key)) text += p.key + ": " + p.detail + "\n";
  return text;
}

void SendDpiChanged(ui::TForm& form, int dpi, SIZE client96) {
  const HWND h = form.Handle();
  RECT frame, client;
  ::GetWindowRect(h, &frame);
  ::GetClientRect(h, &client);
  RECT suggested{frame.left, frame.top, frame.right + ::MulDiv(client96.cx, dpi, 96) - client.right,
                 frame.bottom + ::MulDiv(client96.cy, dpi, 96) - client.bottom};
  ::SendMessageW(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

}  // namespace ts::test
