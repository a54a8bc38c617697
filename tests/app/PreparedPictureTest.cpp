// Prepared sphere meshes must not change the picture: the tribe and default
// start views drawn with them match the same frame drawn through gluSphere.
// A lone sphere matches pixel for pixel (see the scene tests); plants are
// drawn in groups from meshes placed in world space beforehand, so rounding
// may differ: a flat-lit face whose colour sits on a rounding edge comes out
// one step darker or lighter here and there, which is not counted; at most
// 0.1 % of the pixels may differ by more than that step, and at most 0.01 %
// by more than 8 in a channel (a pixel on an edge turning over).
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/AppGlobals.h"
#include "app/FrameLoop.h"
#include "app/GameClock.h"
#include "camera/Camera.h"
#include "glf/Overlay2D.h"
#include "glf/PreparedGeometry.h"
#include "glf/StillLayer.h"
#include "tests/support/CameraPicture.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/StartedProgram.h"
#include "world/planet/PlanetModel.h"
#include "world/scene/PlantShape.h"

namespace {

struct cFrame {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int LitPixels() const {
    int lit = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 30;
    return lit;
  }
};

// One frame from the same camera state every time (drawing glides the camera).
cFrame DrawFrom(const cCameraState& camera, bool prepared) {
  SetPreparedGeometryEnabled(prepared);
  GetCameraState() = camera;
  RenderFrame();
  cFrame frame;
  frame.width = glutGet(GLUT_WINDOW_WIDTH);
  frame.height = glutGet(GLUT_WINDOW_HEIGHT);
  frame.rgb = ReadBackBuffer(frame.width, frame.height);
  return frame;
}

// Pixels whose largest channel difference exceeds `by`; -1 for pictures of different sizes.
int DifferingPixels(const cFrame& a, const cFrame& b, int by = 0) {
  if (a.rgb.size() != b.rgb.size()) return -1;
  int differing = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    int largest = 0;
    for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a.rgb[i + c] - b.rgb[i + c]));
    differing += largest > by;
  }
  return differing;
}

void ExpectWithinRounding(const cFrame& reference, const cFrame& picture) {
  const int pixels = reference.width * reference.height;
  const int differing = DifferingPixels(reference, picture, 1);
  ASSERT_GE(differing, 0);
  EXPECT_LE(differing, pixels / 1000);
  EXPECT_LE(DifferingPixels(reference, picture, 8), pixels / 10000);
}

uint32_t FixedCalendar() { return 1700000000u; }

// Asks the X server for the game window's new size and pumps its events until
// the game has taken it (it draws at the size it was told).
bool ResizeGameWindow(int width, int height) {
  glutSetWindow(gMainWindow);
  glutReshapeWindow(width, height);
  int now[2] = {0, 0};
  for (int pump = 0; pump < 100000 && (now[0] != width || now[1] != height); ++pump) {
    glutMainLoopEvent();
    glutSetWindow(gMainWindow);
    GetGLWindowSize(&now[0], &now[1]);
  }
  return now[0] == width && now[1] == height;
}

void ExpectSamePictureBothWays(std::vector<std::string> options) {
  [[maybe_unused]] cIgnoreDriverAllocations driver;
  Sys_SetCalendarForTest(&FixedCalendar);  // the same tribe world on every run
  cStartedProgram program(std::move(options));
  ASSERT_EQ(program.startResult, 0);
  for (int i = 0; i < 3; ++i) program.Frame(16);  // the mode places its world
  gPaused = 1;  // nothing moves between the pictures
  ApplyPause();
  const cCameraState camera = GetCameraState();

  const cFrame immediate = DrawFrom(camera, false);
  const cFrame again = DrawFrom(camera, false);
  ASSERT_EQ(DifferingPixels(immediate, again), 0) << "the frame itself is not repeatable";
  ASSERT_GT(immediate.LitPixels(), immediate.width * immediate.height / 4) << "the planet is not in view";

  const cFrame compiling = DrawFrom(camera, true);  // meshes made on the way
  const cFrame replayed = DrawFrom(camera, true);   // meshes reused
  ExpectWithinRounding(immediate, compiling);
  ExpectWithinRounding(immediate, replayed);
  EXPECT_EQ(DifferingPixels(compiling, replayed), 0) << "the meshes are made once and drawn the same every time";
  KeepPictureIfAsked("QV_PREPARED_SHOT", replayed.rgb, replayed.width, replayed.height);
}

}  // namespace

