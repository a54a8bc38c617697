// Plants drawn a group at a time. A software renderer pays per draw call and
// per vertex, so the plants gathered in a frame are filed into groups by the
// ground cell they stand in, and each group is a ready world-space mesh
// (trees and fruit, in pieces of 16-bit indices, an indexed draw each for
// trees and fruit) kept between frames: a group is rebuilt
// only when one of its plants changed (grew or lost fruit, moved, was hidden
// or shown), and a group wholly outside the view is neither made nor drawn. Where a
// fruit would cover less than about a pixel and a half, a group's fruit have
// six corners instead of forty-two: the picture cannot tell them apart. In a
// wood of a thousand plants and more in view, a fruit wholly behind nearer
// canopies is left out (see CanopyCover.h), and so is a whole plant behind
// them: their pixels would all be turned away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "glf/PreparedGeometry.h"
#include "math/Types.h"
#include "world/scene/CanopyCover.h"

// One plant as the batch sees it: where it stands and what it shows.
struct cPlantInstance {
  Ru::Math::Matrix4 world;     // object to world, as the scene object gives it
  Ru::Math::Vector3 fruitColour;
  int fruit = 0;               // fruit shown, 0..kMaxFruit
};

class cPlantBatches {
 public:
  static constexpr float kCellSize = 48.0f;  // a few clumps' width: small enough to cull, big enough to batch
  static constexpr float kCoarseFruitPixels = 1.5f;  // fruit narrower than this on screen are drawn coarse
  // A cell holds a few dozen plants in play (a tree stand a few hundred); only
  // a damaged or made-up save crowds thousands into one. Such a thicket, drawn
  // whole with fine fruit, could cost a software renderer seconds a frame: it
  // shows this many of its first plants only, with coarse fruit.
  static constexpr size_t kMostPlantsInAGroup = 1000;
  // Plants and fruit behind canopies are looked for from this many plants in
  // view: among fewer they are few, and the look costs more than it saves.
  static constexpr size_t kHideBehindCanopiesFrom = 1000;
  void SetHideBehindCanopiesFrom(size_t plantsInView) { mHideFrom = plantsInView; }  // for tests

  // The tree (triangles in object space, a colour per vertex) and the object-space
  // fruit positions; the fruit are spheres of `fruitRadius` (8 slices, 6 stacks).
  void SetModel(const std::vector<Ru::Math::Vector3>& tree, const std::vector<Ru::Math::Vector3>& treeNormals,
                const Ru::Math::Vector3* treeColours, const Ru::Math::Vector3* fruitAt, int fruitSlots,
                float fruitRadius);

  void Add(const cPlantInstance& plant);  // during a frame's batch, in drawing order
  // Draws what was added since the last Draw, under the camera's matrices
  // (OpenGL order) into `viewport` (x, y, width, height), and forgets groups
  // that had no plant this time.
  void Draw(const float modelView[16], const float projection[16], const int viewport[4]);

  // What the last Draw did, for tests and the benchmark.
  struct cStats {
    int groups = 0, drawn = 0, rebuilt = 0, coarse = 0;  // coarse: drawn with coarse fruit
    int treesCulled = 0;  // drawn with the trees' inner faces dropped
    int64_t vertices = 0;  // drawn
    int64_t fruitHidden = 0;  // left out, wholly behind canopies
    int plantsHidden = 0;     // so too, tree and fruit
  };
  const cStats& LastStats() const { return mStats; }

