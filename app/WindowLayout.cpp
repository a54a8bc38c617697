#include "app/WindowLayout.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <climits>
#include <map>

#include "app/AppGlobals.h"
#include "app/FrameLoop.h"
#include "glf/BarPanel.h"
#include "glf/DebugWindow.h"
#include "glf/TextPlacement.h"
#include "platform/Sys.h"
#include "platform/glui/DebugView.h"
#include "platform/glui/glui.h"

namespace {
// A move the game asked for that the window manager has not carried out by
// then is taken as done where the window stands.
constexpr uint32_t kMoveCarriedOutMs = 2000;

// One helper window as the game last left it, to tell a move of the player's
// from its own.
struct sHelperSeen {
  bool known = false;       // looked at since it was last shown
  sWindowBox asked;         // where the game last put it: its frame's top-left, its own size (0: its own)
  sWindowBox settled;       // its box as GLUT sees it once that move was carried out
  bool settling = false;    // a move asked for is not seen carried out yet
  uint32_t askedAt = 0;
  bool placedByPlayer = false;
  sWindowBox playerBox;     // where the player put it: its frame's top-left, its own size
  bool keptAbove = false;
};

// What start-up measured and placed, for placing the helpers again.
struct cHelperTracking {
  bool known = false;
  bool twoMonitors = false;
  sWindowFrame frame;    // the helpers' frames, measured at start-up
  sWindowBox panelSize;  // the control panel's size for its controls
  sWindowBox game;       // the game window's box the helpers were last placed for
  sHelperPlacement layout;
  std::map<int, sHelperSeen> seen;  // by GLUT window
  // The manager puts a moved window's own box, not its frame, where asked
  // (i3, against ICCCM's default gravity): each move then asks for the window's own place.
  bool placesTheWindowItself = false;
  bool gameChanged = false, helperMoved = false;
  uint32_t changedAt = 0;  // the last change heard of, or move asked for, on the game's clock
  uint32_t placements = 0;
};

cHelperTracking& Placement() {
  static cHelperTracking placement;
  return placement;
}

// The layout's screen is the free space of the game window's monitor (the
// one holding most of it): its work area, what no panel nor dock takes, with
// its top-left as the layout's origin. "-twomonitors" adds the free space of
// the monitor to its right. Read afresh at each placement: a panel may come or
// go, the game window move to another monitor.
struct sLayoutScreen {
  sScreenArea area;
  int x = 0, y = 0;  // its top-left on the X screen
};

sLayoutScreen MeasureScreen(const sWindowBox& game, bool twoMonitors) {
  const SysDesktop desktop = Sys_ReadDesktop();
  if (desktop.workAreas.empty()) return {{glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), 0}};
  auto overlap = [&game](const SysScreenBox& m) {
    const long width = std::min(game.x + game.width, m.x + m.width) - std::max(game.x, m.x);
    const long height = std::min(game.y + game.height, m.y + m.height) - std::max(game.y, m.y);
    return width > 0 && height > 0 ? width * height : 0L;
  };
  size_t at = 0;
  for (size_t i = 1; i < desktop.monitors.size(); ++i)
    if (overlap(desktop.monitors[i]) > overlap(desktop.monitors[at])) at = i;
  const SysScreenBox& free = desktop.workAreas[at];
  sLayoutScreen screen = {{free.width, free.height, free.width}, free.x, free.y};
  const SysScreenBox& monitor = desktop.monitors[at];
  for (size_t i = 0; twoMonitors && i < desktop.monitors.size(); ++i) {
    const SysScreenBox &next = desktop.monitors[i], &nextFree = desktop.workAreas[i];
    if (next.x != monitor.x + monitor.width || next.y >= monitor.y + monitor.height || monitor.y >= next.y + next.height)
      continue;
    screen.area.width = nextFree.x + nextFree.width - free.x;
    screen.area.height = std::min(free.y + free.height, nextFree.y + nextFree.height) - free.y;
    break;
  }
  return screen;
}

sWindowBox Shifted(sWindowBox box, int dx, int dy) {
  box.x += dx, box.y += dy;
  return box;
}

// The layout's boxes on the X screen.
void ShiftLayout(sHelperPlacement& layout, int dx, int dy) {
  for (sPlacedHelper* helper : {&layout.controlPanel, &layout.debugWindow}) helper->box = Shifted(helper->box, dx, dy);
  for (sPlacedHelper& helper : layout.modePanels) helper.box = Shifted(helper.box, dx, dy);
  layout.modeColumn.x += dx, layout.modeColumn.y += dy, layout.modeColumn.bottom += dy;
}

