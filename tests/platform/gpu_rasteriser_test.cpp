#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/platform/gpu_draw_fixture.h"

namespace platform::gpu {
namespace {

struct SRealPoint {
  double x;
  double y;
};

// The value one draw adds with additive blending: a pixel drawn twice shows 200.
constexpr float kOnce = 100.0f / 255.0f;

// Signed distance-like value of p against the edge a→b of a clockwise (y
// down) polygon: positive inside.
double EdgeSide(const SRealPoint& a, const SRealPoint& b, const SRealPoint& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// -1 outside, 0 on the boundary, 1 inside a convex clockwise polygon.
int Classify(const std::vector<SRealPoint>& polygon, const SRealPoint& p) {
  int result = 1;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const SRealPoint& a = polygon[i];
    const SRealPoint& b = polygon[(i + 1) % polygon.size()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double side = EdgeSide(a, b, p) / length;
    if (side < -1e-9) return -1;
    if (side < 1e-9) result = 0;
  }
  return result;
}

class GpuRasteriser : public CGpuDrawTest {
 protected:
  SProbeVertex Probe(const SRealPoint& p, float value = kOnce) { return {At(p.x, p.y), {value, 0.0f, 0.0f, 1.0f}}; }

  // Every pixel of the target counted: inside ones must hold exactly one
  // draw, outside ones none, and boundary ones either (never two).
  void ExpectDrawnOnce(const std::vector<SRealPoint>& polygon) {
    for (int32_t y = 0; y < m_height; ++y) {
      for (int32_t x = 0; x < m_width; ++x) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        const int where = Classify(polygon, {x + 0.5, y + 0.5});
        const uint8_t red = Red(x, y);
        if (where > 0) {
          EXPECT_EQ(red, 100);
        } else if (where < 0) {
          EXPECT_EQ(red, 0);
        } else {
          EXPECT_TRUE(red == 0 || red == 100) << int(red);
        }
      }
    }
  }
};

TEST_F(GpuRasteriser, TrianglesSharingEdgesDrawEveryPixelExactlyOnce) {
  MakeTarget(16, 16);
  m_device.SetBlendState(AdditiveBlend());
  // A fan around a pixel centre; two spokes run along rows and columns of
  // pixel centres, the rim has sub-pixel corners.
  const SRealPoint centre{7.5, 7.5};
  const std::vector<SRealPoint> rim = {{1.3, 2.5},   {7.5, 0.5},  {14.2, 3.7}, {15.5, 10.5},
                                       {9.5, 15.25}, {2.5, 13.5}, {0.5, 7.5}};
  std::vector<SProbeVertex> vertices;
  for (size_t i = 0; i < rim.size(); ++i) {
    vertices.push_back(Probe(centre));
    vertices.push_back(Probe(rim[i]));
    vertices.push_back(Probe(rim[(i + 1) % rim.size()]));
  }
  DrawProbe(vertices);
  ExpectDrawnOnce(rim);

  // Every pixel on the spokes lies on an edge shared by two triangles: one of them owns it.
  for (int32_t i = 1; i < 7; ++i) {
    EXPECT_EQ(Red(7, i), 100) << i;
    EXPECT_EQ(Red(i, 7), 100) << i;
  }
}

TEST_F(GpuRasteriser, QuadsSplitEitherWayCoverTheSamePixelsOnce) {
  // A quad whose diagonal runs through pixel centres, split along each diagonal.
  const std::vector<SRealPoint> quad = {{0.5, 0.5}, {9.5, 2.25}, {8.5, 9.5}, {1.75, 7.5}};
  for (const int split : {0, 1}) {
    SCOPED_TRACE(split);
    MakeTarget(10, 10);
    m_device.SetBlendState(AdditiveBlend());
    const int a = split;
    DrawProbe({Probe(quad[a]), Probe(quad[a + 1]), Probe(quad[a + 2]), Probe(quad[a]), Probe(quad[a + 2]),
               Probe(quad[(a + 3) % 4])});
    ExpectDrawnOnce(quad);
  }
}

TEST_F(GpuRasteriser, PixelCentresOnTopAndLeftEdgesAreInsideAndOnBottomAndRightOutside) {
  // The square's edges run through pixel centres: those on its top and left
  // edges belong to it, those on its bottom and right edges do not, whatever
  // the winding and the diagonal, and whether the halves are drawn as one
  // list (taken as a rectangle) or one by one.
  const SRealPoint tl{1.5, 1.5};
  const SRealPoint tr{3.5, 1.5};
  const SRealPoint br{3.5, 3.5};
  const SRealPoint bl{1.5, 3.5};
  const std::vector<std::vector<SRealPoint>> splits = {
      {tl, tr, br, tl, br, bl}, {tl, bl, br, tl, br, tr}, {tr, br, bl, tr, bl, tl}, {tr, tl, bl, tr, bl, br}};
  for (size_t s = 0; s < splits.size(); ++s) {
    for (const bool together : {true, false}) {
      SCOPED_TRACE(testing::Message() << "split " << s << " together " << together);
      MakeTarget(5, 5);
      m_device.SetBlendState(AdditiveBlend());
      std::vector<SProbeVertex> vertices;
      for (const SRealPoint& p : splits[s]) vertices.push_back(Probe(p));
      if (together) {
        DrawProbe(vertices);
      } else {
        DrawProbe({vertices.begin(), vertices.begin() + 3});
        DrawProbe({vertices.begin() + 3, vertices.end()});
      }
      for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
          const bool inside = (x == 1 || x == 2) && (y == 1 || y == 2);
          EXPECT_EQ(Red(x, y), inside ? 100 : 0) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(GpuRasteriser, IndexedQuadsShareTheirVertices) {
  MakeTarget(8, 8);
  m_device.SetBlendState(AdditiveBlend());
  const std::vector<SRealPoint> quad = {{1.0, 1.0}, {7.0, 1.5}, {6.5, 7.0}, {1.5, 6.0}};
  // Bottom-left, bottom-right, top-left, top-right, drawn 0, 1, 2, 2, 1, 3.
  const std::vector<SProbeVertex> vertices = {Probe(quad[3]), Probe(quad[2]), Probe(quad[0]), Probe(quad[1])};
  const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
  m_device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
  m_device.SetIndexBuffer(indices, 6);
  m_device.DrawIndexedTriangles(6);
  ExpectDrawnOnce(quad);
}

struct SCullCase {
  ECullMode cull;
  bool frontCounterClockwise;
  bool clockwise;  // on the target, y down
  bool drawn;
};

TEST_F(GpuRasteriser, CullsByWindingAndTheFrontFaceSetting) {
  const SCullCase cases[] = {
      {ECullMode::None, false, true, true},   {ECullMode::None, false, false, true},
      {ECullMode::Back, false, true, true},   {ECullMode::Back, false, false, false},
      {ECullMode::Front, false, true, false}, {ECullMode::Front, false, false, true},
      {ECullMode::Back, true, true, false},   {ECullMode::Back, true, false, true},
      {ECullMode::Front, true, true, true},   {ECullMode::Front, true, false, false},
  };
  for (const SCullCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.cull) << " ccw-front " << c.frontCounterClockwise << " clockwise "
                                    << c.clockwise);
    MakeTarget(4, 4);
    m_device.SetRasterizerState({c.cull, c.frontCounterClockwise, false});
    const SRealPoint a{0, 0};
    const SRealPoint b{4, 0};
    const SRealPoint d{0, 4};
    DrawProbe(c.clockwise ? std::vector<SProbeVertex>{Probe(a), Probe(b), Probe(d)}
                          : std::vector<SProbeVertex>{Probe(a), Probe(d), Probe(b)});
    EXPECT_EQ(Red(0, 0), c.drawn ? 100 : 0);
  }
}

TEST_F(GpuRasteriser, ClipsTrianglesReachingFarBeyondTheViewportWithoutGapsOrOverlaps) {
  MakeTarget(8, 8);
  m_device.SetBlendState(AdditiveBlend());
  // A huge quad split along y = x, which runs through the pixel centres with
  // x + y = 7: both halves are cut by the guard band, and the pieces of
  // their shared edge must still meet exactly.
  const float far = 1e6f;
  const auto corner = [&](float x, float y) { return SProbeVertex{{x, y, 0, 1}, {kOnce, 0, 0, 1}}; };
  DrawProbe({corner(-far, -far), corner(far, far), corner(far, -far), corner(-far, -far), corner(-far, far),
             corner(far, far)});

  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(Red(x, y), 100) << x << "," << y;
  }
}

// The probe value at a pixel centre of a triangle given in clip space, as a
// perspective-correct rasteriser must give it: with M the matrix of the
// vertices' (x, y, w), b = M⁻¹·(ndc x, ndc y, 1) holds the barycentric
// weights divided by the point's w, so the pixel is covered where all of b
// are positive (the part in front of the eye) and the value is Σb·v / Σb.
struct SReference {
  bool covered;
  bool nearEdge;
  double value;
};

SReference ReferenceAt(const SProbeVertex v[3], double ndcX, double ndcY) {
  const double m[3][3] = {{v[0].position.x, v[1].position.x, v[2].position.x},
                          {v[0].position.y, v[1].position.y, v[2].position.y},
                          {v[0].position.w, v[1].position.w, v[2].position.w}};
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  const double p[3] = {ndcX, ndcY, 1.0};
  double b[3];
  for (int k = 0; k < 3; ++k) {
    double mk[3][3];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) mk[r][c] = c == k ? p[r] : m[r][c];
    }
    b[k] = (mk[0][0] * (mk[1][1] * mk[2][2] - mk[1][2] * mk[2][1]) -
            mk[0][1] * (mk[1][0] * mk[2][2] - mk[1][2] * mk[2][0]) +
            mk[0][2] * (mk[1][0] * mk[2][1] - mk[1][1] * mk[2][0])) /
           det;
  }
  const double sum = b[0] + b[1] + b[2];
  const double margin = 1e-3 * std::fabs(sum);
  SReference ref{};
  ref.covered = b[0] > 0 && b[1] > 0 && b[2] > 0;
  ref.nearEdge = std::fabs(b[0]) < margin || std::fabs(b[1]) < margin || std::fabs(b[2]) < margin;
  ref.value = (b[0] * v[0].value.x + b[1] * v[1].value.x + b[2] * v[2].value.x) / sum;
  return ref;
}

