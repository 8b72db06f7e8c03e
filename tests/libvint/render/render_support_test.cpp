#include "libvint/render/render_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libvint/render/batch_quad_source.h"
#include "libvint/render/driver_texture.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/render/pure_colours.h"

namespace libvint {
namespace {

using platform::gpu::SMatrix4;
using platform::gpu::SRect;

SMatrix4 Scale(float x, float y) {
  SMatrix4 matrix = SMatrix4::Identity();
  matrix.registers[0].x = x;
  matrix.registers[1].y = y;
  return matrix;
}

// A display object as the render support sees it: a quad, a program,
// blending and an optional mask texture.
class CTestQuadSource : public IBatchQuadSource {
 public:
  CTestQuadSource(float left, float top, float right, float bottom)
      : m_quad(TndMakeRenderQuad(left, top, right, bottom)) {}

  void GetBatchQuad(TRenderQuad& quad) const override { quad = m_quad; }
  const TTndString<char>& GetBatchProgramName() const override { return m_program; }
  SBlendFunc GetBatchBlendFunc() const override { return m_blend; }
  ITexture* GetBatchMaskTexture() const override { return m_mask.get(); }

  TRenderQuad m_quad;
  TTndString<char> m_program{"ShaderSprite2D"};
  SBlendFunc m_blend = CRenderSupport::kDefaultBlendFunc;
  std::shared_ptr<ITexture> m_mask;
};

class RenderSupportTest : public CDriverTest {
 protected:
  static constexpr int32_t kWidth = 16;
  static constexpr int32_t kHeight = 8;

  void SetUp() override {
    CDriverTest::SetUp();
    m_driver = MakeDriver(kWidth, kHeight);
    m_support = std::make_unique<CRenderSupport>(m_driver.get());
    m_support->SetOrthographicProjection(0.0f, 0.0f, kWidth, kHeight);
  }

  void TearDown() override {
    m_support.reset();
    m_driver.reset();
    CDriverTest::TearDown();
  }

  std::shared_ptr<ITexture> Solid(const SPixel& colour, int32_t width = 1, int32_t height = 1) {
    std::vector<uint8_t> pixels;
    for (int32_t i = 0; i < width * height; ++i) {
      pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    return m_driver->CreateTexture(pixels.data(), width, height, 5);
  }

  // Alpha 255 in the columns below `opaqueColumns`, `otherAlpha` in the rest.
  std::shared_ptr<ITexture> ColumnMask(int32_t width, int32_t opaqueColumns, uint8_t otherAlpha) {
    std::vector<uint8_t> pixels;
    for (int32_t x = 0; x < width; ++x) {
      pixels.insert(pixels.end(), {255, 255, 255, x < opaqueColumns ? uint8_t{255} : otherAlpha});
    }
    return m_driver->CreateTexture(pixels.data(), width, 1, 5);
  }

  void Fill(float left, float top, float right, float bottom, ITexture* texture) {
    m_support->BatchTexturedQuad(TndMakeRenderQuad(left, top, right, bottom), "ShaderSprite2D", texture);
  }

  SPixel At(int32_t x, int32_t y) const { return PixelAt(m_driver->GetDevice()->GetBackBuffer().ReadBack(), x, y); }

  // The pixels of row y from x = 0 on, one letter each: R, G, B, K (black), ? (other).
  std::string Row(int32_t y) const {
    const platform::gpu::SRgbaImage image = m_driver->GetDevice()->GetBackBuffer().ReadBack();
    std::string row;
    for (int32_t x = 0; x < image.width; ++x) {
      const SPixel pixel = PixelAt(image, x, y);
      row += pixel == kRed ? 'R' : pixel == kGreen ? 'G' : pixel == kBlue ? 'B' : pixel == kBlack ? 'K' : '?';
    }
    return row;
  }

  std::unique_ptr<CVideoDriverDirectX11> m_driver;
  std::unique_ptr<CRenderSupport> m_support;
};

TEST(RenderSupport, StartsAndResetsAFrameWithIdentityMatricesAndNoDraws) {
  CVideoDriverDirectX11 driver;
  CRenderSupport support(&driver);
  EXPECT_EQ(support.GetVideoDriver(), &driver);
  EXPECT_EQ(support.GetModelViewMatrix(), platform::gpu::SMatrix4::Identity());
  EXPECT_EQ(support.GetProjectionMatrix(), platform::gpu::SMatrix4::Identity());

  // Nothing has been batched, so flushing issues no draw call.
  support.FlushBatch();
  EXPECT_EQ(support.GetDrawCount(), 0);
  support.ResetFrame();
  EXPECT_EQ(support.GetDrawCount(), 0);
  EXPECT_EQ(support.GetModelViewMatrix(), platform::gpu::SMatrix4::Identity());
}

TEST_F(RenderSupportTest, SixteenTexturesGoInOneDrawEachQuadShowingItsOwn) {
  // Sixteen 1-pixel columns, each from its own texture: one draw, and every
  // column shows its texture's colour, so each vertex found its slot.
  std::vector<std::shared_ptr<ITexture>> textures;
  for (int32_t i = 0; i < 16; ++i) {
    textures.push_back(Solid({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i), 7, 255}));
    Fill(static_cast<float>(i), 0, static_cast<float>(i + 1), kHeight, textures.back().get());
  }
  m_support->FlushBatch();
  EXPECT_EQ(m_support->GetDrawCount(), 1);
  EXPECT_EQ(m_support->GetFrameBatchQuadCounts(), std::vector<int32_t>{16});
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(At(i, 3), (SPixel{static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i), 7, 255}))
        << "column " << i;
  }
}