// The game window is shown (managed, where a manager manages it) before
// start-up gets here; a manager that gives its frame's extents may give them a
// moment later, and start-up waits for that. A window nothing manages has no
// frame, known at once. The wait counts its own looks, not the game's clock,
// which a test may hold still: extents never given cost about a second.
sWindowFrame MeasureWindowFrame() {
  constexpr int kLooks = 100, kLookApartMs = 10;
  sWindowFrame frame;
  if (!Sys_DesktopCanShowDialogs()) return frame;
  for (int look = 0; look < kLooks && !Sys_MainWindowFrame(frame.left, frame.right, frame.top, frame.bottom);
       ++look) {
    GLUI_PumpFrame();
    Sys_SleepMs(kLookApartMs);
  }
  return frame;
}

// The game window's own frame now: a maximized window may lose its edges, a
// full-screen one all of it.
sWindowFrame GameWindowFrame() {
  sWindowFrame frame;
  if (Sys_DesktopCanShowDialogs()) Sys_MainWindowFrame(frame.left, frame.right, frame.top, frame.bottom);
  return frame;
}

int DebugWindowId() { return GLUI_GetDebugView() ? GLUI_GetDebugView()->get_glut_window_id() : 0; }

bool IsModePanel(const GLUI* helper) {
  return helper != gControlPanel && helper->get_glut_window_id() != DebugWindowId();
}

// Which shown helpers the player moved (or, the debug window, resized) since
// the game last placed them: each one's box is held against the one it took
// once the game's own last move of it was carried out.
void LookAtHelpers(cHelperTracking& placement) {
  const uint32_t now = Sys_Milliseconds();
  const sWindowFrame& frame = placement.frame;
  std::map<int, bool> shown;
  for (GLUI* helper : GLUI_Master.shown_panels()) {
    const int window = helper->get_glut_window_id();
    shown[window] = true;
    sHelperSeen& seen = placement.seen[window];
    int x = 0, y = 0;
    if (IsModePanel(helper) && helper->column_place(&x, &y) && (x != seen.asked.x || y != seen.asked.y)) {
      seen.asked = {x, y, 0, 0};  // the column moved it
      seen.settling = true, seen.askedAt = now;
    }
    const sWindowBox box = GlutWindowBox(window);
    const bool isDebugWindow = window == DebugWindowId();  // its size is placed too; the panels take their contents'
    auto same = [isDebugWindow](const sWindowBox& a, const sWindowBox& b) {
      return a.x == b.x && a.y == b.y && (!isDebugWindow || (a.width == b.width && a.height == b.height));
    };
    if (!seen.known) {
      seen.known = true, seen.settled = box;
    } else if (seen.settling && !placement.placesTheWindowItself && (frame.left > 0 || frame.top > 0) &&
               box.x == seen.asked.x && box.y == seen.asked.y) {
      // Its frame stands a title bar's height above where it was asked: every helper is placed again.
      placement.placesTheWindowItself = true;
      placement.gameChanged = true, placement.changedAt = now;
      placement.layout.modeColumn = {};
      for (auto& [id, other] : placement.seen) other.asked = {INT_MIN / 2, INT_MIN / 2, 0, 0};
      seen.settled = box, seen.settling = false;
    } else if (seen.settling) {
      const sWindowBox asked = {seen.asked.x + frame.left, seen.asked.y + frame.top,
                                seen.asked.width > 0 ? seen.asked.width : box.width,
                                seen.asked.height > 0 ? seen.asked.height : box.height};
      if (same(box, asked) || !same(box, seen.settled) || now - seen.askedAt >= kMoveCarriedOutMs) {
        seen.settled = box;
        seen.settling = false;
      }
    } else if (!same(box, seen.settled)) {
      seen.settled = box;
      seen.placedByPlayer = true;
      seen.playerBox = {box.x - frame.left, box.y - frame.top, box.width, box.height};
      if (IsModePanel(helper)) helper->leave_column();
    }
  }
  // A helper shown again is looked at afresh: a window manager may place it anew.
  for (auto& [window, seen] : placement.seen)
    if (!shown.count(window)) seen.known = false;
}

bool AnyHelperSettling() {
  for (const auto& [window, seen] : Placement().seen)
    if (seen.known && seen.settling) return true;
  return false;
}