TEST(PreparedPicture, TribeStartViewMatchesTheGluSphereFrame) {
  RunIsolated([] { ExpectSamePictureBothWays({"-noautopause", "-tribemode"}); });
}

TEST(PreparedPicture, DefaultStartViewMatchesTheGluSphereFrame) {
  RunIsolated([] { ExpectSamePictureBothWays({"-noautopause"}); });
}

// The planet and its plants are kept between frames and given back while
// nothing they are drawn by changes. Each row changes one such thing, as the
// player or the game would: the next frame draws them again, and comes out
// pixel for pixel as a frame drawn with nothing kept. The first row changes
// nothing, and is given back.
TEST(PreparedPicture, StillPartIsGivenBackOnlyWhileNothingItDrawsChanged) {
  RunIsolated([] {
    [[maybe_unused]] cIgnoreDriverAllocations driver;
    Sys_SetCalendarForTest(&FixedCalendar);
    cStartedProgram program({"-noautopause", "-tribemode"});
    ASSERT_EQ(program.startResult, 0);
    for (int i = 0; i < 3; ++i) program.Frame(16);
    gPaused = 1;  // nothing that moves moves
    ApplyPause();
    const cCameraState camera = GetCameraState();
    cStillLayer& still = GetStillLayer();
    cPlanetModel& planet = GetPlanetModel();
    const float* anchor = GetCameraAnchor();
    const Ru::Math::Vector3 near{anchor[0], anchor[1], anchor[2]};
    cGamePlant* plant = planet.FindNearestPlant(near);
    ASSERT_NE(plant, nullptr);
    const float food = plant->GetFoodValue();
    const int32_t lights = gLightsOn, wireframe = gWireframe;
    const uint32_t grid = gPlanetGridFlag;
    cGamePlant* grown = nullptr;
    int width = 0, height = 0;
    GetGLWindowSize(&width, &height);
    const struct {
      const char* change;
      std::function<void()> make, undo;
    } rows[] = {
        {"nothing", [] {}, [] {}},
        {"the camera turned", [] { GetCameraState().currentYaw += 0.05f; }, [] {}},
        {"Lights On switched", [&] { gLightsOn = !lights; }, [&] { gLightsOn = lights; }},
        {"Wireframe switched", [&] { gWireframe = !wireframe; }, [&] { gWireframe = wireframe; }},
        {"the grid switched", [&] { gPlanetGridFlag = !grid; }, [&] { gPlanetGridFlag = grid; }},
        {"the nearest plant's fruit changed", [&] { plant->SetFoodValue(plant->GetFruitCount() > 0 ? 0.0f : 50.0f); },
         [&] { plant->SetFoodValue(food); }},
        {"a plant grown by the camera's anchor", [&] { grown = planet.CreatePlant(near); }, [] {}},
        {"that plant taken away", [&] { ASSERT_TRUE(grown && planet.RemovePlant(grown)); }, [] {}},
        {"the plants' shape switched off", [] { GetPlantShape().SetEnabled(false); },
         [] { GetPlantShape().SetEnabled(true); }},
        {"spheres drawn through GLU", [] { SetPreparedGeometryEnabled(false); },
         [] { SetPreparedGeometryEnabled(true); }},
        {"the window made narrower", [&] { ASSERT_TRUE(ResizeGameWindow(width * 3 / 4, height)); },
         [&] { ASSERT_TRUE(ResizeGameWindow(width, height)); }},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.change);
      DrawFrom(camera, true);
      DrawFrom(camera, true);  // the same twice: kept
      ASSERT_TRUE(still.HoldsPicture());
      GetCameraState() = camera;
      row.make();
      const cCameraState view = GetCameraState();
      const uint64_t restored = still.RestoredFrames();
      const cFrame picture = DrawFrom(view, IsPreparedGeometryEnabled());
      EXPECT_EQ(still.RestoredFrames() > restored, &row == &rows[0]);
      still.SetEnabled(false);
      const cFrame drawn = DrawFrom(view, IsPreparedGeometryEnabled());
      still.SetEnabled(true);
      EXPECT_EQ(DifferingPixels(picture, drawn), 0);
      row.undo();
    }
  });
}