TEST_F(RenderSupportTest, BreaksTheBatchWhereItCannotGrow) {
  const auto red = Solid(kRed);
  std::vector<std::shared_ptr<ITexture>> many;
  for (int32_t i = 0; i < 17; ++i) many.push_back(Solid(kGreen));

  struct SCase {
    const char* name;
    std::function<void()> batch;
    std::vector<int32_t> quadCounts;
  };
  const SBlendFunc additive{770, 1, 770, 1};
  const std::vector<SCase> cases = {
      {"one texture again and again",
       [&] {
         for (int i = 0; i < 5; ++i) Fill(0, 0, 1, 1, red.get());
       },
       {5}},
      {"a seventeenth texture",
       [&] {
         for (const auto& texture : many) Fill(0, 0, 1, 1, texture.get());
       },
       {16, 1}},
      {"untextured quads share any batch",
       [&] {
         Fill(0, 0, 1, 1, red.get());
         Fill(0, 0, 1, 1, nullptr);
         Fill(0, 0, 1, 1, red.get());
       },
       {3}},
      {"a program change",
       [&] {
         Fill(0, 0, 1, 1, red.get());
         m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, 1, 1), "BWImageShader", red.get());
         Fill(0, 0, 1, 1, red.get());
       },
       {1, 1, 1}},
      {"a second texture for a one-texture program",
       [&] {
         m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, 1, 1), "BWImageShader", red.get());
         m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, 1, 1), "BWImageShader", red.get());
         m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, 1, 1), "BWImageShader", many[0].get());
       },
       {2, 1}},
      {"a blending change",
       [&] {
         Fill(0, 0, 1, 1, red.get());
         m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, 1, 1), "ShaderSprite2D", red.get(), additive);
       },
       {1, 1}},
      {"a program the driver lacks draws nothing",
       [&] { m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, 1, 1), "NoSuchProgram", red.get()); },
       {}},
  };
  for (const SCase& c : cases) {
    m_support->ResetFrame();
    c.batch();
    m_support->FlushBatch();
    EXPECT_EQ(m_support->GetFrameBatchQuadCounts(), c.quadCounts) << c.name;
    EXPECT_EQ(m_support->GetDrawCount(), static_cast<int64_t>(c.quadCounts.size())) << c.name;
  }
}

