#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <initializer_list>
#include <optional>
#include <thread>
#include <vector>

#include "app/AppGlobals.h"
#include "app/WindowLayout.h"
#include "glf/BarPanel.h"
#include "glf/PieMenu.h"
#include "glf/MessageBoard.h"
#include "glf/TextPlacement.h"
#include "modes/city/cCityGameMode.h"
#include "modes/civ/cCivGameMode.h"
#include "modes/dev/space/cSpaceGameMode.h"
#include "modes/tribe/TribeInputController.h"
#include "modes/tribe/cTribeGameMode.h"
#include "platform/X11Query.h"
#include "glf/DebugWindow.h"
#include "platform/glui/DebugView.h"
#include "platform/glui/GLUITest.h"
#include "tests/glf/OverlayRecorder.h"
#include "tests/support/ManagedWindows.h"
#include "tests/support/StartedProgram.h"

static const std::vector<GLUI_PanelBox> kCivPanels = {{0, 0, 299, 219}, {0, 0, 289, 242}};  // as their contents size them

// The window managers' frames, as they report them (_NET_FRAME_EXTENTS under
// Xvfb): their normal frames, and maximized (side edges gone). Metacity's title
// bar is 37 pixels for small windows, 42 for the game's.
struct sManagerFrames {
  const char* name;
  sWindowFrame frame, maximized;
};
static const sManagerFrames kBare = {"no window manager", {}, {}};
static const sManagerFrames kOpenbox = {"openbox", {1, 1, 20, 5}, {0, 0, 19, 0}};
static const sManagerFrames kXfwm4 = {"xfwm4", {5, 5, 29, 5}, {0, 0, 24, 0}};
static const sManagerFrames kMetacity = {"metacity", {0, 0, 42, 0}, {0, 0, 42, 0}};

