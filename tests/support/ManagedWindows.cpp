/*
 * Helpers for tests that drive a live X server and its window manager. They list the top-level
 * windows with their state and frame, find one by title or the active one, and wait until a
 * manager answers. They also click the pointer, add a dock, split the screen into two monitors,
 * read the work area, and hold the screen as a manager that manages nothing. Most of them read
 * window properties through one reader of 32-bit items. The calls that change the server sync
 * before returning, so a test's next query sees the change.
 */
#include "tests/support/ManagedWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <thread>

#include "platform/X11Query.h"

namespace {
// XQueryTree lists children in stacking order, bottommost first; a failed query gives an empty
// list.
std::vector<Window> Children(Display* display, Window window) {
  Window root = 0, parent = 0, *list = nullptr;
  unsigned count = 0;
  std::vector<Window> children;
  if (XQueryTree(display, window, &root, &parent, &list, &count)) children.assign(list, list + count);
  if (list) XFree(list);
  return children;
}

// A property of 32-bit items (which come as longs), or none.
std::vector<long> Property(Display* display, Window window, const char* name, Atom kind) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  // At most 32 items are fetched, so a longer property comes back cut to its first 32. A different
  // type or a format other than 32 gives an empty list, and Xlib hands 32-bit items over as longs.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 32, False, kind, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32)
    items.assign((const long*)data, (const long*)data + count);
  if (data) XFree(data);
  return items;
}

// `outer`: the root's child holding it, its frame where the manager gives no extents.
bool Look(Display* display, Window window, Window outer, int stacked, std::vector<sManagedWindow>& seen) {
  char* name = nullptr;
  // A window with no name is skipped: false, and nothing is added to `seen`.
  if (!XFetchName(display, window, &name) || !name) return false;
  sManagedWindow shown;
  shown.title = name;
  XFree(name);
  shown.window = window;
  shown.stacked = stacked;
  XWindowAttributes attributes{};
  Window child = 0;
  if (XGetWindowAttributes(display, window, &attributes)) {
    shown.shown = attributes.map_state == IsViewable;
    // The origin is translated to root coordinates, so `box` is on the screen even when the window
    // sits inside a frame.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &shown.box.x, &shown.box.y, &child);
    shown.box.width = attributes.width, shown.box.height = attributes.height;
  }
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const std::vector<long> state = Property(display, window, "WM_STATE", wmState);
  // WM_STATE's first item is the ICCCM state; only IconicState counts as minimized.
  shown.minimized = !state.empty() && state[0] == IconicState;
  const std::vector<long> states = Property(display, window, "_NET_WM_STATE", XA_ATOM);
  auto holds = [&](const char* atom) {
    return std::find(states.begin(), states.end(), (long)XInternAtom(display, atom, False)) != states.end();
  };
  shown.fullScreen = holds("_NET_WM_STATE_FULLSCREEN");
  // Maximized only in both directions at once; one direction alone stays false.
  shown.maximized = holds("_NET_WM_STATE_MAXIMIZED_HORZ") && holds("_NET_WM_STATE_MAXIMIZED_VERT");
  const std::vector<long> type = Property(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
  // Only the first listed type is checked.
  shown.tool = !type.empty() && type[0] == (long)XInternAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
  const std::vector<long> pid = Property(display, window, "_NET_WM_PID", XA_CARDINAL);
  if (!pid.empty()) shown.pid = pid[0];
  std::vector<long> sides = Property(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);  // left, right, top, bottom
  XWindowAttributes frame{};
  // With fewer than four extents and a reparented window, the outer window is the frame, with its
  // border counted on both sides: outer at 10,20 sized 100x80 with border 1 gives 10,20,102,82.
  // Otherwise missing sides count as 0: box 50,60 200x100 with sides 2,2,20,2 gives 48,40,204,122.
  if (sides.size() < 4 && outer != window && XGetWindowAttributes(display, outer, &frame))
    shown.framed = {frame.x, frame.y, frame.width + 2 * frame.border_width, frame.height + 2 * frame.border_width};
  else {
    sides.resize(4, 0);
    shown.framed = {shown.box.x - (int)sides[0], shown.box.y - (int)sides[2],
                    shown.box.width + (int)(sides[0] + sides[1]), shown.box.height + (int)(sides[2] + sides[3])};
  }
  seen.push_back(shown);
  return true;
}

void Press(Display* display, bool down) {
  XTestFakeButtonEvent(display, 1, down, CurrentTime);
  XSync(display, False);
}
}  // namespace

