#pragma once
// Where the toolkit's upper floors join the base without the base knowing
// them: filters the message loop asks before it dispatches a message (what a
// modeless dialog needs for its keys), handlers of registered messages that
// any toolkit window receives, the owner drawing of menu items, and a cursor
// that overrides every window's own (the screen's hourglass).
#include <windows.h>

#include <functional>

namespace ts::ui {

// True: the filter took the message and the loop neither translates nor
// dispatches it.
using TMessageFilter = std::function<bool(MSG& msg)>;
// Adds a filter, asked after those added before it; the id removes it.
int AddMessageFilter(TMessageFilter filter);
void RemoveMessageFilter(int id);
// Asks the filters in turn; true once one took the message.
bool FilterMessage(MSG& msg);

// Handles `msg` (a registered message, 0xC000 and up) for whichever toolkit
// window receives it; a second handler for the same message replaces the
// first, a null one removes it.
using TRegisteredMessageHandler = std::function<LRESULT(HWND h, WPARAM wp, LPARAM lp)>;
void SetRegisteredMessageHandler(UINT msg, TRegisteredMessageHandler handler);
// True when a handler took the message, with its result.
bool HandleRegisteredMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// Measures and draws the menu items (ODT_MENU) of owner-drawn menus; each
// answers false for an item that is not its own. The id removes them.
struct TMenuItemPainter {
  std::function<bool(MEASUREITEMSTRUCT& mi)> measure;
  std::function<bool(const DRAWITEMSTRUCT& di)> draw;
};
int AddMenuItemPainter(TMenuItemPainter painter);
void RemoveMenuItemPainter(int id);
bool MeasureOwnerDrawnMenuItem(MEASUREITEMSTRUCT& mi);
bool DrawOwnerDrawnMenuItem(const DRAWITEMSTRUCT& di);

// The cursor every toolkit window shows instead of its own while set (null:
// none, each window's own).
void SetCursorOverride(HCURSOR cursor);
HCURSOR CursorOverride();

}  // namespace ts::ui