// Every screen and box, under each manager, with each mode's panels stacked
// in their column, before any click and after one in each window: the place
// each rule picks for the strip and the debug window; every window on the
// screen (within one monitor), no title bar, the command box nor (from
// 800x600 up) the control panel, the newest lines or half a panel covered,
// and from 800x600 up no helper over another nor over the game window's title
// bar, goal bar or debug lines; from 1280x720 up no window over another
// unless the game window leaves the strip no room beside it. A strip beside
// the game window stands next to it, and a debug window under it leaves a
// task bar's room where its newest rows do. Each helper is raised above the
// game window exactly where it stands over it, and the strip's part over it
// is the area menus and labels keep clear of. A helper the player placed
// stays there, moved just onto the screen. However narrow the screen, no
// size comes out below a pixel.
// The game started on each screen of one monitor: every panel is a tool
// window of the game's, wherever it stands (a click in the game leaves them
// above it, and they minimize with it). The game window has the focus.
TEST(WindowLayout, EveryWindowOnTheScreenAndNoneOverTheGameThePanelOrTheNewestLines) {
  const sWindowBox panelSize = {0, 0, 144, 196};  // the control panel, as drawn
  // Each mode's panels, as their contents size them: the civ mode's two, the
  // fly/swim mode's, the flock test's and the stress mode's.
  const std::vector<std::vector<GLUI_PanelBox>> modes = {
      {}, kCivPanels, {{0, 0, 254, 254}}, {{0, 0, 212, 104}}, {{0, 0, 110, 35}}};
  enum eGameBox { kStarted, kFullScreen, kMaximized, kGiven };
  using S = eStripPlace;
  using D = eDebugPlace;
  struct sPlaces {
    eStripPlace strip;
    eDebugPlace debug;
  };
  struct sRow {
    sScreenArea screen;
    sPlaces places;  // where the rules put the strip and the debug window
    eGameBox kind = kStarted;
    sWindowBox game = {0, 0, 1024, 768};      // started: the window's size before start-up cuts it; given: its box
    const sManagerFrames* manager = nullptr;  // given boxes: under this one (else every one)
    sWindowFrame gameFrame = {};              // given boxes: the game window's own, where not the manager's
    sWindowBox placed = {};  // where the player put the debug window (its frame's top-left), if they did
    bool twoMonitors = false;
    bool wideColumn = false;        // the screen leaves the column its whole width
    bool roomToKeepClear = true;    // the strip has room clear of the goal bar and the debug lines somewhere
    bool narrowerThanAFrame = false;  // checked only for no size below a pixel
    std::vector<std::pair<const sManagerFrames*, sPlaces>> elseUnder = {};  // other places under these frames
  };
  const sPlaces kRightAtBottom = {S::RightOfGame, D::AtStripBottom}, kOverAtBottom = {S::OverGame, D::AtStripBottom};
  const sPlaces kOverBesideBottom = {S::OverGame, D::BesideStripBottom};
  const sPlaces kSecond = {S::SecondMonitor, D::SecondMonitor}, kSideBySide = {S::SideBySide, D::SideBySide};
  const sPlaces kRightBeside = {S::RightOfGame, D::BesideStrip}, kLeftBeside = {S::LeftOfGame, D::BesideStrip};
  const sRow cases[] = {
      {.screen = {1280, 720, 1280}, .places = kRightAtBottom},
      {.screen = {1280, 800, 1280}, .places = kRightAtBottom},
      {.screen = {1366, 768, 1366}, .places = kRightAtBottom},
      {.screen = {1440, 900, 1440}, .places = kRightAtBottom, .wideColumn = true},
      {.screen = {1536, 864, 1536}, .places = kRightAtBottom, .wideColumn = true},
      {.screen = {1600, 900, 1600}, .places = kRightAtBottom, .wideColumn = true},
      {.screen = {1280, 1024, 1280}, .places = {S::RightOfGame, D::UnderGame}},
      {.screen = {1680, 1050, 1680}, .places = {S::RightOfGame, D::UnderGame}, .wideColumn = true},
      {.screen = {1920, 1080, 1920}, .places = kRightBeside, .wideColumn = true},
      {.screen = {2560, 1440, 2560}, .places = kRightBeside, .wideColumn = true},
      {.screen = {3840, 2160, 3840}, .places = kRightBeside, .wideColumn = true},
      {.screen = {3840, 1080, 1920}, .places = kSecond, .twoMonitors = true, .wideColumn = true},
      {.screen = {3840, 1080, 1920}, .places = kRightBeside, .wideColumn = true},
      {.screen = {2560, 1024, 1280}, .places = kSecond, .twoMonitors = true, .wideColumn = true},
      {.screen = {3286, 1080, 1366}, .places = kSecond, .twoMonitors = true, .wideColumn = true},
      {.screen = {1024, 768, 1024}, .places = kOverAtBottom, .wideColumn = true,
       .elseUnder = {{&kMetacity, kOverBesideBottom}}},
      {.screen = {1024, 600, 1024}, .places = kOverBesideBottom, .wideColumn = true,
       .elseUnder = {{&kBare, kOverAtBottom}}},
      {.screen = {800, 600, 800}, .places = kOverBesideBottom, .wideColumn = true,
       .elseUnder = {{&kBare, kOverAtBottom}}},
      {.screen = {640, 480, 640}, .places = {S::OverGameToItsBottom, D::BesideStripBottom}, .wideColumn = true,
       .elseUnder = {{&kBare, kOverBesideBottom}}},
      {.screen = {320, 240, 320}, .places = {S::OverGameToItsBottom, D::UnderColumn}},
      // Less of the game window showing than the strip is wide: the strip reaches left over it.
      {.screen = {320, 240, 320}, .places = {S::OverGameToItsBottom, D::UnderColumn}, .kind = kGiven,
       .game = {200, 0, 300, 240}, .manager = &kBare},
      {.screen = {1366, 768, 1366}, .places = kRightAtBottom, .twoMonitors = true},
      // Under the game window room for the newest rows, not for them and a frame.
      {.screen = {1280, 960, 1280}, .places = kRightAtBottom, .elseUnder = {{&kBare, {S::RightOfGame, D::UnderGame}}}},
      {.screen = {1366, 768, 1366}, .places = kOverAtBottom, .kind = kFullScreen, .wideColumn = true},
      {.screen = {1920, 1080, 1920}, .places = kOverAtBottom, .kind = kFullScreen, .wideColumn = true},
      {.screen = {3840, 1080, 1920}, .places = kSecond, .kind = kFullScreen, .twoMonitors = true, .wideColumn = true},
      {.screen = {1366, 768, 1366}, .places = kOverAtBottom, .kind = kMaximized, .wideColumn = true,
       .elseUnder = {{&kMetacity, kOverBesideBottom}}},
      {.screen = {1920, 1080, 1920}, .places = kOverAtBottom, .kind = kMaximized, .wideColumn = true},
      {.screen = {1280, 720, 1280}, .places = kOverAtBottom, .kind = kMaximized, .wideColumn = true,
       .elseUnder = {{&kXfwm4, kOverBesideBottom}, {&kMetacity, kOverBesideBottom}}},
      {.screen = {1024, 768, 1024}, .places = kOverAtBottom, .kind = kMaximized, .wideColumn = true,
       .elseUnder = {{&kMetacity, kOverBesideBottom}}},
      // Resized by the player: too wide for the strip beside it, room for the debug window under it.
      {.screen = {1280, 1024, 1280}, .places = kSideBySide, .game = {0, 0, 1240, 600},
       .elseUnder = {{&kBare, {S::UnderGame, D::BesideStrip}}}},
      // Resized and moved by the player: a window shorter than the screen, then one cut at a side.
      {.screen = {1366, 768, 1366}, .places = {S::LeftOfGame, D::AtStripBottom}, .kind = kGiven,
       .game = {466, 25, 900, 600}, .manager = &kOpenbox, .wideColumn = true},
      {.screen = {1366, 768, 1366}, .places = {S::LeftOfGame, D::UnderGame}, .kind = kGiven,
       .game = {466, 25, 900, 500}, .manager = &kOpenbox, .wideColumn = true},
      {.screen = {1366, 768, 1366}, .places = {S::LeftOfGame, D::AtStripBottom}, .kind = kGiven,
       .game = {466, 25, 900, 640}, .manager = &kOpenbox, .wideColumn = true},
      {.screen = {1280, 720, 1280}, .places = {S::LeftOfGame, D::AtStripBottom}, .kind = kGiven,
       .game = {419, 105, 860, 610}, .manager = &kOpenbox, .wideColumn = true},
      {.screen = {1280, 720, 1280}, .places = {S::LeftOfGame, D::AtStripBottom}, .kind = kGiven,
       .game = {419, 105, 860, 610}, .manager = &kXfwm4, .wideColumn = true},
      {.screen = {1280, 720, 1280}, .places = {S::LeftOfGame, D::AtStripBottom}, .kind = kGiven,
       .game = {419, 105, 860, 610}, .manager = &kMetacity, .wideColumn = true},
      // Maximized horizontally: openbox takes the side edges away.
      {.screen = {1366, 768, 1366}, .places = {S::UnderGame, D::BesideStrip}, .kind = kGiven,
       .game = {0, 25, 1366, 300}, .manager = &kOpenbox, .gameFrame = {0, 0, 20, 5}, .wideColumn = true},
      {.screen = {1366, 768, 1366}, .places = {S::UnderGame, D::BesideStrip}, .kind = kGiven,
       .game = {0, 0, 1326, 400}, .manager = &kBare, .wideColumn = true},
      {.screen = {1920, 1080, 1920}, .places = {S::UnderGame, D::BesideStrip}, .kind = kGiven,
       .game = {0, 0, 1880, 400}, .manager = &kBare, .wideColumn = true},
      // Free space above and under a wide game window, each holding the strip: the taller.
      {.screen = {2560, 1440, 2560}, .places = {S::UnderGame, D::BesideStrip}, .kind = kGiven,
       .game = {0, 400, 2520, 300}, .manager = &kBare, .wideColumn = true},
      {.screen = {2560, 1440, 2560}, .places = {S::AboveGame, D::BesideStrip}, .kind = kGiven,
       .game = {0, 800, 2520, 200}, .manager = &kBare, .wideColumn = true},
      // Short free spaces above and under a wide game window: side by side in the taller.
      {.screen = {1280, 720, 1280}, .places = kSideBySide, .kind = kGiven, .game = {0, 220, 1240, 260},
       .manager = &kBare, .wideColumn = true},
      {.screen = {1280, 720, 1280}, .places = kSideBySide, .kind = kGiven, .game = {0, 240, 1240, 260},
       .manager = &kBare, .wideColumn = true},
      // Wholly off the first monitor: all of it is free space right of the game window.
      {.screen = {1366, 768, 1366}, .places = kRightBeside, .kind = kGiven, .game = {1400, 100, 700, 500},
       .manager = &kBare, .wideColumn = true},
      // At the screen's right, 300 pixels of it showing: the strip beside it, left of it.
      {.screen = {1366, 768, 1366}, .places = kLeftBeside, .kind = kGiven, .game = {1066, 100, 700, 500},
       .manager = &kBare, .wideColumn = true},
      {.screen = {1366, 768, 1366}, .places = kRightBeside, .kind = kGiven, .game = {-300, 100, 700, 500},
       .manager = &kBare, .wideColumn = true},
      {.screen = {1024, 768, 1024}, .places = kLeftBeside, .kind = kGiven, .game = {724, 100, 700, 500},
       .manager = &kBare, .wideColumn = true},
      {.screen = {1024, 768, 1024}, .places = {S::RightOfGame, D::UnderGame}, .kind = kGiven,
       .game = {-300, 100, 700, 500}, .manager = &kBare, .wideColumn = true},
      {.screen = {1280, 1024, 1280}, .places = kLeftBeside, .kind = kGiven, .game = {980, 100, 700, 500},
       .manager = &kBare, .wideColumn = true},
      {.screen = {1920, 1080, 1920}, .places = kLeftBeside, .kind = kGiven, .game = {1620, 100, 700, 500},
       .manager = &kBare, .wideColumn = true},
      {.screen = {1366, 768, 1366}, .places = kLeftBeside, .kind = kGiven, .game = {1066, 20, 700, 500},
       .manager = &kOpenbox, .wideColumn = true},
      // Full screen left under openbox: 1024x768 at y=20, its bottom off the screen.
      {.screen = {1366, 768, 1366}, .places = kRightAtBottom, .kind = kGiven, .game = {1, 20, 1024, 768},
       .manager = &kOpenbox, .wideColumn = true},
      {.screen = {1280, 720, 1280}, .places = {S::AboveGame, D::BesideStrip}, .kind = kGiven,
       .game = {0, 520, 1280, 720}, .manager = &kBare, .wideColumn = true},
      {.screen = {1366, 768, 1366}, .places = kRightAtBottom, .kind = kGiven, .game = {300, 200, 700, 500},
       .manager = &kOpenbox, .wideColumn = true},
      // Short free space under a wide game window: the control panel, the column and the
      // debug window side by side.
      {.screen = {1280, 720, 1280}, .places = kSideBySide, .kind = kGiven, .game = {0, 0, 1240, 400},
       .manager = &kBare, .wideColumn = true},
      {.screen = {1280, 720, 1280}, .places = kSideBySide, .kind = kGiven, .game = {1, 20, 1240, 380},
       .manager = &kOpenbox, .wideColumn = true},
      // A narrow screen: the strip under the game window, the debug window at its bottom, not under the game too.
      {.screen = {640, 1024, 640}, .places = {S::UnderGame, D::AtStripBottom}, .kind = kGiven,
       .game = {0, 0, 600, 400}, .manager = &kBare, .wideColumn = true},
      // No room for the strip anywhere clear: over the debug lines, the debug window under the game.
      {.screen = {1024, 600, 1024}, .places = {S::OverGameToItsBottom, D::UnderGame}, .kind = kGiven,
       .game = {0, 0, 1000, 420}, .manager = &kBare, .wideColumn = true, .roomToKeepClear = false},
      // A screen narrower than xfwm4's frame: no room for any window, yet no size below a pixel.
      {.screen = {8, 480, 8}, .places = {}, .kind = kGiven, .game = {0, 0, 8, 480}, .narrowerThanAFrame = true},
      // The debug window the player dragged over a restored game window, and one dragged
      // partly off the screen.
      {.screen = {1366, 768, 1366}, .places = {S::RightOfGame, D::WherePlayerPut}, .placed = {300, 300, 500, 300}},
      {.screen = {1366, 768, 1366}, .places = {S::RightOfGame, D::WherePlayerPut}, .placed = {-200, 500, 400, 300}}};
  for (const sManagerFrames* manager : {&kBare, &kOpenbox, &kXfwm4, &kMetacity}) {
    const sWindowFrame& frame = manager->frame;
    const int sides = frame.left + frame.right, ends = frame.top + frame.bottom;
    const bool managed = ends > 0;
    for (const auto& c : cases) {
      if (c.manager && c.manager != manager) continue;
      // The game window's own box and frame: the 1024x768 window as start-up
      // cuts it to the screen; maximized, the screen under its title bar.
      const int right = c.screen.primaryWidth;
      sWindowFrame gameFrame = c.kind == kMaximized ? manager->maximized : c.kind == kGiven && c.gameFrame.top > 0
                                                                               ? c.gameFrame
                                                                               : frame;
      const sWindowBox started = {frame.left, frame.top, std::min(c.game.width, c.screen.width),
                                  std::min(c.game.height, c.screen.height)};
      sWindowBox game = c.kind == kMaximized ? sWindowBox{0, gameFrame.top, right, c.screen.height - gameFrame.top}
                        : c.kind == kGiven   ? c.game
                                             : FitGameWindow(started, frame, c.screen);
      sHelperPlacementInput input;
      input.screen = c.screen;
      input.game = game;
      input.gameFrame = gameFrame;
      input.helperFrame = frame;
      input.controlPanel.box = panelSize;
      input.goalBarHeightRatio = cGLFBarPanel().GetBarHeightRatio();
      input.fullScreen = c.kind == kFullScreen;
      input.twoMonitors = c.twoMonitors;
      const bool placed = c.placed.width > 0;
      if (placed) input.debugWindow = {c.placed, true};
      const sHelperPlacement layout = LayOutHelpers(input);
      EXPECT_GE(std::min({layout.debugWindow.box.width, layout.debugWindow.box.height, layout.modeColumn.width,
                          layout.controlPanelTitleRoom}),
                1)
          << c.screen.width << "x" << c.screen.height << ", " << manager->name;
      if (c.narrowerThanAFrame) continue;
      if (c.kind == kFullScreen) game = {0, 0, right, c.screen.height}, gameFrame = {};
      // What each window covers on the screen: its frame, from where it was put.
      auto framed = [&](const sWindowBox& box) {
        return sWindowBox{box.x, box.y, box.width + sides, box.height + ends};
      };
      const sWindowBox gameOuter = Framed(game, gameFrame);
      const sWindowBox panel = framed({layout.controlPanel.box.x, layout.controlPanel.box.y, panelSize.width,
                                       panelSize.height});
      const sWindowBox debug = framed(layout.debugWindow.box);
      auto bottomOf = [&](const sWindowBox& box, int height) {
        return sWindowBox{box.x, box.y + box.height - frame.bottom - height, box.width, height + frame.bottom};
      };
      const sWindowBox newest = bottomOf(debug, kDebugViewNewestRowsHeight);
      const sWindowBox commandBox = bottomOf(debug, kDebugViewCommandBoxHeight);
      // The game window's title bar, and where its own drawing puts the goal bar and the debug lines.
      const int goalBottom = (int)cGLFBarPanel().TitleBottom(kGLFHudPanelY, game.height);
      const int debugTop = DebugOverlayBox(game.width, game.height).y0;
      const sWindowBox drawn[] = {{gameOuter.x, gameOuter.y, gameOuter.width, gameFrame.top},
                                  {game.x, game.y, game.width, goalBottom + 1},
                                  {game.x, game.y + debugTop, game.width, game.height - debugTop}};
      const bool given = c.kind == kGiven || c.game.width != 1024;  // the player resized or moved it
      const bool roomy = c.screen.width >= 1280 && c.screen.height >= 720;  // more than the game window alone
      const bool usable = c.screen.width >= 800 && c.screen.height >= 600;
      auto apart = [](const sWindowBox& a, const sWindowBox& b) {
        return a.x + a.width + kWindowGap / 2 <= b.x || b.x + b.width + kWindowGap / 2 <= a.x ||
               a.y + a.height + kWindowGap / 2 <= b.y || b.y + b.height + kWindowGap / 2 <= a.y;
      };
      auto onOneMonitor = [&](const sWindowBox& box) {
        const int left = box.x < right ? 0 : right;
        const int end = box.x < right ? right : c.screen.width;
        return box.x >= left && box.x + box.width <= end && box.y >= 0 && box.y + box.height <= c.screen.height;
      };
      auto onTheScreen = [&](const sWindowBox& box) {
        return box.x >= 0 && box.x + box.width <= c.screen.width && box.y >= 0 && box.y + box.height <= c.screen.height;
      };
      const sWindowBox& covered = layout.coveredArea;
      for (size_t m = 0; m < modes.size(); ++m) {
        SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height << " of " << right
                                          << (c.twoMonitors ? " -twomonitors" : "")
                                          << (c.kind == kFullScreen ? " -fullscreen" : "")
                                          << (c.kind == kMaximized ? " maximized" : "") << ", the game window "
                                          << game.width << "x" << game.height << " at " << game.x << "," << game.y
                                          << ", " << manager->name << ", mode panel set " << m
                                          << (placed ? ", the debug window placed by the player" : ""));
        // In the order they were mapped, the lowest first.
        std::vector<sWindowBox> windows = {gameOuter, debug, panel};
        std::vector<bool> keptAbove = {false, layout.debugWindow.keptAbove, layout.controlPanel.keptAbove};
        for (const GLUI_PanelBox& box : GLUI_StackPanels(layout.modeColumn, modes[m])) {
          windows.push_back(framed({box.x, box.y, box.width, box.height}));
          keptAbove.push_back(layout.modeColumnKeptAbove);
        }
        const size_t kGame = 0, kDebug = 1, kPanel = 2, kFirstModePanel = 3;
        for (size_t i = 0; i < windows.size(); ++i) {
          // Where the player put it, it stays as far as the screen lets it.
          EXPECT_TRUE(i == kGame ? given || onOneMonitor(windows[i])
                      : placed && i == kDebug ? onTheScreen(windows[i])
                                              : onOneMonitor(windows[i]))
              << "window " << i;
          EXPECT_TRUE(i < kFirstModePanel || !Overlap(windows[i], commandBox)) << "window " << i;
          if (i == kGame) continue;
          EXPECT_EQ(keptAbove[i], Overlap(windows[i], gameOuter)) << "window " << i;
          // Over the game window, the strip stands within the covered area.
          const sRect2D over = {std::max(windows[i].x, game.x) - game.x, std::max(windows[i].y, game.y) - game.y,
                                std::min(windows[i].x + windows[i].width, game.x + game.width) - game.x,
                                std::min(windows[i].y + windows[i].height, game.y + game.height) - game.y};
          const bool ofTheStrip = i >= kPanel || (i == kDebug && layout.debugPlace == eDebugPlace::AtStripBottom);
          if (ofTheStrip && !over.IsEmpty()) {
            EXPECT_TRUE(over.x0 >= covered.x && over.x1 <= covered.x + covered.width && over.y0 >= covered.y &&
                        over.y1 <= covered.y + covered.height)
                << "window " << i << " outside the covered area " << covered.x << "," << covered.y << " "
                << covered.width << "x" << covered.height;
          }
          if (!usable || (placed && i == kDebug)) continue;
          for (const sWindowBox& part : drawn)
            EXPECT_TRUE(!c.roomToKeepClear || !Overlap(windows[i], part)) << "window " << i;
          EXPECT_FALSE(Overlap(windows[i], drawn[0])) << "window " << i << " over the game window's title bar";
        }
        for (size_t i = 0; i < windows.size(); ++i)
          for (size_t j = i + 1; j < windows.size(); ++j) {
            // The game window may stand under the strip where it covers the strip's room.
            const bool overGame = c.kind != kStarted || given;
            const bool apartFromAll =
                !placed && (i >= kFirstModePanel || (i == kGame ? roomy && !overGame : usable));
            EXPECT_TRUE(!apartFromAll || apart(windows[i], windows[j])) << i << " and " << j;
          }
        // Below 800x600 only the layout as placed.
        for (int clicked = -1; clicked < (usable ? (int)windows.size() : 0); ++clicked) {
          SCOPED_TRACE(::testing::Message() << "after a click in window " << clicked);
          std::vector<size_t> stacking;  // lowest first
          for (size_t i = 0; i < windows.size(); ++i) stacking.push_back(i);
          if (managed && clicked >= 0) {
            std::erase(stacking, (size_t)clicked);
            stacking.push_back((size_t)clicked);
            // The helpers kept above it are tool windows of the game's; the others do not stand over it.
            if (std::find(keptAbove.begin(), keptAbove.end(), true) != keptAbove.end()) {
              std::erase(stacking, kGame);
              stacking.insert(stacking.begin(), kGame);
            }
          }
          auto uncovered = [&](size_t window, const sWindowBox& part) {
            for (auto over = std::find(stacking.begin(), stacking.end(), window) + 1; over != stacking.end(); ++over)
              if (Overlap(windows[*over], part)) return false;
            return true;
          };
          auto shown = [&](size_t window) {  // sampled every 2 pixels
            const sWindowBox& box = windows[window];
            int seen = 0, all = 0;
            for (int y = box.y; y < box.y + box.height; y += 2)
              for (int x = box.x; x < box.x + box.width; x += 2, ++all)
                seen += uncovered(window, sWindowBox{x, y, 1, 1});
            return all > 0 ? (double)seen / all : 1.0;
          };
          for (size_t i = 0; i < windows.size(); ++i) {
            const int titleHeight = i == kGame ? gameFrame.top : frame.top;
            const sWindowBox title = {windows[i].x, windows[i].y, windows[i].width, titleHeight};
            EXPECT_TRUE(title.height == 0 || (i == kGame && (!usable || placed)) || uncovered(i, title))
                << "window " << i;
            EXPECT_TRUE(i < kFirstModePanel || !usable || shown(i) >= 0.5) << "window " << i;
          }
          EXPECT_TRUE(uncovered(kDebug, commandBox));
          EXPECT_TRUE(!usable || (uncovered(kPanel, panel) && uncovered(kDebug, newest)));
        }
        if (m > 0) continue;  // the fixed windows' checks need no mode panels
        // The rule that placed each: the row's, or its other under these frames.
        sPlaces expected = c.places;
        for (const auto& [frames, places] : c.elseUnder)
          if (frames == manager) expected = places;
        EXPECT_EQ(layout.stripPlace, expected.strip);
        EXPECT_EQ(layout.debugPlace, expected.debug);
        // Beside the game window, next to what shows of it, level with its top where the strip fits there.
        const GLUI_PanelColumn& column = layout.modeColumn;
        const int stripHeight = panel.height + kWindowGap + GLUI_LeastColumnHeight(kMostModePanels, ends);
        const int gameBottom = std::min(gameOuter.y + gameOuter.height, c.screen.height);
        if (expected.strip == S::RightOfGame || expected.strip == S::LeftOfGame) {
          EXPECT_EQ(panel.y, std::clamp(gameOuter.y, 0, c.screen.height - stripHeight));
        }
        if (expected.strip == S::RightOfGame) {
          EXPECT_EQ(column.x, gameOuter.x >= right ? 0 : std::min(gameOuter.x + gameOuter.width, right) + kWindowGap);
        }
        if (expected.strip == S::LeftOfGame) {
          EXPECT_EQ(column.x + column.width, std::max(gameOuter.x, 0) - kWindowGap);
        }
        // Side by side, in the taller free space.
        if (expected.strip == S::SideBySide) {
          EXPECT_EQ(panel.y >= gameBottom, c.screen.height - gameBottom >= gameOuter.y);
        }
        // Down to the game window's bottom, over its goal bar, then its title bar, only where there is no room below.
        if (expected.strip == S::OverGameToItsBottom && Overlap(panel, drawn[1])) {
          EXPECT_LT(gameBottom - (drawn[1].y + drawn[1].height + kWindowGap / 2), stripHeight);
        }
        if (expected.strip == S::OverGameToItsBottom && Overlap(panel, drawn[0])) {
          EXPECT_LT(gameBottom - std::max(game.y, 0), stripHeight);
        }
        // Under it, a task bar's room left below the debug window, as much of it as its newest rows leave.
        if (expected.debug == D::UnderGame) {
          EXPECT_GE(c.screen.height - (debug.y + debug.height),
                    std::min(kTaskBarRoom, c.screen.height - debug.y - ends - kDebugViewNewestRowsHeight));
        }
        EXPECT_GE(layout.debugWindow.box.height, usable ? kDebugViewNewestRowsHeight : kDebugViewCommandBoxHeight);
        EXPECT_TRUE(!usable || layout.debugWindow.box.width >= 200);  // never left at an old value
        if (placed) {
          // As the player put it where that is on the screen, else just onto it.
          const sWindowBox& box = layout.debugWindow.box;
          const int x = std::clamp(c.placed.x, 0, c.screen.width - c.placed.width - sides);
          const int y = std::clamp(c.placed.y, 0, c.screen.height - c.placed.height - ends);
          EXPECT_TRUE((box == sWindowBox{x, y, c.placed.width, c.placed.height}))
              << box.x << "," << box.y << " " << box.width << "x" << box.height;
        }
        if (!roomy || given) continue;
        EXPECT_EQ(layout.modeColumn.x, panel.x);
        EXPECT_GE(layout.modeColumn.y, panel.y + panel.height);
        if (c.wideColumn) {
          EXPECT_GE(layout.modeColumn.width, kModePanelColumnWidth + sides);
        }
      }
    }
  }
  // Every panel open once started: the control panel, the debug window and
  // the civ mode's two. Without a window manager the owner is named all the
  // same. Each start costs seconds: the screens at the limit, the largest
  // below it and the smallest.
  // "-fullscreen" as typed puts them over the game window on a screen it did not fill.
  const struct { int width, height; const char* option; } started[] = {
      {1280, 720, ""}, {1024, 768, ""}, {320, 240, ""}, {1920, 1080, "-fullscreen"}};
  for (const auto& screen : started) {
    SCOPED_TRACE(::testing::Message() << "the game started on " << screen.width << "x" << screen.height << " "
                                      << screen.option);
    RunIsolated([&screen] {
      cPrivateTestDisplay display(screen.width, screen.height);
      ASSERT_TRUE(display.Started());
      cStartedProgram program({"-noautopause", "-civmode", screen.option});
      program.Frame(16);
      int panels = 0;
      for (int window = 1; window < 100; ++window) {
        const GLUI* panel = GLUI_Master.find_glui_by_window_id(window);
        if (!panel) continue;
        ++panels;
        EXPECT_TRUE(Sys_IsWindowKeptAbove(window, gMainWindow)) << panel->get_name();
      }
      EXPECT_EQ(panels, 4);
      // Made smaller for its place, the debug window still follows its newest
      // line (the first frame at the new size, which the toolkit skips, took it
      // to the top).
      for (int i = 0; i < 20; ++i) DebugPrintf("line %d", i);
      program.Frame(4);
      GLUI_TestPumpUntilIdle(3);
      float scroll = 0, scrollMax = 0;
      ASSERT_TRUE(GLUI_TestDebugViewScroll(&scroll, &scrollMax));
      EXPECT_EQ(scroll, scrollMax) << "the debug window left its newest line";
      Sys_SetFocusProbeForTest(nullptr);  // the X server's own answer
      EXPECT_TRUE(Sys_IsMainWindowActive());
    });
  }
}