std::vector<sManagedWindow> ManagedWindows(Display* display) {
  std::vector<sManagedWindow> seen;
  // The server is held still while the tree is walked, so no window appears, moves in the stack or
  // vanishes between the queries that make up one listing.
  XGrabServer(display);
  int stacked = 0;
  // Under each of the root's children, the client its manager put WM_STATE on
  // (ICCCM), at any depth of the frame; else the child itself, unmanaged.
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  auto managed = [&](Window window) { return !Property(display, window, "WM_STATE", wmState).empty(); };
  for (Window top : Children(display, DefaultRootWindow(display))) {
    // 1-based place among the root's children, the bottommost being 1.
    ++stacked;
    Window client = 0;
    // Breadth first, one depth at a time; the search stops after the first depth holding a managed
    // window, and within that depth the first one found wins.
    for (std::vector<Window> level = {top}; !level.empty() && !client;) {
      std::vector<Window> next;
      for (Window window : level) {
        if (managed(window)) client = client ? client : window;
        for (Window child : Children(display, window)) next.push_back(child);
      }
      level.swap(next);
    }
    // With no WM_STATE anywhere below, the top window itself is reported.
    Look(display, client ? client : top, top, stacked, seen);
  }
  XUngrabServer(display);
  // Syncs so that the ungrab reaches the server before the caller goes on.
  XSync(display, False);
  return seen;
}

// The pointer points into `windows` and holds only while that vector is unchanged; nullptr when no
// title matches.
const sManagedWindow* FindManagedWindow(const std::vector<sManagedWindow>& windows, const std::string& title) {
  for (const sManagedWindow& window : windows)
    if (window.title == title) return &window;
  return nullptr;
}

// None when the root carries no active-window property.
Window ActiveManagedWindow(Display* display) {
  const std::vector<long> active =
      Property(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() ? None : (Window)active[0];
}

// The manager is asked the frame a window of the test's own would get, never
// mapped (EWMH's request for a window not yet shown), and answers it in turn.
bool AwaitWindowManager(Display* display, std::chrono::steady_clock::time_point deadline) {
  const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  X11AskWindowManager(display, probe, "_NET_REQUEST_FRAME_EXTENTS", {});
  bool answered = false;
  // Polls every 5 ms; past the deadline the last check decides the result.
  while (!(answered = !Property(display, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL).empty()) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The probe is destroyed whether or not the manager answered.
  XDestroyWindow(display, probe);
  XSync(display, False);
  return answered;
}

void PointerClick(Display* display, int x, int y) {
  // The pointer is moved and synced first, so button 1 goes down and up at x,y.
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XSync(display, False);
  Press(display, true);
  Press(display, false);
}

Window MapBottomDock(Display* display, int height) {
  const int screen = DefaultScreen(display), width = DisplayWidth(display, screen);
  const int bottom = DisplayHeight(display, screen);
  const Window dock =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, bottom - height, width, height, 0, 0, 0x404040);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  (const unsigned char*)&type, 1);
  // EWMH partial strut: left, right, top, bottom, then start and end pairs; the bottom reserves
  // `height` from x 0 to width-1.
  const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};  // the bottom edge, all along
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, (const unsigned char*)strut, 12);
  XStoreName(display, dock, "Test Dock");
  XMapWindow(display, dock);
  XSync(display, False);
  return dock;
}

// Returns true only when the server afterwards reports exactly two active monitors.
bool SplitIntoTwoMonitors(Display* display) {
  const Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (!resources || resources->noutput < 1) return false;
  const int width = DisplayWidth(display, DefaultScreen(display)), height = DisplayHeight(display, DefaultScreen(display));
  for (int half = 0; half < 2; ++half) {
    // The left monitor takes the first output, replacing that output's own monitor; the right one
    // has no output.
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, half == 0 ? 1 : 0);
    monitor->name = XInternAtom(display, half == 0 ? "QV-LEFT" : "QV-RIGHT", False);
    monitor->primary = half == 0;
    // Width 1024 gives halves at x 0 and 512, each 512 wide; an odd 1025 leaves its last column in
    // neither.
    monitor->x = half * (width / 2), monitor->y = 0;
    monitor->width = width / 2, monitor->height = height;
    monitor->mwidth = 300, monitor->mheight = 200;
    if (half == 0) monitor->outputs[0] = resources->outputs[0];  // in place of the output's own monitor
    XRRSetMonitor(display, root, monitor);
    XRRFreeMonitors(monitor);
  }
  XRRFreeScreenResources(resources);
  XSync(display, False);
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
  if (monitors) XRRFreeMonitors(monitors);
  return count == 2;
}

sWindowBox WorkArea(Display* display) {
  const std::vector<long> area = Property(display, DefaultRootWindow(display), "_NET_WORKAREA", XA_CARDINAL);
  // The first four items are the first desktop's x, y, width and height; without them the whole
  // screen is returned.
  if (area.size() >= 4) return {(int)area[0], (int)area[1], (int)area[2], (int)area[3]};
  return {0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

Display* HoldTheScreenManagingNothing() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  const Window root = DefaultRootWindow(display);
  const Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  // Takes the manager's place: redirect on the root, the WM_S0 selection and the supporting check
  // on both windows. Nothing here answers the redirected requests, and the caller owns the
  // returned connection.
  XSelectInput(display, root, SubstructureRedirectMask);
  XSetSelectionOwner(display, XInternAtom(display, "WM_S0", False), check, CurrentTime);
  const Atom property = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (Window on : {root, check})
    XChangeProperty(display, on, property, XA_WINDOW, 32, PropModeReplace, (const unsigned char*)&check, 1);
  XSync(display, False);
  return display;
}
