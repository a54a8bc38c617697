// The start-up benchmark's line: a process's monotonic time and its CPU so
// far (every thread, user and system) at its first frame, and both as that
// frame began to be drawn, in microseconds, written to the descriptor
// QUORVEL_FIRST_FRAME_FIGURES_FD names. Header-only
// and libc-only, so that the bare GLUT window the game is measured beside
// writes it the same way without linking the game.
#pragma once

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

inline long long FirstFrameMonotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

// A moment of the process: its monotonic time and its CPU so far.
struct sFirstFrameMark {
  long long atUs = 0, cpuUs = 0;
};

inline sFirstFrameMark FirstFrameMarkNow() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long long cpuUs =
      (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  return {FirstFrameMonotonicUs(), cpuUs};
}

// False only when the descriptor was named and could not be written.
inline bool WriteFirstFrameFigures(const sFirstFrameMark& frameBegan) {
  const char* fd = getenv("QUORVEL_FIRST_FRAME_FIGURES_FD");
  if (!fd) return true;
  const sFirstFrameMark shown = FirstFrameMarkNow();
  char line[128];
  const int length = snprintf(line, sizeof line, "%lld %lld %lld %lld\n", shown.atUs, shown.cpuUs, frameBegan.atUs,
                              frameBegan.cpuUs);
  return write(atoi(fd), line, (size_t)length) == length;
}

// The line as the benchmark reads it back.
inline bool ReadFirstFrameFigures(const char* line, sFirstFrameMark& shown, sFirstFrameMark& frameBegan) {
  return sscanf(line, "%lld %lld %lld %lld", &shown.atUs, &shown.cpuUs, &frameBegan.atUs, &frameBegan.cpuUs) == 4;
}