// Fault mended: over a game window filling the screen the control panel hid
// the HUDs' goal bar and the debug window the "Show Debug Info" lines. Each
// mode's frame, recorded at the game window's size on each screen: no helper
// placed there, with its frame, over anything drawn.
TEST(WindowLayout, NoHelperOverWhatTheModesDrawAtFixedPlaces) {
  RunIsolated([] {
    cPrivateTestDisplay display(2560, 1440);  // the pointer rests off the game window: no hover label
    ASSERT_TRUE(display.Started());
    cStartedProgram program({"-noautopause"});
    gShowDebugInfo = 1;
    sWindowBox panel;
    gControlPanel->get_size(&panel.width, &panel.height);
    const sWindowFrame openbox = {1, 1, 20, 5};
    const struct {
      sScreenArea screen;
      bool fullScreen;
      sWindowFrame frame;
    } screens[] = {{{1366, 768, 1366}, true, openbox}, {{1920, 1080, 1920}, true, {}},
                   {{1024, 768, 1024}, false, {}},     {{1024, 768, 1024}, false, openbox},
                   {{800, 600, 800}, false, {}}};
    for (const auto& [name, mode] : std::vector<std::pair<const char*, cIGameMode*>>{
             {"tribe", gTribeGameMode}, {"city", gCityGameMode}, {"civ", gCivGameMode}, {"space", gSpaceGameMode}}) {
      gPendingGameMode = mode;
      program.Frame(16);
      GetGLFMessageBoard().Clear();  // the game's own messages, shown for a while, are not the mode's
      for (const auto& row : screens) {
        const sWindowFrame& f = row.frame;
        SCOPED_TRACE(::testing::Message() << name << " on " << row.screen.width << "x" << row.screen.height
                                          << (row.fullScreen ? " -fullscreen" : "") << ", frame top " << f.top);
        sHelperPlacementInput input;
        input.screen = row.screen;
        input.game = row.fullScreen ? sWindowBox{0, 0, row.screen.width, row.screen.height}
                                    : FitGameWindow({f.left, f.top, 1024, 768}, f, row.screen);
        input.gameFrame = input.helperFrame = f;
        input.controlPanel.box = panel;
        input.goalBarHeightRatio = cGLFBarPanel().GetBarHeightRatio();  // the game's tuning
        input.fullScreen = row.fullScreen;
        const sHelperPlacement layout = LayOutHelpers(input);
        const sWindowBox& game = input.game;
        auto framed = [&f](int x, int y, int width, int height) {
          return sWindowBox{x, y, width + f.left + f.right, height + f.top + f.bottom};
        };
        const sWindowBox& debug = layout.debugWindow.box;
        std::vector<sWindowBox> helpers = {
            framed(layout.controlPanel.box.x, layout.controlPanel.box.y, panel.width, panel.height),
            framed(debug.x, debug.y, debug.width, debug.height)};
        const std::vector<GLUI_PanelBox> modePanels = mode == gCivGameMode ? kCivPanels : std::vector<GLUI_PanelBox>{};
        for (const GLUI_PanelBox& box : GLUI_StackPanels(layout.modeColumn, modePanels))
          helpers.push_back(framed(box.x, box.y, box.width, box.height));
        cOverlayRecorder recorder;
        recorder.width = game.width, recorder.height = game.height;
        RenderFrame();
        for (const cDrawCall& call : recorder.calls) {
          const bool text = call.kind == cDrawCall::kText;  // from its baseline's start
          const int x0 = std::min(call.x0, call.x1), y0 = text ? call.y0 - kTextAscent2D : std::min(call.y0, call.y1);
          const int x1 = text ? call.x0 + cOverlayRecorder::kCharWidth * (int)call.text.size() : std::max(call.x0, call.x1);
          const int y1 = text ? call.y0 + kTextDescent2D : std::max(call.y0, call.y1);
          const sWindowBox shown = {game.x + x0, game.y + y0, x1 - x0 + 1, y1 - y0 + 1};
          for (const sWindowBox& helper : helpers)
            EXPECT_FALSE(Overlap(helper, shown)) << (text ? call.text : "a shape") << " at " << x0 << "," << y0;
        }
      }
    }
  });
}
namespace {
// A row's waits each end at a deadline, all of them by the row's: a fault
// fails it in seconds, and a row ends within its time, failures named. One
// stuck in a call that never returns ends itself at its alarm.
constexpr int kWaitSeconds = 20, kRowSeconds = 100, kRowAlarmSeconds = 150;
std::chrono::steady_clock::time_point gRowDeadline;

bool Before(std::chrono::steady_clock::time_point deadline) { return std::chrono::steady_clock::now() < deadline; }
std::chrono::steady_clock::time_point WaitDeadline() {
  return std::min(std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds), gRowDeadline);
}