TEST_F(RenderSupportTest, AFullBatchIsDrawnBeforeTheNextQuad) {
  const auto red = Solid(kRed);
  for (int32_t i = 0; i <= CRenderSupport::kMaxBatchQuads; ++i) Fill(0, 0, 1, 1, red.get());
  m_support->FlushBatch();
  EXPECT_EQ(m_support->GetFrameBatchQuadCounts(), (std::vector<int32_t>{CRenderSupport::kMaxBatchQuads, 1}));
}

// The vertex buffer grows with the largest batch instead of taking the
// largest possible one at once: a later, longer batch still draws every
// quad, its last one included.
TEST_F(RenderSupportTest, TheVertexBufferGrowsWithTheLongestBatch) {
  const auto red = Solid(kRed);
  const auto blue = Solid(kBlue);
  EXPECT_EQ(m_support->GetVertexBufferQuads(), 0);
  Fill(0, 0, 1, 1, red.get());
  m_support->FlushBatch();
  const int32_t first = m_support->GetVertexBufferQuads();
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 1024);
  for (const int32_t quads : {first, 3 * first + 1, 3 * first + 1}) {
    SCOPED_TRACE(quads);
    m_support->ResetFrame();
    m_driver->ClearRenderTarget(0, 0, 0, 1);
    for (int32_t i = 0; i + 1 < quads; ++i) Fill(0, 0, 1, 1, red.get());
    Fill(15, 7, 16, 8, blue.get());
    m_support->FlushBatch();
    EXPECT_EQ(m_support->GetFrameBatchQuadCounts(), std::vector<int32_t>{quads});
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(15, 7), kBlue);
    EXPECT_GE(m_support->GetVertexBufferQuads(), quads);
    EXPECT_LT(m_support->GetVertexBufferQuads(), CRenderSupport::kMaxBatchQuads);
  }
}

TEST_F(RenderSupportTest, FlushingBeforeAControlsOwnDrawKeepsTheOrderOnScreen) {
  const auto red = Solid(kRed);
  const auto blue = Solid(kBlue);
  Fill(0, 0, 8, kHeight, red.get());
  // The control's own draw through the driver: green over columns 4-11.
  m_support->FlushBatch();
  m_driver->SetBlendFactors(1, 0);
  IGPUProgram* program = m_driver->GetGPUProgram("ShaderSprite2D");
  const auto green = Solid(kGreen);
  std::vector<platform::gpu::SSpriteVertex> quad = FullTargetSpriteQuad();
  quad[0].position.x = quad[2].position.x = -0.5f;
  quad[1].position.x = quad[3].position.x = 0.5f;
  const auto vertices = MakeBuffer(*m_driver, kGPUBufferVertex, quad);
  program->Begin();
  m_driver->SetTexture(0, green.get());
  vertices->Bind();
  m_support->GetQuadIndexBuffer()->Bind();
  program->Apply();
  m_driver->DrawIndexed(6);
  program->End();
  m_support->AddDrawCalls(1);
  // Batched afterwards, so drawn over the control.
  Fill(10, 0, 16, kHeight, blue.get());
  m_support->FlushBatch();

  EXPECT_EQ(Row(2), "RRRRGGGGGGBBBBBB");
  EXPECT_EQ(m_support->GetDrawCount(), 3);
  m_support->ResetFrame();
  EXPECT_EQ(m_support->GetDrawCount(), 0);
  EXPECT_TRUE(m_support->GetFrameBatchQuadCounts().empty());
}

TEST_F(RenderSupportTest, ModelViewMatricesStackAndApplyLocalFirst) {
  const auto red = Solid(kRed);
  m_support->PushMatrix();
  m_support->PrependMatrix(Translation(4, 0));
  m_support->PrependMatrix(Scale(2, 1));
  // Scaled first, then moved: x 1-2 becomes 6-8.
  Fill(1, 0, 2, kHeight, red.get());
  m_support->PopMatrix();
  EXPECT_EQ(m_support->GetModelViewMatrix(), SMatrix4::Identity());
  m_support->PopMatrix();  // nothing left to pop
  Fill(0, 0, 1, kHeight, red.get());
  m_support->FlushBatch();
  EXPECT_EQ(Row(0), "RKKKKKRRKKKKKKKK");
}

