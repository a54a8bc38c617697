// The program's windows are made here. freeglut selects XInput 2 pointer events
// on every window it makes, claims each event's data and gives it back, except
// for a crossing reported on a window it does not know: the root window or a
// window manager's frame, which the pointer enters while a button held in one
// of ours drags it out. Each such crossing left its data behind, so memory grew
// with play. The game reads the pointer through the core events (motion,
// buttons, the wheel as buttons, entry and leave), which freeglut also selects
// and which the server sends again once a window has no XInput 2 selection: so
// each window drops that selection as soon as it is made.
//
// Each window also names the process that owns it (_NET_WM_PID, with the
// machine that is true on), as tools find a program's windows by it (xdotool
// search --pid, a task list, the end-to-end scripts on a shared display):
// freeglut names it only where a window manager says it reads it.
//
// A window kept open (the panels, the debug window) outlives its close button:
// freeglut destroys any window whose manager asks it to close (WM_DELETE_WINDOW),
// with no callback that could refuse, so that request is dropped for these
// windows as Xlib reads it, before freeglut sees it.
//
// Each window is watched for its end: another program that destroys it
// (`xdotool windowclose`) ends the game, as a window lost under it. freeglut
// selects each window's structure events (its size comes so) but ignores its
// DestroyNotify, and a window that draws nothing
// (minimized, covered, unmapped) makes no request the server could refuse: so
// the event is looked at as Xlib reads it, whoever reads (freeglut's loop in
// any frame, held or paused, or the waits of a question or a dialog). A window
// the program destroys itself is no longer watched from then on: freeglut
// calls a window's close callback before it destroys the window, whatever
// the reason (glutDestroyWindow, a manager's close request, its teardown at
// exit), and the panels, which put in a callback of their own, say so
// through Sys_KeepWindowOpen.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <X11/Xlibint.h>  // XESetWireToEvent; it also defines min and max as macros
#undef min
#undef max

#include "platform/DisplayWatch.h"
#include "platform/Sys.h"
#include "platform/X11Query.h"

namespace {
// freeglut's connection (selections are per connection) and the new window,
// which freeglut's context is current on.
bool CurrentGlutWindow(Display*& display, Window& window) {
  display = glXGetCurrentDisplay();
  window = (Window)glXGetCurrentDrawable();
  return display && window;
}
void NameOwningProcess(Display* display, Window window) {
  const long pid = (long)getpid();  // format 32 is carried in longs
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  (const unsigned char*)&pid, 1);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return;
  XTextProperty machine{(unsigned char*)host, XA_STRING, 8, (unsigned long)strlen(host)};
  XSetWMClientMachine(display, window, &machine);
}

struct cWatchedWindow {
  int glutWindow;
  Window window;
  std::string title;  // as made: the window is gone when its end is said
};
struct cWindowHooks {
  std::vector<Window> keptOpen;
  std::vector<cWatchedWindow> watched;
  Atom protocols = None, deleteWindow = None;
  // Xlib's own, before ours; one connection: freeglut's, the same for every window
  Bool (*readClientMessage)(Display*, XEvent*, xEvent*) = nullptr;
  Bool (*readDestroyNotify)(Display*, XEvent*, xEvent*) = nullptr;
};
cWindowHooks& WindowHooks() {
  static cWindowHooks* hooks = new cWindowHooks();  // never freed: Xlib may read events during teardown
  return *hooks;
}

// From its map to its watch, a window is the one being made: its end, or a
// request refused on it, may be read inside glutCreateWindow (freeglut waits
// for the map, then makes its context current there).
struct sWindowBeingMade {
  const char* title = nullptr;  // null: no window is being made
  Window owner = 0;             // a tool window of that one
  Window window = 0;            // the one freeglut maps
};
sWindowBeingMade gBeingMade;
void (*gBeingMadeHookForTest)(unsigned long window, bool shown) = nullptr;

void StopWatching(int glutWindow) {
  std::erase_if(WindowHooks().watched, [glutWindow](const cWatchedWindow& w) { return w.glutWindow == glutWindow; });
}
void StopWatchingTheWindowFreeglutDestroys() { StopWatching(glutGetWindow()); }  // freeglut made it current

