#include "world/scene/PlantBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "glf/GLExtensions.h"
#include "glf/PreparedGeometry.h"
#include "glf/ViewVolume.h"
#include "math/Scalar.h"
#include "math/Vector.h"
#include "world/scene/SceneManager.h"

using Ru::Math::CrossProduct;
using Ru::Math::Vector3;
using Ru::Math::Vector3Dot;
using Ru::Math::Vector3Equal;
using Ru::Math::Vector3Sub;

namespace {
Vector3 Place(const Ru::Math::Matrix4& m, const Vector3& v) {
  return Vector3{m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z + m.m[12],
                 m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z + m.m[13],
                 m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z + m.m[14]};
}
Vector3 Turn(const Ru::Math::Matrix4& m, const Vector3& n) {
  return Vector3{m.m[0] * n.x + m.m[4] * n.y + m.m[8] * n.z, m.m[1] * n.x + m.m[5] * n.y + m.m[9] * n.z,
                 m.m[2] * n.x + m.m[6] * n.y + m.m[10] * n.z};
}
bool SamePlants(const std::vector<cPlantInstance>& a, const std::vector<cPlantInstance>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// The plants to put in a mesh, in drawing order, each exact repeat of an
// earlier one left out. A repeat would only draw its twin's triangles again,
// which the depth test (less-than, no blending) turns away to the last pixel,
// yet a stack of thousands cost seconds a frame and a gigabyte of mesh.
std::vector<const cPlantInstance*> WithoutRepeats(const std::vector<cPlantInstance>& plants) {
  std::vector<uint32_t> order(plants.size());
  std::iota(order.begin(), order.end(), 0u);
  auto byBytes = [&plants](uint32_t a, uint32_t b) { return std::memcmp(&plants[a], &plants[b], sizeof plants[a]) < 0; };
  std::stable_sort(order.begin(), order.end(), byBytes);  // twins side by side, the first drawn first
  std::vector<char> repeat(plants.size(), 0);
  for (size_t i = 1; i < order.size(); ++i)
    if (!byBytes(order[i - 1], order[i])) repeat[order[i]] = 1;
  std::vector<const cPlantInstance*> kept;
  kept.reserve(plants.size());
  for (size_t i = 0; i < plants.size(); ++i)
    if (!repeat[i]) kept.push_back(&plants[i]);
  return kept;
}
// Rounded half away from zero, without a call per value; a damaged save's
// NaN or overflow gives 0 rather than an undefined conversion.
int Rounded(float v) { return std::fabs(v) < 1e9f ? (int)(v + (v < 0.0f ? -0.5f : 0.5f)) : 0; }

// A save may turn a plant by a quaternion of any length: its normals are then
// scaled, which the game's GL_NORMALIZE undoes, so only their direction is
// kept where they would not fit a short.
void NormalAsShorts(const Vector3& normal, int16_t* out) {
  const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  const float toShort = 32767.0f / (length > 1.0f ? length : 1.0f);
  out[0] = (int16_t)Rounded(normal.x * toShort), out[1] = (int16_t)Rounded(normal.y * toShort),
  out[2] = (int16_t)Rounded(normal.z * toShort);
}
void ColourAsShorts(const Vector3& colour, uint16_t* out) {
  auto shade = [](float v) { return (uint16_t)Rounded((v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v) * 65535.0f); };
  out[0] = shade(colour.x), out[1] = shade(colour.y), out[2] = shade(colour.z);
}
}  // namespace

void cPlantBatches::SetModel(const std::vector<Vector3>& tree, const std::vector<Vector3>& treeNormals,
                             const Vector3* treeColours, const Vector3* fruitAt, int fruitSlots, float fruitRadius) {
  mTree = tree;
  mTreeNormals = treeNormals;
  mTreeColours.assign(treeColours, treeColours + tree.size());
  mFruitAt.assign(fruitAt, fruitAt + fruitSlots);
  const int slices[2] = {8, 4}, stacks[2] = {6, 2};
  for (int detail = 0; detail < 2; ++detail) {
    const cIndexedMesh sphere = BuildIndexedSphere(fruitRadius, slices[detail], stacks[detail]);
    mFruit[detail] = cFruitMesh{sphere.positions, sphere.normals, sphere.indices};
  }
  mFruitRadius = fruitRadius;
  mReach = 0.0f;
  for (const Vector3& v : mTree) mReach = std::fmax(mReach, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
  mTreeRims = -1e30f, mTreeTop = -1e30f, mTreeWidth = 0.0f;
  for (size_t t = 0; t + 2 < mTree.size(); t += 3)  // a triangle's lowest corner lies on its cone's rim
    mTreeRims = std::fmax(mTreeRims, std::fmin(mTree[t].y, std::fmin(mTree[t + 1].y, mTree[t + 2].y)));
  for (const Vector3& v : mTree) {
    mTreeTop = std::fmax(mTreeTop, v.y);
    mTreeWidth = std::fmax(mTreeWidth, std::sqrt(v.x * v.x + v.z * v.z));
  }
  for (const Vector3& f : mFruitAt)
    mReach = std::fmax(mReach, std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z) + fruitRadius);
  // The boxes the cover is asked about (see Hidden).
  auto boxOf = [](Vector3 low, Vector3 high) {
    return cBox{Vector3{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f},
                Vector3{(high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f, (high.z - low.z) * 0.5f}};
  };
  auto grow = [](Vector3& low, Vector3& high, const Vector3& v, float by) {
    low = Vector3{std::fmin(low.x, v.x - by), std::fmin(low.y, v.y - by), std::fmin(low.z, v.z - by)};
    high = Vector3{std::fmax(high.x, v.x + by), std::fmax(high.y, v.y + by), std::fmax(high.z, v.z + by)};
  };
  mFruitBox = cBox{Vector3{0.0f, 0.0f, 0.0f}, Vector3{fruitRadius, fruitRadius, fruitRadius}};
  Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  for (const Vector3& f : mFruitAt) grow(low, high, f, fruitRadius);
  mFruitRingBox = boxOf(low, high);
  for (const Vector3& v : mTree) grow(low, high, v, 0.0f);
  mPlantBox = boxOf(low, high);
  // The canopy: four triangles from one apex over a ring, each sharing its
  // second corner with the one before's third; the ring flat and convex.
  mHasCanopy = mTree.size() >= 12;
  for (int i = 0; i < 4 && mHasCanopy; ++i)
    mHasCanopy = Vector3Equal(mTree[3 * i], mTree[0]) && Vector3Equal(mTree[3 * i + 2], mTree[3 * ((i + 1) % 4) + 1]);
  if (mHasCanopy) {
    mCanopyApex = mTree[0];
    for (int i = 0; i < 4; ++i) mCanopyRim[i] = mTree[3 * i + 1];
    const Vector3 normal = CrossProduct(Vector3Sub(mCanopyRim[1], mCanopyRim[0]), Vector3Sub(mCanopyRim[2], mCanopyRim[0]));
    mHasCanopy = Vector3Dot(normal, Vector3Sub(mCanopyRim[3], mCanopyRim[0])) == 0.0f && Vector3Dot(normal, Vector3Sub(mCanopyApex, mCanopyRim[0])) != 0.0f;
    for (int i = 0; i < 4 && mHasCanopy; ++i) {
      const Vector3 turn = CrossProduct(Vector3Sub(mCanopyRim[(i + 1) % 4], mCanopyRim[i]), Vector3Sub(mCanopyRim[(i + 2) % 4], mCanopyRim[(i + 1) % 4]));
      mHasCanopy = Vector3Dot(turn, normal) > 0.0f;
    }
  }
  mGroups.clear();
}

void cPlantBatches::Add(const cPlantInstance& plant) {
  const float* at = &plant.world.m[12];
  // Saturated: a plant however far out still falls in some cell.
  const auto cell = std::make_tuple(SaturatedInt(std::floor(at[0] / kCellSize)),
                                    SaturatedInt(std::floor(at[1] / kCellSize)),
                                    SaturatedInt(std::floor(at[2] / kCellSize)));
  mGroups[cell].plants.push_back(plant);
}

void cPlantBatches::Bound(cGroup& group) const {
  Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  for (const cPlantInstance& plant : group.plants) {
    const float* at = &plant.world.m[12];
    for (int k = 0; k < 3; ++k) {
      low[k] = std::fmin(low[k], at[k]);
      high[k] = std::fmax(high[k], at[k]);
    }
  }
  group.centre = Vector3{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
  const Vector3 half{high.x - group.centre.x, high.y - group.centre.y, high.z - group.centre.z};
  group.radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z) + mReach;
}

void cPlantBatches::Build(cGroup& group, int detail) {
  const cFruitMesh& sphere = mFruit[detail];
  std::vector<const cPlantInstance*> shown = WithoutRepeats(group.plants);
  // A thicket past what play grows shows its first plants only: the rest
  // stand among them, and drawn they could cost seconds a frame.
  if (shown.size() > kMostPlantsInAGroup) shown.resize(kMostPlantsInAGroup);
  auto fruitOf = [this](const cPlantInstance& plant) {
    return plant.fruit < 0 ? 0 : plant.fruit > (int)mFruitAt.size() ? (int)mFruitAt.size() : plant.fruit;
  };
  const uint32_t treeVertices = (uint32_t)mTree.size(), sphereVertices = (uint32_t)(sphere.positions.size() / 3);
  const bool buffers = IsGLEntryPointLoaded("glBindBufferARB");
  group.pieces.clear();
  group.shownAt.clear();
  group.shownPlant.clear();
  group.fruitFirst.clear();
  group.fruitCount.clear();
  group.vertices = 0;
  for (size_t first = 0; first < shown.size();) {
    // As many plants as fit the piece's vertices.
    size_t vertices = 0, treeIndexCount = 0, fruitIndexCount = 0, end = first;
    for (; end < shown.size(); ++end) {
      const size_t more = treeVertices + (size_t)fruitOf(*shown[end]) * sphereVertices;
      if (end > first && vertices + more > kMostVerticesInAPiece) break;
      vertices += more;
      treeIndexCount += treeVertices;
      fruitIndexCount += (size_t)fruitOf(*shown[end]) * sphere.indices.size();
    }
    group.pieces.push_back(std::make_unique<cPiece>());
    cPiece& piece = *group.pieces.back();
    piece.firstPlant = first, piece.plants = end - first, piece.vertices = vertices;
    // Sized once and written in place: grown a vertex at a time, a big
    // group's arrays were copied over and over and held twice their size.
    // With buffer objects, made in arrays kept from piece to piece: the
    // driver keeps its own copy, and ours, freed each time, stayed in the
    // heap as well.
    std::vector<float>& positions = buffers ? mScratchPositions : piece.positions;
    std::vector<int16_t>& normals = buffers ? mScratchNormals : piece.normals;
    std::vector<uint16_t>& colours = buffers ? mScratchColours : piece.colours;
    std::vector<uint16_t>& indices = buffers ? mScratchIndices : piece.indices;
    positions.resize(3 * vertices);
    normals.resize(3 * vertices);
    colours.resize(3 * vertices);
    indices.resize(treeIndexCount + fruitIndexCount);
    float* p = positions.data();
    int16_t* n = normals.data();
    uint16_t* c = colours.data();
    uint16_t* treeIndex = indices.data();
    uint16_t* fruitIndex = indices.data() + treeIndexCount;
    for (size_t k = first; k < end; ++k) {
      const cPlantInstance& plant = *shown[k];
      const int fruit = fruitOf(plant);
      group.shownAt.push_back(Vector3{plant.world.m[12], plant.world.m[13], plant.world.m[14]});
      group.shownPlant.push_back((uint32_t)(&plant - group.plants.data()));  // `built` is a copy of `plants`
      group.fruitFirst.push_back((uint32_t)(fruitIndex - indices.data()));
      group.fruitCount.push_back((uint32_t)(fruit * sphere.indices.size()));
      auto place = [&p](const Vector3& at) { p[0] = at.x, p[1] = at.y, p[2] = at.z, p += 3; };
      for (uint32_t v = 0; v < treeVertices; ++v) {
        *treeIndex++ = (uint16_t)((p - positions.data()) / 3);
        place(Place(plant.world, mTree[v]));
        NormalAsShorts(Turn(plant.world, mTreeNormals[v]), n), n += 3;
        ColourAsShorts(mTreeColours[v], c), c += 3;
      }
      // Every fruit of a plant turns alike and has its colour: worked out once.
      std::vector<int16_t>& fruitNormals = mScratchFruitNormals;
      fruitNormals.resize(3 * sphereVertices);
      uint16_t fruitColour[3];
      for (uint32_t v = 0; v < sphereVertices; ++v)
        NormalAsShorts(Turn(plant.world, Vector3{sphere.normals[3 * v], sphere.normals[3 * v + 1],
                                                 sphere.normals[3 * v + 2]}),
                       &fruitNormals[3 * v]);
      ColourAsShorts(plant.fruitColour, fruitColour);
      for (int i = 0; i < fruit; ++i) {
        const uint32_t base = (uint32_t)((p - positions.data()) / 3);
        for (uint32_t v = 0; v < sphereVertices; ++v) {
          // Moved in object space first, as the fruit were when each plant drew its own.
          const float* at = &sphere.positions[3 * v];
          place(Place(plant.world, Vector3{at[0] + mFruitAt[i].x, at[1] + mFruitAt[i].y, at[2] + mFruitAt[i].z}));
          c[0] = fruitColour[0], c[1] = fruitColour[1], c[2] = fruitColour[2], c += 3;
        }
        std::memcpy(n, fruitNormals.data(), 3 * sphereVertices * sizeof *n);
        n += 3 * sphereVertices;
        for (uint32_t index : sphere.indices) *fruitIndex++ = (uint16_t)(base + index);
      }
    }
    // A new context makes the group again (see Draw) before the copy is wanted.
    piece.kept.KeepCompact(positions.data(), normals.data(), colours.data(), vertices, indices.data(), indices.size());
    group.vertices += vertices;
    first = end;
  }
  group.built = group.plants;
  group.detail = detail;
  group.generation = GetGLContextGeneration();
}

bool cPlantBatches::TreesSeenFromOutside(const std::vector<cPlantInstance>& plants, const Vector3& eye) const {
  for (const cPlantInstance& plant : plants) {
    const float* m = plant.world.m;
    const Vector3 axes[3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
    auto dot = [](const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    // Only a plain turn (a save may hold any quaternion): the eye is then
    // taken into the plant's own frame by the transposed axes.
    for (int i = 0; i < 3; ++i)
      if (!(std::fabs(dot(axes[i], axes[i]) - 1.0f) < 1e-3f && std::fabs(dot(axes[i], axes[(i + 1) % 3])) < 1e-3f))
        return false;
    const Vector3 away{eye.x - m[12], eye.y - m[13], eye.z - m[14]};
    const Vector3 local{dot(away, axes[0]), dot(away, axes[1]), dot(away, axes[2])};
    const bool outside = local.y > mTreeTop || std::sqrt(local.x * local.x + local.z * local.z) > mTreeWidth;
    if (!(local.y > mTreeRims && outside)) return false;
  }
  return true;
}

bool cPlantBatches::Hidden(const cBox& box, const Ru::Math::Matrix4& world, const Vector3& offset) const {
  Vector3 corners[8];
  for (int corner = 0; corner < 8; ++corner)
    corners[corner] = Place(world, Vector3{box.centre.x + offset.x + (corner & 1 ? box.half.x : -box.half.x),
                                           box.centre.y + offset.y + (corner & 2 ? box.half.y : -box.half.y),
                                           box.centre.z + offset.z + (corner & 4 ? box.half.z : -box.half.z)});
  return mCover.Hides(corners, 8);
}

void cPlantBatches::cRuns::Add(uint32_t first, uint32_t count) {
  if (count == 0) return;
  if (!firsts.empty() && firsts.back() + (uint32_t)counts.back() == first) counts.back() += (int)count;
  else firsts.push_back(first), counts.push_back((int)count);
}

void cPlantBatches::cRuns::DrawFrom(cKeptTriangles& kept) const {
  if (!firsts.empty()) kept.DrawRuns(firsts.data(), counts.data(), firsts.size());
}

void cPlantBatches::Draw(const float modelView[16], const float projection[16], const int viewport[4]) {
  // The eye in world space, and a fruit's width on screen at unit distance.
  const Vector3 eye = EyeOfView(modelView);
  const float fruitPixelsAtUnit = 2.0f * mFruitRadius * projection[5] * (float)viewport[3] * 0.5f;
  const cViewVolume view(modelView, projection);
  mStats = cStats{};
  mInSight.clear();
  size_t plantsInView = 0;
  for (auto it = mGroups.begin(); it != mGroups.end();) {
    cGroup& group = it->second;
    if (group.plants.empty()) {  // nothing of it shown any more
      it = mGroups.erase(it);
      continue;
    }
    ++mStats.groups;
    const bool changed = !SamePlants(group.plants, group.built);
    if (changed) Bound(group);
    if (view.SphereOutside(group.centre, group.radius)) {  // made when it comes into view, if ever
      group.plants.clear();
      ++it;
      continue;
    }
    // How near the group's nearest plant may come.
    const Vector3 away{group.centre.x - eye.x, group.centre.y - eye.y, group.centre.z - eye.z};
    const float nearest = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z) - group.radius;
    const bool fineFruitShow = !(nearest > 0.0f) || fruitPixelsAtUnit / nearest >= kCoarseFruitPixels;
    const int detail = fineFruitShow && group.plants.size() <= kMostPlantsInAGroup ? 0 : 1;
    const bool contextLost = group.generation != GetGLContextGeneration();
    if (changed || detail != group.detail || contextLost) {
      Build(group, detail);
      ++mStats.rebuilt;
    }
    // Only the plants that reach into the view: a group at the view's edge
    // would otherwise have every vertex of it lit and placed each frame.
    group.inView.resize(group.shownAt.size());
    for (size_t i = 0; i < group.shownAt.size(); ++i) {
      group.inView[i] = !view.SphereOutside(group.shownAt[i], mReach);
      plantsInView += (size_t)group.inView[i];
    }
    mInSight.push_back(&group);
    ++it;
  }
  const bool hide = plantsInView >= mHideFrom && CoverWithCanopies(modelView, projection, viewport);
  glPushAttrib(GL_POLYGON_BIT);  // culling and its face, as they were
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  mCulling = false;
  for (cGroup* group : mInSight) DrawGroup(*group, eye, hide);
  glPopAttrib();
}

void cPlantBatches::SetCulling(bool on) {
  if (on != mCulling) (on ? glEnable : glDisable)(GL_CULL_FACE);
  mCulling = on;
}

bool cPlantBatches::CoverWithCanopies(const float modelView[16], const float projection[16], const int viewport[4]) {
  if (!mHasCanopy || !mCover.Begin(modelView, projection, viewport)) return false;
  for (const cGroup* group : mInSight)
    for (size_t i = 0; i < group->shownAt.size(); ++i) {
      if (!group->inView[i]) continue;
      const Ru::Math::Matrix4& world = group->built[group->shownPlant[i]].world;
      const Vector3 rim[4] = {Place(world, mCanopyRim[0]), Place(world, mCanopyRim[1]), Place(world, mCanopyRim[2]),
                              Place(world, mCanopyRim[3])};
      mCover.AddCanopy(Place(world, mCanopyApex), rim);
    }
  return true;
}

void cPlantBatches::DrawGroup(cGroup& group, const Vector3& eye, bool hide) {
  const uint32_t treeIndicesEach = (uint32_t)mTree.size();
  // Plants wholly behind canopies (whose own canopies are then never the
  // nearest over a cell, so nothing else relies on them).
  mPlantHidden.assign(group.shownAt.size(), 0);
  if (hide)
    for (size_t i = 0; i < group.shownAt.size(); ++i)
      if (group.inView[i] && Hidden(mPlantBox, group.built[group.shownPlant[i]].world, Vector3{0.0f, 0.0f, 0.0f})) {
        mPlantHidden[i] = 1;
        ++mStats.plantsHidden;
      }
  // A tree's cones open downwards: seen from above every cone's rim and
  // from outside it, their inner faces lie wholly behind their outer ones
  // and are dropped before they cost a pixel's work.
  const bool treesCulled = TreesSeenFromOutside(group.built, eye);
  SetCulling(treesCulled);
  for (const std::unique_ptr<cPiece>& piece : group.pieces) {
    mRuns.Clear();
    for (size_t k = 0; k < piece->plants; ++k) {
      const size_t i = piece->firstPlant + k;
      if (group.inView[i] && !mPlantHidden[i]) mRuns.Add((uint32_t)k * treeIndicesEach, treeIndicesEach);
    }
    mRuns.DrawFrom(piece->kept);
  }
  // The fruit's back faces, hidden behind their front ones anyway, are
  // dropped before they are set up.
  SetCulling(true);
  const uint32_t indicesEach = (uint32_t)mFruit[group.detail].indices.size();
  for (const std::unique_ptr<cPiece>& piece : group.pieces) {
    mRuns.Clear();
    for (size_t i = piece->firstPlant; i < piece->firstPlant + piece->plants; ++i) {
      if (!group.inView[i]) continue;
      const uint32_t fruit = group.fruitCount[i] / indicesEach;
      const Ru::Math::Matrix4& world = group.built[group.shownPlant[i]].world;
      // All of a plant's fruit at once first: deep in a wood, the common case.
      if (mPlantHidden[i] || (hide && fruit > 0 && Hidden(mFruitRingBox, world, Vector3{0.0f, 0.0f, 0.0f}))) {
        mStats.fruitHidden += fruit;
        continue;
      }
      if (!hide) {
        mRuns.Add(group.fruitFirst[i], group.fruitCount[i]);
        continue;
      }
      for (uint32_t f = 0; f < fruit; ++f) {
        if (Hidden(mFruitBox, world, mFruitAt[f])) ++mStats.fruitHidden;
        else mRuns.Add(group.fruitFirst[i] + f * indicesEach, indicesEach);
      }
    }
    mRuns.DrawFrom(piece->kept);
  }
  mStats.treesCulled += treesCulled;
  ++mStats.drawn;
  mStats.coarse += group.detail;
  mStats.vertices += (int64_t)group.vertices;
  group.plants.clear();
}