// What the layout is told, each box taken to the layout's screen.
sHelperPlacementInput GatherInput(const cHelperTracking& placement, const sLayoutScreen& screen,
                                  const sWindowBox& game, const sWindowFrame& gameFrame,
                                  std::vector<GLUI*>* playerPlacedModePanels) {
  sHelperPlacementInput input;
  input.screen = screen.area;
  input.game = Shifted(game, -screen.x, -screen.y);
  input.gameFrame = gameFrame;
  input.helperFrame = placement.frame;
  input.controlPanel.box = placement.panelSize;
  input.goalBarHeightRatio = cGLFBarPanel().GetBarHeightRatio();
  input.twoMonitors = placement.twoMonitors;
  for (GLUI* helper : GLUI_Master.shown_panels()) {
    const auto seen = placement.seen.find(helper->get_glut_window_id());
    if (seen == placement.seen.end() || !seen->second.placedByPlayer) continue;
    const sHelperInput placed = {Shifted(seen->second.playerBox, -screen.x, -screen.y), true};
    if (helper == gControlPanel) input.controlPanel = placed;
    else if (!IsModePanel(helper)) input.debugWindow = placed;
    else {
      input.modePanels.push_back(placed);
      playerPlacedModePanels->push_back(helper);
    }
  }
  return input;
}

sHelperPlacement LayOutOnScreen(const sHelperPlacementInput& input, const sLayoutScreen& screen) {
  sHelperPlacement layout = LayOutHelpers(input);
  ShiftLayout(layout, screen.x, screen.y);
  return layout;
}

// Each helper where the layout puts it (moved only where that changed). All
// are tool windows of the game window for good (above it, minimized with it);
// without a manager to keep them there, those standing over it are raised
// (Sys_RaiseWindow). The game's menus and labels keep clear of the strip's part over it.
void ApplyLayout(cHelperTracking& placement, const sHelperPlacement& layout,
                 const std::vector<GLUI*>& playerPlacedModePanels, bool raise) {
  const uint32_t now = Sys_Milliseconds();
  const bool first = placement.placements == 0;
  // Where a move is asked for: the frame's top-left, or the window's own under a manager that places that.
  const int askX = placement.placesTheWindowItself ? placement.frame.left : 0;
  const int askY = placement.placesTheWindowItself ? placement.frame.top : 0;
  auto place = [&](int window, const sPlacedHelper& helper, bool isDebugWindow) {
    sHelperSeen& seen = placement.seen[window];
    const sWindowBox& was = seen.placedByPlayer ? seen.playerBox : seen.asked;
    const bool moved = helper.box.x != was.x || helper.box.y != was.y ||
                       (isDebugWindow && (helper.box.width != was.width || helper.box.height != was.height));
    if (moved || first) {
      seen.known = true, seen.settled = GlutWindowBox(window);
      if (isDebugWindow) {
        MoveDebugWindowView(helper.box.x + askX, helper.box.y + askY, helper.box.width, helper.box.height);
      } else {
        glutSetWindow(window);
        glutPositionWindow(helper.box.x + askX, helper.box.y + askY);
      }
      seen.asked = isDebugWindow ? helper.box : sWindowBox{helper.box.x, helper.box.y, 0, 0};
      if (seen.placedByPlayer) seen.playerBox = helper.box;
      seen.settling = true, seen.askedAt = now;
      placement.changedAt = now;
    }
    // Newly over the game window, or the game window just changed: raised
    // (where no manager keeps it above). When needs what was applied last, which only this side holds.
    if (helper.keptAbove && (raise || !seen.keptAbove)) Sys_RaiseWindow(window);
    seen.keptAbove = helper.keptAbove;
  };
  // Its width within its new room before it moves there: a manager may fit a move on the screen at the old width.
  // Only under a manager's title bar: the toolkit sizes an untitled panel to its contents.
  if (placement.frame.top > 0) gControlPanel->show_title_within(layout.controlPanelTitleRoom);  // a manager's title bar
  place(gControlPanel->get_glut_window_id(), layout.controlPanel, false);
  if (DebugWindowId() > 0) place(DebugWindowId(), layout.debugWindow, true);
  for (size_t i = 0; i < playerPlacedModePanels.size(); ++i)
    place(playerPlacedModePanels[i]->get_glut_window_id(), layout.modePanels[i], false);
  if (first || !(layout.modeColumn == placement.layout.modeColumn)) {
    GLUI_PanelColumn column = layout.modeColumn;
    column.x += askX, column.y += askY, column.bottom += askY;
    GLUI_Master.set_default_position(column);
  }
  GLUI_Master.keep_panels_above(gMainWindow);  // tool windows of the game for good: above it, minimized with it
  if (layout.modeColumnKeptAbove && (raise || !placement.layout.modeColumnKeptAbove))
    for (GLUI* helper : GLUI_Master.shown_panels())
      if (IsModePanel(helper) && !placement.seen[helper->get_glut_window_id()].placedByPlayer)
        Sys_RaiseWindow(helper->get_glut_window_id());
  const sWindowBox& covered = layout.coveredArea;
  SetCoveredArea2D({covered.x, covered.y, covered.x + covered.width, covered.y + covered.height});
  placement.layout = layout;
}

