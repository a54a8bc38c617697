#include "world/scene/CanopyCover.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "glf/ViewVolume.h"
#include "math/Vector.h"
#include "world/scene/SceneManager.h"

using Ru::Math::CrossProduct;
using Ru::Math::Vector3;
using Ru::Math::Vector3Dot;
using Ru::Math::Vector3Sub;

namespace {
constexpr float kMarginPixels = 1.0f;  // kept from every outline, against the rasteriser's rounding
// A cell's index along a side of `cells`, from a pixel however far out (-1 or `cells` past the ends).
int CellOf(float pixel, int cells) {
  const float at = std::floor(pixel / cCanopyCover::kCellPixels);
  return at < 0.0f ? -1 : at >= (float)cells ? cells : (int)at;
}
}  // namespace

bool cCanopyCover::Begin(const float modelView[16], const float projection[16], const int viewport[4]) {
  mOn = false;
  const bool perspective = projection[3] == 0.0f && projection[7] == 0.0f && projection[11] == -1.0f &&
                           projection[15] == 0.0f && projection[10] != 1.0f && projection[10] != -1.0f;
  if (!perspective || viewport[2] <= 0 || viewport[3] <= 0) return false;
  GLint depthFunc = 0, depthBits = 0;
  GLboolean depthWritten = GL_FALSE;
  GLfloat range[2] = {0.0f, 0.0f};
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWritten);
  glGetFloatv(GL_DEPTH_RANGE, range);
  if (!glIsEnabled(GL_DEPTH_TEST) || (depthFunc != GL_LESS && depthFunc != GL_LEQUAL) || !depthWritten ||
      depthBits <= 0 || range[0] != 0.0f || range[1] != 1.0f || glIsEnabled(GL_BLEND) ||
      glIsEnabled(GL_ALPHA_TEST) || glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_POLYGON_OFFSET_FILL))
    return false;
  mNear = projection[14] / (projection[10] - 1.0f);
  const float far = projection[14] / (projection[10] + 1.0f);
  if (!(mNear > 0.0f && far > mNear)) return false;
  // Window depth goes as 1/w: one step of it spans w^2 (1/near - 1/far) / 2^bits of eye distance.
  mDepthStep = (1.0f / mNear - 1.0f / far) / std::ldexp(1.0f, std::min(depthBits, 32));
  ClipMatrixOf(modelView, projection, mClip);
  for (int i = 0; i < 4; ++i) mViewport[i] = (float)viewport[i];
  mEye = EyeOfView(modelView);
  mColumns = (viewport[2] + kCellPixels - 1) / kCellPixels;
  mRows = (viewport[3] + kCellPixels - 1) / kCellPixels;
  mCovered.assign((size_t)mColumns * (size_t)mRows, INFINITY);
  mOn = true;
  return true;
}