TEST_F(RenderSupportTest, ClipsToTheIntersectionOfTheStackAndRestoresOnPop) {
  const auto red = Solid(kRed);
  const auto blue = Solid(kBlue);
  EXPECT_TRUE(m_support->PushClipRect({2, 0, 12, 8}));
  EXPECT_TRUE(m_support->PushClipRect({6, 2, 16, 8}));
  Fill(0, 0, kWidth, kHeight, red.get());
  m_support->PopClipRect();
  Fill(0, 0, kWidth, 2, blue.get());
  m_support->PopClipRect();
  m_support->ApplyClipRect();
  Fill(0, 7, kWidth, 8, blue.get());
  m_support->FlushBatch();

  EXPECT_EQ(Row(0), "KKBBBBBBBBBBKKKK");
  EXPECT_EQ(Row(2), "KKKKKKRRRRRRKKKK");
  EXPECT_EQ(Row(7), "BBBBBBBBBBBBBBBB");
}

TEST_F(RenderSupportTest, AnEmptyClipDrawsNothingAndANonIntersectingPushReplaces) {
  const auto red = Solid(kRed);
  EXPECT_TRUE(m_support->PushClipRect({0, 0, 4, 8}));
  EXPECT_FALSE(m_support->PushClipRect({8, 0, 16, 8}));
  Fill(0, 0, kWidth, kHeight, red.get());
  m_support->PopClipRect();
  EXPECT_TRUE(m_support->PushClipRect({8, 0, 10, 8}, false));
  Fill(0, 0, kWidth, kHeight, red.get());
  m_support->FlushBatch();
  EXPECT_EQ(Row(4), "KKKKKKKKRRKKKKKK");
}

TEST_F(RenderSupportTest, ClipRectanglesFollowTheProjectionOntoTheViewport) {
  // A stage of 8 x 4 units shown on the whole 16 x 8 target: one unit is two pixels.
  const auto red = Solid(kRed);
  m_support->SetOrthographicProjection(0, 0, 8, 4);
  EXPECT_TRUE(m_support->PushClipRect({1, 0, 3, 4}));
  Fill(0, 0, 8, 4, red.get());
  m_support->FlushBatch();
  EXPECT_EQ(Row(5), "KKRRRRKKKKKKKKKK");
}

TEST_F(RenderSupportTest, AMaskShowsDrawingOnlyWhereItsTextureIsOpaqueEnough) {
  // The mask's alpha is 1 in its first four columns and 25/255 (below 0.1)
  // in the rest; it covers columns 2-9.
  CTestQuadSource masked(2, 0, 10, kHeight);
  masked.m_mask = ColumnMask(8, 4, 25);
  const auto red = Solid(kRed);
  ASSERT_TRUE(m_support->BeginMask(masked));
  Fill(0, 0, kWidth, kHeight, red.get());
  m_support->EndMask();
  Fill(0, 0, kWidth, 1, red.get());
  m_support->FlushBatch();
  EXPECT_EQ(Row(3), "KKRRRRKKKKKKKKKK");
  EXPECT_EQ(Row(0), "RRRRRRRRRRRRRRRR");
  // The mask itself writes no colour and counts as draws.
  EXPECT_EQ(m_support->GetDrawCount(), 4);
}

TEST_F(RenderSupportTest, NestedMasksIntersectAndTheOuterOneSurvivesTheInnerEnd) {
  CTestQuadSource outer(0, 0, 8, kHeight);
  outer.m_mask = Solid({255, 255, 255, 255});
  CTestQuadSource inner(4, 0, 12, kHeight);
  inner.m_mask = Solid({255, 255, 255, 255});
  const auto red = Solid(kRed);
  const auto green = Solid(kGreen);
  ASSERT_TRUE(m_support->BeginMask(outer));
  ASSERT_TRUE(m_support->BeginMask(inner));
  Fill(0, 0, kWidth, 4, red.get());
  m_support->EndMask();
  Fill(0, 4, kWidth, kHeight, green.get());
  m_support->EndMask();
  m_support->FlushBatch();
  EXPECT_EQ(Row(1), "KKKKRRRRKKKKKKKK");
  EXPECT_EQ(Row(6), "GGGGGGGGKKKKKKKK");
}

