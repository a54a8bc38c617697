// What a window manager shows of the named top-level windows, looked at on a
// connection of the test's own, and the pointer moved as a player moves it:
// through the XTest extension the server sends the manager and the game what
// a real mouse would (a click that the manager answers by raising the window).
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/WindowLayout.h"

struct sManagedWindow {
  std::string title;
  Window window = 0;
  sWindowBox box;          // the window itself, on the screen
  sWindowBox framed;       // with the frame the manager says it drew (_NET_FRAME_EXTENTS)
  int stacked = 0;         // its top-level window's place in the stacking order, from the bottom
  bool shown = false;      // viewable
  bool minimized = false;  // in the iconic state (WM_STATE)
  bool maximized = false, fullScreen = false;
  bool tool = false;       // typed a utility window (_NET_WM_WINDOW_TYPE)
  long pid = 0;  // the process that made it (_NET_WM_PID)
};

// In stacking order, the lowest first; the server is grabbed meanwhile.
std::vector<sManagedWindow> ManagedWindows(Display* display);
const sManagedWindow* FindManagedWindow(const std::vector<sManagedWindow>& windows, const std::string& title);
Window ActiveManagedWindow(Display* display);  // _NET_ACTIVE_WINDOW; None without one
// A round trip through the window manager: once it returns true, the manager
// has handled all the display's clients sent it before (a click, a request).
// False when it did not answer by the deadline.
bool AwaitWindowManager(Display* display, std::chrono::steady_clock::time_point deadline);

// The work area a window manager gives (_NET_WORKAREA, of its first desktop), else the screen.
sWindowBox WorkArea(Display* display);
// A dock holding the screen's bottom, as a panel does: `height` pixels kept
// off other windows (EWMH's strut), mapped and left to the manager.
Window MapBottomDock(Display* display, int height);
// The screen as two monitors side by side (RandR 1.5's, the left one the
// primary), as Xinerama or two outputs give it.
bool SplitIntoTwoMonitors(Display* display);

// A client that takes the screen as a window manager does (it owns WM_S0,
// redirects every map to itself, names its check window) and then does
// nothing: no window is ever shown. Its connection, to close.
Display* HoldTheScreenManagingNothing();

// A click of the left button at (x, y) on the root window.
void PointerClick(Display* display, int x, int y);
