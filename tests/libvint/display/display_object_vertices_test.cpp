#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/quad.h"
#include "tests/libvint/display/render_fixture.h"

namespace libvint {
namespace {

using platform::gpu::SMatrix4;

struct SCorner {
  float x, y, u, v;
  uint32_t argb;
};

uint32_t Packed(const SRenderVertex& vertex) {
  const auto byte = [](float channel) { return static_cast<uint32_t>(channel * 255.0f + 0.5f); };
  return byte(vertex.alpha) << 24 | byte(vertex.red) << 16 | byte(vertex.green) << 8 | byte(vertex.blue);
}

void ExpectCorners(const CVertexData2D& vertices, const std::vector<SCorner>& expected) {
  ASSERT_EQ(vertices.GetNumVertices(), static_cast<int32_t>(expected.size()));
  for (size_t index = 0; index < expected.size(); ++index) {
    const SRenderVertex vertex = vertices.GetVertex(static_cast<int32_t>(index));
    EXPECT_NEAR(vertex.x, expected[index].x, 1e-5) << index;
    EXPECT_NEAR(vertex.y, expected[index].y, 1e-5) << index;
    EXPECT_NEAR(vertex.u, expected[index].u, 1e-5) << index;
    EXPECT_NEAR(vertex.v, expected[index].v, 1e-5) << index;
    EXPECT_EQ(Packed(vertex), expected[index].argb) << index;
  }
}

void ColourCorners(CDisplayObject& object) {
  object.SetVertexColorBytes(0, 0xFF110000);  // top-left
  object.SetVertexColorBytes(1, 0xFF002200);  // top-right
  object.SetVertexColorBytes(2, 0xFF000033);  // bottom-left
  object.SetVertexColorBytes(3, 0x80444444);  // bottom-right
}

TEST(CDisplayObjectVerticesTest, SizeChangesRewriteTheOwnQuadBottomRowFirst) {
  CDisplayObject object;
  ExpectCorners(
      object.GetVertexData(),
      {{0, 0, 0, 1, 0xFFFFFFFF}, {0, 0, 1, 1, 0xFFFFFFFF}, {0, 0, 0, 0, 0xFFFFFFFF}, {0, 0, 1, 0, 0xFFFFFFFF}});
  ColourCorners(object);
  object.SetPadding(3, 4, 5, 6);
  object.SetSize(40, 30);
  // Padding places content; the quad still covers the whole rectangle.
  ExpectCorners(
      object.GetVertexData(),
      {{0, 30, 0, 1, 0xFF000033}, {40, 30, 1, 1, 0x80444444}, {0, 0, 0, 0, 0xFF110000}, {40, 0, 1, 0, 0xFF002200}});
  object.SetHeight(10);
  EXPECT_FLOAT_EQ(object.GetVertexData().GetVertex(CDisplayObject::kVertexBottomLeft).y, 10.0f);
  EXPECT_FLOAT_EQ(object.GetVertexData().GetVertex(CDisplayObject::kVertexTopRight).y, 0.0f);
}

TEST(CDisplayObjectVerticesTest, ResetTexCoordsWritesUnitCoordinatesOnlyIntoFourVertices) {
  CVertexData2D vertices(4);
  for (int32_t index = 0; index < 4; ++index) {
    vertices.SetPosition(index, 7.0f, 8.0f);
    vertices.SetTexCoords(index, 0.3f, 0.6f);
  }
  EXPECT_TRUE(CDisplayObject::ResetTexCoords(vertices));
  ExpectCorners(
      vertices,
      {{7, 8, 0, 1, 0xFFFFFFFF}, {7, 8, 1, 1, 0xFFFFFFFF}, {7, 8, 0, 0, 0xFFFFFFFF}, {7, 8, 1, 0, 0xFFFFFFFF}});
  CVertexData2D three(3);
  three.SetTexCoords(0, 0.5f, 0.5f);
  EXPECT_FALSE(CDisplayObject::ResetTexCoords(three));
  EXPECT_FLOAT_EQ(three.GetVertex(0).u, 0.5f);
}

TEST(CDisplayObjectVerticesTest, AddVerticesExAppliesTheModelViewBeforeTheProjection) {
  CDisplayObject object;
  ColourCorners(object);
  object.SetSize(10, 20);
  // Move by (5, 5), then map the 100 x 100 stage onto clip space (y up).
  SMatrix4 modelView = SMatrix4::Identity();
  modelView.registers[3].x = 5.0f;
  modelView.registers[3].y = 5.0f;
  SMatrix4 projection = SMatrix4::Identity();
  projection.registers[0].x = 2.0f / 100.0f;
  projection.registers[1].y = -2.0f / 100.0f;
  projection.registers[3].x = -1.0f;
  projection.registers[3].y = 1.0f;
  CVertexData2D target(9);
  object.AddVerticesEx(target, modelView, projection);
  ExpectCorners(target, {{-0.9f, 0.5f, 0, 1, 0xFF000033},
                         {-0.7f, 0.5f, 1, 1, 0x80444444},
                         {-0.9f, 0.9f, 0, 0, 0xFF110000},
                         {-0.7f, 0.9f, 1, 0, 0xFF002200}});
}

// Draws its own part either as the render path does or by handing the
// vertices of AddVerticesEx, already in clip space, to the batch.
template <typename TBase>
class CTwoWayObject : public TBase {
 public:
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override {
    if (!m_throughVertices) {
      TBase::RenderSelf(renderSupport, alpha);
      return;
    }
    const SMatrix4 modelView = renderSupport->GetModelViewMatrix();
    const SMatrix4 projection = renderSupport->GetProjectionMatrix();
    CVertexData2D clip;
    this->AddVerticesEx(clip, modelView, renderSupport->GetProjectionMatrix() * renderSupport->GetViewMatrix());
    m_vertexCount = clip.GetNumVertices();
    renderSupport->SetModelViewMatrix(SMatrix4::Identity());
    renderSupport->SetProjectionMatrix(SMatrix4::Identity());
    for (int32_t quad = 0; quad < clip.GetNumQuads(); ++quad) {
      // Back from the vertex corner order to the render quad's.
      TRenderQuad corners;
      const int32_t order[4] = {2, 3, 0, 1};
      for (int32_t corner = 0; corner < 4; ++corner) {
        corners[static_cast<size_t>(corner)] = clip.GetVertex(quad * 4 + order[corner]);
      }
      renderSupport->BatchTexturedQuad(corners, this->GetGPUProgramName().c_str(), m_texture.get(),
                                       this->GetBlendFunc(), alpha);
    }
    renderSupport->FlushBatch();
    renderSupport->SetModelViewMatrix(modelView);
    renderSupport->SetProjectionMatrix(projection);
  }

