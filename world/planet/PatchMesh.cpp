/*
 * Builds each cube face's grid of sphere vertices, gives every grid vertex the coarsest patch
 * level at which it must appear, and turns one patch's active vertices into a triangle strip and
 * then indexed triangles. cFaceGrid samples the height map onto a (2^n + 1) squared grid, scores
 * every bisection midpoint by its geometric error, forces patch corners active and closes the
 * dependencies between vertices; MatchFaceEdgeLevels makes the border levels of neighbouring faces
 * agree. ExtractPatchMesh walks one patch with cStripWalk, sharing vertices through
 * cPatchVertexMap and optionally adding skirts. BuildPatchArrays turns that builder into
 * positions, normals, colours and indices, while FillPatchArrays does the same for a patch read
 * back from the cache.
 */
#include "world/planet/PatchMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "math/Vector.h"

namespace nKoPlanet {

using Ru::Math::Vector3;

namespace {
// Read by ColourPatchVertices for every patch coloured afterwards, so it has to be set before
// patches are built or filled.
bool gPolarCapColouring = false;
}

void SetPolarCapColouring(bool on) { gPolarCapColouring = on; }

// ---- the face grid ------------------------------------------------------------------

cFaceGrid::cFaceGrid(uint32_t face, const cDisplacedSphereParams& params)
    : mFace(face), mSize((1u << params.gridExponent) + 1), mTopLevel(params.levelCount - 1u), mParams(params) {
  const uint32_t n = mSize;
  mPositions.resize(static_cast<size_t>(n) * n);
  // -1 marks a vertex active at no level until the steps below raise it; levels only ever rise.
  mLevels.assign(static_cast<size_t>(n) * n, -1);
  const float last = static_cast<float>(n - 1);
  for (uint32_t y = 0; y < n; ++y)
    for (uint32_t x = 0; x < n; ++x) {
      // Grid index over n - 1 gives face coordinates in [0, 1], so the border rows land exactly on
      // 0 and 1.
      cFaceCoordinate c{face, static_cast<float>(x) / last, static_cast<float>(y) / last};
      float h = params.heightMap ? params.heightMap->Sample(c) : 0.0f;
      mPositions[static_cast<size_t>(y) * n + x] = Ru::Math::Vector3Scale(FaceCoordinateToDirection(c), params.radius + h);
    }

  // Step 1: errors of the bisection of both halves of the square.
  const int m = static_cast<int>(n - 1);
  // The square is split along its diagonal into two right triangles, each passed as apex then the
  // two ends of the hypotenuse; the recursion scores every hypotenuse midpoint beneath them.
  ComputeErrors(0, m, m, m, 0, 0);
  ComputeErrors(m, 0, 0, 0, m, m);

  // Step 2: every corner of every patch is active at the patch's level.
  for (uint32_t k = 0; k < params.levelCount; ++k) {
    // Depth k holds 2^k x 2^k patches of side m >> k at level levelCount - 1 - k; with m = 512 and
    // k = 2 the side is 128.
    const int value = static_cast<int>(params.levelCount) - 1 - static_cast<int>(k);
    const int s = m >> k;
    // Stops when levelCount asks for more halvings than the grid has, so no patch side reaches
    // zero.
    if (s <= 0) break;
    for (int y0 = 0; y0 <= m - s; y0 += s)
      for (int x0 = 0; x0 <= m - s; x0 += s) {
        RaiseGridLevel(x0, y0, value);
        RaiseGridLevel(x0 + s, y0, value);
        RaiseGridLevel(x0, y0 + s, value);
        RaiseGridLevel(x0 + s, y0 + s, value);
      }
  }

  // Step 3: a vertex is never active without the vertices it depends on.
  CloseLevels();
}

void cFaceGrid::CloseLevels() {
  const int exponent = static_cast<int>(mParams.gridExponent);
  const int centre = static_cast<int>(mSize / 2);
  // Square sizes run from the smallest up, so a level raised deep in the grid reaches larger
  // squares in later passes; the second pass per size lets a square's centre see edge midpoints
  // raised by a same-size neighbour handled after it.
  for (int k = 0; k < exponent; ++k)
    for (int twice = 0; twice < 2; ++twice) CloseSquare(centre, centre, exponent - 1, k);
}

void MatchFaceEdgeLevels(cFaceGrid* const grids[6]) {
  // The same point of a cube edge as a vertex of each face that holds it. The
  // cube points of grid vertices are exact in float (steps of 2 / (n - 1)), so
  // the projection onto the other face lands exactly on its grid.
  struct cShared {
    uint32_t faceA, faceB;
    int xa, ya, xb, yb;
  };
  std::vector<cShared> shared;
  const int m = static_cast<int>(grids[0]->Size()) - 1;
  const float last = static_cast<float>(m);
  for (uint32_t f = 0; f < 6; ++f)
    for (int y = 0; y <= m; ++y)
      for (int x = 0; x <= m; ++x) {
        // Only border vertices can be held by another face.
        if (x != 0 && x != m && y != 0 && y != m) continue;
        const Vector3 cube = FaceCoordinateToCubePoint(f, static_cast<float>(x) / last, static_cast<float>(y) / last);
        // Pairs are kept only for g > f, so each pair is recorded once; a cube corner, held by
        // three faces, yields one pair for each two of them.
        for (uint32_t g = f + 1; g < 6; ++g) {
          cFaceCoordinate c;
          if (!DirectionToFaceCoordinateOnFace(cube, g, c) || !(c.u >= 0.0f && c.u <= 1.0f && c.v >= 0.0f && c.v <= 1.0f))
            continue;
          shared.push_back({f, g, x, y, static_cast<int>(std::lround(c.u * last)), static_cast<int>(std::lround(c.v * last))});
        }
      }
  // Levels only rise and are bounded, so this ends; in practice after two or three rounds.
  for (;;) {
    bool raised = false;
    for (const cShared& s : shared) {
      // Each side is raised to the other's level, so both end at the larger of the two.
      const int a = grids[s.faceA]->GetGridLevel(s.xa, s.ya), b = grids[s.faceB]->GetGridLevel(s.xb, s.yb);
      if (a == b) continue;
      grids[s.faceA]->RaiseGridLevel(s.xa, s.ya, b);
      grids[s.faceB]->RaiseGridLevel(s.xb, s.yb, a);
      raised = true;
    }
    if (!raised) return;
    // Raised border levels must be closed again inside each face, which can raise further border
    // vertices, hence another round.
    for (uint32_t f = 0; f < 6; ++f) grids[f]->CloseLevels();
  }
}

void cFaceGrid::RaiseGridLevel(int x, int y, int level) {
  int8_t& stored = mLevels[static_cast<size_t>(y) * mSize + x];
  // Levels are stored as int8_t, so anything above 127 is clamped; a lower level never replaces a
  // stored one.
  level = std::min(level, 127);
  if (level > stored) stored = static_cast<int8_t>(level);
}

void cFaceGrid::ComputeErrors(int ax, int ay, int e1x, int e1y, int e2x, int e2y) {
  // Stops once the hypotenuse has no grid vertex between its ends, that is, both coordinate
  // differences are below 2.
  if (std::abs(e2x - e1x) < 2 && std::abs(e2y - e1y) < 2) return;
  const int mx = e1x + (e2x - e1x) / 2, my = e1y + (e2y - e1y) / 2;
  const Vector3& p1 = GetGridPosition(e1x, e1y);
  const Vector3& p2 = GetGridPosition(e2x, e2y);
  const Vector3& pm = GetGridPosition(mx, my);
  const Vector3 a = Ru::Math::Vector3Scale(Ru::Math::Vector3Add(p1, p2), 0.5f);
  const float R = mParams.radius;
  const float lm = Ru::Math::Vector3Length(pm), la = Ru::Math::Vector3Length(a);
  // An edge whose true midpoint and straight-line midpoint lie on opposite sides of the base
  // radius or of the shore height gets its chord length times activation3 added, so coastlines
  // refine early.
  const bool below = (lm < R) != (la < R);
  const bool shore = (lm < R + mParams.activation4) != (la < R + mParams.activation4);
  float err = Ru::Math::Vector3Length(Ru::Math::Vector3Sub(pm, a));
  if (below || shore) err += Ru::Math::Vector3Length(Ru::Math::Vector3Sub(p1, p2)) * mParams.activation3;
  // Wholly below the base sphere the error is scaled by activation5, so detail there activates
  // later.
  if (lm < R && la < R) err *= mParams.activation5;
  if (err >= mParams.activation1) {
    const float L = static_cast<float>(mTopLevel);
    // Maps error onto levels logarithmically, activation1 giving level 0 and activation2 the top
    // level: with 0.4, 8 and top level 4, an error of 1.6 gives floor(2 x 4 / log2 20) =
    // floor(1.85) = 1.
    const double level = std::floor(std::log2(err / mParams.activation1) * L / std::log2(mParams.activation2 / mParams.activation1));
    RaiseGridLevel(mx, my, static_cast<int>(std::min(level, 127.0)));
  }
  // The midpoint becomes the apex of both child triangles, whose hypotenuses are the legs of this
  // one.
  ComputeErrors(mx, my, e1x, e1y, ax, ay);
  ComputeErrors(mx, my, ax, ay, e2x, e2y);
}

void cFaceGrid::CloseSquare(int x, int y, int e, int k) {
  if (e > k) {
    const int h = 1 << (e - 1);
    CloseSquare(x - h, y - h, e - 1, k);
    CloseSquare(x + h, y - h, e - 1, k);
    CloseSquare(x - h, y + h, e - 1, k);
    CloseSquare(x + h, y + h, e - 1, k);
    return;
  }
  // s is half the square's side, so (x ± s, y) and (x, y ± s) are its edge midpoints and (x ± h, y
  // ± h) the centres of its quarters.
  const int s = 1 << e;
  if (e > 0) {
    const int h = 1 << (e - 1);
    // Each quarter's centre lifts the two edge midpoints it touches, so a vertex is never active
    // at a level where those are not.
    int level = GetGridLevel(x + h, y - h);
    RaiseGridLevel(x + s, y, level);
    RaiseGridLevel(x, y - s, level);
    level = GetGridLevel(x - h, y - h);
    RaiseGridLevel(x, y - s, level);
    RaiseGridLevel(x - s, y, level);
    level = GetGridLevel(x - h, y + h);
    RaiseGridLevel(x - s, y, level);
    RaiseGridLevel(x, y + s, level);
    level = GetGridLevel(x + h, y + h);
    RaiseGridLevel(x, y + s, level);
    RaiseGridLevel(x + s, y, level);
  }
  // The square's centre then rises to the highest of its four edge midpoints.
  RaiseGridLevel(x, y, GetGridLevel(x + s, y));
  RaiseGridLevel(x, y, GetGridLevel(x, y - s));
  RaiseGridLevel(x, y, GetGridLevel(x, y + s));
  RaiseGridLevel(x, y, GetGridLevel(x - s, y));
}

// ---- the vertex map -------------------------------------------------------------------

void cPatchVertexMap::Reset() {
  mCount = 0;
  // The bucket count is always a power of two, so a hash is reduced with a mask.
  mBuckets.assign(4096, {});
}

bool cPatchVertexMap::Find(int x, int y, uint32_t& record) const {
  if (mBuckets.empty()) return false;
  for (const Entry& e : mBuckets[Hash(x, y) & (mBuckets.size() - 1)])
    if (e.x == x && e.y == y) {
      record = e.record;
      return true;
    }
  return false;
}

void cPatchVertexMap::Rebuild(size_t target) {
  std::vector<std::vector<Entry>> old;
  old.swap(mBuckets);
  if (target == 0) return;
  size_t count = 1;
  while (count < target) count <<= 1;
  mBuckets.assign(count, {});
  for (const auto& bucket : old)
    for (const Entry& e : bucket) mBuckets[Hash(e.x, e.y) & (count - 1)].push_back(e);
}

void cPatchVertexMap::Insert(int x, int y, uint32_t record) {
  ++mCount;
  // Grows once entries exceed twice the buckets: after Reset's 4096, the 8193rd insert asks for
  // 12289, which Rebuild rounds up to 16384. An empty table starts at 256.
  size_t target = mBuckets.size();
  if (mBuckets.empty())
    target = 256;
  else if (2 * mBuckets.size() < mCount)
    target = (3 * static_cast<size_t>(mCount)) / 2;
  if (target != mBuckets.size()) Rebuild(target);
  // Coordinates are kept as int16_t, so grid indices must fit that range; Insert does not look for
  // duplicates, FindOrAddVertex does that with Find first.
  mBuckets[Hash(x, y) & (mBuckets.size() - 1)].push_back(Entry{static_cast<int16_t>(x), static_cast<int16_t>(y), record});
}

// ---- the strip walk -----------------------------------------------------------------------

void cPatchMeshBuilder::Reset() {
  vertices.clear();
  strip.clear();
  mMap.Reset();
  // Starts inverted so the first GrowBox sets both corners.
  boxMin = Vector3{32000.0f, 32000.0f, 32000.0f};
  boxMax = Vector3{-32000.0f, -32000.0f, -32000.0f};
}

// One vertex per grid point per patch, so strip entries at the same point share an index.
uint32_t cPatchMeshBuilder::FindOrAddVertex(int x, int y) {
  uint32_t record;
  if (mMap.Find(x, y, record)) return record;
  record = static_cast<uint32_t>(vertices.size());
  cPatchVertex v;
  v.x = static_cast<int16_t>(x);
  v.y = static_cast<int16_t>(y);
  vertices.push_back(v);
  mMap.Insert(x, y, record);
  return record;
}

namespace {

void GrowBox(cPatchMeshBuilder& b, const Vector3& p) {
  b.boxMin = Vector3{std::min(b.boxMin.x, p.x), std::min(b.boxMin.y, p.y), std::min(b.boxMin.z, p.z)};
  b.boxMax = Vector3{std::max(b.boxMax.x, p.x), std::max(b.boxMax.y, p.y), std::max(b.boxMax.z, p.z)};
}

// Three equal entries at the start of a strip make nothing: keep one.
void TrimDegenerateStart(cPatchMeshBuilder& b) {
  if (b.strip.size() == 3 && b.strip[0] == b.strip[1] && b.strip[1] == b.strip[2]) b.strip.resize(1);
}

// Builds one strip by recursive bisection: slots hold the last two grid points placed, index marks
// the newer, and parity is the level at which the last vertex was placed, which decides the
// winding.
struct cStripWalk {
  const cFaceGrid& grid;
  cPatchMeshBuilder& builder;
  int threshold;
  cGridPoint slots[2] = {{-1, -1}, {-1, -1}};
  int index = 0;   // slot of the most recent vertex
  int parity = 0;