TEST_F(GpuRasteriser, InterpolatesPerspectiveCorrectAndClipsWhatLiesBehindTheEye) {
  struct SCase {
    const char* name;
    SProbeVertex vertices[3];
  };
  const SCase cases[] = {
      // In front of the eye, w from 1 to 4: affine interpolation would be far off.
      {"receding",
       {{{-0.9f, -0.9f, 0, 1}, {0, 0, 0, 1}},
        {{-3.6f, 3.6f, 0, 4}, {1, 0, 0, 1}},
        {{1.8f, -1.8f, 0, 2}, {0.5f, 0, 0, 1}}}},
      // The third vertex is behind the eye (w < 0): only the part with w > 0 is drawn.
      {"behind the eye",
       {{{-0.8f, -0.6f, 0, 1}, {0, 0, 0, 1}},
        {{0.7f, -0.8f, 0, 1}, {0.2f, 0, 0, 1}},
        {{0.3f, -0.5f, 0, -0.5f}, {1, 0, 0, 1}}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTarget(24, 24);
    DrawProbe({c.vertices[0], c.vertices[1], c.vertices[2]});
    int covered = 0;
    for (int32_t y = 0; y < 24; ++y) {
      for (int32_t x = 0; x < 24; ++x) {
        const SReference ref = ReferenceAt(c.vertices, (x + 0.5) / 12.0 - 1.0, 1.0 - (y + 0.5) / 12.0);
        if (ref.nearEdge) continue;
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        const std::array<uint8_t, 4> pixel = Pixel(x, y);
        EXPECT_EQ(pixel[3], ref.covered ? 255 : 0);
        if (!ref.covered) continue;
        ++covered;
        EXPECT_NEAR(pixel[0], ref.value * 255.0, 1.0);
      }
    }
    EXPECT_GT(covered, 40);
  }
}

TEST_F(GpuRasteriser, ViewportPlacesClipSpaceAndScissorCutsIt) {
  const std::vector<SProbeVertex> fullView = {
      {{-1, -1, 0, 1}, {kOnce, 0, 0, 1}}, {{-1, 3, 0, 1}, {kOnce, 0, 0, 1}}, {{3, -1, 0, 1}, {kOnce, 0, 0, 1}}};
  struct SCase {
    SRect viewport;
    bool scissor;
    SRect scissorRect;
    SRect drawn;
  };
  const SCase cases[] = {
      {{}, false, {}, {0, 0, 8, 6}},                         // empty viewport: the whole target
      {{2, 1, 6, 4}, false, {0, 0, 1, 1}, {2, 1, 6, 4}},     // scissor rect unused while off
      {{2, 1, 6, 4}, true, {1, 2, 5, 6}, {2, 2, 5, 4}},      // both cut
      {{-4, -4, 20, 20}, true, {3, 0, 4, 6}, {3, 0, 4, 6}},  // viewport beyond the target
      {{2, 1, 6, 4}, true, {6, 0, 8, 6}, {0, 0, 0, 0}},      // nothing in common
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewport.left << "," << c.viewport.top << " scissor " << c.scissor);
    MakeTarget(8, 6);
    m_device.SetViewport(c.viewport);
    m_device.SetScissorRect(c.scissorRect);
    m_device.SetRasterizerState({ECullMode::None, false, c.scissor});
    DrawProbe(fullView);
    for (int32_t y = 0; y < 6; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        const bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
        EXPECT_EQ(Red(x, y), inside ? 100 : 0) << x << "," << y;
      }
    }
  }
}