// Xlib's hooks that turn an event off the wire into an event; false drops the
// event from the queue.
Bool ReadClientMessage(Display* display, XEvent* event, xEvent* wire) {
  cWindowHooks& hooks = WindowHooks();
  if (!hooks.readClientMessage(display, event, wire)) return False;
  const XClientMessageEvent& message = event->xclient;
  const bool closeRequest = message.message_type == hooks.protocols && message.format == 32 &&
                            (Atom)message.data.l[0] == hooks.deleteWindow;
  return !(closeRequest && std::count(hooks.keptOpen.begin(), hooks.keptOpen.end(), message.window));
}

Bool ReadDestroyNotify(Display* display, XEvent* event, xEvent* wire) {
  cWindowHooks& hooks = WindowHooks();
  if (!hooks.readDestroyNotify(display, event, wire)) return False;
  X11EndTheGameIfItsWindowIsGone(display, event->xdestroywindow.window);
  return True;
}

// Watched before any answer is awaited: a window destroyed as soon as it was
// shown has its end, or an error of a request made on it since, read at the
// first answer awaited.
void Watch(Display* display, int glutWindow, Window window, const char* title) {
  cWindowHooks& hooks = WindowHooks();
  StopWatching(glutWindow);  // freeglut may give a destroyed window's number again
  hooks.watched.push_back({glutWindow, window, title});
  glutCloseFunc(StopWatchingTheWindowFreeglutDestroys);
  if (!hooks.readClientMessage) {
    hooks.readClientMessage = XESetWireToEvent(display, ClientMessage, ReadClientMessage);
    hooks.readDestroyNotify = XESetWireToEvent(display, DestroyNotify, ReadDestroyNotify);
    hooks.protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    hooks.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  }
}
}  // namespace

void X11EndTheGameIfItsWindowIsGone(Display* display, Window gone) {
  const char* title = gone && gone == gBeingMade.window ? gBeingMade.title : nullptr;
  for (const cWatchedWindow& w : WindowHooks().watched)
    if (!title && w.window == gone) title = w.title.c_str();
  if (!title) return;
  Sys_Print(SysStream::Err,
            "Another program destroyed the game's window \"%s\" (0x%lx) on the X display %s: the game ends\n", title,
            gone, DisplayString(display));
  Sys_RunExitSequence();
  _exit(1);
}

void Sys_SetWindowBeingMadeHookForTest(void (*hook)(unsigned long xWindow, bool shown)) { gBeingMadeHookForTest = hook; }

// freeglut gives no window's X id; its context is made current on the window
// itself, so the current drawable is that window.
Window GlutXWindow(int glutWindow, Display** glutDisplay) {
  if (glutWindow <= 0) return 0;
  const int previous = glutGetWindow();
  glutSetWindow(glutWindow);
  Display* display = nullptr;
  Window window = 0;
  CurrentGlutWindow(display, window);
  if (previous > 0 && previous != glutWindow) glutSetWindow(previous);
  if (glutDisplay) *glutDisplay = display;
  return window;
}

void Sys_KeepWindowOpen(int glutWindow, bool open) {
  if (!open) StopWatching(glutWindow);  // the game closes it now, or lets its close button do so
  Display* display = nullptr;
  const Window window = GlutXWindow(glutWindow, &display);
  if (!window || !display) return;
  cWindowHooks& hooks = WindowHooks();
  std::erase(hooks.keptOpen, window);
  if (open) hooks.keptOpen.push_back(window);
}

// A window manager decides how to treat a window as it maps it (i3 tiles
// every ordinary window then, and floats tool windows), and freeglut maps each
// window inside glutCreateWindow, then waits until it is shown. So the map
// request is taken on its way (this program's XMapWindow stands before
// Xlib's), what a manager reads is written first on the same connection, and
// the wait is bounded: a manager that holds the display but never maps (one
// stopped, a client that owns the screen and does nothing) would hold the
// start for good, with nothing shown and nothing said.
namespace {
constexpr int kShownWithinSeconds = 15;  // a manager maps a window in well under a second, even on a busy machine

void WriteWhatAManagerReadsAtMap(Display* display, Window window, const sWindowBeingMade& made) {
  if (made.owner) {
    XSetTransientForHint(display, window, made.owner);
    const Atom utility = XInternAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, (const unsigned char*)&utility, 1);
  }
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, (const unsigned char*)made.title,
                  (int)strlen(made.title));
  NameOwningProcess(display, window);
  // freeglut wrote the size hints already (XSetWMProperties, before its map).
}

Bool NoteMapNotify(Display*, XEvent* event, XPointer shown) {
  if (event->type == MapNotify && event->xmap.window == *(Window*)shown) *(Window*)shown = 0;
  return False;  // left in the queue for freeglut's own wait
}

