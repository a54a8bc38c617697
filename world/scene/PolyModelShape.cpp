/*
 * Keeps a shape as a flat triangle list, three vertices and three normals per triangle, filled by
 * AddVertex or LoadOBJ and changed in place by the rotate, scale and clear methods, each of which
 * takes a new version. BeginDraw binds the arrays and decides whether the frame gathers. Draw then
 * either draws the arrays at once or records a kept item that points at the indexed mesh, which is
 * rebuilt only when the version has changed. EndDraw unlocks the arrays and draws the gathered
 * items as a group. Picking tests either one bounding sphere or every triangle.
 */
#include "world/scene/PolyModelShape.h"

#include <GL/gl.h>

#include <cfloat>
#include <cstdio>
#include <vector>

#include "glf/DebugWindow.h"
#include "glf/DrawTally.h"
#include "glf/GLExtensions.h"
#include "math/Geometry.h"
#include "math/Quaternion.h"
#include "platform/Sys.h"
#include "world/scene/ObjReader.h"
#include "world/scene/SceneManager.h"
#include "world/scene/SceneObject.h"

using namespace Ru::Math;

cSceneShapePolyModel::cSceneShapePolyModel(bool spherePick) : mSpherePick(spherePick) {}

// If loading fails, the shape stays empty.
cSceneShapePolyModel::cSceneShapePolyModel(const std::string& objFile, bool spherePick) : mSpherePick(spherePick) {
  LoadOBJ(objFile);
}

static bool IsUnitScale(const Vector3& s) { return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f; }
static float LargestComponent(const Vector3& s) { return MaxFloat(MaxFloat(s.x, s.y), s.z); }

void cSceneShapePolyModel::DrawArrays(unsigned int primitive) {
  const GLsizei count = static_cast<GLsizei>(mVertices.size());
  // Only GL_TRIANGLES reports a triangle count (size / 3); other primitives count as 0.
  CountGLDraw(mVertices.size(), primitive == GL_TRIANGLES ? mVertices.size() / 3 : 0);
  const Vector3 scale = GetScale();
  if (IsUnitScale(scale)) {
    glDrawArrays(primitive, 0, count);
    return;
  }
  glMatrixMode(GL_MODELVIEW);
  // The scale goes onto a pushed matrix, so the caller's model-view matrix is unchanged
  // afterwards.
  glPushMatrix();
  glScalef(scale.x, scale.y, scale.z);
  glDrawArrays(primitive, 0, count);
  glPopMatrix();
}

void cSceneShapePolyModel::Draw(cSceneObject* object) {
  // When not gathering, or when there is no object, the shape is drawn immediately.
  if (!IsGathering() || !object) return DrawArrays(GL_TRIANGLES);
  cKeptItem item;
  item.mesh = &GetIndexedMesh();
  item.meshVersion = mVersion;
  item.world = object->GetWorldMatrix();
  item.colour = object->GetColour();
  item.scale = mScale;
  item.ball = mHorizonBall;
  Batch().placed.push_back(item);
}

const cIndexedMesh& cSceneShapePolyModel::GetIndexedMesh() {
  // Cached by version: AddVertex, ClearVertices, RotateVertices and ScaleVertices each take a new
  // version, which forces a rebuild.
  if (mIndexedVersion == mVersion) return mIndexed;
  mIndexedVersion = mVersion;
  mIndexed = cIndexedMesh{};
  static_assert(sizeof(Vector3) == 3 * sizeof(float));  // the arrays are GL's vertex arrays too
  // corner[k] is the index in mIndexed of the distinct vertex that stands for list entry k.
  const std::vector<uint32_t> corner =
      KeepDistinctVertices(reinterpret_cast<const float*>(mVertices.data()),
                           reinterpret_cast<const float*>(mNormals.data()), mVertices.size(), mIndexed);
  // The files and the box do not keep one winding: each triangle is turned
  // to face where its normals point, so that GL's culling keeps its front.
  for (size_t k = 0; k + 2 < mVertices.size(); k += 3) {
    const Vector3 face =
        Vector3Cross(Vector3Sub(mVertices[k + 1], mVertices[k]), Vector3Sub(mVertices[k + 2], mVertices[k]));
    const Vector3 normal = Vector3Add(Vector3Add(mNormals[k], mNormals[k + 1]), mNormals[k + 2]);
    // Swapping the second and third corners reverses the winding, so a triangle whose cross
    // product points against its summed normals is emitted as k, k+2, k+1.
    const bool turned = Vector3Dot(face, normal) < 0.0f;
    mIndexed.indices.insert(mIndexed.indices.end(),
                            {corner[k], corner[turned ? k + 2 : k + 1], corner[turned ? k + 1 : k + 2]});
  }
  return mIndexed;
}

