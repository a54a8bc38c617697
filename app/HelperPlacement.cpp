#include "app/HelperPlacement.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/FrameLoop.h"
#include "glf/BarPanel.h"
#include "platform/glui/DebugView.h"

namespace {
constexpr int kMinDebugWidth = 320, kMaxDebugWidth = 1000;
constexpr int kMaxDebugHeight = 900;
constexpr int kMinNarrowDebugWidth = 240;   // as narrow as the strip leaves it on a screen 1280 pixels wide
constexpr int kMinBesideColumnWidth = 120;  // a panel narrower shows too little of its labels

int Right(const sWindowBox& box) { return box.x + box.width; }
int Bottom(const sWindowBox& box) { return box.y + box.height; }
bool IsEmpty(const sWindowBox& box) { return box.width <= 0 || box.height <= 0; }
sWindowBox BoxByEdges(int left, int top, int right, int bottom) { return {left, top, right - left, bottom - top}; }
sWindowBox Within(const sWindowBox& a, const sWindowBox& b) {
  return BoxByEdges(std::max(a.x, b.x), std::max(a.y, b.y), std::min(Right(a), Right(b)),
                    std::min(Bottom(a), Bottom(b)));
}

// What every rule reads, measured once from the input.
struct sLayoutFacts {
  explicit sLayoutFacts(const sHelperPlacementInput& in) : input(in) {}
  const sHelperPlacementInput& input;
  int frameWidth = 0, frameHeight = 0;  // a helper's frame: its two sides together, its top and bottom together
  int monitorRight = 0, screenBottom = 0;
  sWindowBox monitor;     // the first monitor
  sWindowBox game;        // the game window's own box; full screen, the first monitor
  sWindowBox framedGame;  // with its frame (full screen, none)
  sWindowBox gameShown;   // what shows of that on the first monitor
  sWindowBox clearBand;   // over the game window, between the goal bar and the debug lines
  sWindowBox freeRight, freeLeft, freeUnder, freeAbove;  // the first monitor's free spaces round the game window
  int panelWidth = 0, panelHeight = 0;  // the control panel with its frame
  int columnWidth = 0;                  // the column as wide as it wants to be, frames included
  int newestRowsHeight = kDebugViewNewestRowsHeight;  // the debug window's newest rows and command box
  int shortestColumnHeight = 0;  // the column holding the modes' panels cut as short as they go
  int stripHeight = 0;           // the control panel over the shortest column
};

sLayoutFacts MeasureLayout(const sHelperPlacementInput& in) {
  sLayoutFacts f(in);
  f.frameWidth = in.helperFrame.left + in.helperFrame.right;
  f.frameHeight = in.helperFrame.top + in.helperFrame.bottom;
  f.monitorRight = FirstMonitorRight(in.screen), f.screenBottom = in.screen.height;
  f.monitor = {0, 0, f.monitorRight, f.screenBottom};
  // A game window covering the first monitor counts as full screen: it fills it, unframed.
  const bool fullScreen = in.fullScreen || (in.game.x <= 0 && in.game.y <= 0 && Right(in.game) >= f.monitorRight &&
                                            Bottom(in.game) >= f.screenBottom);
  f.game = fullScreen ? f.monitor : in.game;
  f.framedGame = fullScreen ? f.game : Framed(f.game, in.gameFrame);
  f.gameShown = Within(f.framedGame, f.monitor);
  // Where the game's own drawing puts the goal bar and the debug lines, for a
  // window of its size.
  const int goalBottom =
      f.game.y + (int)cGLFBarPanel::TitleBottomFor(kGLFHudPanelY, f.game.height, in.goalBarHeightRatio) + 1;
  const int debugLinesTop = f.game.y + DebugOverlayBox(f.game.width, f.game.height).y0;
  f.clearBand = Within(BoxByEdges(f.game.x, goalBottom + kWindowGap / 2, Right(f.game), debugLinesTop - kWindowGap / 2),
                       f.monitor);
  const sWindowBox& shown = f.gameShown;
  f.freeRight = IsEmpty(shown) ? f.monitor : BoxByEdges(Right(shown) + kWindowGap, 0, f.monitorRight, f.screenBottom);
  f.freeLeft = BoxByEdges(0, 0, shown.x - kWindowGap, f.screenBottom);
  f.freeUnder = BoxByEdges(0, Bottom(shown) + kWindowGap, f.monitorRight, f.screenBottom);
  f.freeAbove = BoxByEdges(0, 0, f.monitorRight, shown.y - kWindowGap);
  f.panelWidth = in.controlPanel.box.width + f.frameWidth, f.panelHeight = in.controlPanel.box.height + f.frameHeight;
  f.columnWidth = std::max(in.controlPanel.box.width, in.modeColumnWidth) + f.frameWidth;
  f.shortestColumnHeight = GLUI_LeastColumnHeight(kMostModePanels, f.frameHeight);
  f.stripHeight = f.panelHeight + kWindowGap + f.shortestColumnHeight;
  return f;
}

// A debug window from `top` down to `bottom`, a task bar's room short of it
// where the newest rows still show.
int DebugHeightDownTo(const sLayoutFacts& f, int top, int bottom) {
  const int room = bottom - top - f.frameHeight;
  return std::min(std::clamp(room - kTaskBarRoom, f.newestRowsHeight, kMaxDebugHeight), room);
}

// ---- Where the strip goes: the first rule whose free space holds it.

struct sStripRoom {
  eStripPlace place;
  sWindowBox room;  // the free space the strip stands in
};
using StripRule = std::optional<sStripRoom> (*)(const sLayoutFacts&);

bool HoldsStrip(const sLayoutFacts& f, const sWindowBox& space) {
  return space.width >= f.panelWidth && space.height >= f.stripHeight;
}

// Too short for the strip, a wide free space holds the control panel, the
// column and the debug window side by side, each as wide as the column.
bool HoldsSideBySide(const sLayoutFacts& f, const sWindowBox& space) {
  return space.height >= std::max(f.panelHeight, f.shortestColumnHeight) &&
         space.height - f.frameHeight >= f.newestRowsHeight &&
         space.width >= 2 * (f.columnWidth + kWindowGap) + kMinNarrowDebugWidth + f.frameWidth + kWindowGap / 2;
}

std::optional<sStripRoom> StripOnSecondMonitor(const sLayoutFacts& f) {
  if (!f.input.twoMonitors || f.input.screen.width <= f.monitorRight) return std::nullopt;
  return sStripRoom{eStripPlace::SecondMonitor, {}};
}

std::optional<sStripRoom> StripRightOfGame(const sLayoutFacts& f) {
  if (!HoldsStrip(f, f.freeRight)) return std::nullopt;
  return sStripRoom{eStripPlace::RightOfGame, f.freeRight};
}

std::optional<sStripRoom> StripLeftOfGame(const sLayoutFacts& f) {
  if (!HoldsStrip(f, f.freeLeft)) return std::nullopt;
  return sStripRoom{eStripPlace::LeftOfGame, f.freeLeft};
}

// The free spaces under and above the game window, the taller first.
std::array<sStripRoom, 2> UnderAndAboveTallerFirst(const sLayoutFacts& f) {
  const sStripRoom under = {eStripPlace::UnderGame, f.freeUnder}, above = {eStripPlace::AboveGame, f.freeAbove};
  if (f.freeUnder.height >= f.freeAbove.height) return {under, above};
  return {above, under};
}

std::optional<sStripRoom> StripUnderOrAboveGame(const sLayoutFacts& f) {
  for (const sStripRoom& free : UnderAndAboveTallerFirst(f))
    if (HoldsStrip(f, free.room)) return free;
  return std::nullopt;
}

std::optional<sStripRoom> StripSideBySide(const sLayoutFacts& f) {
  for (const sStripRoom& free : UnderAndAboveTallerFirst(f))
    if (HoldsSideBySide(f, free.room)) return sStripRoom{eStripPlace::SideBySide, free.room};
  return std::nullopt;
}

std::optional<sStripRoom> StripOverGame(const sLayoutFacts& f) {
  if (!HoldsStrip(f, f.clearBand)) return std::nullopt;
  return sStripRoom{eStripPlace::OverGame, f.clearBand};
}

// Too small a screen: over the debug lines (shown only when asked for), then
// also over the goal bar, then from the screen's top; down to the game
// window's bottom, and reaching left as far as the strip needs.
std::optional<sStripRoom> StripOverGameToItsBottom(const sLayoutFacts& f) {
  const sWindowBox& band = f.clearBand;
  const int bottom = std::min(Bottom(f.gameShown), f.screenBottom);
  sWindowBox room = BoxByEdges(band.x, band.y, Right(band), bottom);
  if (!HoldsStrip(f, room)) room = BoxByEdges(band.x, std::max(f.game.y, 0), Right(band), bottom);
  if (!HoldsStrip(f, room)) room = BoxByEdges(band.x, 0, Right(band), bottom);
  const int left = std::min(room.x, std::max(f.monitorRight - std::max(f.panelWidth, f.columnWidth), 0));
  return sStripRoom{eStripPlace::OverGameToItsBottom, BoxByEdges(left, room.y, Right(room), bottom)};
}

constexpr StripRule kStripRules[] = {StripOnSecondMonitor,  StripRightOfGame, StripLeftOfGame, StripUnderOrAboveGame,
                                     StripSideBySide,       StripOverGame,    StripOverGameToItsBottom};

sStripRoom ChooseStripPlace(const sLayoutFacts& f) {
  for (StripRule rule : kStripRules)
    if (const std::optional<sStripRoom> chosen = rule(f)) return *chosen;
  return {};  // not reached: the last rule always holds
}

// ---- The strip's two arrangements of its own.

void PlaceColumnUnderPanel(const sLayoutFacts& f, int width, int bottom, sHelperPlacement& out) {
  out.modeColumn.x = out.controlPanel.box.x;
  out.modeColumn.y = out.controlPanel.box.y + f.panelHeight + kWindowGap;
  out.modeColumn.width = width;
  out.modeColumn.bottom = bottom;
}

// The debug window first on the second monitor, then the strip.
void ArrangeOnSecondMonitor(const sLayoutFacts& f, sHelperPlacement& out) {
  const int screenWidth = f.input.screen.width;
  const int secondWidth = screenWidth - f.monitorRight;
  const int width = std::clamp(secondWidth - f.columnWidth - f.frameWidth - 3 * kWindowGap, kMinDebugWidth,
                               kMaxDebugWidth);
  out.debugWindow.box = {f.monitorRight, 0, width, DebugHeightDownTo(f, 0, f.screenBottom)};
  out.debugPlace = eDebugPlace::SecondMonitor;
  out.controlPanel.box.x = f.monitorRight + width + f.frameWidth + kWindowGap, out.controlPanel.box.y = 0;
  PlaceColumnUnderPanel(f, std::min(f.columnWidth, screenWidth - out.controlPanel.box.x), f.screenBottom, out);
  out.controlPanelTitleRoom = out.modeColumn.width - f.frameWidth;
}

// The control panel at the free space's right end, the column left of it,
// the debug window left of that.
void ArrangeSideBySide(const sLayoutFacts& f, const sWindowBox& room, sHelperPlacement& out) {
  GLUI_PanelColumn& column = out.modeColumn;
  out.controlPanel.box.x = Right(room) - f.columnWidth, out.controlPanel.box.y = room.y;
  column.x = out.controlPanel.box.x - kWindowGap - f.columnWidth, column.y = room.y;
  column.width = f.columnWidth, column.bottom = Bottom(room);
  out.controlPanelTitleRoom = f.columnWidth - f.frameWidth;
  const int debugRight = column.x - kWindowGap - f.frameWidth;
  const int width = std::min(debugRight - (room.x + kWindowGap / 2), kMaxDebugWidth);
  out.debugWindow.box = {debugRight - width, room.y, width, DebugHeightDownTo(f, room.y, Bottom(room))};
  out.debugPlace = eDebugPlace::SideBySide;
}

// ---- The strip in one column: the control panel at its top, the modes' column under it.

struct sStrip {
  eStripPlace place;
  sWindowBox room;
  int x = 0, top = 0, width = 0;  // its frames' left and top, and the column's width
  bool BesideGame() const { return place == eStripPlace::RightOfGame || place == eStripPlace::LeftOfGame; }
  bool OverGame() const { return place == eStripPlace::OverGame || place == eStripPlace::OverGameToItsBottom; }
};

// Beside the game window, level with its top where the strip fits there and
// next to it; elsewhere at the free space's right end, along its top.
sStrip StripWithin(const sLayoutFacts& f, const sStripRoom& chosen) {
  sStrip strip{chosen.place, chosen.room};
  const sWindowBox& room = chosen.room;
  if (strip.BesideGame()) {
    strip.width = std::min(f.columnWidth, room.width);
    strip.x = chosen.place == eStripPlace::RightOfGame ? room.x : Right(room) - strip.width;
    strip.top = std::clamp(f.gameShown.y, room.y, Bottom(room) - f.stripHeight);
  } else {
    strip.x = std::max(Right(room) - std::min(f.columnWidth, f.monitorRight - room.x), 0);
    strip.width = std::min(f.columnWidth, f.monitorRight - strip.x);
    strip.top = room.y;
  }
  return strip;
}

// ---- Where the debug window goes beside a strip in one column: the first rule that holds it.

using DebugRule = bool (*)(const sLayoutFacts&, const sStrip&, sHelperPlacement&);

// In the strip's free space beside the column: farther from the game window,
// or left of a strip at the screen's right.
bool DebugBesideStrip(const sLayoutFacts& f, const sStrip& strip, sHelperPlacement& out) {
  const sWindowBox& room = strip.room;
  const bool toTheRight = strip.place == eStripPlace::RightOfGame;
  const int rightX = strip.x + strip.width + kWindowGap;
  const int besideWidth = toTheRight ? Right(room) - rightX - f.frameWidth - kWindowGap / 2
                                     : strip.x - kWindowGap - f.frameWidth - (room.x + kWindowGap / 2);
  if (strip.OverGame() || besideWidth < kMinDebugWidth || Bottom(room) - strip.top - f.frameHeight < f.newestRowsHeight)
    return false;
  const int width = std::min(besideWidth, kMaxDebugWidth);
  out.debugWindow.box = {toTheRight ? rightX : strip.x - kWindowGap - f.frameWidth - width, strip.top, width,
                         DebugHeightDownTo(f, strip.top, Bottom(room))};
  out.debugPlace = eDebugPlace::BesideStrip;
  return true;
}

// Under the game window where that shows the newest rows, as wide as it.
bool DebugUnderGame(const sLayoutFacts& f, const sStrip& strip, sHelperPlacement& out) {
  const sWindowBox& shown = f.gameShown;
  const int width = std::min(shown.width - f.frameWidth, kMaxDebugWidth);
  if (strip.place == eStripPlace::UnderGame || strip.place == eStripPlace::AboveGame ||
      f.freeUnder.height - f.frameHeight < f.newestRowsHeight || IsEmpty(shown) || width < kMinNarrowDebugWidth)
    return false;
  out.debugWindow.box = {shown.x, f.freeUnder.y, width, DebugHeightDownTo(f, f.freeUnder.y, f.screenBottom)};
  out.debugPlace = eDebugPlace::UnderGame;
  return true;
}

// At the strip's bottom, just tall enough for the newest rows and the command
// box, where the column over it keeps room for the modes' panels cut as short
// as they go.
bool DebugAtStripBottom(const sLayoutFacts& f, const sStrip& strip, sHelperPlacement& out) {
  const sWindowBox& room = strip.room;
  const int debugTop = Bottom(room) - f.newestRowsHeight - f.frameHeight;
  const int columnHeightOverDebug = debugTop - kWindowGap - (strip.top + f.panelHeight + kWindowGap);
  if (columnHeightOverDebug < f.shortestColumnHeight) return false;
  const int left = strip.place == eStripPlace::LeftOfGame ? room.x : strip.x;
  out.debugWindow.box = {left, debugTop, std::min(Right(room) - left - f.frameWidth, kMaxDebugWidth),
                         f.newestRowsHeight};
  out.modeColumn.bottom = debugTop - kWindowGap;
  out.debugPlace = eDebugPlace::AtStripBottom;
  return true;
}

// Left of the strip's bottom, over the game window, as narrow as it goes to
// cover little of it (a screen as short as 640x480).
bool DebugBesideStripBottom(const sLayoutFacts& f, const sStrip& strip, sHelperPlacement& out) {
  const sWindowBox& room = strip.room;
  const int debugRight = strip.x - kWindowGap - f.frameWidth;
  const int debugTop = Bottom(room) - f.newestRowsHeight - f.frameHeight;
  if (debugRight - room.x < kMinNarrowDebugWidth || debugTop < 0) return false;
  const int width = std::min(debugRight - std::max(room.x, 0), kMinDebugWidth);
  out.debugWindow.box = {debugRight - width, debugTop, width, f.newestRowsHeight};
  out.debugPlace = eDebugPlace::BesideStripBottom;
  return true;
}

// A tiny screen: under the column, which stands beside the control panel
// where it has room, as tall as the room left, down to its command box alone;
// the control panel keeps its own width.
bool DebugUnderColumn(const sLayoutFacts& f, const sStrip& strip, sHelperPlacement& out) {
  GLUI_PanelColumn& column = out.modeColumn;
  const int besidePanel = strip.x + f.panelWidth + kWindowGap;
  if (f.monitorRight - besidePanel >= kMinBesideColumnWidth) {
    column.x = besidePanel;
    column.y = out.controlPanel.box.y;
    column.width = std::min(f.columnWidth, f.monitorRight - besidePanel);
    out.controlPanelTitleRoom = f.input.controlPanel.box.width;
  }
  const int top = std::max(column.y + f.shortestColumnHeight + kWindowGap,
                           f.screenBottom - f.newestRowsHeight - f.frameHeight);
  const int height = std::clamp(f.screenBottom - top - f.frameHeight, kDebugViewCommandBoxHeight, f.newestRowsHeight);
  out.debugWindow.box = {column.x, std::max(f.screenBottom - height - f.frameHeight, 0),
                         std::min(f.monitorRight - column.x - f.frameWidth, kMaxDebugWidth), height};
  column.bottom = out.debugWindow.box.y - kWindowGap;
  out.debugPlace = eDebugPlace::UnderColumn;
  return true;
}

constexpr DebugRule kDebugRules[] = {DebugBesideStrip, DebugUnderGame, DebugAtStripBottom, DebugBesideStripBottom,
                                     DebugUnderColumn};

void ArrangeInOneColumn(const sLayoutFacts& f, const sStrip& strip, sHelperPlacement& out) {
  out.controlPanel.box.x = strip.x, out.controlPanel.box.y = strip.top;
  PlaceColumnUnderPanel(f, strip.width, Bottom(strip.room), out);
  out.controlPanelTitleRoom = strip.width - f.frameWidth;
  for (DebugRule rule : kDebugRules)
    if (rule(f, strip, out)) return;
}

// ---- What every arrangement then keeps.

// However small the screen, no size comes out below a pixel.
void NoSizeBelowAPixel(sHelperPlacement& out) {
  out.debugWindow.box.width = std::max(out.debugWindow.box.width, 1);
  out.debugWindow.box.height = std::max(out.debugWindow.box.height, 1);
  out.modeColumn.width = std::max(out.modeColumn.width, 1);
  out.controlPanelTitleRoom = std::max(out.controlPanelTitleRoom, 1);
}

sWindowBox FramedAt(const sLayoutFacts& f, const sWindowBox& placed) {
  return {placed.x, placed.y, placed.width + f.frameWidth, placed.height + f.frameHeight};
}

bool ColumnOverGame(const sLayoutFacts& f, const GLUI_PanelColumn& column) {
  return BoxesOverlap({column.x, column.y, column.width, std::max(column.bottom - column.y, 1)}, f.framedGame);
}

// The strip's part over the game window, in the game window's own pixels: the
// control panel and the column, and a debug window at the strip's bottom.
sWindowBox StripOverTheGame(const sLayoutFacts& f, const sHelperPlacement& out) {
  const sWindowBox panel = FramedAt(f, out.controlPanel.box);
  const GLUI_PanelColumn& column = out.modeColumn;
  if (!ColumnOverGame(f, column) && !BoxesOverlap(panel, f.framedGame)) return {};
  const int debugBottom =
      out.debugPlace == eDebugPlace::AtStripBottom ? Bottom(FramedAt(f, out.debugWindow.box)) : 0;
  const sWindowBox strip = Within(BoxByEdges(std::min(panel.x, column.x), panel.y,
                                             std::max(Right(panel), column.x + column.width),
                                             std::max({column.bottom, debugBottom, Bottom(panel)})),
                                  f.game);
  if (IsEmpty(strip)) return {};
  return {strip.x - f.game.x, strip.y - f.game.y, strip.width, strip.height};
}

// Where the player put a helper it stays, moved back just onto the screen.
sPlacedHelper WherePlayerPut(const sLayoutFacts& f, const sHelperInput& helper) {
  const sScreenArea& screen = f.input.screen;
  sWindowBox box = helper.box;
  box.width = std::clamp(box.width, 1, std::max(screen.width - f.frameWidth, 1));
  box.height = std::clamp(box.height, 1, std::max(screen.height - f.frameHeight, 1));
  box.x = std::max(std::min(box.x, screen.width - box.width - f.frameWidth), 0);
  box.y = std::max(std::min(box.y, screen.height - box.height - f.frameHeight), 0);
  return {box, false};
}

void KeepWherePlayerPut(const sLayoutFacts& f, sHelperPlacement& out) {
  const sHelperPlacementInput& in = f.input;
  if (in.controlPanel.placedByPlayer) out.controlPanel = WherePlayerPut(f, in.controlPanel);
  if (in.debugWindow.placedByPlayer) {
    out.debugWindow = WherePlayerPut(f, in.debugWindow);
    out.debugPlace = eDebugPlace::WherePlayerPut;
  }
  for (const sHelperInput& helper : in.modePanels) out.modePanels.push_back(WherePlayerPut(f, helper));
}

// Kept above the game window each one that stands over it, wherever it stands.
void KeepAboveThoseOverGame(const sLayoutFacts& f, sHelperPlacement& out) {
  auto over = [&f](sPlacedHelper& placed) { placed.keptAbove = BoxesOverlap(FramedAt(f, placed.box), f.framedGame); };
  over(out.controlPanel);
  over(out.debugWindow);
  for (sPlacedHelper& placed : out.modePanels) over(placed);
  out.modeColumnKeptAbove = ColumnOverGame(f, out.modeColumn);
}
}  // namespace