TEST_F(RenderSupportTest, BeginMaskNeedsAValidMaskTexture) {
  CTestQuadSource unmasked(0, 0, 4, 4);
  EXPECT_FALSE(m_support->BeginMask(unmasked));
  m_support->EndMask();  // nothing open: nothing happens
  const auto red = Solid(kRed);
  Fill(0, 0, kWidth, kHeight, red.get());
  m_support->FlushBatch();
  EXPECT_EQ(Row(4), std::string(kWidth, 'R'));
}

TEST_F(RenderSupportTest, BatchDisplayObjectUsesTheObjectsQuadProgramBlendingAndAlpha) {
  CTestQuadSource grey(0, 0, 4, kHeight);
  grey.m_program = "BWImageShader";
  CTestQuadSource half(8, 0, 12, kHeight);
  const auto red = Solid(kRed);
  m_support->BatchDisplayObject(grey, 1.0f, red.get());
  m_support->BatchDisplayObject(half, 0.5f, red.get());
  m_support->FlushBatch();
  // Grey of pure red is 0.299; half alpha over black halves red.
  EXPECT_EQ(At(1, 1), (SPixel{76, 76, 76, 255}));
  EXPECT_NEAR(At(9, 1).r, 128, 1);
  EXPECT_EQ(m_support->GetDrawCount(), 2);
}

TEST_F(RenderSupportTest, RendersIntoATextureAndRestoresTheWindowsState) {
  const auto target = m_driver->CreateRenderTexture(4, 2, false);
  ASSERT_TRUE(target);
  const auto blue = Solid(kBlue);
  EXPECT_TRUE(m_support->PushClipRect({0, 0, 8, 8}));
  m_support->PrependMatrix(Translation(1, 0));
  ASSERT_TRUE(m_support->BeginRenderToTexture(target.get(), true));
  // In the texture: no clip, identity model-view, one unit a texel.
  EXPECT_EQ(m_support->GetModelViewMatrix(), SMatrix4::Identity());
  Fill(2, 0, 4, 2, blue.get());
  m_support->EndRenderToTexture();
  EXPECT_EQ(m_support->GetModelViewMatrix(), Translation(1, 0));

  // The texture stretched over 8 x 8 pixels from x = 1, still clipped at 8.
  Fill(0, 0, 8, kHeight, target.get());
  m_support->FlushBatch();
  EXPECT_EQ(Row(3), "KKKKKBBBKKKKKKKK");
}

TEST_F(RenderSupportTest, DrawingIntoATextureKeepsTheCoverageOfSoftPixels) {
  // Half-transparent white drawn twice over transparent texels: premultiplied
  // colour and the coverage of two layers, 0.5 + 0.5 x 0.5.
  const auto target = m_driver->CreateRenderTexture(2, 1, false);
  const auto halfWhite = Solid({255, 255, 255, 128});
  ASSERT_TRUE(m_support->BeginRenderToTexture(target.get(), true));
  Fill(0, 0, 1, 1, halfWhite.get());
  Fill(0, 0, 1, 1, halfWhite.get());
  m_support->EndRenderToTexture();
  const auto* texture = dynamic_cast<const CDriverTexture*>(target.get());
  ASSERT_TRUE(texture);
  const SPixel soft = PixelAt(texture->GetDeviceTexture()->ReadBack(), 0, 0);
  EXPECT_NEAR(soft.a, 192, 1);
  EXPECT_NEAR(soft.r, 192, 1);
  EXPECT_EQ(PixelAt(texture->GetDeviceTexture()->ReadBack(), 1, 0), (SPixel{0, 0, 0, 0}));
}

}  // namespace
}  // namespace libvint
