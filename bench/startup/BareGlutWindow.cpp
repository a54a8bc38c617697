// The start-up benchmark's floor: the least a GLUT program does to show one
// frame. One 1024x768 RGBA, double-buffered window with depth, cleared and
// swapped once; it tells its figures and leaves as the game does after its
// first frame.
#include <GL/freeglut.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

static void DrawOnceAndLeave() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
  glFinish();
  // As the game's Sys_EndAtFirstFrame: the monotonic time and the CPU so far, in microseconds.
  if (const char* fd = getenv("QUORVEL_FIRST_FRAME_FIGURES_FD")) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
                            usage.ru_stime.tv_usec;
    char line[64];
    const int length = snprintf(line, sizeof line, "%lld %lld\n", now.tv_sec * 1000000LL + now.tv_nsec / 1000, cpuUs);
    if (write(atoi(fd), line, (size_t)length) < 0) _exit(1);
  }
  _exit(0);
}

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(1024, 768);
  glutCreateWindow("bare");
  glutDisplayFunc(DrawOnceAndLeave);
  glutMainLoop();
  return 1;
}