  bool m_throughVertices = false;
  int32_t m_vertexCount = 0;
  std::shared_ptr<ITexture> m_texture;
};

class DisplayObjectVerticesRenderTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    // The stage is scaled onto the window, so the projection matters.
    MakeWindow(32, 32, 16, 16);
  }

  template <typename TObject>
  void ExpectSamePixelsBothWays(TObject& object, int32_t expectedVertices) {
    object.m_throughVertices = false;
    const platform::gpu::SRgbaImage drawn = Frame();
    object.m_throughVertices = true;
    const platform::gpu::SRgbaImage added = Frame();
    EXPECT_EQ(object.m_vertexCount, expectedVertices);
    ASSERT_EQ(drawn.pixels.size(), added.pixels.size());
    size_t lit = 0;
    for (size_t index = 0; index < drawn.pixels.size(); index += 4) {
      if (drawn.pixels[index] || drawn.pixels[index + 1] || drawn.pixels[index + 2]) ++lit;
    }
    EXPECT_GT(lit, 20u);
    EXPECT_EQ(drawn.pixels, added.pixels);
  }
};

TEST_F(DisplayObjectVerticesRenderTest, APlainQuadDrawsTheSameThroughItsVertices) {
  auto quad = std::make_shared<CTwoWayObject<CQuad>>();
  quad->SetSize(8, 6);
  quad->SetPosition(4, 3);
  quad->SetRotation(30.0f);
  quad->SetVertexColorBytes(0, 0xFFFF0000);
  quad->SetVertexColorBytes(1, 0xFF00FF00);
  quad->SetVertexColorBytes(2, 0xFF0000FF);
  quad->SetVertexColorBytes(3, 0xFFFFFFFF);
  m_stage->AddChild(quad);
  ExpectSamePixelsBothWays(*quad, 4);
}

TEST_F(DisplayObjectVerticesRenderTest, AnImageDrawsTheSameThroughItsVerticesWithItsFlips) {
  const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto image = std::make_shared<CTwoWayObject<CImage>>();
  image->m_texture = Texture(pixels, 2, 2);
  image->SetTexture(image->m_texture);
  image->SetScaleType(kScaleFitXY);
  image->SetSize(10, 8);
  image->SetPosition(2, 3);
  image->SetFlipTextureU(true);
  image->SetRotateClockwise(true);
  m_stage->AddChild(image);
  ExpectSamePixelsBothWays(*image, 4);

  // With the texture gone the image hands over its plain quad.
  image->SetTexture(nullptr);
  CVertexData2D plain;
  image->AddVerticesEx(plain, SMatrix4::Identity(), SMatrix4::Identity());
  ExpectCorners(
      plain,
      {{0, 8, 0, 1, 0xFFFFFFFF}, {10, 8, 1, 1, 0xFFFFFFFF}, {0, 0, 0, 0, 0xFFFFFFFF}, {10, 0, 1, 0, 0xFFFFFFFF}});
}

TEST_F(DisplayObjectVerticesRenderTest, ANinePatchHandsOverEveryQuadThroughItsVertices) {
  std::vector<uint8_t> pixels;
  for (int32_t index = 0; index < 9; ++index) {
    pixels.insert(pixels.end(), {static_cast<uint8_t>(index * 28), 200, 100, 255});
  }
  auto image = std::make_shared<CTwoWayObject<CImage>>();
  image->m_texture = Texture(pixels, 3, 3);
  image->SetTexture(image->m_texture);
  image->SetScaleArea(1, 1, 2, 2);
  image->SetSize(12, 9);
  m_stage->AddChild(image);
  ExpectSamePixelsBothWays(*image, 36);
}

}  // namespace
}  // namespace libvint
