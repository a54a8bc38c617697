#include "world/scene/CreatureShape.h"

#define GL_GLEXT_PROTOTYPES  // glMultiDrawArrays (OpenGL 1.4), which libGL exports
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "glf/DrawTally.h"
#include "sim/tuning/SharedTuningData.h"
#include "world/scene/SceneObject.h"
#include "world/scene/SceneServices.h"

using Ru::Math::Vector3;

namespace {
constexpr float kEyeScale = 0.5555556f;  // the eyes, brows and ring are drawn at this share of the body's scale
constexpr float kEyeRadius = 0.2f;
constexpr int kEyeSlices = 6, kEyeStacks = 5;
constexpr float kEyeX = 0.21f, kEyeY = 1.25f, kEyeZ = -0.75f;
constexpr float kPupilZ = -0.21f, kBrowHalf = 0.14f, kBrowY = 0.22f, kBrowZ = -0.1f;
constexpr int kRingPoints = 8;

const float (&RingPoints())[kRingPoints][2] {
  static float points[kRingPoints][2];
  static const bool made = [] {
    for (int i = 0; i < kRingPoints; ++i) {
      points[i][0] = std::cos(i * 2.0f * 3.14159265f / kRingPoints);
      points[i][1] = std::sin(i * 2.0f * 3.14159265f / kRingPoints);
    }
    return true;
  }();
  (void)made;
  return points;
}

const cIndexedMesh& EyeMesh() {
  static const cIndexedMesh* mesh = new cIndexedMesh(BuildIndexedSphere(kEyeRadius, kEyeSlices, kEyeStacks));
  return *mesh;
}
// The normal gluSphere leaves current: its last vertex's, at the bottom pole.
const float* EyeLastNormal() {
  static const cSphereMesh* mesh = new cSphereMesh(BuildSphereMesh(kEyeRadius, kEyeSlices, kEyeStacks));
  return &mesh->normals[mesh->normals.size() - 3];
}

// The brows of the right eye (+x) and the left one, lowered by `brow` on the nose's side.
struct cBrow {
  float x, from, to;
};
void Brows(float brow, cBrow (&out)[2]) {
  out[0] = cBrow{kEyeX, kBrowY - brow, kBrowY + brow};
  out[1] = cBrow{-kEyeX, kBrowY + brow, kBrowY - brow};
}

// Where the shape's point p lands in the world: the object's matrix m over
// the scale s over the offset t, as GL's matrix stack would place it.
void AddPlaced(std::vector<float>& out, const float* m, float s, const float* t, float x, float y, float z) {
  const float p[3] = {s * (x + t[0]), s * (y + t[1]), s * (z + t[2])};
  for (int r = 0; r < 3; ++r) out.push_back(m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r]);
}
// A normal turned as GL turns it (by the inverse scale; GL_NORMALIZE makes it unit again).
void AddTurned(std::vector<float>& out, const float* m, float s, const float* n) {
  const float inverse = s != 0.0f ? 1.0f / s : 1.0f;
  for (int r = 0; r < 3; ++r) out.push_back((m[r] * n[0] + m[4 + r] * n[1] + m[8 + r] * n[2]) * inverse);
}
}  // namespace

Vector3 cSceneShapeCreature::GetScale() {
  const float s = GetSharedTuningData().GetCreatureScale(mKind);
  return Vector3{s, s, s};
}

static void DrawRing() {
  glLineWidth(2.0f);
  glBegin(GL_LINE_LOOP);
  for (const auto& point : RingPoints()) glVertex3f(point[0], 1.0f, point[1]);
  glEnd();
}

