#include "ui/message_hooks.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ts::ui {

namespace {

// Entries kept in the order added, each with its id.
template <class T>
class THookList {
 public:
  int Add(T item) {
    items_.emplace_back(++lastId_, std::move(item));
    return lastId_;
  }
  void Remove(int id) {
    std::erase_if(items_, [id](const auto& e) { return e.first == id; });
  }
  // Calls `ask` on each entry until one answers true. A copy is walked: an
  // entry may add or remove entries while it runs.
  template <class F>
  bool Any(F&& ask) const {
    if (items_.empty()) return false;
    const auto items = items_;
    return std::any_of(items.begin(), items.end(), [&](const auto& e) { return ask(e.second); });
  }

 private:
  std::vector<std::pair<int, T>> items_;
  int lastId_ = 0;
};

THookList<TMessageFilter>& Filters() {
  static THookList<TMessageFilter> list;
  return list;
}

THookList<TMenuItemPainter>& Painters() {
  static THookList<TMenuItemPainter> list;
  return list;
}

std::unordered_map<UINT, TRegisteredMessageHandler>& RegisteredHandlers() {
  static std::unordered_map<UINT, TRegisteredMessageHandler> map;
  return map;
}

HCURSOR g_cursorOverride = nullptr;

}  // namespace

int AddMessageFilter(TMessageFilter filter) { return Filters().Add(std::move(filter)); }
void RemoveMessageFilter(int id) { Filters().Remove(id); }
bool FilterMessage(MSG& msg) {
  return Filters().Any([&](const TMessageFilter& f) { return f(msg); });
}

void SetRegisteredMessageHandler(UINT msg, TRegisteredMessageHandler handler) {
  if (handler)
    RegisteredHandlers()[msg] = std::move(handler);
  else
    RegisteredHandlers().erase(msg);
}

bool HandleRegisteredMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg < 0xC000) return false;
  const auto& map = RegisteredHandlers();
  const auto it = map.find(msg);
  if (it == map.end()) return false;
  const TRegisteredMessageHandler handler = it->second;  // it may replace itself
  result = handler(h, wp, lp);
  return true;
}

int AddMenuItemPainter(TMenuItemPainter painter) { return Painters().Add(std::move(painter)); }
void RemoveMenuItemPainter(int id) { Painters().Remove(id); }
bool MeasureOwnerDrawnMenuItem(MEASUREITEMSTRUCT& mi) {
  return Painters().Any([&](const TMenuItemPainter& p) { return p.measure && p.measure(mi); });
}
bool DrawOwnerDrawnMenuItem(const DRAWITEMSTRUCT& di) {
  return Painters().Any([&](const TMenuItemPainter& p) { return p.draw && p.draw(di); });
}

void SetCursorOverride(HCURSOR cursor) { g_cursorOverride = cursor; }
HCURSOR CursorOverride() { return g_cursorOverride; }

}  // namespace ts::ui
