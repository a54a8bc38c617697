// The city's and the tribe's frame as the game runs it full screen, each in a
// fresh process of its own (start-up runs once per process), side by side in
// one run:
//   - the mode played: the game's own step on the real clock (the input, the
//     camera, the mode's update), then the frame drawn and swapped;
//   - the mode played with the camera turning a little every frame, so that
//     the ground and the plants are drawn anew each time (a still camera has
//     them given back: see glf/StillLayer.h);
//   - the same world drawn at rest (the world stopped, the camera still): the
//     drawing alone;
//   - that frame's geometry recorded once into one display list and replayed
//     (the floor: the same triangles with none of the game's own work).
// Each frame is finished with glFinish, so the waits on llvmpipe count in the
// time but not in the main thread's CPU. Over 3 s of frames:
//   Time / frame_ms  the real time of a frame, mean;
//   main_cpu_ms      the main thread's CPU per drawn frame;
//   update_ms        of it, the step before drawing;
//   budget_%         main_cpu_ms as a share of a 16.7 ms frame;
//   scene_calls      the scene's draw calls in the last frame; planet_tris the planet's triangles drawn.
// Run from the repository root, alone, on a screen of the size measured:
//   xvfb-run -a -s "-screen 0 1366x768x24" ./build/quorvel_frame_bench --benchmark_filter=ModeFrame
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <vector>

#include "app/AppGlobals.h"
#include "app/FrameLoop.h"
#include "app/GameMode.h"
#include "app/Startup.h"
#include "bench/frame/FrameBenchChild.h"
#include "camera/Camera.h"
#include "platform/Sys.h"
#include "world/planet/DisplacedSphere.h"
#include "world/planet/PlanetModel.h"
#include "world/scene/SceneManager.h"

namespace {

constexpr int kSettleFrames = 30;
constexpr double kSettleMs = 3000.0;  // past the camera's glide into the mode and the first messages
constexpr double kMeasureMs = 3000.0;

enum class eModeRow { kPlayed, kTurning, kDrawnAtRest, kReplayed };
constexpr float kTurnPerFrame = 0.01f;  // radians: a slow turn of the view

struct cModeFrameFigures {
  double frameMs = 0, updateMs = 0, cpuMs = 0;
  double width = 0, height = 0, sceneCalls = 0, planetTriangles = 0;
};

// Start-up seeds the generator from the clock: it stands at one reading until
// the mode has made its world, so that every run makes the same one.
uint32_t StartClock() { return 1; }

bool RunMode(const char* option, eModeRow row, cModeFrameFigures& figures) {
  std::vector<char*> argv = {(char*)"quorvel", (char*)"-noautopause", (char*)"-fullscreen", (char*)option, nullptr};
  Sys_SetClockForTest(StartClock);
  const bool started = AppStartup(4, argv.data()) == 0;
  for (int i = 0; i < 3 && started; ++i) AppPumpFrame();
  Sys_SetClockForTest(nullptr);
  if (!started) return false;
  for (const double settle = RealMs(); RealMs() - settle < kSettleMs;) {
    AppPumpFrame();
    glFinish();
  }
  for (int i = 0; i < kSettleFrames; ++i) AppPumpFrame();
  const bool atRest = row == eModeRow::kDrawnAtRest || row == eModeRow::kReplayed;
  if (atRest) {
    gPaused = 1;
    ApplyPause();
  }
  const eFrameWay way = !atRest ? eFrameWay::kPlayed
                        : row == eModeRow::kReplayed ? eFrameWay::kReplayed : eFrameWay::kAtRest;
  const bool turning = row == eModeRow::kTurning;
  const sFrameLoopFigures loop = MeasureFrames(way, kMeasureMs, OnDisplay, [turning] {
    if (!turning) return;
    cCameraState& camera = GetCameraState();
    camera.targetYaw += kTurnPerFrame;
    camera.currentYaw += kTurnPerFrame;
  });
  figures.frameMs = loop.frameMs, figures.updateMs = loop.updateMs, figures.cpuMs = loop.cpuMs;
  figures.width = glutGet(GLUT_WINDOW_WIDTH);
  figures.height = glutGet(GLUT_WINDOW_HEIGHT);
  for (const auto& [shape, tally] : GetSceneManager().GetLastDrawTallies()) figures.sceneCalls += tally.calls;
  if (const nKoPlanet::cDisplacedSphere* sphere = GetPlanetModel().GetSphere())
    figures.planetTriangles = (double)sphere->CountDrawnTriangles();
  return true;
}

void RunFrames(benchmark::State& state, const char* option, eModeRow row) {
  for (auto _ : state) {
    cModeFrameFigures f;
    if (!MeasureGameInChild([option, row](cModeFrameFigures& mine) { return RunMode(option, row, mine); }, f)) {
      state.SkipWithError("the game did not run (no display, or this process opened it already)");
      return;
    }
    state.SetIterationTime(f.frameMs * 1e-3);
    state.counters["frame_ms"] = f.frameMs;
    state.counters["update_ms"] = f.updateMs;
    state.counters["main_cpu_ms"] = f.cpuMs;
    state.counters["budget_%"] = f.cpuMs / 16.7 * 100.0;
    state.counters["scene_calls"] = f.sceneCalls;
    state.counters["planet_tris"] = f.planetTriangles;
    state.SetLabel(std::to_string((int)f.width) + "x" + std::to_string((int)f.height));
  }
}

void BM_ModeFrame_City_Played(benchmark::State& state) { RunFrames(state, "-citymode", eModeRow::kPlayed); }
void BM_ModeFrame_City_PlayedTurning(benchmark::State& state) { RunFrames(state, "-citymode", eModeRow::kTurning); }
void BM_ModeFrame_City_DrawnAtRest(benchmark::State& state) { RunFrames(state, "-citymode", eModeRow::kDrawnAtRest); }
void BM_ModeFrame_City_ReplayedAsOneList(benchmark::State& state) {
  RunFrames(state, "-citymode", eModeRow::kReplayed);
}
void BM_ModeFrame_Tribe_Played(benchmark::State& state) { RunFrames(state, "-tribemode", eModeRow::kPlayed); }
void BM_ModeFrame_Tribe_PlayedTurning(benchmark::State& state) {
  RunFrames(state, "-tribemode", eModeRow::kTurning);
}
void BM_ModeFrame_Tribe_DrawnAtRest(benchmark::State& state) {
  RunFrames(state, "-tribemode", eModeRow::kDrawnAtRest);
}
void BM_ModeFrame_Tribe_ReplayedAsOneList(benchmark::State& state) {
  RunFrames(state, "-tribemode", eModeRow::kReplayed);
}
BENCHMARK(BM_ModeFrame_City_Played)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeFrame_City_PlayedTurning)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeFrame_City_DrawnAtRest)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeFrame_City_ReplayedAsOneList)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeFrame_Tribe_Played)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeFrame_Tribe_PlayedTurning)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeFrame_Tribe_DrawnAtRest)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeFrame_Tribe_ReplayedAsOneList)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