TEST_F(GpuRasteriser, DrawsLinesOnePixelWideWithoutTheirLastPixel) {
  MakeTarget(8, 8);
  m_device.SetBlendState(AdditiveBlend());
  const auto line = [&](SRealPoint from, SRealPoint to, float fromValue, float toValue) {
    DrawProbe({{At(from.x, from.y), {fromValue, 0, 0, 1}}, {At(to.x, to.y), {toValue, 0, 0, 1}}}, true);
  };
  line({0.5, 1.5}, {6.5, 1.5}, 0.0f, 0.6f);    // row 1, columns 0..5, red 0 to 0.5
  line({6.5, 7.5}, {6.5, 3.5}, kOnce, kOnce);  // column 6 upwards, rows 7..4
  line({0.5, 3.5}, {3.5, 6.5}, kOnce, kOnce);  // diagonal from (0, 3) to (2, 5)
  for (int32_t x = 0; x < 8; ++x) {
    EXPECT_NEAR(Red(x, 1), x < 6 ? x * 0.1 * 255 : 0, 1.0) << x;
  }
  for (int32_t y = 0; y < 8; ++y) EXPECT_EQ(Red(6, y), y >= 4 ? 100 : 0) << y;
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Red(i, 3 + i), i < 3 ? 100 : 0) << i;
  EXPECT_EQ(Red(1, 3), 0);
}