// Looks at what the server sent, leaving it for freeglut, until the window
// is shown or the bound passed.
bool AwaitShown(Display* display, Window window) {
  Window waiting = window;
  XEvent unused;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kShownWithinSeconds);
  for (;;) {
    XCheckIfEvent(display, &unused, NoteMapNotify, (XPointer)&waiting);
    if (!waiting) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, (int)std::min<long long>(left.count(), 100));
  }
}
}  // namespace

extern "C" int XMapWindow(Display* display, Window window) {
  static const auto xlibMap = (int (*)(Display*, Window))dlsym(RTLD_NEXT, "XMapWindow");
  const bool making = gBeingMade.title && !gBeingMade.window;
  if (making) {
    gBeingMade.window = window;
    WriteWhatAManagerReadsAtMap(display, window, gBeingMade);
  }
  if (making && gBeingMadeHookForTest) {
    XSync(display, False);  // the window stands on the server for the hook
    gBeingMadeHookForTest(window, false);
  }
  const int mapped = xlibMap(display, window);
  if (making && !AwaitShown(display, window)) {
    Sys_Print(SysStream::Err,
              "The window manager on the X display %s did not show the game's window \"%s\" within %d s (is it "
              "stopped, or does it hold the display without managing it?): the game ends\n",
              DisplayString(display), gBeingMade.title, kShownWithinSeconds);
    Sys_RunExitSequence();
    _exit(1);
  }
  if (making && gBeingMadeHookForTest) gBeingMadeHookForTest(window, true);
  return mapped;
}

int Sys_CreateGlutWindow(const char* title, int ownerGlutWindow) {
  gBeingMade = {title, GlutXWindow(ownerGlutWindow), 0};
  // The GL driver may say something as it starts (Mesa: a shader cache it
  // cannot open), straight to descriptor 2: routed, it never waits there.
  Sys_RouteLibraryOutput(true);
  const int glutWindow = glutCreateWindow(title);
  Sys_RouteLibraryOutput(false);
  Display* display = nullptr;
  Window window = 0;
  const bool made = glutWindow > 0 && CurrentGlutWindow(display, window);
  if (made) Watch(display, glutWindow, window, title);  // before any answer is awaited, and before it is no longer the one being made
  gBeingMade = {};
  if (made) {
    unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask = {XIAllMasterDevices, (int)sizeof none, none};
    XISelectEvents(display, window, &mask, 1);
    X11NoteGameConnection(display);
  }
  return glutWindow;
}

bool Sys_WindowSelectsXInput2ForTest(int glutWindow) {
  Display* display = nullptr;
  const Window window = GlutXWindow(glutWindow, &display);
  bool selects = false;
  if (window && display) {
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(display, window, &count);
    for (int i = 0; i < count && masks; ++i)
      for (int byte = 0; byte < masks[i].mask_len; ++byte) selects = selects || masks[i].mask[byte] != 0;
    if (masks) XFree(masks);
  }
  return selects;
}

namespace {
// Sends the event to the window from a connection of its own, as the server or
// a window manager would, and has freeglut read and handle it.
void DeliverToGlutWindow(int glutWindow, XEvent& event, long mask) {
  Display* sender = X11QueryDisplay();
  Display* glut = nullptr;
  const Window window = GlutXWindow(glutWindow, &glut);
  if (!sender || !window || !glut) return;
  const int previous = glutGetWindow();
  event.xany.window = window;
  XSendEvent(sender, window, False, mask, &event);
  XSync(sender, False);
  XSync(glut, False);  // what the server sent before its answer is in freeglut's queue now
  glutMainLoopEvent();
  if (previous > 0) glutSetWindow(previous);
}
}  // namespace

void Sys_ClickWindowForTest(int glutWindow, int x, int y, unsigned button) {
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent click{};
    click.xbutton.type = type;
    click.xbutton.button = button;
    click.xbutton.x = x, click.xbutton.y = y;
    click.xbutton.same_screen = True;
    DeliverToGlutWindow(glutWindow, click, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
  }
}

void Sys_CloseWindowAsAManagerForTest(int glutWindow) {
  Display* display = X11QueryDisplay();
  if (!display) return;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  close.xclient.data.l[1] = CurrentTime;
  DeliverToGlutWindow(glutWindow, close, NoEventMask);
}
