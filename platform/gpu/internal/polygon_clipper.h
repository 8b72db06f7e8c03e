#pragma once

#include <cstdint>

#include "platform/gpu/cpu_program.h"

namespace platform::gpu {

// Cuts primitives to the part the rasteriser can take: in front of the eye
// (w >= kNearW) and inside a guard band around the viewport (|x| <= gx·w,
// |y| <= gy·w), so that projected coordinates stay small enough for exact
// fixed-point edges. A vertex is a record of `stride` floats: the clip
// position x, y, z, w, then the varyings, all cut linearly in clip space.
// Depth is not clipped; the rasteriser clamps it.
class CPolygonClipper {
 public:
  static constexpr float kNearW = 1e-5f;
  // A triangle cut by the five planes has at most 3 + 5 corners.
  static constexpr int kMaxVertices = 8;

  void Configure(uint32_t stride, float guardX, float guardY);

  // True when the whole triangle is inside every plane, so it needs no cut.
  bool IsInside(const float* vertex) const;
  // The convex polygon left of the triangle, as a corner count (0 or 3 to
  // kMaxVertices) with the corners in Vertex(0...).
  int ClipTriangle(const float* a, const float* b, const float* c);
  // The part of the line left; false when nothing is. Its ends are Vertex(0) and Vertex(1).
  bool ClipLine(const float* a, const float* b);
  const float* Vertex(int index) const { return m_polygon[m_current][index]; }

 private:
  static constexpr int kPlaneCount = 5;
  static constexpr uint32_t kMaxStride = 4 + kMaxVaryingFloats;

  double Distance(int plane, const float* vertex) const;
  // The point where the plane cuts the segment, always computed from the
  // inside end, so that an edge two triangles share is cut to the same
  // points in both and no pixel along it is lost or drawn twice.
  void Cut(int plane, const float* inside, const float* outside, float* out) const;

  uint32_t m_stride = 4;
  float m_guardX = 1.0f;
  float m_guardY = 1.0f;
  int m_current = 0;
  float m_polygon[2][kMaxVertices + 1][kMaxStride] = {};
};

}  // namespace platform::gpu
