// Where a crowd of trees hides what stands behind them. The screen is cut
// into cells of a few pixels; a cell records the least depth (eye distance)
// behind which some canopy covers the whole of it. What falls only in such
// cells, wholly deeper, can only draw pixels the depth test turns away: in a
// dense wood, most fruit and many plants. The test is conservative: a pixel
// of margin on each canopy's outline, and depth to spare by what the depth
// buffer can tell apart at that distance. Whatever it hides is never the
// canopy a cell's depth came from, so leaving it out hides nothing else.
#pragma once

#include <vector>

#include "math/Types.h"

class cCanopyCover {
 public:
  static constexpr int kCellPixels = 8;

  // Starts an empty cover for a frame drawn under these matrices (OpenGL
  // order) into `viewport` (x, y, width, height). False, and nothing hidden,
  // unless the view is a perspective one and the GL state lets the nearest
  // surface win whatever the order (depth test less or less-equal, depth
  // written, full depth range, no blending).
  bool Begin(const float modelView[16], const float projection[16], const int viewport[4]);
  // A canopy drawn this frame: the triangles from `apex` to each edge of the
  // planar, convex ring `rim` (in order), in world space, their outer sides
  // wound counter-clockwise. One seen from inside, through its open base, or
  // crossing the near plane covers nothing.
  void AddCanopy(const Ru::Math::Vector3& apex, const Ru::Math::Vector3 rim[4]);
  // True when every pixel of what lies within the convex hull of `points`
  // (in world space) lies behind canopies added.
  bool Hides(const Ru::Math::Vector3* points, int count) const;

 private:
  struct cClip {
    float x, y, w;
  };
  cClip ToClip(const Ru::Math::Vector3& p) const;
  bool mOn = false;
  float mClip[16] = {};  // projection times model-view
  float mViewport[4] = {};
  float mNear = 0.0f;
  float mDepthStep = 0.0f;  // the eye distance one step of the depth buffer spans, per distance squared
  Ru::Math::Vector3 mEye;
  int mColumns = 0, mRows = 0;
  std::vector<float> mCovered;  // per cell: the eye distance beyond which it is covered
};
