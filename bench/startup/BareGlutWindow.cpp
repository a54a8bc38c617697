// The start-up benchmark's floor: the least a GLUT program does to show one
// frame. One 1024x768 RGBA, double-buffered window with depth, cleared and
// swapped once; it tells its figures and leaves as the game does after its
// first frame.
#include <GL/freeglut.h>
#include <unistd.h>

#include "platform/FirstFrameFigures.h"

static void DrawOnceAndLeave() {
  const sFirstFrameMark began = FirstFrameMarkNow();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
  glFinish();
  _exit(WriteFirstFrameFigures(began) ? 0 : 1);  // as the game's Sys_EndAtFirstFrame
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