 private:
  // A stretch of a group's plants, in a mesh of its own of at most 65536
  // vertices, so that its indices take 16 bits.
  struct cPiece {
    size_t firstPlant = 0, plants = 0;  // of the group's shown plants
    size_t vertices = 0;
    // Emptied once the driver keeps them in buffer objects; drawn from where
    // it has none. Normals and colours as shorts (see
    // cKeptTriangles::KeepCompact): less memory for the driver to hold.
    std::vector<float> positions;
    std::vector<int16_t> normals;
    std::vector<uint16_t> colours;
    // The trees' triangles (open cones: both sides show), then the fruit's
    // (closed: their back faces never show), kept by the driver between frames.
    std::vector<uint16_t> indices;
    cKeptTriangles kept;
  };
  struct cGroup {
    std::vector<cPlantInstance> plants;  // this frame's
    std::vector<cPlantInstance> built;   // those the mesh was built from (none until it first shows)
    std::vector<std::unique_ptr<cPiece>> pieces;
    size_t vertices = 0;
    // Per plant in the mesh: where it stands, and where its fruit's indices
    // begin and how many they are, in its piece; its tree's follow the
    // piece's earlier plants' trees.
    std::vector<Ru::Math::Vector3> shownAt;
    std::vector<uint32_t> shownPlant;  // its place in `built`
    std::vector<uint32_t> fruitFirst, fruitCount;
    std::vector<char> inView;  // this frame's, per shown plant
    uint32_t generation = 0;  // the GL context's the mesh was kept in
    Ru::Math::Vector3 centre;
    float radius = 0.0f;
    int detail = 0;  // 0 fine, 1 coarse fruit
  };
  struct cFruitMesh {
    std::vector<float> positions, normals;
    std::vector<uint32_t> indices;
  };
  static constexpr size_t kMostVerticesInAPiece = 65536;
  // Runs of indices to draw in one call, each run a stretch of plants in view.
  struct cRuns {
    std::vector<uint32_t> firsts;
    std::vector<int> counts;
    void Clear() { firsts.clear(), counts.clear(); }
    void Add(uint32_t first, uint32_t count);  // joined to the last run where it follows on
    void DrawFrom(cKeptTriangles& kept) const;
  };
  void Bound(cGroup& group) const;  // the sphere around this frame's plants
  void Build(cGroup& group, int detail);
  // Whether the eye sees every tree of `plants` from outside its cones and
  // above their rims, where their inner faces cannot show.
  bool TreesSeenFromOutside(const std::vector<cPlantInstance>& plants, const Ru::Math::Vector3& eye) const;
  // Adds the canopies of the plants drawn this frame to mCover; false when none can hide a fruit.
  bool CoverWithCanopies(const float modelView[16], const float projection[16], const int viewport[4]);
  void DrawGroup(cGroup& group, const Ru::Math::Vector3& eye, bool hide);
  void SetCulling(bool on);  // switched only when it changes: each switch costs the driver a new state

  std::vector<Ru::Math::Vector3> mTree, mTreeNormals, mTreeColours;
  std::vector<Ru::Math::Vector3> mFruitAt;
  cFruitMesh mFruit[2];  // fine, coarse
  // A group's positions, normals and colours while it is made.
  std::vector<float> mScratchPositions;
  std::vector<int16_t> mScratchNormals;
  std::vector<uint16_t> mScratchColours;
  std::vector<int16_t> mScratchFruitNormals;  // a plant's fruit's, the same for each
  std::vector<uint16_t> mScratchIndices;
  std::vector<char> mPlantHidden;  // a drawn group's, per shown plant
  std::vector<cGroup*> mInSight;  // this frame's groups in view, in drawing order
  // The tree's first four triangles when they make a cone from one apex over
  // a flat, convex ring (the canopy), which hides what lies behind it.
  bool mHasCanopy = false;
  Ru::Math::Vector3 mCanopyApex, mCanopyRim[4];
  cCanopyCover mCover;
  size_t mHideFrom = kHideBehindCanopiesFrom;
  bool mCulling = false;
  float mFruitRadius = 0.0f;
  // Boxes in the plant's own frame, each its centre and half edges: round
  // one fruit at the origin, round every fruit, round the whole plant.
  struct cBox {
    Ru::Math::Vector3 centre, half;
  };
  cBox mFruitBox, mFruitRingBox, mPlantBox;
  bool Hidden(const cBox& box, const Ru::Math::Matrix4& world, const Ru::Math::Vector3& offset) const;
  float mReach = 0.0f;  // farthest point of a plant from its origin
  // The tree's cones in its own frame: the highest rim, the top, and the
  // widest reach from its axis.
  float mTreeRims = 0.0f, mTreeTop = 0.0f, mTreeWidth = 0.0f;
  // Ordered by cell, so groups draw in the same order every run.
  std::map<std::tuple<int, int, int>, cGroup> mGroups;
  cRuns mRuns;  // kept between frames, no allocation
  cStats mStats;
};