  void AppendGrid(const cGridPoint& v) {
    builder.strip.push_back(static_cast<int32_t>(builder.FindOrAddVertex(v.x, v.y)));
    GrowBox(builder, grid.GetGridPosition(v.x, v.y));
    TrimDegenerateStart(builder);
  }
  void Place(const cGridPoint& v) {
    AppendGrid(v);
    slots[index] = v;
  }
  void Refine(cGridPoint j, cGridPoint i, cGridPoint k, int l) {
    // Loop form of the second recursive call: after the first half and vertex i, the walk
    // continues down the other half with i as edge end and m as the vertex to test, one level
    // lower.
    while (l > 0 && grid.IsActive(i.x, i.y, threshold)) {
      const cGridPoint m{(j.x + k.x) >> 1, (j.y + k.y) >> 1};
      Refine(j, m, i, l - 1);
      if (!(i == slots[0]) && !(i == slots[1])) {
        // When this level's parity agrees with the last placed one, the older vertex is sent again
        // so the new one pairs with the right neighbour; otherwise switching the newer slot
        // suffices.
        if ((parity + l) % 2 == 0)
          AppendGrid(slots[1 - index]);
        else
          index = 1 - index;
        Place(i);
        parity = l;
      }
      j = i;
      i = m;
      --l;
    }
  }
};

}  // namespace

void ExtractPatchMesh(const cFaceGrid& grid, cPatchMeshBuilder& builder, uint32_t patchX, uint32_t patchY,
                      uint32_t patchLevel, int childIndex) {
  builder.Reset();
  // With exponent 9 and five levels, a level-2 patch has depth 2, a side of 128 cells, e = 7 and
  // half-size 64; patch (2, 1) is centred at (192, 64).
  const int depth = static_cast<int>(grid.TopLevel()) - static_cast<int>(patchLevel);
  const int step = static_cast<int>(grid.Size() - 1) >> depth;
  const int e = static_cast<int>(grid.Exponent()) - depth;
  const int h = step / 2;
  const int cx = (static_cast<int>(patchX) - 1) * step + h, cy = (static_cast<int>(patchY) - 1) * step + h;
  const cGridPoint centre{cx, cy};
  const cGridPoint corners[4] = {{cx + h, cy + h}, {cx + h, cy - h}, {cx - h, cy - h}, {cx - h, cy + h}};
  // Rotates the corner order by childIndex; the double modulo keeps s in 0..3 for any childIndex,
  // e.g. 1 gives s = 3 and starts at the (-, +) corner.
  const int s = ((4 - childIndex) % 4 + 4) % 4;
  cGridPoint order[4];
  for (int i = 0; i < 4; ++i) order[i] = corners[(s + i) % 4];

  cStripWalk walk{grid, builder, static_cast<int>(patchLevel)};
  walk.index = 0;
  walk.Place(order[0]);
  // Each pass covers the quarter triangle of corner T, the centre and the next corner.
  for (int t = 0; t < 4; ++t) {
    const cGridPoint& T = order[t];
    const cGridPoint& next = order[(t + 1) % 4];
    if (walk.parity % 2 != 0)
      walk.AppendGrid(walk.slots[1 - walk.index]);
    else
      walk.index = 1 - walk.index;
    walk.Place(T);
    walk.parity = 2 * e + 1;
    walk.Refine(T, centre, next, 2 * e);
  }
  // Close the fan back onto the first corner; without it the last triangle of
  // the last quarter is missing and the patch shows a hole.
  walk.AppendGrid(order[0]);

  if (!grid.Params().skirts) return;
  const int x0 = (static_cast<int>(patchX) - 1) * step, y0 = (static_cast<int>(patchY) - 1) * step;
  const int x1 = x0 + step, y1 = y0 + step;
  const cGridPoint edges[4][2] = {{{x1, y1}, {x1, y0}}, {{x1, y0}, {x0, y0}}, {{x0, y0}, {x0, y1}}, {{x0, y1}, {x1, y1}}};
  // Skirt vertices are pulled toward the centre by a share that halves per level: 0.95 at the
  // root, 0.9875 at depth 2, so radius 500 becomes 493.75.
  const float drop = 1.0f - 0.05f * std::pow(0.5f, static_cast<float>(depth));
  for (const auto& edge : edges) {
    // Repeating the last index makes the join degenerate; the extra copy on an even size sets the
    // parity at which the edge's first vertex lands.
    if (!builder.strip.empty()) {
      builder.strip.push_back(builder.strip.back());
      if (builder.strip.size() % 2 == 0) builder.strip.push_back(builder.strip.back());
    }
    walk.AppendGrid(edge[0]);
    const int dx = (edge[1].x > edge[0].x) - (edge[1].x < edge[0].x);
    const int dy = (edge[1].y > edge[0].y) - (edge[1].y < edge[0].y);
    for (int i = 0; i <= step; ++i) {
      const cGridPoint v{edge[0].x + dx * i, edge[0].y + dy * i};
      // Only vertices active at this patch's level lie on its mesh border, so the skirt follows
      // the same edge as the ground triangles.
      if (!grid.IsActive(v.x, v.y, static_cast<int>(patchLevel))) continue;
      const Vector3& p = grid.GetGridPosition(v.x, v.y);
      walk.AppendGrid(v);
      // The skirt vertex bypasses the map, so each is a new vertex holding its dropped point; the
      // box grows by the ground point only.
      cPatchVertex skirt;
      skirt.x = static_cast<int16_t>(v.x);
      skirt.y = static_cast<int16_t>(v.y);
      skirt.point = Ru::Math::Vector3Scale(p, drop);
      skirt.skirt = 1;
      builder.vertices.push_back(skirt);
      builder.strip.push_back(static_cast<int32_t>(builder.vertices.size() - 1));
      GrowBox(builder, p);
      TrimDegenerateStart(builder);
    }
  }
}

void ColourPatchVertices(cTerrainPatch& patch) {
  const std::vector<cColour3>& table = LandColourTable();
  patch.colours.clear();
  patch.texCoords.clear();
  patch.colours.reserve(patch.positions.size());
  patch.texCoords.reserve(2 * patch.positions.size());
  for (const Vector3& p : patch.positions) {
    const float radius = Ru::Math::Vector3Length(p);
    // Height is measured from a radius of 500, not from the parameters' radius.
    float g = radius - 500.0f;
    if (g > 0.0f && gPolarCapColouring && (p.y > 440.0f || p.y < -440.0f)) g = 10000.0f;
    // 0.025 per unit spreads 40 units of height over the table: radius 520 gives t = 0.5 and entry
    // 127, and anything at or below 500 takes entry 0.
    const float t = std::clamp(g * 0.025f, 0.0f, 1.0f);
    patch.colours.push_back(table[static_cast<size_t>(t * 255.0f)]);
    // The first texture coordinate is the distance from the centre, the second always 0.
    patch.texCoords.push_back(radius);
    patch.texCoords.push_back(0.0f);
  }
}

void FillPatchArrays(cTerrainPatch& patch) {
  if (!patch.cachedBytes) return;
  // The bytes hold V positions then V normals, three floats each, then I 32-bit indices: 24 bytes
  // per vertex before the indices.
  const uint8_t* at = patch.cachedBytes->data() + patch.cachedAt;
  const size_t vertices = patch.cachedVertexCount, indices = patch.cachedIndexCount;
  patch.positions.resize(vertices);
  patch.normals.resize(vertices);
  patch.indices.resize(indices);
  if (vertices != 0) {  // an empty vector's data may be null, which memcpy may not take
    std::memcpy(patch.positions.data(), at, vertices * 12);
    std::memcpy(patch.normals.data(), at + vertices * 12, vertices * 12);
  }
  if (indices != 0) std::memcpy(patch.indices.data(), at + vertices * 24, indices * 4);
  // Without the bytes, VertexCount and IndexCount read the vectors and a second call returns at
  // once.
  patch.cachedBytes.reset();
  ColourPatchVertices(patch);
}

void BuildPatchArrays(cTerrainPatch& patch, const cFaceGrid& grid, const cPatchMeshBuilder& builder) {
  const int last = static_cast<int>(grid.Size()) - 1;
  // Neighbour lookups clamp to the grid, so at a face border the difference becomes one-sided.
  auto at = [&](int x, int y) -> const Vector3& {
    return grid.GetGridPosition(std::clamp(x, 0, last), std::clamp(y, 0, last));
  };
  const size_t count = builder.vertices.size();
  patch.positions.reserve(patch.positions.size() + count);
  patch.normals.reserve(patch.normals.size() + count);
  for (const cPatchVertex& v : builder.vertices) {
    const Vector3 p = v.skirt ? v.point : grid.GetGridPosition(v.x, v.y);
    const float radius = Ru::Math::Vector3Length(p);
    Vector3 normal{p.x / radius, p.y / radius, p.z / radius};
    if (!v.skirt) {
      // The true surface normal from the neighbouring grid vertices, turned outward.
      const Vector3 du = Ru::Math::Vector3Sub(at(v.x + 1, v.y), at(v.x - 1, v.y));
      const Vector3 dv = Ru::Math::Vector3Sub(at(v.x, v.y + 1), at(v.x, v.y - 1));
      // Cross product of the differences across u and v, flipped when it points inward; a zero
      // length keeps the radial normal.
      Vector3 n = Ru::Math::CrossProduct(du, dv);
      if (Ru::Math::Vector3Dot(n, p) < 0.0f) n = Ru::Math::Vector3Negate(n);
      const float len = Ru::Math::Vector3Length(n);
      if (len > 0.0f) normal = Vector3{n.x / len, n.y / len, n.z / len};
    }
    patch.positions.push_back(p);
    patch.normals.push_back(normal);
  }
  ColourPatchVertices(patch);
  // Counting non-degenerate strip triangles first lets the index array be reserved once.
  size_t triangles = 0;
  const std::vector<int32_t>& s = builder.strip;
  for (size_t i = 2; i < s.size(); ++i)
    if (s[i - 2] != s[i - 1] && s[i - 1] != s[i] && s[i - 2] != s[i]) ++triangles;
  patch.indices.clear();
  patch.indices.reserve(triangles * 3);
  for (size_t i = 2; i < s.size(); ++i) {
    const uint32_t a = static_cast<uint32_t>(s[i - 2]), b = static_cast<uint32_t>(s[i - 1]), c = static_cast<uint32_t>(s[i]);
    if (a == b || b == c || a == c) continue;
    // Strip triangles alternate winding, so even and odd positions are written in opposite orders:
    // strip 0, 1, 2, 3 gives (1, 2, 0) then (1, 3, 2).
    if (i % 2 == 0) {
      patch.indices.insert(patch.indices.end(), {b, c, a});
    } else {
      patch.indices.insert(patch.indices.end(), {a, c, b});
    }
  }
}

}  // namespace nKoPlanet