static void DrawEye(float x, float browFrom, float browTo) {
  glColor3f(1.0f, 1.0f, 1.0f);
  glPushMatrix();
  glEnable(GL_LIGHTING);
  glTranslatef(x, kEyeY, kEyeZ);
  DrawPreparedSphere(GetSceneQuadric(), kEyeRadius, kEyeSlices, kEyeStacks);
  glDisable(GL_LIGHTING);
  glColor3f(0.0f, 0.0f, 0.0f);
  glBegin(GL_POINTS);
  glVertex3f(0.0f, 0.0f, kPupilZ);
  glEnd();
  glColor3f(0.6f, 0.25f, 0.0f);
  glBegin(GL_LINES);
  glVertex3f(-kBrowHalf, browFrom, kBrowZ);
  glVertex3f(kBrowHalf, browTo, kBrowZ);
  glEnd();
  glPopMatrix();
  glEnable(GL_LIGHTING);
}

// How far its brows are lowered and whether it wears a ring; false when no
// one describes it.
static bool Looks(cSceneObject* object, float& brow, bool& ring) {
  brow = 0.0f;
  ring = false;
  bool inGroup = false;
  cICreatureShapeQueries* creatures = GetSceneServices().creatures;
  if (!object || !creatures || !creatures->Describe(object->GetOwner(), inGroup, ring)) return false;
  if (inGroup) brow = 0.1f;
  return true;
}

void cSceneShapeCreature::Draw(cSceneObject* object) {
  if (mListing && object) return List(object);
  cSceneShapePyramid::Draw(object);
  const Vector3 scale = GetScale();
  const Vector3 s{scale.x * kEyeScale, scale.y * kEyeScale, scale.z * kEyeScale};
  const bool scaled = !(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f);
  if (scaled) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(s.x, s.y, s.z);
  }
  float brow;
  bool ring;
  if (Looks(object, brow, ring)) {
    glDisable(GL_LIGHTING);
    if (ring) DrawRing();  // in the object's colour, still current
  }
  glPointSize(4.0f);
  glLineWidth(4.0f);
  cBrow brows[2];
  Brows(brow, brows);
  for (const cBrow& b : brows) DrawEye(b.x, b.from, b.to);
  glPointSize(1.0f);
  glLineWidth(1.0f);
  glEnable(GL_LIGHTING);
  if (scaled) glPopMatrix();
}

void cSceneShapeCreature::cCrowd::Clear() {
  for (std::vector<float>* list : {&positions, &normals, &colours, &pupils, &brows, &ringPositions, &ringColours})
    list->clear();
  triangles.clear();
  ringFirsts.clear();
  ringCounts.clear();
}

void cSceneShapeCreature::BeginDraw() {
  cSceneShapePyramid::BeginDraw();
  mListing = IsPreparedGeometryEnabled();
  mCrowd.Clear();
}

void cSceneShapeCreature::EndDraw() {
  cSceneShapePyramid::EndDraw();
  if (!mListing) return;
  mListing = false;
  DrawCrowd();
}