// The game started on an X server of its own, under a window manager (or
// none), looked at from a connection of the test's, its frames played (the
// helpers placed as it goes) while the test waits on what the manager shows.
struct cManagedGame {
  // With a dock `dockHeight` high at the screen's bottom, on one monitor or two.
  cManagedGame(const char* manager, int width, int height, std::vector<std::string> options, int dockHeight = 0,
               bool twoMonitors = false)
      : display(width, height) {
    if (!display.Started() || !(looker = XOpenDisplay(nullptr))) return;
    if (twoMonitors && !SplitIntoTwoMonitors(looker)) return;
    if (manager && !wm.emplace(manager).Started()) return;
    if (dockHeight > 0) MapBottomDock(looker, dockHeight);
    program.emplace(std::move(options));
  }
  ~cManagedGame() {
    if (looker) XCloseDisplay(looker);
  }

  // Frames until `done` holds: false when the deadline passed first.
  bool PlayUntil(const std::function<bool()>& done) {
    for (const auto deadline = WaitDeadline();;) {
      windows = ManagedWindows(looker);
      if (done()) return true;
      if (!Before(deadline)) return false;
      program->clock.Advance(16);
      GLUI_Master.run_idle_once();
      glutMainLoopEvent();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  const sManagedWindow* Find(const char* title) const { return FindManagedWindow(windows, title); }
  const sManagedWindow* Game() const { return Find("QuorvelGL"); }
  // The game's other windows (a manager may name windows of its own).
  std::vector<const sManagedWindow*> Helpers() const {
    std::vector<const sManagedWindow*> helpers;
    for (const sManagedWindow& window : windows)
      if (window.title != "QuorvelGL" && window.pid == getpid()) helpers.push_back(&window);
    return helpers;
  }
  // Asked as a pager asks (the source 2), which a manager carries out whatever window is active.
  void Ask(const sManagedWindow* window, const char* message, std::initializer_list<long> data) {
    X11AskWindowManager(looker, window->window, message, data);
  }
  // The game window maximized (both states: a double-click on its title bar) or restored, or full screen left.
  void SetState(bool on, const char* state, const char* also = nullptr) {
    Ask(Game(), "_NET_WM_STATE",
        {on ? 1 : 0, (long)XInternAtom(looker, state, False), also ? (long)XInternAtom(looker, also, False) : 0, 2});
  }
  // Where a drag by the title bar leaves a window: its frame's top left at (x, y).
  void Drag(const char* title, int x, int y) {
    constexpr long kMoveFromAPager = (1 << 8) | (1 << 9) | (2 << 12);  // x and y given, the window's own gravity
    Ask(Find(title), "_NET_MOVERESIZE_WINDOW", {kMoveFromAPager, x, y, 0, 0});
  }
  // A click in the game window at (x, y) of the screen, once another window
  // is active, and what the manager shows once it handled the click, before
  // the game answers anything. False when the click did not activate it.
  bool ClickInTheGame(int x, int y) {
    const Window other = Find("Debug Window")->window, game = Game()->window;
    Ask(Find("Debug Window"), "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
    if (!PlayUntil([&] { return ActiveManagedWindow(looker) == other; })) return false;
    PointerClick(looker, x, y);
    // It handled the click once it answers a later request; the focus it gave is heard of after.
    const auto deadline = WaitDeadline();
    if (AwaitWindowManager(looker, deadline))
      while (ActiveManagedWindow(looker) != game && Before(deadline))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    windows = ManagedWindows(looker);
    return ActiveManagedWindow(looker) == game;
  }

  cPrivateTestDisplay display;
  std::optional<cTestWindowManager> wm;
  std::optional<cStartedProgram> program;
  Display* looker = nullptr;
  std::vector<sManagedWindow> windows;
};
}  // namespace

// Faults mended, under the window managers people use, each step taken as a
// player takes it: maximized (a double-click on the title bar) under openbox
// every helper went under the game window, which the next click in it buried
// again, the control panel stood over "Population Goal:" once raised, and the
// civ mode's panels stayed where they stood beside the restored window, over
// the game view; under xfwm4 the helpers went under a maximized game window
// at the click (they named it their owner only once they stood over it, which
// xfwm4 takes in without restacking them); under metacity at 1280x720 the
// debug window stood over the middle of the restored game window, and once
// restored from maximized the control panel over its right edge (it fits a
// moved window on the screen at its size before the resize). Restored, the
// helpers stayed on the screen when the game window was minimized. The
// control panel's title showed as "Q... el". A ground menu opened beside the
// strip (at 1010,610 of the maximized tribe's window) had its third item
// under the debug window. The game window dragged by its title (same size)
// left the helpers where it came to cover them; a helper dragged over the
// restored game window was buried by the next click in it, and went back
// when the game window was next moved. "-fullscreen" made whichever window
// freeglut's next event pass found current full-screen (the debug window over
// everything, the game left at its size under it), and at 1920x1080 the
// full-screen game covered every helper; full screen left under openbox at
// 1366x768 gave 1024x768 at y=20, its bottom off the screen. Before a manager
// said how wide its frame is, metacity's invisible borders for resizing (26
// pixels at each side) made the game window's frame seem that wide. A helper
// resized by hand without a move (no manager) went unheard, left off the screen.
//
// A row is a manager, a mode, a screen and what the player does. At each
// step, once the manager carried it out: every helper shown, typed a tool
// window under a manager (the managers here keep it above its owner by the
// owner alone: only its type shows it), wholly on the screen with its frame,
// above the game window where it stands over it, and off its title bar, goal
// bar and debug lines; restored, none over it but where the player put one;
// maximized or full screen, the control panel and
// the modes' panels over it in the strip at its right edge. The control
// panel's title whole where its panel has room, else cut at its end. After a
// click in the game (the manager raises and activates it), before the game
// answers anything, the same holds; minimized, every helper is minimized with
// it and comes back with it.
TEST(WindowLayout, UnderEachManagerEveryHelperStaysAboveTheGameWindowAndOffItsDrawing) {
  enum ePlayerDoes { kMaximizeAndRestore, kDragTheGameAndHelpersOverIt, kFullScreenThenLeaveIt, kDragToTheOtherMonitor,
                     kResizesTheDebugWindow };
  const char* const kDoes[] = {"maximizes and restores", "drags the game window and helpers", "leaves full screen",
                               "drags the game window to the other monitor",
                               "resizes the debug window past the screen's edge"};
  const struct {
    const char* manager;  // none: a bare display
    const char* mode;
    int width, height;
    ePlayerDoes does;
    bool titleCutBeside = false;  // the control panel beside the restored game window has no room for its title
    bool tiles = false;           // the manager tiles the game window over its whole free space (i3)
    int dockHeight = 0;           // a dock holds the screen's bottom
    bool twoMonitors = false;     // side by side, each half the screen
  } rows[] = {{"icewm", "-civmode", 1366, 768, kMaximizeAndRestore},
              {"fluxbox", "-tribemode", 1366, 768, kMaximizeAndRestore},
              {.manager = "i3", .mode = "-civmode", .width = 1366, .height = 768, .does = kFullScreenThenLeaveIt,
               .tiles = true},
              // Its strut alone says where the dock stands: no manager counts it in a work area.
              {.manager = nullptr, .mode = "-citymode", .width = 1366, .height = 768, .does = kResizesTheDebugWindow,
               .dockHeight = 30},
              {.manager = "openbox", .mode = "-civmode", .width = 2732, .height = 768, .does = kDragToTheOtherMonitor,
               .twoMonitors = true},
              {"openbox", "-tribemode", 1366, 768, kMaximizeAndRestore},
              {"openbox", "-civmode", 1920, 1080, kMaximizeAndRestore},
              {"openbox", "-citymode", 1280, 720, kMaximizeAndRestore, true},
              {"xfwm4", "-tribemode", 1366, 768, kMaximizeAndRestore},
              {"xfwm4", "-civmode", 1920, 1080, kMaximizeAndRestore},
              {"metacity", "-tribemode", 1366, 768, kMaximizeAndRestore},
              {"metacity", "-citymode", 1280, 720, kMaximizeAndRestore, true},
              {"openbox", "-civmode", 1920, 1080, kDragTheGameAndHelpersOverIt},
              {"openbox", "-civmode", 1366, 768, kFullScreenThenLeaveIt},
              {"openbox", "-civmode", 1920, 1080, kFullScreenThenLeaveIt},
              {nullptr, "-civmode", 1366, 768, kFullScreenThenLeaveIt}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << (row.manager ? row.manager : "no window manager") << " at " << row.width
                                      << "x" << row.height << ", " << row.mode << ", the player "
                                      << kDoes[row.does]);
    RunIsolated([&row] {
      signal(SIGALRM, [](int) {
        static const char line[] = "The row ran past its alarm: a call on X never returned\n";
        (void)!write(2, line, sizeof line - 1);
        _exit(1);
      });
      alarm(kRowAlarmSeconds);
      gRowDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRowSeconds);
      const bool fullScreen = row.does == kFullScreenThenLeaveIt;
      cManagedGame run(row.manager, row.width, row.height, {"-noautopause", row.mode, fullScreen ? "-fullscreen" : ""},
                       row.dockHeight, row.twoMonitors);
      ASSERT_TRUE(run.program.has_value());
      // The free space of each monitor: what the manager gives as its work area, off the dock.
      std::vector<sWindowBox> freeSpaces;
      const sWindowBox work = WorkArea(run.looker);
      for (int monitor = 0, count = row.twoMonitors ? 2 : 1; monitor < count; ++monitor) {
        const int left = std::max(work.x, monitor * row.width / count);
        const int right = std::min(work.x + work.width, (monitor + 1) * row.width / count);
        freeSpaces.push_back({left, work.y, right - left, std::min(work.y + work.height, row.height - row.dockHeight) - work.y});
      }
      auto inFreeSpace = [&](const sWindowBox& box) {
        return std::any_of(freeSpaces.begin(), freeSpaces.end(), [&box](const sWindowBox& free) {
          return box.x >= free.x && box.y >= free.y && box.x + box.width <= free.x + free.width &&
                 box.y + box.height <= free.y + free.height;
        });
      };
      bool gameMoved = false;  // by the player: it need not fit the free space
      enum eShape { kRestored, kMaximized, kFullScreen } shape = fullScreen ? kFullScreen : kRestored;
      std::vector<std::string> placedByPlayer;  // helpers the player dragged, which stay where put
      auto putByPlayer = [&](const std::string& title) {
        return std::find(placedByPlayer.begin(), placedByPlayer.end(), title) != placedByPlayer.end();
      };
      auto faults = [&] {
        const sManagedWindow* game = run.Game();
        if (!game || !game->shown) return std::vector<std::string>{"no game window shown"};
        std::vector<std::string> found;
        const sWindowBox &box = game->box, &outer = game->framed;
        if (!row.tiles && game->maximized != (shape == kMaximized))
          found.push_back("the game window's maximized state wrong");
        if (shape == kRestored && !row.tiles && !gameMoved && !inFreeSpace(outer))
          found.push_back("the game window's frame off the free space");
        if (game->fullScreen != (shape == kFullScreen && row.manager)) found.push_back("its full-screen state wrong");
        if (shape == kFullScreen && !(box.x == 0 && box.y == 0 && box.width >= row.width && box.height >= row.height))
          found.push_back("the game window not filling the screen");
        if (run.Helpers().size() != (std::string(row.mode) == "-civmode" ? 4u : 2u))
          found.push_back(std::to_string(run.Helpers().size()) + " helpers");
        // Its title bar, and where its own drawing puts the goal bar and the debug lines.
        const int goalBottom = (int)cGLFBarPanel().TitleBottom(kGLFHudPanelY, box.height);
        const int debugTop = DebugOverlayBox(box.width, box.height).y0;
        const std::pair<const char*, sWindowBox> drawn[] = {
            {"title bar", {outer.x, outer.y, outer.width, box.y - outer.y}},
            {"goal bar", {box.x, box.y, box.width, goalBottom + 1}},
            {"debug lines", {box.x, box.y + debugTop, box.width, box.height - debugTop}}};
        const sManagedWindow* panel = run.Find("Quorvel Control Panel");
        for (const sManagedWindow* helper : run.Helpers()) {
          const sWindowBox& framed = helper->framed;
          const std::string& name = helper->title;
          const bool over = Overlap(framed, outer);
          if (!helper->shown) found.push_back(name + " not shown");
          if (row.manager && !helper->tool) found.push_back(name + " not typed a tool window");
          if (!inFreeSpace(framed)) found.push_back(name + " off the free space of every monitor");
          if (over && helper->stacked < game->stacked) found.push_back(name + " under the game window");
          if (putByPlayer(name)) continue;
          for (const auto& [part, drawnBox] : drawn)
            if (Overlap(framed, drawnBox)) found.push_back(name + " over the game window's " + part);
          if (over && shape == kRestored && !row.tiles) found.push_back(name + " over the restored game window");
          // The debug window may stand beside the strip's bottom (metacity's title bars at 1280x720).
          else if (over && framed.x < panel->framed.x && name != "Debug Window")
            found.push_back(name + " over it left of the strip");
        }
        const std::string title = Sys_WindowShownTitle(gControlPanel->get_glut_window_id());
        const bool whole = shape != kRestored || !row.titleCutBeside;
        const bool cutAtItsEnd = title.rfind("Quorvel Control", 0) == 0 && title.size() >= 3 &&
                                 title.compare(title.size() - 3, 3, "\xE2\x80\xA6") == 0;  // an ellipsis
        if (row.manager && (whole ? title != "Quorvel Control Panel" : !cutAtItsEnd))
          found.push_back("the control panel's title shown as \"" + title + "\"");
        // Openbox shows this title whole from 250 pixels (its theme's bold 8-point sans).
        if (row.manager && whole && panel && panel->box.width < 250)
          found.push_back("the control panel too narrow for its title");
        return found;
      };
      auto report = [&](const char* step) {
        for (const std::string& fault : faults()) ADD_FAILURE() << fault << ", " << step;
      };
      // Frames until `done` and no fault: false, with the faults and where each window stands, when the wait ran out.
      auto settle = [&](const char* step, const std::function<bool()>& done) {
        if (run.PlayUntil([&] { return done() && faults().empty(); })) return true;
        ::testing::Message shown;
        for (const sManagedWindow& window : run.windows)
          if (window.pid == getpid())
            shown << "\n  " << window.title << ": its frame at " << window.framed.x << "," << window.framed.y << " "
                  << window.framed.width << "x" << window.framed.height << ", stacked " << window.stacked;
        ADD_FAILURE() << step << ": not settled in time" << shown;
        report(step);
        return false;
      };
      auto click = [&](const char* step) {
        const sWindowBox game = run.Game()->box;
        EXPECT_TRUE(run.ClickInTheGame(game.x + 40, game.y + game.height / 2)) << "not activated, " << step;
        report(step);
      };
      if (fullScreen) {
        // freeglut's next event pass runs with the debug window current.
        glutSetWindow(GLUI_GetDebugView()->get_glut_window_id());
        glutMainLoopEvent();
      }
      // Placed, and (under a manager) active, as a player first sees it.
      if (!settle("at start", [&] {
            return HelperPlacementSettled() && (!row.manager || ActiveManagedWindow(run.looker) == run.Game()->window);
          }))
        return;
      if (row.does == kResizesTheDebugWindow) {
        // By hand, as another program does it (xdotool windowsize): a resize alone, no move heard with it.
        const sManagedWindow* debug = run.Find("Debug Window");
        XResizeWindow(run.looker, debug->window, (unsigned)(row.width - debug->box.x + 100),
                      (unsigned)debug->box.height);
        XSync(run.looker, False);
        placedByPlayer.push_back(debug->title);
        settle("the debug window resized past the screen's edge", [] { return HelperPlacementSettled(); });
        return;
      }
      if (!row.manager) return;  // nothing but a manager moves or resizes the game window
      if (row.does == kFullScreenThenLeaveIt) {
        run.SetState(false, "_NET_WM_STATE_FULLSCREEN");
        shape = kRestored;
        if (!settle("full screen left", [] { return HelperPlacementSettled(); })) return;
        // The box a start gives: the 1024x768 window cut to the free space, its frame in it (or the tile).
        const sWindowBox &box = run.Game()->box, &outer = run.Game()->framed;
        const sWindowBox& free = freeSpaces[0];
        EXPECT_TRUE(inFreeSpace(outer) && (row.tiles || (box.width == std::min(1024, free.width - (outer.width - box.width)) &&
                                                         box.height == std::min(768, free.height - (outer.height - box.height)))))
            << "full screen left at " << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
        return;
      }
      if (row.does == kDragTheGameAndHelpersOverIt || row.does == kDragToTheOtherMonitor) {
        // The game window dragged by its title (the same size), twice: the helpers
        // follow it, once each, but those the player put somewhere, which stay there.
        auto dragTheGame = [&](const char* step, int dx, int dy) {
          const uint32_t placed = GetHelperPlacements();
          const sWindowBox from = run.Game()->framed;
          std::vector<sManagedWindow> before;
          for (const sManagedWindow* helper : run.Helpers()) before.push_back(*helper);
          auto followed = [&](const sManagedWindow& helper) {
            const sManagedWindow* now = run.Find(helper.title.c_str());
            const bool put = putByPlayer(helper.title);
            return now && now->box.x == helper.box.x + (put ? 0 : dx) && now->box.y == helper.box.y + (put ? 0 : dy);
          };
          run.Drag("QuorvelGL", from.x + dx, from.y + dy);
          gameMoved = true;
          settle(step, [&] {
            bool all = run.Game()->framed.x == from.x + dx && run.Game()->framed.y == from.y + dy &&
                       GetHelperPlacements() > placed && HelperPlacementSettled();
            for (const sManagedWindow& helper : before) all = all && followed(helper);
            return all;
          });
          for (const sManagedWindow& helper : before) EXPECT_TRUE(followed(helper)) << helper.title << ", " << step;
          EXPECT_EQ(GetHelperPlacements(), placed + 1) << step;
        };
        if (row.does == kDragToTheOtherMonitor) {
          // The helpers follow it to its monitor, and back.
          dragTheGame("the game window dragged to the right monitor", row.width / 2, 0);
          dragTheGame("the game window dragged back", -row.width / 2, 0);
          return;
        }
        dragTheGame("the game window dragged down", 0, 100);
        // Two helpers dragged over it, each wholly on the screen; a click in the game.
        const sWindowBox game = run.Game()->framed;
        const std::pair<const char*, sWindowBox> dragged[] = {{"Debug Window", {game.x + 300, game.y + 40}},
                                                              {"Quorvel Control Panel", {game.x + 200, game.y + 300}}};
        for (const auto& [title, to] : dragged) run.Drag(title, to.x, to.y), placedByPlayer.push_back(title);
        if (!settle("helpers dragged over it", [&] {
              bool all = HelperPlacementSettled();
              for (const auto& [title, to] : dragged)
                all = all && run.Find(title)->framed.x == to.x && run.Find(title)->framed.y == to.y;
              return all;
            }))
          return;
        click("helpers dragged over it, after a click in the game");
        dragTheGame("the game window dragged right", 300, 0);
        for (const std::string& title : placedByPlayer)
          EXPECT_TRUE(Overlap(run.Find(title.c_str())->framed, run.Game()->framed)) << title << " no longer over it";
        return;
      }
      for (const bool maximize : {true, false}) {
        SCOPED_TRACE(maximize ? "maximized" : "restored");
        const uint32_t placed = GetHelperPlacements();
        run.SetState(maximize, "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT");
        shape = maximize ? kMaximized : kRestored;
        if (!settle("once the manager carried it out", [&] { return GetHelperPlacements() > placed; })) return;
        if (maximize && std::string(row.mode) == "-tribemode") {
          // The ground menu, opened beside the strip.
          const sWindowBox game = run.Game()->box;
          cGLFPieMenu* menu = gTribeGameMode->GetInputController()->GetMenu(3);
          glutSetWindow(gMainWindow);
          menu->Show();
          run.program->clock.Advance(cGLFPieMenu::kOpeningMs);
          menu->Layout(1010.0f, 610.0f);
          for (int i = 0; i < menu->GetControlCount(); ++i) {
            const cGLFDialogControl* item = menu->GetItem(i);
            const sWindowBox onScreen = {game.x + (int)item->X0(), game.y + (int)item->Y0(),
                                         (int)(item->X1() - item->X0()) + 1, (int)(item->Y1() - item->Y0()) + 1};
            for (const sManagedWindow* helper : run.Helpers())
              EXPECT_FALSE(Overlap(onScreen, helper->framed))
                  << "\"" << item->GetLabel() << "\" under " << helper->title;
          }
          menu->Hide();
        }
        click("after a click in the game");
        // Minimized by the manager, then a taskbar's click restores and activates it.
        XIconifyWindow(run.looker, run.Game()->window, DefaultScreen(run.looker));
        XSync(run.looker, False);
        EXPECT_TRUE(run.PlayUntil([&] {
          bool all = run.Game() && run.Game()->minimized;
          for (const sManagedWindow* helper : run.Helpers()) all = all && helper->minimized && !helper->shown;
          return all;
        })) << "not every helper minimized with the game window";
        run.Ask(run.Game(), "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
        if (!settle("back from minimized", [] { return true; })) return;
      }
      // The game window's frame is not known before the manager says it.
      const sManagedWindow* game = run.Game();
      XDeleteProperty(run.looker, game->window, XInternAtom(run.looker, "_NET_FRAME_EXTENTS", False));
      XSync(run.looker, False);
      int left = 0, right = 0, top = 0, bottom = 0;
      EXPECT_TRUE(!Sys_MainWindowFrame(left, right, top, bottom) ||
                  (left == game->box.x - game->framed.x && top == game->box.y - game->framed.y))
          << "a frame of " << left << "," << right << "," << top << "," << bottom;
    });
  }
}
