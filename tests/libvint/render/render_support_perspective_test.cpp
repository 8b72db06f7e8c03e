#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/render/pure_colours.h"
#include "tests/libvint/render/turned_stripes.h"

namespace libvint {
namespace {

using platform::gpu::SMatrix4;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 16;
// The quad's plane, before it turns, lies this far in front of the camera.
constexpr float kDistance = 32.0f;
constexpr auto kHalfWidth = static_cast<float>(turned_stripes::kHalfWidth);

// A camera at the origin looking along +z: a point (x, y, z) shows at
// (32 + 32 x / z, 8 + 32 y / z) on the 64 x 16 target, so at z = 32 one
// unit is one pixel.
SMatrix4 Perspective() {
  constexpr float kNear = 1.0f;
  constexpr float kFar = 1000.0f;
  SMatrix4 m{};
  m.registers[0] = {1.0f, 0.0f, 0.0f, 0.0f};
  m.registers[1] = {0.0f, -4.0f, 0.0f, 0.0f};
  m.registers[2] = {0.0f, 0.0f, kFar / (kFar - kNear), 1.0f};
  m.registers[3] = {0.0f, 0.0f, -kNear * kFar / (kFar - kNear), 0.0f};
  return m;
}

// Turned about y by the angle, then pushed kDistance away.
SMatrix4 TurnedAway(double degrees) {
  const auto c = static_cast<float>(std::cos(degrees * std::numbers::pi / 180.0));
  const auto s = static_cast<float>(std::sin(degrees * std::numbers::pi / 180.0));
  SMatrix4 m = SMatrix4::Identity();
  m.registers[0] = {c, 0.0f, -s, 0.0f};
  m.registers[2] = {s, 0.0f, c, 0.0f};
  m.registers[3] = {0.0f, 0.0f, kDistance, 1.0f};
  return m;
}

int32_t CountOfColour(const platform::gpu::SRgbaImage& image, const SPixel& colour) {
  int32_t count = 0;
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) count += PixelAt(image, x, y) == colour ? 1 : 0;
  }
  return count;
}

class RenderSupportPerspectiveTest : public CDriverTest {
 protected:
  void SetUp() override {
    CDriverTest::SetUp();
    m_driver = MakeDriver(kWidth, kHeight);
    m_support = std::make_unique<CRenderSupport>(m_driver.get());
  }

  void TearDown() override {
    m_support.reset();
    m_driver.reset();
    CDriverTest::TearDown();
  }

  std::shared_ptr<ITexture> Stripes() {
    const std::vector<uint8_t> pixels = turned_stripes::Pixels();
    return m_driver->CreateTexture(pixels.data(), 4, 1, 5);
  }

  std::shared_ptr<ITexture> Solid(const SPixel& colour) {
    const uint8_t pixel[4] = {colour.r, colour.g, colour.b, 255};
    return m_driver->CreateTexture(pixel, 1, 1, 5);
  }

  void DrawQuad(float left, float top, float right, float bottom, ITexture* texture) {
    const TRenderQuad quad = TndMakeRenderQuad(left, top, right, bottom);
    m_support->DrawPerspectiveQuads(quad, CRenderSupport::kPerspectiveProgram, texture);
  }

  platform::gpu::SRgbaImage Image() const { return m_driver->GetDevice()->GetBackBuffer().ReadBack(); }

  std::unique_ptr<CVideoDriverDirectX11> m_driver;
  std::unique_ptr<CRenderSupport> m_support;
};

TEST_F(RenderSupportPerspectiveTest, TexturesATurnedQuadInPerspective) {
  constexpr double kAngle = 60.0;
  const std::shared_ptr<ITexture> stripes = Stripes();
  m_support->SetProjectionMatrix(Perspective());
  m_support->SetModelViewMatrix(TurnedAway(kAngle));
  DrawQuad(-kHalfWidth, -4.0f, kHalfWidth, 4.0f, stripes.get());
  EXPECT_EQ(m_support->GetDrawCount(), 1);

  const platform::gpu::SRgbaImage image = Image();
  // Along the middle row each pixel shows the stripe the camera sees there;
  // screen-linear texture coordinates would put the stripe edges a few
  // pixels off, so most of these would fail.
  EXPECT_GE(turned_stripes::CheckRow(image, 8, 27, 45, kAngle, kDistance), 15);
  // The far edge (X = -16) shows near x = 26.4, the near edge (X = 16) near 46.1.
  EXPECT_EQ(PixelAt(image, 25, 8), kBlack);
  EXPECT_EQ(PixelAt(image, 47, 8), kBlack);
}

