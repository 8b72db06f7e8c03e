#include "platform/spine/clipper.h"

#include <algorithm>

namespace platform::spine {

namespace {

struct SPoint {
  double x, y, u, v;
};

double Cross(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

bool InsideTriangle(const SPoint& a, const SPoint& b, const SPoint& c, const SPoint& p) {
  return Cross(a.x, a.y, b.x, b.y, p.x, p.y) >= 0 && Cross(b.x, b.y, c.x, c.y, p.x, p.y) >= 0 &&
         Cross(c.x, c.y, a.x, a.y, p.x, p.y) >= 0;
}

// Sutherland-Hodgman against one counter-clockwise convex part.
std::vector<SPoint> ClipAgainst(std::vector<SPoint> polygon, const std::vector<float>& part) {
  const size_t corners = part.size() / 2;
  for (size_t edge = 0; edge < corners && !polygon.empty(); ++edge) {
    const double ax = part[edge * 2];
    const double ay = part[edge * 2 + 1];
    const double bx = part[(edge + 1) % corners * 2];
    const double by = part[(edge + 1) % corners * 2 + 1];
    std::vector<SPoint> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const SPoint& p = polygon[i];
      const SPoint& q = polygon[(i + 1) % polygon.size()];
      const double sideP = Cross(ax, ay, bx, by, p.x, p.y);
      const double sideQ = Cross(ax, ay, bx, by, q.x, q.y);
      if (sideP >= 0) kept.push_back(p);
      if ((sideP >= 0) != (sideQ >= 0)) {
        const double t = sideP / (sideP - sideQ);
        kept.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t});
      }
    }
    polygon = std::move(kept);
  }
  return polygon;
}

}  // namespace

bool CClipper::Start(const std::vector<float>& polygon) {
  m_parts.clear();
  std::vector<SPoint> points;
  for (size_t i = 0; i + 1 < polygon.size(); i += 2) points.push_back({polygon[i], polygon[i + 1], 0, 0});
  if (points.size() < 3) return false;
  double area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const SPoint& p = points[i];
    const SPoint& q = points[(i + 1) % points.size()];
    area += p.x * q.y - q.x * p.y;
  }
  if (area == 0) return false;
  if (area < 0) std::reverse(points.begin(), points.end());
  // Ear clipping; a polygon left without an ear (it crosses itself) stops
  // the split with the parts found so far.
  while (points.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < points.size() && !cut; ++i) {
      const SPoint& a = points[(i + points.size() - 1) % points.size()];
      const SPoint& b = points[i];
      const SPoint& c = points[(i + 1) % points.size()];
      if (Cross(a.x, a.y, b.x, b.y, c.x, c.y) <= 0) continue;
      bool empty = true;
      for (size_t j = 0; j < points.size() && empty; ++j) {
        const SPoint& p = points[j];
        if (&p == &a || &p == &b || &p == &c) continue;
        empty = !InsideTriangle(a, b, c, p);
      }
      if (!empty) continue;
      m_parts.push_back({static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                         static_cast<float>(b.y), static_cast<float>(c.x), static_cast<float>(c.y)});
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) break;
  }
  if (points.size() == 3 && Cross(points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y) > 0) {
    m_parts.push_back({static_cast<float>(points[0].x), static_cast<float>(points[0].y),
                       static_cast<float>(points[1].x), static_cast<float>(points[1].y),
                       static_cast<float>(points[2].x), static_cast<float>(points[2].y)});
  }
  return !m_parts.empty();
}

void CClipper::ClipTriangles(const std::vector<float>& vertices, const std::vector<float>& uvs,
                             const std::vector<uint16_t>& triangles, std::vector<float>& clippedVertices,
                             std::vector<float>& clippedUvs, std::vector<uint16_t>& clippedTriangles) const {
  clippedVertices.clear();
  clippedUvs.clear();
  clippedTriangles.clear();
  const size_t count = std::min(vertices.size(), uvs.size()) / 2;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    if (triangles[t] >= count || triangles[t + 1] >= count || triangles[t + 2] >= count) continue;
    std::vector<SPoint> triangle;
    for (size_t k = 0; k < 3; ++k) {
      const size_t i = triangles[t + k];
      triangle.push_back({vertices[i * 2], vertices[i * 2 + 1], uvs[i * 2], uvs[i * 2 + 1]});
    }
    // The clip parts are counter-clockwise; so must the triangle be.
    if (Cross(triangle[0].x, triangle[0].y, triangle[1].x, triangle[1].y, triangle[2].x, triangle[2].y) < 0) {
      std::swap(triangle[1], triangle[2]);
    }
    for (const std::vector<float>& part : m_parts) {
      const std::vector<SPoint> piece = ClipAgainst(triangle, part);
      if (piece.size() < 3) continue;
      // 16-bit indices: pieces beyond them are dropped rather than wrapped.
      if (clippedVertices.size() / 2 + piece.size() > 65535) return;
      const auto first = static_cast<uint16_t>(clippedVertices.size() / 2);
      for (const SPoint& p : piece) {
        clippedVertices.insert(clippedVertices.end(), {static_cast<float>(p.x), static_cast<float>(p.y)});
        clippedUvs.insert(clippedUvs.end(), {static_cast<float>(p.u), static_cast<float>(p.v)});
      }
      for (size_t k = 1; k + 1 < piece.size(); ++k) {
        clippedTriangles.insert(clippedTriangles.end(),
                                {first, static_cast<uint16_t>(first + k), static_cast<uint16_t>(first + k + 1)});
      }
    }
  }
}

}  // namespace platform::spine
