// Start-up as a player meets it: the game exec'd in a fresh process (its
// libraries loaded, its windows opened) until its first frame is swapped,
// beside a bare GLUT window's first swap exec'd in the same iteration. The
// game leaves after that frame when QUORVEL_EXIT_AFTER_FIRST_FRAME is set;
// both tell the time and the CPU at that frame through a pipe, so a
// process's teardown (the game's is the larger) counts in neither. The times
// to the reaped process are kept beside them (reaped_*), as this benchmark
// took them before. Each also tells both as its first frame began to be
// drawn: first_frame_ms and first_frame_cpu_ms are that frame's own, to
// shown, beside the bare window's.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FirstFrameFigures.h"

namespace {

struct sRun {
  double wallMs = 0, cpuMs = 0;            // to the first frame, as the process told them
  double frameMs = 0, frameCpuMs = 0;      // the first frame's own, from the start of its drawing to shown
  double reapedWallMs = 0, reapedCpuMs = 0;  // to the process reaped
  bool ok = false;
  int status = 0;
  sRun& operator+=(const sRun& o) {
    wallMs += o.wallMs, cpuMs += o.cpuMs, frameMs += o.frameMs, frameCpuMs += o.frameCpuMs;
    reapedWallMs += o.reapedWallMs, reapedCpuMs += o.reapedCpuMs;
    return *this;
  }
};

// Execs `argv` with its output silenced in the source tree (where Data/ is);
// its wall time from fork to the first frame and to reaped, and its CPU (user
// and system, every thread) at both.
sRun ExecAndWait(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  int figures[2];
  if (pipe(figures) != 0) return sRun{};
  const long long startUs = FirstFrameMonotonicUs();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(figures[0]);
    if (chdir(QV_SOURCE_DIR) != 0) _exit(126);
    setenv("QUORVEL_EXIT_AFTER_FIRST_FRAME", "1", 1);
    setenv("QUORVEL_FIRST_FRAME_FIGURES_FD", std::to_string(figures[1]).c_str(), 1);
    execv(argv[0], (char* const*)argv.data());
    _exit(127);
  }
  close(figures[1]);
  sRun run;
  int status = 0;
  rusage usage{};
  // The line, written just before the child leaves; up to its end only, so
  // that a process the child left behind, holding the pipe, holds nothing up.
  std::string told;
  char chunk[128];
  for (ssize_t got; child > 0 && told.find('\n') == std::string::npos && (got = read(figures[0], chunk, sizeof chunk)) != 0;)
    if (got > 0) told.append(chunk, (size_t)got);
    else if (errno != EINTR) break;
  close(figures[0]);
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
  run.reapedWallMs = (double)(FirstFrameMonotonicUs() - startUs) / 1e3;
  run.reapedCpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  sFirstFrameMark shown, frameBegan;
  const bool toldFigures = ReadFirstFrameFigures(told.c_str(), shown, frameBegan);
  run.wallMs = (double)(shown.atUs - startUs) / 1e3;
  run.cpuMs = (double)shown.cpuUs / 1e3;
  run.frameMs = (double)(shown.atUs - frameBegan.atUs) / 1e3;
  run.frameCpuMs = (double)(shown.cpuUs - frameBegan.cpuUs) / 1e3;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && toldFigures;
  run.status = status;
  return run;
}

// The terrain-mesh cache, as a first start after an install or an update finds it: absent.
void RemoveTerrainCaches() {
  glob_t found{};
  if (glob(QV_SOURCE_DIR "/Data/Terrain/*.cache", 0, nullptr, &found) == 0)
    for (size_t i = 0; i < found.gl_pathc; ++i) unlink(found.gl_pathv[i]);
  globfree(&found);
}

// An X server with no client left resets, and refuses connections meanwhile
// (xvfb-run's does): one of ours stays open through the run, so a start never
// comes while the last one's end resets the server.
bool HoldTheDisplay() {
  static Display* const held = XOpenDisplay(nullptr);
  return held != nullptr;
}

const char* const kModes[] = {"-tribemode", "-citymode", "-civmode"};

// Arguments: the mode (0 tribe, 1 city, 2 civ); whether the caches are removed first.
void BM_StartupFromExec(benchmark::State& state) {
  const char* mode = kModes[state.range(0)];
  const bool noCache = state.range(1) != 0;
  sRun game, bare;  // summed over the iterations
  if (!HoldTheDisplay()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  for (auto _ : state) {
    const sRun bareRun = ExecAndWait({QV_BARE_WINDOW});
    if (noCache) RemoveTerrainCaches();
    const sRun gameRun = ExecAndWait({QV_GAME, "-noautopause", mode});
    if (!bareRun.ok || !gameRun.ok) {
      const std::string why = "a start ended with wait status " +
                              std::to_string(bareRun.ok ? gameRun.status : bareRun.status) +
                              (bareRun.ok ? " (the game)" : " (the bare window)") + ", or told no figures";
      state.SkipWithError(why.c_str());
      return;
    }
    state.SetIterationTime(gameRun.wallMs / 1e3);
    game += gameRun;
    bare += bareRun;
  }
  const double n = (double)state.iterations();
  state.counters["cpu_ms"] = game.cpuMs / n;
  state.counters["bare_wall_ms"] = bare.wallMs / n;
  state.counters["bare_cpu_ms"] = bare.cpuMs / n;
  state.counters["wall_x"] = game.wallMs / bare.wallMs;
  state.counters["cpu_x"] = game.cpuMs / bare.cpuMs;
  state.counters["first_frame_ms"] = game.frameMs / n;
  state.counters["bare_first_frame_ms"] = bare.frameMs / n;
  state.counters["first_frame_cpu_ms"] = game.frameCpuMs / n;
  state.counters["bare_first_frame_cpu_ms"] = bare.frameCpuMs / n;
  state.counters["reaped_wall_x"] = game.reapedWallMs / bare.reapedWallMs;
  state.counters["reaped_cpu_x"] = game.reapedCpuMs / bare.reapedCpuMs;
  state.SetLabel(std::string(mode + 1) + (noCache ? ", no cache" : ""));
}
BENCHMARK(BM_StartupFromExec)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"mode", "nocache"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
