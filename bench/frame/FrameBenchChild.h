// The frame benchmarks run the game in a child process of their own (start-up
// runs once per process): forked with its output silenced, in the directory
// that holds the game's data.
#pragma once

#include <GL/freeglut.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "app/FrameLoop.h"
#include "glf/StillLayer.h"

inline double ClockMs(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
inline double ThreadCpuMs() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }
inline double RealMs() { return ClockMs(CLOCK_MONOTONIC); }

// Runs `child(fd)` in a forked child, which writes its figures to `fd` and
// leaves with _exit; reads `size` bytes of them into `out`. False when the
// child wrote none.
template <class Child>
bool RunInChildAndRead(Child child, void* out, size_t size) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    for (int up = 0; up < 3 && access("Data/Scripts", F_OK) != 0; ++up)
      if (chdir("..") != 0) break;
    child(fds[1]);
    _exit(3);
  }
  close(fds[1]);
  const bool read_ = read(fds[0], out, size) == (ssize_t)size;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return read_;
}

// The game measured in a child: `measure(figures)` runs there (false: the game
// did not run) and its figures come back. False also when this process has
// started GLUT already, since a fork of it cannot start the game.
template <class Figures, class Measure>
bool MeasureGameInChild(Measure measure, Figures& figures) {
  if (glutGet(GLUT_INIT_STATE)) return false;
  return RunInChildAndRead(
      [&measure](int fd) {
        Figures mine;
        if (!measure(mine)) _exit(2);
        if (write(fd, &mine, sizeof mine) != (ssize_t)sizeof mine) _exit(1);
        _exit(0);
      },
      &figures, sizeof figures);
}

// How the measured frames are made: the game's own step, then its frame where
// it stepped; the world at rest, drawn by `drawAtRest`; or the frame's geometry
// recorded once into a display list and replayed (the floor).
enum class eFrameWay { kPlayed, kAtRest, kReplayed };

struct sFrameLoopFigures {
  double frameMs = 0, updateMs = 0, updateWorstMs = 0, cpuMs = 0;  // per frame; CPU of the main thread
  int frames = 0;
};

// Frames made `way` for `measureMs` of real time, each finished with glFinish
// (so llvmpipe's waits count in the time, not in the main thread's CPU);
// `eachFrame()` runs after each.
template <class DrawAtRest, class EachFrame>
sFrameLoopFigures MeasureFrames(eFrameWay way, double measureMs, DrawAtRest drawAtRest, EachFrame eachFrame) {
  GLuint list = 0;
  if (way == eFrameWay::kReplayed) {
    // Recorded whole: a copy of kept pixels is no geometry, and a list does not hold it.
    const bool keeping = GetStillLayer().IsEnabled();
    GetStillLayer().SetEnabled(false);
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    RenderFrame();
    glEndList();
    GetStillLayer().SetEnabled(keeping);
  }
  sFrameLoopFigures figures;
  double update = 0, cpu = 0;
  const double start = RealMs();
  while (RealMs() - start < measureMs) {
    const double a = ThreadCpuMs();
    const bool stepped = way == eFrameWay::kPlayed && AdvanceFrame();
    const double b = ThreadCpuMs();
    if (way == eFrameWay::kReplayed) {
      glCallList(list);
      glutSwapBuffers();
    } else if (stepped) {
      PresentFrame();
    } else if (way == eFrameWay::kAtRest) {
      drawAtRest();
    }
    glFinish();
    const double c = ThreadCpuMs();
    update += b - a;
    cpu += c - a;
    figures.updateWorstMs = std::max(figures.updateWorstMs, b - a);
    eachFrame();
    ++figures.frames;
  }
  figures.frameMs = (RealMs() - start) / figures.frames;
  figures.updateMs = update / figures.frames;
  figures.cpuMs = cpu / figures.frames;
  return figures;
}
