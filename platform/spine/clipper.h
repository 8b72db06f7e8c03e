#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::spine {

// Cuts triangles (with their texture coordinates) to the inside of a
// clipping polygon in world space. A concave polygon is split into
// triangles by ear clipping and each input triangle is clipped against each
// of them. Used by one render walk at a time.
//   clipper.Start(polygon);  ...  clipper.ClipTriangles(...);  ...  clipper.End();
class CClipper {
 public:
  // The polygon as x, y pairs, in either winding; false (not clipping) for
  // fewer than three points or no area.
  bool Start(const std::vector<float>& polygon);
  void End() { m_parts.clear(); }
  bool IsClipping() const { return !m_parts.empty(); }

  // Vertices and uvs as x, y pairs (stride 2), triangles as vertex indices;
  // indices outside the vertices are skipped. Fills the outputs with the
  // cut pieces.
  void ClipTriangles(const std::vector<float>& vertices, const std::vector<float>& uvs,
                     const std::vector<uint16_t>& triangles, std::vector<float>& clippedVertices,
                     std::vector<float>& clippedUvs, std::vector<uint16_t>& clippedTriangles) const;

  // The convex parts the polygon was split into, counter-clockwise triangles
  // as x, y pairs.
  const std::vector<std::vector<float>>& GetParts() const { return m_parts; }

 private:
  std::vector<std::vector<float>> m_parts;
};

}  // namespace platform::spine
