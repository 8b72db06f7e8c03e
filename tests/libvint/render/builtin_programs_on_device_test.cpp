#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/render/driver_test_support.h"

namespace libvint {
namespace {

// The built-in programs as the driver runs them: a full-target quad of the
// engine's 40-byte sprite vertices on a 4 x 4 window, through the driver's
// buffers and programs.
class BuiltInProgramsOnDeviceTest : public CDriverTest {
 protected:
  void SetUp() override {
    CDriverTest::SetUp();
    m_driver = MakeDriver(4, 4);
    m_indices = MakeBuffer(*m_driver, kGPUBufferIndex, kQuadIndices);
  }

  void TearDown() override {
    m_indices.reset();
    m_driver.reset();
    CDriverTest::TearDown();
  }

  std::shared_ptr<ITexture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t pixel[4] = {r, g, b, a};
    return m_driver->CreateTexture(pixel, 1, 1, 5);
  }

  // Draws the quad with every vertex's colour and texture index as given.
  void DrawQuad(const char* program, const platform::gpu::SFloat4& colour, float textureIndex) {
    std::vector<platform::gpu::SSpriteVertex> quad = FullTargetSpriteQuad();
    for (auto& vertex : quad) {
      vertex.colour = colour;
      vertex.textureIndex = textureIndex;
    }
    const auto vertices = MakeBuffer(*m_driver, kGPUBufferVertex, quad);
    IGPUProgram* gpuProgram = m_driver->GetGPUProgram(program);
    ASSERT_TRUE(gpuProgram) << program;
    gpuProgram->Begin();
    vertices->Bind();
    m_indices->Bind();
    gpuProgram->Apply();
    m_driver->DrawIndexed(6);
    gpuProgram->End();
  }

  SPixel Centre() const { return PixelAt(m_driver->GetDevice()->GetBackBuffer().ReadBack(), 2, 2); }
  uint8_t CentreStencil() const { return m_driver->GetDevice()->GetBackBuffer().GetStencil()[10]; }

  std::unique_ptr<CVideoDriverDirectX11> m_driver;
  std::shared_ptr<IGPUBufferObject> m_indices;
};

TEST_F(BuiltInProgramsOnDeviceTest, Sprite2DTakesTheSlotNearestTheTextureIndex) {
  std::vector<std::shared_ptr<ITexture>> textures;
  for (uint8_t k = 0; k < 16; ++k) {
    textures.push_back(Solid(static_cast<uint8_t>(k * 16), 255, 0, 255));
    m_driver->SetTexture(k, textures.back().get());
  }
  struct SCase {
    float textureIndex;
    SPixel expected;
  };
  // Slot k holds (16k, 255, 0); outside 0-15 the white colour alone shows.
  const SCase cases[] = {{2.4f, {32, 255, 0, 255}}, {2.5f, {48, 255, 0, 255}},     {15.49f, {240, 255, 0, 255}},
                         {-0.5f, {0, 255, 0, 255}}, {16.0f, {255, 255, 255, 255}}, {-1.0f, {255, 255, 255, 255}}};
  for (const SCase& c : cases) {
    DrawQuad("ShaderSprite2D", {1.0f, 1.0f, 1.0f, 1.0f}, c.textureIndex);
    EXPECT_EQ(Centre(), c.expected) << c.textureIndex;
  }
}

TEST_F(BuiltInProgramsOnDeviceTest, DiscardingProgramsKeepTexelsFromTheirThresholds) {
  m_driver->SetDepthTest(false);
  struct SCase {
    const char* program;
    uint8_t alpha;
    bool kept;
    bool writesColour;
  };
  // 13/255 and 26/255 lie just above 0.05 and 0.1, 12/255 and 25/255 just below.
  const SCase cases[] = {{"ShaderSprite2DDiscardTransparent", 13, true, true},
                         {"ShaderSprite2DDiscardTransparent", 12, false, false},
                         {"ShaderStencilRed2D", 26, true, false},
                         {"ShaderStencilRed2D", 25, false, false}};
  for (const SCase& c : cases) {
    m_driver->BeginFrame(true, true, true);
    const auto texture = Solid(255, 255, 255, c.alpha);
    m_driver->SetTexture(0, texture.get());
    m_driver->SetStencil(kStencilWrite, 0, 7);
    m_driver->SetBlendFactors(1, 0);
    DrawQuad(c.program, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f);
    m_driver->SetStencil(kStencilOff, 0, 0);
    EXPECT_EQ(CentreStencil(), c.kept ? 7 : 0) << c.program << " " << int{c.alpha};
    // The stencil program writes no colour, the other one its texel.
    EXPECT_EQ(Centre(), c.writesColour ? (SPixel{255, 255, 255, c.alpha}) : (SPixel{0, 0, 0, 255}))
        << c.program << " " << int{c.alpha};
  }
}

TEST_F(BuiltInProgramsOnDeviceTest, BWImageShaderDrawsTheGreyWithTheColoursAlpha) {
  const auto red = Solid(255, 0, 0, 255);
  m_driver->SetTexture(0, red.get());
  m_driver->SetBlendFactors(1, 0);
  DrawQuad("BWImageShader", {0.2f, 0.9f, 0.1f, 0.5f}, 0.0f);
  EXPECT_EQ(Centre(), (SPixel{76, 76, 76, 128}));
}

}  // namespace
}  // namespace libvint
