#include "platform/Sys.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/X11Query.h"

namespace {
constexpr const char* kMainWindowTitle = "QuorvelGL";

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return "";
  std::string text = name;
  XFree(name);
  return text;
}

// The children of a window and its parent; false when it is gone.
bool WindowTree(Display* display, Window window, std::vector<Window>& children, Window& parent) {
  Window root = 0, *list = nullptr;
  unsigned count = 0;
  children.clear();
  if (!XQueryTree(display, window, &root, &parent, &list, &count)) return false;
  children.assign(list, list + count);
  if (list) XFree(list);
  if (parent == root) parent = 0;
  return true;
}

// A property of 32-bit items (which come as longs), or none.
std::vector<long> LongProperty(Display* display, Window window, const char* name, Atom kind, long most = 64) {
  const Atom property = XInternAtom(display, name, True);
  std::vector<long> items;
  if (property == None) return items;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, most, False, kind, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32)
    items.assign((const long*)data, (const long*)data + count);
  if (data) XFree(data);
  return items;
}

bool CarriesWmState(Display* display, Window window) {
  const Atom state = XInternAtom(display, "WM_STATE", True);
  return state != None && !LongProperty(display, window, "WM_STATE", state, 2).empty();
}

// ICCCM's rule: a window manager puts WM_STATE on each client window it
// manages, wherever in its frame's tree it stands (icewm two levels down);
// the frames' own windows, named or not ("Frame", "[i3 con] ..."), carry none.
Window ClientUnder(Display* display, Window top) {
  if (CarriesWmState(display, top)) return top;
  std::vector<Window> level = {top}, next, children;
  Window parent = 0;
  for (int depth = 0; depth < 4 && !level.empty(); ++depth, level.swap(next)) {
    next.clear();
    for (Window window : level) {
      if (!WindowTree(display, window, children, parent)) continue;
      for (Window child : children) {
        if (CarriesWmState(display, child)) return child;
        next.push_back(child);
      }
    }
  }
  return 0;
}

// Calls visit(frame, window, title) for each named top-level window, the
// lowest first: the client window under each of the root's children (the
// frame, 0 where the client is the root's child itself), or where no manager
// manages it (no WM_STATE anywhere under it), the root's child itself. Stops
// when visit returns true.
template <typename Visit>
void ForEachTopLevelWindow(Display* display, Visit visit) {
  std::vector<Window> top;
  Window parent = 0;
  if (!WindowTree(display, DefaultRootWindow(display), top, parent)) return;
  for (Window outer : top) {
    Window client = ClientUnder(display, outer);
    const Window frame = client && client != outer ? outer : 0;
    if (!client) client = outer;
    const std::string name = WindowName(display, client);
    if (!name.empty() && visit(frame, client, name)) return;
  }
}
}  // namespace

Display* X11QueryDisplay() {
  // A forked child (a test case run in a process of its own) opens its own
  // connection: requests from two processes on one connection put the
  // server's sequence out of step and it drops the connection for both.
  static Display* display = nullptr;
  static pid_t opener = 0;
  if (opener != getpid()) {
    opener = getpid();
    display = XOpenDisplay(nullptr);  // the parent's stays open for the parent
  }
  return display;
}

// The automatic pause asks whether the window holding the input focus is the
// one titled "QuorvelGL". The focus window may be a child of the titled one,
// so the walk goes up to the first ancestor with a name.
static bool QueryX11FocusIsMainWindow() {
  Display* display = X11QueryDisplay();
  if (!display) return false;
  cQuietXErrors quiet(display);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return false;
  std::vector<Window> children;
  for (int depth = 0; depth < 16 && focus; ++depth) {
    std::string name = WindowName(display, focus);
    if (!name.empty()) return name == kMainWindowTitle;
    if (!WindowTree(display, focus, children, focus)) return false;
  }
  return false;
}

static bool (*gFocusProbe)() = QueryX11FocusIsMainWindow;