TEST_F(RenderSupportPerspectiveTest, DrawsAfterWhatWasBatchedAndLeavesTheBatchUsable) {
  const std::shared_ptr<ITexture> red = Solid(kRed);
  const std::shared_ptr<ITexture> green = Solid(kGreen);
  const std::shared_ptr<ITexture> blue = Solid(kBlue);
  m_support->SetOrthographicProjection(0.0f, 0.0f, kWidth, kHeight);
  m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, 32, 16), "ShaderSprite2D", red.get());
  DrawQuad(16, 0, 48, 16, green.get());
  m_support->BatchTexturedQuad(TndMakeRenderQuad(40, 0, 64, 16), "ShaderSprite2D", blue.get());
  m_support->FlushBatch();

  const platform::gpu::SRgbaImage image = Image();
  EXPECT_EQ(PixelAt(image, 8, 8), kRed);
  EXPECT_EQ(PixelAt(image, 20, 8), kGreen);
  EXPECT_EQ(PixelAt(image, 44, 8), kBlue);
  EXPECT_EQ(m_support->GetDrawCount(), 3);
}

TEST_F(RenderSupportPerspectiveTest, RefusesWhatItCannotDraw) {
  const std::shared_ptr<ITexture> green = Solid(kGreen);
  m_support->SetOrthographicProjection(0.0f, 0.0f, kWidth, kHeight);
  const TRenderQuad quad = TndMakeRenderQuad(0, 0, 64, 16);
  m_support->DrawPerspectiveQuads(quad, CRenderSupport::kPerspectiveProgram, nullptr);
  m_support->DrawPerspectiveQuads(quad, "NoSuchProgram", green.get());
  m_support->DrawPerspectiveQuads(std::span(quad).first(3), CRenderSupport::kPerspectiveProgram, green.get());
  EXPECT_EQ(m_support->GetDrawCount(), 0);
  EXPECT_EQ(CountOfColour(Image(), kGreen), 0);
}

TEST_F(RenderSupportPerspectiveTest, ManyQuadsGoInDrawsOfTheirLimit) {
  const std::shared_ptr<ITexture> green = Solid(kGreen);
  m_support->SetOrthographicProjection(0.0f, 0.0f, kWidth, kHeight);
  // One one-pixel quad per pixel of the top row and the next, 128 in all.
  std::vector<SRenderVertex> vertices;
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const TRenderQuad quad = TndMakeRenderQuad(static_cast<float>(x), static_cast<float>(y),
                                                 static_cast<float>(x + 1), static_cast<float>(y + 1));
      vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
  }
  m_support->DrawPerspectiveQuads(vertices, CRenderSupport::kPerspectiveProgram, green.get());
  EXPECT_EQ(m_support->GetDrawCount(), 128 / CRenderSupport::kMaxPerspectiveQuads);
  EXPECT_EQ(CountOfColour(Image(), kGreen), 128);
}

TEST_F(RenderSupportPerspectiveTest, TheBatchAppliesTheViewMatrixAndRenderTexturesSetItAside) {
  const std::shared_ptr<ITexture> green = Solid(kGreen);
  m_support->SetOrthographicProjection(0.0f, 0.0f, kWidth, kHeight);
  SMatrix4 view = SMatrix4::Identity();
  view.registers[3] = {32.0f, 0.0f, 0.0f, 1.0f};
  m_support->SetViewMatrix(view);
  m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, 8, 16), "ShaderSprite2D", green.get());
  m_support->FlushBatch();
  platform::gpu::SRgbaImage image = Image();
  EXPECT_EQ(PixelAt(image, 4, 8), kBlack);
  EXPECT_EQ(PixelAt(image, 36, 8), kGreen);

  // Inside a render texture the view is the identity, and it comes back after.
  const std::shared_ptr<ITexture> target = m_driver->CreateRenderTexture(8, 8, false);
  ASSERT_TRUE(m_support->BeginRenderToTexture(target.get(), true));
  EXPECT_EQ(m_support->GetViewMatrix(), SMatrix4::Identity());
  m_support->EndRenderToTexture();
  EXPECT_EQ(m_support->GetViewMatrix(), view);
}

}  // namespace
}  // namespace libvint