// The stored radius is unscaled: scale (1, 3, 2) with radius 4 gives 12.
float cSceneShapePolyModel::GetBoundingRadius() { return LargestComponent(GetScale()) * mBoundingRadius; }

// A zero scale component would make the normals infinite: such a shape draws
// object by object unless its batch is shared.
bool cSceneShapePolyModel::WillGather() const {
  return mOneBatch && (mShared || (mScale.x != 0.0f && mScale.y != 0.0f && mScale.z != 0.0f));
}

bool cSceneShapePolyModel::DrawsInKeptGroups(float horizonBall) {
  // Stored before the decision so that Draw copies it into each kept item.
  mHorizonBall = horizonBall;
  return WillGather();
}

void cSceneShapePolyModel::BeginDraw() {
  glEnable(GL_LIGHTING);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mVertices.data());
  glNormalPointer(GL_FLOAT, 0, mNormals.data());
  // Locks only a non-empty array; EndDraw unlocks under the same test.
  if (!mVertices.empty()) nGLExt::glLockArraysEXT(0, static_cast<GLsizei>(mVertices.size()));
  mGathering = WillGather();
  cSharedBatch& batch = Batch();
  // The placed list is cleared every frame, whether or not this frame gathers.
  batch.placed.clear();
  if (mShared) mShared->open = mGathering;
}

void cSceneShapePolyModel::EndDraw() {
  if (!mVertices.empty()) nGLExt::glUnlockArraysEXT();
  if (!mGathering) return;
  mGathering = false;
  cSharedBatch& batch = Batch();
  batch.open = false;
  batch.groups.Draw(batch.placed, batch.closed);
  // With nothing placed, the current colour is left untouched.
  if (batch.placed.empty()) return;
  const Vector3& last = batch.placed.back().colour;
  glColor3f(last.x, last.y, last.z);  // as the last object drawn alone would leave it
}

bool cSceneShapePolyModel::IntersectTriangles(const Ray& ray, Vector3& hit) {
  const Vector3 scale = GetScale();
  // The scale is applied by the draw matrix, not stored in the vertices, so picking scales each
  // corner itself.
  auto scaled = [&](const Vector3& v) { return Vector3{v.x * scale.x, v.y * scale.y, v.z * scale.z}; };
  float best = FLT_MAX;
  bool found = false;
  for (size_t k = 0; k + 2 < mVertices.size(); k += 3) {
    Vector3 point;
    if (!RayIntersectsTriangle(scaled(mVertices[k]), scaled(mVertices[k + 1]), scaled(mVertices[k + 2]), ray, point))
      continue;
    if (!nSceneMath::IsAhead(ray, point)) continue;
    // Squared distances compare the same way as real ones, so the nearest hit ahead of the ray is
    // kept.
    const float d = Vector3LengthSquared(Vector3Sub(point, ray.origin));
    if (d < best) {
      best = d;
      hit = point;
      found = true;
    }
  }
  return found;
}

bool cSceneShapePolyModel::IntersectRay(const Ray& ray, Vector3& hit) {
  if (!mSpherePick) return IntersectTriangles(ray, hit);
  const float radius = LargestComponent(GetScale()) * mSphereRadius;
  // The negated comparison also treats a NaN distance as a miss; a hit reports the zero vector,
  // not the point struck.
  if (!nSceneMath::IsAhead(ray, mSphereCentre) || !(RayPointArcDistance(ray, mSphereCentre) < radius)) return false;
  hit = Vector3{};
  return true;
}

void cSceneShapePolyModel::AddVertex(const Vector3& vertex, const Vector3& normal) {
  mVersion = NextVersion();
  mBoundingRadius = MaxFloat(mBoundingRadius, Vector3Length(vertex));
  mVertices.push_back(vertex);
  mNormals.push_back(normal);
}