bool Sys_IsMainWindowActive() { return gFocusProbe(); }
void Sys_SetFocusProbeForTest(bool (*probe)()) { gFocusProbe = probe ? probe : QueryX11FocusIsMainWindow; }

uint32_t Sys_ThreadId() { return (uint32_t)syscall(SYS_gettid); }

// Lists the named top-level windows: the clients a window manager framed (by
// ICCCM's WM_STATE), and the named windows it does not manage.
std::vector<std::string> Sys_TopLevelWindowTitles() {
  std::vector<std::string> titles;
  Display* display = X11QueryDisplay();
  if (!display) return titles;
  cQuietXErrors quiet(display);
  ForEachTopLevelWindow(display, [&](Window, Window, const std::string& name) {
    titles.push_back(name);
    return false;
  });
  return titles;
}

// A window manager puts each top-level window in a frame of its own and moves
// the frame, not the window, to where the program asks; the layout leaves room
// for it. "_NET_FRAME_EXTENTS" says how wide its sides are; a manager without
// it still shows them as the distance between the window and its frame (the
// root's child its client, by WM_STATE, stands under). A window no manager
// manages (no WM_STATE: none runs, or one that frames nothing) has none.
bool Sys_MainWindowFrame(int& left, int& right, int& top, int& bottom) {
  left = right = top = bottom = 0;
  Display* display = X11QueryDisplay();
  if (!display) return false;
  cQuietXErrors quiet(display);
  Window game = 0, frame = 0;
  ForEachTopLevelWindow(display, [&](Window outer, Window window, const std::string& name) {
    if (name != kMainWindowTitle) return false;
    game = window, frame = outer;
    return true;
  });
  if (!game) return false;  // not there yet
  if (!CarriesWmState(display, game)) return true;
  const std::vector<long> sides = LongProperty(display, game, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (sides.size() == 4) {
    left = (int)sides[0], right = (int)sides[1], top = (int)sides[2], bottom = (int)sides[3];
    return true;
  }
  // A manager that sets the extents sets them just after it framed the
  // window (openbox, metacity): till then they are not known. Its frame may
  // be larger than what it draws (metacity's borders for resizing, 26 pixels
  // at the sides), so the distance is measured only under one that sets none.
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
  if (extents != None && X11ManagerSupports(display, extents)) return false;
  if (!frame) return true;  // managed where it stands, unframed
  XWindowAttributes outer{}, client{};
  int x = 0, y = 0;
  Window child = 0;
  if (!XGetWindowAttributes(display, frame, &outer) || !XGetWindowAttributes(display, game, &client) ||
      !XTranslateCoordinates(display, game, frame, 0, 0, &x, &y, &child))
    return false;
  left = x, top = y;
  right = outer.width - client.width - x;
  bottom = outer.height - client.height - y;
  return true;
}

namespace {
SysScreenBox Within(const SysScreenBox& a, const SysScreenBox& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// RandR 1.5's monitors, or Xinerama's heads where they are more: a server
// that joins screens by Xinerama (Xephyr +xinerama) reports only its first
// as a RandR monitor. Else the one screen.
std::vector<SysScreenBox> ReadMonitors(Display* display, const SysScreenBox& screen) {
  std::vector<SysScreenBox> monitors;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
      (major > 1 || minor >= 5)) {
    int count = 0;
    if (XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count)) {
      for (int i = 0; i < count; ++i) {
        const SysScreenBox box = {found[i].x, found[i].y, found[i].width, found[i].height};
        if (box.width <= 0 || box.height <= 0) continue;
        monitors.insert(found[i].primary ? monitors.begin() : monitors.end(), box);
      }
      XRRFreeMonitors(found);
    }
  }
  if (XineramaQueryExtension(display, &eventBase, &errorBase) && XineramaIsActive(display)) {
    int count = 0;
    XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
    if (heads && count > (int)monitors.size()) {
      monitors.clear();
      for (int i = 0; i < count; ++i) monitors.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
    }
    if (heads) XFree(heads);
  }
  for (SysScreenBox& monitor : monitors) monitor = Within(monitor, screen);
  std::erase_if(monitors, [](const SysScreenBox& m) { return m.width <= 0 || m.height <= 0; });
  if (monitors.empty()) monitors.push_back(screen);
  return monitors;
}

// A dock's strut (EWMH): how far from each of the screen's edges it keeps
// other windows off, over a stretch of that edge.
struct sStrut {
  long left, right, top, bottom, leftFrom, leftTo, rightFrom, rightTo, topFrom, topTo, bottomFrom, bottomTo;
};

void CutByStrut(SysScreenBox& area, const SysScreenBox& monitor, const SysScreenBox& screen, const sStrut& s) {
  const int screenRight = screen.x + screen.width, screenBottom = screen.y + screen.height;
  auto across = [](long from, long to, int start, int length) { return from < start + length && to >= start; };
  int left = area.x, top = area.y, right = area.x + area.width, bottom = area.y + area.height;
  // Only a strut that reaches into the monitor, short of covering it whole, cuts it.
  if (s.left > monitor.x && s.left < monitor.x + monitor.width && across(s.leftFrom, s.leftTo, monitor.y, monitor.height))
    left = std::max(left, (int)s.left);
  if (screenRight - s.right < monitor.x + monitor.width && screenRight - s.right > monitor.x &&
      across(s.rightFrom, s.rightTo, monitor.y, monitor.height))
    right = std::min(right, (int)(screenRight - s.right));
  if (s.top > monitor.y && s.top < monitor.y + monitor.height && across(s.topFrom, s.topTo, monitor.x, monitor.width))
    top = std::max(top, (int)s.top);
  if (screenBottom - s.bottom < monitor.y + monitor.height && screenBottom - s.bottom > monitor.y &&
      across(s.bottomFrom, s.bottomTo, monitor.x, monitor.width))
    bottom = std::min(bottom, (int)(screenBottom - s.bottom));
  if (right > left && bottom > top) area = {left, top, right - left, bottom - top};
}
}  // namespace

