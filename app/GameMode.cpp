#include "app/GameMode.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "app/AppGlobals.h"
#include "glf/PreparedGeometry.h"
#include "glf/StillLayer.h"

#include "world/planet/PlanetModel.h"
#include "world/scene/SceneManager.h"

std::string cGameMode::GetName() { return "Quorvel"; }

void RenderPlanetAndScene() {
  cPlanetModel& planet = GetPlanetModel();
  cSceneManager& scene = GetSceneManager();
  cStillLayer& still = GetStillLayer();
  glEnable(GL_LIGHTING);
  planet.PrepareDraw();
  bool restored = false;
  if (still.IsEnabled()) {
    std::vector<uint8_t>& key = still.NewKey();
    AppendGLDrawStateKey(key);
    AppendStillKey(key, gWireframe);
    AppendStillKey(key, IsPreparedGeometryEnabled());
    planet.AppendDrawKey(key);
    scene.AppendStillKey(key);
    restored = still.Restore();
  }
  if (!restored) {
    planet.DrawSurface();
    glFlush();  // the renderer's threads fill the planet's pixels while the scene is set up
    glDisable(GL_LIGHTING);
    scene.RenderStill();
    still.Drawn();
  }
  // What follows starts from the same state whether the still part was drawn
  // or given back: all that its drawing sets, set.
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glNormal3f(0.0f, 0.0f, 1.0f);
  scene.RenderMoving();
}

void cGameMode::OnRender() { RenderPlanetAndScene(); }

void cGameMode::OnPauseChanged(bool) {}
void cGameMode::Init() {}