void cSceneShapePolyModel::ClearVertices() {
  mVersion = NextVersion();
  mVertices.clear();
  mNormals.clear();
  // Frees the arrays' memory as well as emptying them.
  mVertices.shrink_to_fit();
  mNormals.shrink_to_fit();
  mBoundingRadius = 0.0f;
  mSphereCentre = Vector3{};
  mSphereRadius = 0.0f;
}

void cSceneShapePolyModel::LoadOBJ(const std::string& file) {
  // Read whole first: the bound then holds of what is read as well as of the
  // size, which a kernel file (size 0) or a file still growing understates.
  std::string refusal;
  std::vector<uint8_t> bytes;
  if (!Sys_ReadWholeFile(file, SysFileKind::Model, bytes, refusal)) {
    Sys_MessageBox("LoadOBJ", "Cannot load \"" + file + "\"" + (refusal.empty() ? "" : ": " + refusal));
    return;
  }
  cObjTriangles read;
  // An empty file gives no stream, so read stays empty and the early return below is taken.
  if (FILE* f = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "r")) {
    ReadObjTriangles(f, read);
    std::fclose(f);
  }
  if (read.skippedFaces || read.flatFaces)
    DebugPrintf("LoadOBJ: \"%s\": %d faces skipped (index outside the lists), %d faces without normals given flat ones",
                file.c_str(), read.skippedFaces, read.flatFaces);
  if (read.vertices.empty()) return;  // nothing appended: the bounding sphere stays as it was
  Vector3 sum;
  for (size_t i = 0; i < read.vertices.size(); ++i) {
    // One normal is expected for each read vertex, since both lists are indexed by i.
    AddVertex(read.vertices[i], read.normals[i]);
    sum = Vector3Add(sum, read.vertices[i]);
  }
  // The centre is the mean of the vertices just read: (0,0,0) and (2,0,0) give (1,0,0) and a
  // radius of 1.
  mSphereCentre = Vector3Scale(sum, 1.0f / static_cast<float>(read.vertices.size()));
  for (const Vector3& v : read.vertices)
    mSphereRadius = MaxFloat(mSphereRadius, Vector3Length(Vector3Sub(v, mSphereCentre)));
}

void cSceneShapePolyModel::RotateVertices(const Quaternion& q) {
  mVersion = NextVersion();
  for (Vector3& v : mVertices) v = QuatRotateVector(q, v);
  for (Vector3& n : mNormals) n = QuatRotateVector(q, n);
  // A rotation keeps lengths, so the bounding and sphere radii hold as they are.
  mSphereCentre = QuatRotateVector(q, mSphereCentre);
}

void cSceneShapePolyModel::ScaleVertices(const Vector3& s) {
  mVersion = NextVersion();
  mBoundingRadius = 0.0f;
  for (Vector3& v : mVertices) {
    v = Vector3{v.x * s.x, v.y * s.y, v.z * s.z};
    mBoundingRadius = MaxFloat(mBoundingRadius, Vector3Length(v));
  }
  // A normal transforms by the inverse transpose: 1 / s for a scale.
  for (Vector3& n : mNormals) {
    // For example, s = (2,1,1) and n = (1,0,0) give (0.5,0,0), which normalises back to (1,0,0);
    // if normalising fails, the old normal is kept.
    Vector3 turned{s.x != 0.0f ? n.x / s.x : 0.0f, s.y != 0.0f ? n.y / s.y : 0.0f, s.z != 0.0f ? n.z / s.z : 0.0f};
    if (nSceneMath::NormalizeNonZero(turned)) n = turned;
  }
  mSphereCentre = Vector3{mSphereCentre.x * s.x, mSphereCentre.y * s.y, mSphereCentre.z * s.z};
  // The radius is measured again about the moved centre; with no vertices, a positive radius drops
  // to 0.
  if (mSphereRadius > 0.0f || !mVertices.empty()) {
    mSphereRadius = 0.0f;
    for (const Vector3& v : mVertices) mSphereRadius = MaxFloat(mSphereRadius, Vector3Length(Vector3Sub(v, mSphereCentre)));
  }
}

void cSceneShapePolyModelWireframe::Draw(cSceneObject*) {
  glLineWidth(5.0f);
  // With depth testing off, the loop shows through other geometry; both the depth test and the
  // line width are restored afterwards.
  glDisable(GL_DEPTH_TEST);
  DrawArrays(GL_LINE_LOOP);
  glEnable(GL_DEPTH_TEST);
  glLineWidth(1.0f);
}
