#include "platform/spine/clipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using platform::spine::CClipper;

double Area(const std::vector<float>& vertices, const std::vector<uint16_t>& triangles) {
  double area = 0;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const float* a = &vertices[triangles[t] * 2];
    const float* b = &vertices[triangles[t + 1] * 2];
    const float* c = &vertices[triangles[t + 2] * 2];
    area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
  }
  return area;
}

// Two triangles over the square [-50, 50]^2, uvs u = (x + 50) / 100, v likewise.
const std::vector<float> kQuad = {-50, -50, 50, -50, 50, 50, -50, 50};
const std::vector<float> kQuadUvs = {0, 0, 1, 0, 1, 1, 0, 1};
const std::vector<uint16_t> kQuadTriangles = {0, 1, 2, 0, 2, 3};

TEST(SpineClipper, AClockwiseSquareCutsOutItsAreaWithInterpolatedUvs) {
  CClipper clipper;
  ASSERT_TRUE(clipper.Start({0, 0, 0, 10, 10, 10, 10, 0}));
  std::vector<float> vertices;
  std::vector<float> uvs;
  std::vector<uint16_t> triangles;
  clipper.ClipTriangles(kQuad, kQuadUvs, kQuadTriangles, vertices, uvs, triangles);
  EXPECT_NEAR(Area(vertices, triangles), 100.0, 1e-3);
  ASSERT_EQ(vertices.size(), uvs.size());
  for (size_t i = 0; i < vertices.size(); i += 2) {
    EXPECT_GE(vertices[i], -1e-4f);
    EXPECT_LE(vertices[i + 1], 10 + 1e-4f);
    EXPECT_NEAR(uvs[i], (vertices[i] + 50) / 100, 1e-5) << "u follows x";
    EXPECT_NEAR(uvs[i + 1], (vertices[i + 1] + 50) / 100, 1e-5) << "v follows y";
  }
}

TEST(SpineClipper, AConcavePolygonKeepsItsNotchOpen) {
  CClipper clipper;
  // An L: [0, 20] x [0, 10] and [0, 10] x [10, 20], counter-clockwise.
  ASSERT_TRUE(clipper.Start({0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20}));
  EXPECT_EQ(clipper.GetParts().size(), 4u);
  std::vector<float> vertices;
  std::vector<float> uvs;
  std::vector<uint16_t> triangles;
  clipper.ClipTriangles(kQuad, kQuadUvs, kQuadTriangles, vertices, uvs, triangles);
  EXPECT_NEAR(Area(vertices, triangles), 300.0, 1e-3);
  clipper.ClipTriangles({15, 15, 18, 15, 15, 18}, {0, 0, 1, 0, 0, 1}, {0, 1, 2}, vertices, uvs, triangles);
  EXPECT_TRUE(triangles.empty()) << "a triangle in the notch is cut away";
  clipper.ClipTriangles({5, 5, 8, 5, 5, 8}, {0, 0, 1, 0, 0, 1}, {0, 2, 1, 0, 1, 9}, vertices, uvs, triangles);
  EXPECT_NEAR(Area(vertices, triangles), 4.5, 1e-4) << "either winding; an index beyond the vertices is skipped";
}

TEST(SpineClipper, NoAreaMeansNoClipping) {
  CClipper clipper;
  EXPECT_FALSE(clipper.Start({0, 0, 10, 10}));
  EXPECT_FALSE(clipper.Start({0, 0, 5, 5, 10, 10}));
  EXPECT_FALSE(clipper.IsClipping());
  ASSERT_TRUE(clipper.Start({0, 0, 10, 0, 0, 10}));
  EXPECT_TRUE(clipper.IsClipping());
  clipper.End();
  EXPECT_FALSE(clipper.IsClipping());
}

}  // namespace