// The free space of each monitor: what the window manager gives as the work
// area (_NET_WORKAREA, of the desktop shown), less what each shown dock keeps
// off with its strut (_NET_WM_STRUT_PARTIAL, or the older _NET_WM_STRUT),
// whether a manager counted it or not. The work area spans every monitor, so
// it only cuts; the struts say which monitor's edge they take.
SysDesktop Sys_ReadDesktop() {
  SysDesktop desktop;
  Display* display = X11QueryDisplay();
  if (!display) return desktop;
  cQuietXErrors quiet(display);
  const int screenNumber = DefaultScreen(display);
  desktop.screen = {0, 0, DisplayWidth(display, screenNumber), DisplayHeight(display, screenNumber)};
  desktop.monitors = ReadMonitors(display, desktop.screen);
  desktop.workAreas = desktop.monitors;
  const Window root = DefaultRootWindow(display);
  const std::vector<long> current = LongProperty(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, 1);
  const size_t shown = current.empty() ? 0 : (size_t)std::max(current[0], 0L);
  const std::vector<long> work = LongProperty(display, root, "_NET_WORKAREA", XA_CARDINAL, 4 * 64);
  if (work.size() >= 4 * (shown + 1)) {
    const SysScreenBox area = {(int)work[4 * shown], (int)work[4 * shown + 1], (int)work[4 * shown + 2],
                               (int)work[4 * shown + 3]};
    for (SysScreenBox& free : desktop.workAreas) {
      const SysScreenBox cut = Within(free, area);
      if (cut.width > 0 && cut.height > 0) free = cut;
    }
  }
  std::vector<Window> top;
  Window parent = 0;
  if (!WindowTree(display, root, top, parent)) return desktop;
  for (Window outer : top) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, outer, &attributes) || attributes.map_state != IsViewable) continue;
    const Window client = ClientUnder(display, outer);
    const Window window = client ? client : outer;
    std::vector<long> items = LongProperty(display, window, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL, 12);
    if (items.size() < 12) {
      items = LongProperty(display, window, "_NET_WM_STRUT", XA_CARDINAL, 4);
      if (items.size() < 4) continue;
      items.resize(4);
      for (int edge = 0; edge < 4; ++edge) items.insert(items.end(), {0L, (long)1 << 30});
    }
    const sStrut strut = {items[0], items[1], items[2], items[3], items[4],  items[5],
                          items[6], items[7], items[8], items[9], items[10], items[11]};
    for (size_t i = 0; i < desktop.monitors.size(); ++i)
      CutByStrut(desktop.workAreas[i], desktop.monitors[i], desktop.screen, strut);
  }
  return desktop;
}