cCanopyCover::cClip cCanopyCover::ToClip(const Vector3& p) const {
  const float* m = mClip;
  return cClip{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
               m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

void cCanopyCover::AddCanopy(const Vector3& apex, const Vector3 rim[4]) {
  if (!mOn) return;
  const Vector3 corners[5] = {apex, rim[0], rim[1], rim[2], rim[3]};
  struct cPoint {
    float x, y;
  } points[5];
  float farthest = 0.0f, closest = INFINITY, depthOf[5];
  for (int i = 0; i < 5; ++i) {
    const cClip c = ToClip(corners[i]);
    if (!(c.w > 2.0f * mNear && std::isfinite(c.x) && std::isfinite(c.y))) return;  // wholly past the near plane
    points[i] = {(c.x / c.w + 1.0f) * 0.5f * mViewport[2], (c.y / c.w + 1.0f) * 0.5f * mViewport[3]};
    farthest = std::max(farthest, c.w), closest = std::min(closest, c.w);
    depthOf[i] = c.w;
  }
  // Seen from the apex's side of the rim, every line of sight into the cone
  // crosses a side from outside, the side drawn with culling on or off.
  const Vector3 rimNormal = CrossProduct(Vector3Sub(rim[1], rim[0]), Vector3Sub(rim[3], rim[0]));
  const float apexSide = Vector3Dot(rimNormal, Vector3Sub(apex, rim[0])), eyeSide = Vector3Dot(rimNormal, Vector3Sub(mEye, rim[0]));
  if (!(apexSide * eyeSide > 0.0f)) return;
  const Vector3 middle{(apex.x + rim[0].x + rim[1].x + rim[2].x + rim[3].x) / 5.0f,
                       (apex.y + rim[0].y + rim[1].y + rim[2].y + rim[3].y) / 5.0f,
                       (apex.z + rim[0].z + rim[1].z + rim[2].z + rim[3].z) / 5.0f};
  // A line of sight enters the cone where the last of the sides turned to
  // the eye is crossed: over a cell, the deepest of those sides' planes at
  // its corners. Each plane as 1/w = a x + b y + c on the screen.
  struct cPlane {
    double a, b, c;
  } planes[4];
  int facing = 0;
  bool planesKnown = true;
  for (int i = 0; i < 4; ++i) {
    const Vector3 outer = CrossProduct(Vector3Sub(rim[i], apex), Vector3Sub(rim[(i + 1) % 4], apex));
    if (!(Vector3Dot(outer, Vector3Sub(rim[i], middle)) > 0.0f)) return;  // a mirrored cone: its outer sides are culled
    if (!(Vector3Dot(outer, Vector3Sub(mEye, apex)) > 0.0f)) continue;
    const cPoint& p0 = points[0];
    const cPoint& p1 = points[1 + i];
    const cPoint& p2 = points[1 + (i + 1) % 4];
    const double z0 = 1.0 / depthOf[0], z1 = 1.0 / depthOf[1 + i], z2 = 1.0 / depthOf[1 + (i + 1) % 4];
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = z1 - z0, vx = p2.x - p0.x, vy = p2.y - p0.y, vz = z2 - z0;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (!(std::fabs(nz) > 1e-6 * (std::fabs(ux * vy) + std::fabs(uy * vx)))) planesKnown = false;  // seen edge on
    else {
      planes[facing].a = -nx / nz, planes[facing].b = -ny / nz;
      planes[facing].c = z0 - planes[facing].a * p0.x - planes[facing].b * p0.y;
      ++facing;
    }
  }
  if (facing == 0) planesKnown = false;
  // The outline: the convex hull of the five points, counter-clockwise.
  std::sort(points, points + 5, [](const cPoint& a, const cPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto turn = [](const cPoint& o, const cPoint& a, const cPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  cPoint hull[10];
  int n = 0;
  for (int i = 0; i < 5; ++i) {
    while (n >= 2 && turn(hull[n - 2], hull[n - 1], points[i]) <= 0.0f) --n;
    hull[n++] = points[i];
  }
  for (int i = 3, lowerHull = n + 1; i >= 0; --i) {
    while (n >= lowerHull && turn(hull[n - 2], hull[n - 1], points[i]) <= 0.0f) --n;
    hull[n++] = points[i];
  }
  --n;  // the first point again
  if (n < 3) return;
  float low = hull[0].y, high = hull[0].y;
  for (int i = 1; i < n; ++i) low = std::min(low, hull[i].y), high = std::max(high, hull[i].y);
  const int firstRow = std::max(0, CellOf(low, mRows)), lastRow = std::min(mRows - 1, CellOf(high, mRows));
  for (int row = firstRow; row <= lastRow; ++row) {
    // The span of x inside every edge, by the margin, at the cell's top and bottom.
    float from = -INFINITY, to = INFINITY;
    for (int i = 0; i < n; ++i) {
      const cPoint& a = hull[i];
      const cPoint& b = hull[(i + 1) % n];
      const float dx = b.x - a.x, dy = b.y - a.y, margin = kMarginPixels * std::sqrt(dx * dx + dy * dy);
      for (int edge = 0; edge < 2; ++edge) {
        const float y = (float)((row + edge) * kCellPixels);
        // Inside: dx (y - a.y) - dy (x - a.x) >= margin.
        const float rest = margin - dx * (y - a.y);
        if (dy < 0.0f) from = std::max(from, a.x + rest / -dy);
        else if (dy > 0.0f) to = std::min(to, a.x - rest / dy);
        else if (rest > 0.0f) from = INFINITY;
      }
    }
    if (!(from < to)) continue;
    // Whole cells only: from a cell's left edge at or after `from` to its right edge at or before `to`.
    int firstColumn = CellOf(from, mColumns);
    if ((float)(firstColumn * kCellPixels) < from) ++firstColumn;
    firstColumn = std::max(0, firstColumn);
    const int lastColumn = std::min(mColumns - 1, CellOf(to, mColumns) - 1);
    float* cells = &mCovered[(size_t)row * (size_t)mColumns];
    const double y0 = (double)row * kCellPixels, y1 = y0 + kCellPixels;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (cells[column] <= closest) continue;  // covered nearer than any point of this cone
      // Both the farthest corner of the cone and its sides' depth bound the cell from behind.
      float depth = farthest;
      if (planesKnown) {
        const double x0 = (double)column * kCellPixels, x1 = x0 + kCellPixels;
        double least = INFINITY;  // of 1/w, at the cell's deepest corner for each plane
        for (int f = 0; f < facing; ++f) {
          const cPlane& p = planes[f];
          least = std::min(least, p.a * (p.a > 0.0 ? x0 : x1) + p.b * (p.b > 0.0 ? y0 : y1) + p.c);
        }
        if (least > 0.0) depth = std::min(depth, (float)(1.0 / least));
      }
      cells[column] = std::min(cells[column], depth);
    }
  }
}

bool cCanopyCover::Hides(const Vector3* points, int count) const {
  if (!mOn || count <= 0) return false;
  // The points bound every pixel and depth of their hull.
  float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY, nearest = INFINITY;
  for (int i = 0; i < count; ++i) {
    const cClip c = ToClip(points[i]);
    if (!(c.w > mNear)) return false;
    const float x = (c.x / c.w + 1.0f) * 0.5f * mViewport[2], y = (c.y / c.w + 1.0f) * 0.5f * mViewport[3];
    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    nearest = std::min(nearest, c.w);
  }
  if (!(right - left < mViewport[2] && top - bottom < mViewport[3])) return false;  // near, or not finite
  const int firstColumn = std::max(0, CellOf(left - kMarginPixels, mColumns));
  const int lastColumn = std::min(mColumns - 1, CellOf(right + kMarginPixels, mColumns));
  const int firstRow = std::max(0, CellOf(bottom - kMarginPixels, mRows));
  const int lastRow = std::min(mRows - 1, CellOf(top + kMarginPixels, mRows));
  if (firstColumn > lastColumn || firstRow > lastRow) return false;
  // Depth to spare: a few of the depth buffer's steps at this distance.
  const float behind = nearest - (0.02f + 4.0f * mDepthStep * nearest * nearest);
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column)
      if (!(mCovered[(size_t)row * (size_t)mColumns + (size_t)column] < behind)) return false;
  return true;
}