// The creature's parts in world space, as Draw would have GL place them.
void cSceneShapeCreature::List(cSceneObject* object) {
  cCrowd& crowd = mCrowd;
  const Ru::Math::Matrix4 world = object->GetWorldMatrix();
  const float* m = world.m;
  const float bodyScale = GetScale().x;
  const float s = bodyScale * kEyeScale;
  const Vector3& colour = object->GetColour();
  const float none[3] = {0.0f, 0.0f, 0.0f};

  const std::vector<Vector3>& corners = GetVertices();
  const std::vector<Vector3>& normals = GetNormals();
  for (size_t v = 0; v < corners.size(); ++v) {
    crowd.triangles.push_back((uint32_t)(crowd.positions.size() / 3));
    AddPlaced(crowd.positions, m, bodyScale, none, corners[v].x, corners[v].y, corners[v].z);
    AddTurned(crowd.normals, m, bodyScale, &normals[v].x);
    crowd.colours.insert(crowd.colours.end(), {colour.x, colour.y, colour.z});
  }

  float brow;
  bool ring;
  if (Looks(object, brow, ring) && ring) {
    crowd.ringFirsts.push_back((int)(crowd.ringPositions.size() / 3));
    crowd.ringCounts.push_back(kRingPoints);
    for (const auto& point : RingPoints()) {
      AddPlaced(crowd.ringPositions, m, s, none, point[0], 1.0f, point[1]);
      crowd.ringColours.insert(crowd.ringColours.end(), {colour.x, colour.y, colour.z});
    }
  }

  const cIndexedMesh& eye = EyeMesh();
  cBrow brows[2];
  Brows(brow, brows);
  for (const cBrow& b : brows) {
    const float at[3] = {b.x, kEyeY, kEyeZ};
    const uint32_t base = (uint32_t)(crowd.positions.size() / 3);
    for (size_t v = 0; v + 2 < eye.positions.size(); v += 3) {
      AddPlaced(crowd.positions, m, s, at, eye.positions[v], eye.positions[v + 1], eye.positions[v + 2]);
      AddTurned(crowd.normals, m, s, &eye.normals[v]);
      crowd.colours.insert(crowd.colours.end(), {1.0f, 1.0f, 1.0f});
    }
    for (const uint32_t corner : eye.indices) crowd.triangles.push_back(base + corner);
    AddPlaced(crowd.pupils, m, s, at, 0.0f, 0.0f, kPupilZ);
    AddPlaced(crowd.brows, m, s, at, -kBrowHalf, b.from, kBrowZ);
    AddPlaced(crowd.brows, m, s, at, kBrowHalf, b.to, kBrowZ);
  }
}

// Under the scene's view: the bodies and eyes lit, then the rings, pupils
// and brows unlit; GL left as the creatures drawn one by one leave it.
void cSceneShapeCreature::DrawCrowd() {
  const cCrowd& crowd = mCrowd;
  if (crowd.triangles.empty()) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnable(GL_LIGHTING);
  glVertexPointer(3, GL_FLOAT, 0, crowd.positions.data());
  glNormalPointer(GL_FLOAT, 0, crowd.normals.data());
  glColorPointer(3, GL_FLOAT, 0, crowd.colours.data());
  CountGLDraw(crowd.positions.size() / 3, crowd.triangles.size() / 3);
  glDrawElements(GL_TRIANGLES, (GLsizei)crowd.triangles.size(), GL_UNSIGNED_INT, crowd.triangles.data());
  glDisable(GL_LIGHTING);
  glDisableClientState(GL_NORMAL_ARRAY);
  if (!crowd.ringCounts.empty()) {
    glVertexPointer(3, GL_FLOAT, 0, crowd.ringPositions.data());
    glColorPointer(3, GL_FLOAT, 0, crowd.ringColours.data());
    glLineWidth(2.0f);
    CountGLDraw(crowd.ringPositions.size() / 3, 0);
    glMultiDrawArrays(GL_LINE_LOOP, crowd.ringFirsts.data(), crowd.ringCounts.data(), (GLsizei)crowd.ringCounts.size());
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glPointSize(4.0f);
  glLineWidth(4.0f);
  glColor3f(0.0f, 0.0f, 0.0f);
  glVertexPointer(3, GL_FLOAT, 0, crowd.pupils.data());
  CountGLDraw(crowd.pupils.size() / 3, 0);
  glDrawArrays(GL_POINTS, 0, (GLsizei)(crowd.pupils.size() / 3));
  glColor3f(0.6f, 0.25f, 0.0f);
  glVertexPointer(3, GL_FLOAT, 0, crowd.brows.data());
  CountGLDraw(crowd.brows.size() / 3, 0);
  glDrawArrays(GL_LINES, 0, (GLsizei)(crowd.brows.size() / 3));
  glPopClientAttrib();
  const float* last = EyeLastNormal();
  glNormal3f(last[0], last[1], last[2]);  // as the last eye drawn alone leaves it
  glPointSize(1.0f);
  glLineWidth(1.0f);
  glEnable(GL_LIGHTING);
}