// A window manager that quit without clearing "_NET_SUPPORTING_WM_CHECK"
// leaves the root window naming a window that is gone. glutInit looks for a
// manager there, and reading the gone window's properties fails with BadWindow,
// which the game's handler makes fatal and, once let through, freeglut
// reports as fatal too. Both are let through for that read alone: it only
// means that no manager runs, and freeglut goes on as without one. Every other
// error ends the game, as after start-up.
namespace {
int gGonePropertyReads = 0;  // let through by X, not yet reported by freeglut
const char* gGlutProgramName = "";
constexpr size_t kShownNameBytes = 255;  // of the program's name in freeglut's reports

int LetGonePropertyReadsThrough(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_GetProperty) {
    ++gGonePropertyReads;
    return 0;
  }
  return X11EndTheGameOnAnXError(display, error);
}

// freeglut's words for a property read that failed: an internal error naming
// "XGetWindowProperty failled" (the fixed spelling is taken too).
bool IsPropertyReadReport(const char* format, va_list args) {
  char message[512];
  va_list copy;
  va_copy(copy, args);
  vsnprintf(message, sizeof message, format, copy);
  va_end(copy);
  return strstr(message, "XGetWindowProperty fail") != nullptr;
}

// Only freeglut's report of a read let through is ignored. freeglut cannot go
// on after its other errors: they end the program with freeglut's own words,
// as they did without this hook.
void GlutErrorDuringInit(const char* format, va_list args) {
  if (gGonePropertyReads > 0 && IsPropertyReadReport(format, args)) {
    --gGonePropertyReads;
    return;
  }
  // Whole up to the bound of a printed line, which cuts between characters;
  // the program's name is shortened so a long one leaves room for the reason.
  char report[4096 + 4];
  vsnprintf(report, sizeof report, format, args);
  const size_t name = strlen(gGlutProgramName), shown = Sys_Utf8CutLength(gGlutProgramName, name, kShownNameBytes);
  Sys_Print(SysStream::Err, "freeglut (%.*s%s): %s\n", (int)shown, gGlutProgramName, shown < name ? "..." : "", report);
  exit(1);
}

void ReportGlutErrorDuringInit(const char* format, ...) {
  va_list args;
  va_start(args, format);
  GlutErrorDuringInit(format, args);
  va_end(args);
}
}  // namespace

void Sys_GlutInitErrorsForTest(int goneReads, const char* report, const char* programName) {
  gGlutProgramName = programName;
  gGonePropertyReads = 0;
  XErrorEvent read{};
  read.error_code = BadWindow;
  read.request_code = X_GetProperty;
  for (int i = 0; i < goneReads; ++i) LetGonePropertyReadsThrough(nullptr, &read);
  ReportGlutErrorDuringInit("%s", report);
  gGonePropertyReads = 0;
}

void Sys_InitGlut(int* argc, char** argv) {
  gGlutProgramName = *argc > 0 && argv[0] ? argv[0] : "";
  gGonePropertyReads = 0;
  X11EndTheGameOnXFaults();  // already for glutInit's own requests: a display lost there ends the game as later
  XSetErrorHandler(LetGonePropertyReadsThrough);
  glutInitErrorFunc(GlutErrorDuringInit);
  glutInit(argc, argv);
  glutInitErrorFunc(nullptr);  // freeglut's own report again
  X11EndTheGameOnXFaults();  // in place of Xlib's own handlers, which end the game past its exit sequence
}