TEST_F(GpuRasteriser, SkipsPrimitivesItCannotReadOrPlace) {
  MakeTarget(4, 4);
  m_device.SetBlendState(AdditiveBlend());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<SProbeVertex> vertices = {{At(0, 0), {kOnce, 0, 0, 1}},
                                              {At(4, 0), {kOnce, 0, 0, 1}},
                                              {At(0, 4), {kOnce, 0, 0, 1}},
                                              {{nan, 0, 0, 1}, {kOnce, 0, 0, 1}},
                                              {At(4, 4), {kOnce, 0, 0, 1}}};
  m_device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
  // Index 9 lies beyond the buffer and vertex 3 has no position: only 0, 1, 2 draws.
  const uint16_t indices[] = {0, 1, 9, 3, 1, 4, 0, 1, 2, 2, 1};
  m_device.SetIndexBuffer(indices, 11);
  m_device.DrawIndexedTriangles(100);
  m_device.DrawTriangles(3, 6);  // vertices 3..5: the last lies beyond the buffer
  m_device.DrawTriangles(0, 0xffffffffu);
  // The second triangle list is cut to the 5 vertices there are: one triangle.
  EXPECT_EQ(Red(0, 0), 200);
  EXPECT_EQ(Red(3, 3), 0);

  // A vertex stride shorter than the program's vertex draws nothing.
  m_device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SProbeVertex), 4);
  m_device.DrawTriangles(0, 3);
  EXPECT_EQ(Red(0, 0), 200);
}

}  // namespace
}  // namespace platform::gpu