void NoteHelperMoved() {
  Placement().helperMoved = true;
  Placement().changedAt = Sys_Milliseconds();
}
}  // namespace

sWindowBox GlutWindowBox(int window) {
  const int previous = glutGetWindow();
  glutSetWindow(window);
  const sWindowBox box = {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y), glutGet(GLUT_WINDOW_WIDTH),
                          glutGet(GLUT_WINDOW_HEIGHT)};
  if (previous > 0) glutSetWindow(previous);
  return box;
}

// gPanelX, gPanelY end as the column's top: a mode's panel (the fly/swim mode's)
// opens there before the column takes it after its first frame.
// The frame is measured before the game window is made full-screen, which takes
// its frame away: the helpers keep theirs.
void PlaceStartupWindows(bool twoMonitors, bool fullScreen) {
  GLUI_PumpFrame();  // the control panel takes its controls' size when first drawn
  cHelperTracking& placement = Placement();
  placement.frame = MeasureWindowFrame();
  placement.twoMonitors = twoMonitors;
  gControlPanel->get_size(&placement.panelSize.width, &placement.panelSize.height);
  glutSetWindow(gMainWindow);
  // The game window keeps its place; where its frame runs off its monitor's free space it is cut.
  const sWindowBox game = GlutWindowBox(gMainWindow);
  const sLayoutScreen screen = MeasureScreen(game, twoMonitors);
  if (twoMonitors && screen.area.width <= screen.area.primaryWidth)
    DebugPrintf("-twomonitors: the screen has one monitor; the windows stay on it");
  const sWindowBox fitted =
      Shifted(FitGameWindow(Shifted(game, -screen.x, -screen.y), placement.frame, screen.area), screen.x, screen.y);
  if (!fullScreen && !(fitted == game)) glutReshapeWindow(fitted.width, fitted.height);
  std::vector<GLUI*> none;
  sHelperPlacementInput input = GatherInput(placement, screen, fitted, placement.frame, &none);
  input.fullScreen = fullScreen;
  const sHelperPlacement layout = LayOutOnScreen(input, screen);
  ApplyLayout(placement, layout, none, false);
  ++placement.placements;
  gPanelX = layout.modeColumn.x;
  gPanelY = layout.modeColumn.y;
  placement.known = true;
  placement.game = fitted;
  GLUI_Master.set_panels_moved_func(NoteHelperMoved);
  // Its tool windows stay above it; leaving full screen gives back the box a start gives.
  if (fullScreen) Sys_MakeWindowFullScreen(gMainWindow, fitted.width, fitted.height);
  glutSetWindow(gMainWindow);
}

void NoteGameWindowBoxChanged() {
  Placement().gameChanged = true;
  Placement().changedAt = Sys_Milliseconds();
}

uint32_t GetHelperPlacements() { return Placement().placements; }

bool HelperPlacementSettled() {
  const cHelperTracking& placement = Placement();
  return placement.known && !placement.gameChanged && !placement.helperMoved && !AnyHelperSettling() &&
         GlutWindowBox(gMainWindow) == placement.game;
}

// A drag sends a change with each step: only once none came for a while is
// the game window's box looked at, and the helpers. A helper moved (by hand,
// or by a placement) has only where it stands looked at again.
void FollowGameWindowBox() {
  cHelperTracking& placement = Placement();
  if (!placement.known || !(placement.gameChanged || placement.helperMoved || AnyHelperSettling()) ||
      Sys_Milliseconds() - placement.changedAt < kHelpersSettleMs)
    return;
  const int previous = glutGetWindow();
  const sWindowBox game = GlutWindowBox(gMainWindow);
  const bool gameChanged = placement.gameChanged && !(game == placement.game);
  placement.gameChanged = placement.helperMoved = false;
  LookAtHelpers(placement);
  placement.game = game;
  std::vector<GLUI*> playerPlacedModePanels;
  const sLayoutScreen screen = MeasureScreen(game, placement.twoMonitors);
  const sHelperPlacementInput input = GatherInput(placement, screen, game, GameWindowFrame(), &playerPlacedModePanels);
  ApplyLayout(placement, LayOutOnScreen(input, screen), playerPlacedModePanels, gameChanged);
  if (gameChanged) ++placement.placements;
  if (previous > 0) glutSetWindow(previous);
}