int FirstMonitorRight(const sScreenArea& screen) {
  return screen.primaryWidth > 0 ? std::min(screen.primaryWidth, screen.width) : screen.width;
}

bool BoxesOverlap(const sWindowBox& a, const sWindowBox& b) {
  return a.x < Right(b) && b.x < Right(a) && a.y < Bottom(b) && b.y < Bottom(a);
}

sWindowBox Framed(const sWindowBox& box, const sWindowFrame& frame) {
  return {box.x - frame.left, box.y - frame.top, box.width + frame.left + frame.right,
          box.height + frame.top + frame.bottom};
}

sWindowBox FitGameWindow(const sWindowBox& game, const sWindowFrame& frame, const sScreenArea& screen) {
  sWindowBox fitted = game;
  const int right = FirstMonitorRight(screen);
  fitted.width = std::max(std::min(game.width, right - game.x - frame.right), 1);
  fitted.height = std::max(std::min(game.height, screen.height - game.y - frame.bottom), 1);
  return fitted;
}

sHelperPlacement LayOutHelpers(const sHelperPlacementInput& input) {
  const sLayoutFacts facts = MeasureLayout(input);
  sHelperPlacement out;
  out.controlPanel.box = {0, 0, input.controlPanel.box.width, input.controlPanel.box.height};
  out.modeColumn.frameWidth = facts.frameWidth, out.modeColumn.frameHeight = facts.frameHeight;
  const sStripRoom chosen = ChooseStripPlace(facts);
  out.stripPlace = chosen.place;
  if (chosen.place == eStripPlace::SecondMonitor) ArrangeOnSecondMonitor(facts, out);
  else if (chosen.place == eStripPlace::SideBySide) ArrangeSideBySide(facts, chosen.room, out);
  else ArrangeInOneColumn(facts, StripWithin(facts, chosen), out);
  NoSizeBelowAPixel(out);
  out.coveredArea = StripOverTheGame(facts, out);
  KeepWherePlayerPut(facts, out);
  KeepAboveThoseOverGame(facts, out);
  return out;
}
