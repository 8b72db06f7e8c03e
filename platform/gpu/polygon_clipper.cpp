#include "platform/gpu/internal/polygon_clipper.h"

#include <algorithm>
#include <cstring>

namespace platform::gpu {

void CPolygonClipper::Configure(uint32_t stride, float guardX, float guardY) {
  m_stride = std::min(stride, kMaxStride);
  m_guardX = guardX;
  m_guardY = guardY;
}

double CPolygonClipper::Distance(int plane, const float* vertex) const {
  const double x = vertex[0];
  const double y = vertex[1];
  const double w = vertex[3];
  switch (plane) {
    case 0:
      return w - kNearW;
    case 1:
      return m_guardX * w - x;
    case 2:
      return m_guardX * w + x;
    case 3:
      return m_guardY * w - y;
    default:
      return m_guardY * w + y;
  }
}

bool CPolygonClipper::IsInside(const float* vertex) const {
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    if (!(Distance(plane, vertex) >= 0.0)) return false;
  }
  return true;
}

void CPolygonClipper::Cut(int plane, const float* inside, const float* outside, float* out) const {
  const double dInside = Distance(plane, inside);
  const double t = dInside / (dInside - Distance(plane, outside));
  for (uint32_t i = 0; i < m_stride; ++i) {
    out[i] = static_cast<float>(inside[i] + (static_cast<double>(outside[i]) - inside[i]) * t);
  }
}

int CPolygonClipper::ClipTriangle(const float* a, const float* b, const float* c) {
  const size_t bytes = m_stride * sizeof(float);
  m_current = 0;
  std::memcpy(m_polygon[0][0], a, bytes);
  std::memcpy(m_polygon[0][1], b, bytes);
  std::memcpy(m_polygon[0][2], c, bytes);
  int count = 3;
  for (int plane = 0; plane < kPlaneCount && count > 0; ++plane) {
    const int next = 1 - m_current;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      const float* from = m_polygon[m_current][i];
      const float* to = m_polygon[m_current][(i + 1) % count];
      const bool fromInside = Distance(plane, from) >= 0.0;
      const bool toInside = Distance(plane, to) >= 0.0;
      if (fromInside) std::memcpy(m_polygon[next][kept++], from, bytes);
      if (fromInside == toInside) continue;
      if (fromInside) {
        Cut(plane, from, to, m_polygon[next][kept++]);
      } else {
        Cut(plane, to, from, m_polygon[next][kept++]);
      }
    }
    m_current = next;
    count = kept;
  }
  return count >= 3 ? count : 0;
}

bool CPolygonClipper::ClipLine(const float* a, const float* b) {
  const size_t bytes = m_stride * sizeof(float);
  m_current = 0;
  std::memcpy(m_polygon[0][0], a, bytes);
  std::memcpy(m_polygon[0][1], b, bytes);
  float* ends[2] = {m_polygon[0][0], m_polygon[0][1]};
  float* scratch = m_polygon[1][0];
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    const bool inside0 = Distance(plane, ends[0]) >= 0.0;
    const bool inside1 = Distance(plane, ends[1]) >= 0.0;
    if (!inside0 && !inside1) return false;
    if (inside0 && inside1) continue;
    float* outside = inside0 ? ends[1] : ends[0];
    const float* inside = inside0 ? ends[0] : ends[1];
    Cut(plane, inside, outside, scratch);
    std::memcpy(outside, scratch, bytes);
  }
  return true;
}

}  // namespace platform::gpu
