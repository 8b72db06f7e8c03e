#include "libvint/display/vertex_data_2d.h"

#include <gtest/gtest.h>

namespace libvint {
namespace {

TEST(CVertexData2DTest, QuadsKeepTheRenderSupportsCornerOrderAndTheirTextureCoordinates) {
  CVertexData2D data(8);
  EXPECT_EQ(data.GetNumQuads(), 2);
  data.SetQuad(1, 10, 20, 30, 60, 0.25f, 0.5f, 0.75f, 1.0f);
  TRenderQuad quad;
  ASSERT_TRUE(data.GetQuad(1, quad));
  const float expected[4][4] = {
      {10, 20, 0.25f, 0.5f}, {30, 20, 0.75f, 0.5f}, {10, 60, 0.25f, 1.0f}, {30, 60, 0.75f, 1.0f}};
  for (int corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(corner);
    EXPECT_EQ(quad[corner].x, expected[corner][0]);
    EXPECT_EQ(quad[corner].y, expected[corner][1]);
    EXPECT_EQ(quad[corner].u, expected[corner][2]);
    EXPECT_EQ(quad[corner].v, expected[corner][3]);
  }
  // The first quad is untouched: white, at the origin.
  ASSERT_TRUE(data.GetQuad(0, quad));
  EXPECT_EQ(quad[3].x, 0.0f);
  EXPECT_EQ(quad[3].alpha, 1.0f);
  EXPECT_FALSE(data.GetQuad(2, quad));
  EXPECT_FALSE(data.GetQuad(-1, quad));
}

TEST(CVertexData2DTest, ColoursTakeEveryByteOfThePackedValue) {
  CVertexData2D data(4);
  data.SetColor(0x80FF4000);
  data.SetVertexColor(2, 0xFF0000FF);
  data.SetVertexColor(9, 0xFF00FF00);
  const SRenderVertex first = data.GetVertex(0);
  EXPECT_FLOAT_EQ(first.alpha, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(first.red, 1.0f);
  EXPECT_FLOAT_EQ(first.green, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(first.blue, 0.0f);
  const SRenderVertex third = data.GetVertex(2);
  EXPECT_FLOAT_EQ(third.blue, 1.0f);
  EXPECT_FLOAT_EQ(third.red, 0.0f);
  EXPECT_FLOAT_EQ(third.alpha, 1.0f);
}

TEST(CVertexData2DTest, CopyTransformedToCarriesPositionsOnlyAndDividesByW) {
  CVertexData2D data(4);
  data.SetQuad(0, 1, 2, 3, 4, 0, 0, 1, 1);
  data.SetColor(0xFF112233);
  platform::gpu::SMatrix4 matrix = platform::gpu::SMatrix4::Identity();
  matrix.registers[0].x = 2.0f;
  matrix.registers[3] = {10.0f, 20.0f, 0.0f, 1.0f};
  CVertexData2D target;
  data.CopyTransformedTo(target, matrix);
  ASSERT_EQ(target.GetNumVertices(), 4);
  EXPECT_FLOAT_EQ(target.GetVertex(3).x, 16.0f);
  EXPECT_FLOAT_EQ(target.GetVertex(3).y, 24.0f);
  EXPECT_FLOAT_EQ(target.GetVertex(3).u, 1.0f);
  EXPECT_FLOAT_EQ(target.GetVertex(3).red, data.GetVertex(3).red);

  // A matrix that puts w = 2 halves the positions.
  platform::gpu::SMatrix4 halving = platform::gpu::SMatrix4::Identity();
  halving.registers[3].w = 2.0f;
  data.CopyTransformedTo(target, halving);
  EXPECT_FLOAT_EQ(target.GetVertex(3).x, 1.5f);
  EXPECT_FLOAT_EQ(target.GetVertex(3).y, 2.0f);
}

TEST(CVertexData2DTest, ResizeKeepsTheFirstVerticesAndIgnoresNegativeCounts) {
  CVertexData2D data(4);
  data.SetPosition(1, 5, 6);
  data.Resize(2);
  EXPECT_EQ(data.GetVertex(1).x, 5.0f);
  EXPECT_EQ(data.GetNumQuads(), 0);
  data.Resize(-3);
  EXPECT_EQ(data.GetNumVertices(), 0);
  data.SetPosition(0, 1, 1);
  EXPECT_EQ(data.GetVertex(0).x, 0.0f);
}

}  // namespace
}  // namespace libvint
