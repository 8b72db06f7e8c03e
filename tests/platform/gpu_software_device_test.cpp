#include <gtest/gtest.h>

#include <limits>

#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/software_device.h"
#include "tests/platform/gpu_draw_fixture.h"

namespace platform::gpu {
namespace {

std::vector<uint8_t> Repeat(std::initializer_list<uint8_t> rgba, size_t texels) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < texels; ++i) bytes.insert(bytes.end(), rgba);
  return bytes;
}

TEST(GpuSurface, RefusesSidesOutsideTheDeviceLimitsAndKeepsItsPlanes) {
  CSurface surface;
  ASSERT_TRUE(surface.Resize(3, 2));
  EXPECT_EQ(surface.GetColourBytes().size(), 3u * 2u * 4u);
  EXPECT_EQ(surface.GetDepth().size(), 6u);
  EXPECT_EQ(surface.GetStencil().size(), 6u);

  const std::pair<int32_t, int32_t> refused[] = {
      {0, 2}, {3, 0}, {-1, 2}, {CSurface::kMaxSide + 1, 2}, {3, std::numeric_limits<int32_t>::max()}};
  for (const auto& [width, height] : refused) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    EXPECT_FALSE(surface.Resize(width, height));
    EXPECT_EQ(surface.GetWidth(), 3);
    EXPECT_EQ(surface.GetHeight(), 2);
    EXPECT_EQ(surface.GetColourBytes().size(), 24u);
  }
  EXPECT_TRUE(surface.Resize(CSurface::kMaxSide, 1));
}

TEST(GpuSurface, ClearsEachPlaneOnItsOwn) {
  CSurface surface;
  ASSERT_TRUE(surface.Resize(2, 2));
  surface.ClearColour({2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f});
  EXPECT_EQ(surface.GetColourBytes(), Repeat({255, 0, 0, 128}, 4));
  EXPECT_EQ(surface.GetDepth(), std::vector<float>(4, 0.0f));

  surface.ClearDepth(1.0f);
  surface.ClearStencil(7);
  EXPECT_EQ(surface.GetDepth(), std::vector<float>(4, 1.0f));
  EXPECT_EQ(surface.GetStencil(), std::vector<uint8_t>(4, 7));
  EXPECT_EQ(surface.GetColourBytes(), Repeat({255, 0, 0, 128}, 4));
}

// Clears of the depth and stencil planes are kept until the planes are used:
// the last one counts, a resize drops it, and draws see it.
TEST(GpuSurface, APendingClearIsWhatTheNextReadOrDrawSees) {
  CSurface surface;
  ASSERT_TRUE(surface.Resize(2, 2));
  surface.ClearDepth(0.25f);
  surface.ClearStencil(3);
  surface.ClearDepth(0.75f);
  EXPECT_EQ(surface.GetDepth(), std::vector<float>(4, 0.75f));
  EXPECT_EQ(surface.GetStencil(), std::vector<uint8_t>(4, 3));
  surface.GetDepthData()[1] = 0.5f;
  EXPECT_EQ(surface.GetDepth(), (std::vector<float>{0.75f, 0.5f, 0.75f, 0.75f}));
  surface.ClearStencil(9);
  ASSERT_TRUE(surface.Resize(3, 1));
  EXPECT_EQ(surface.GetDepth(), std::vector<float>(3, 0.0f));
  EXPECT_EQ(surface.GetStencil(), std::vector<uint8_t>(3, 0));

  // A depth-tested draw after a clear to 0.2: a quad at 0.5 stays behind it; after a clear to 1 it is drawn.
  CSoftwareDevice device;
  ASSERT_TRUE(device.CreateSwapChain(4, 2));
  device.SetProgram(&ProbeProgram());
  device.SetDepthStencilState({true, true, EStencilMode::Off, 0, 0});
  const SFloat4 red{1, 0, 0, 1};
  const std::vector<SProbeVertex> quad = {{{-1, -1, 0.5f, 1}, red}, {{-1, 1, 0.5f, 1}, red}, {{1, 1, 0.5f, 1}, red},
                                          {{-1, -1, 0.5f, 1}, red}, {{1, 1, 0.5f, 1}, red},  {{1, -1, 0.5f, 1}, red}};
  for (const float clear : {0.2f, 1.0f}) {
    SCOPED_TRACE(clear);
    CSurface& target = device.GetBackBuffer();
    target.ClearColour({0, 0, 0, 1});
    target.ClearDepth(clear);
    device.SetVertexBuffer(quad.data(), quad.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
    device.DrawTriangles(0, 6);
    EXPECT_EQ(target.GetColourBytes()[0], clear < 0.5f ? 0 : 255);
    EXPECT_EQ(target.GetDepth(), std::vector<float>(8, clear < 0.5f ? clear : 0.5f));
  }
}

// A plane takes memory only once a read or a draw uses it, and a resize
// lets them all go again.
TEST(GpuSurface, HoldsEachPlaneOnlyOnceUsed) {
  CSurface surface;
  ASSERT_TRUE(surface.Resize(4, 3));
  constexpr size_t kColour = 4 * 3 * 4;
  EXPECT_EQ(surface.GetPlaneBytes(), 0u);
  EXPECT_EQ(surface.GetColourBytes(), std::vector<uint8_t>(kColour, 0));
  EXPECT_EQ(surface.GetPlaneBytes(), kColour);
  surface.ClearColour({1, 0, 0, 1});
  surface.ClearDepth(0.5f);
  surface.ClearStencil(2);
  EXPECT_EQ(surface.GetPlaneBytes(), kColour);
  EXPECT_EQ(surface.GetStencil(), std::vector<uint8_t>(12, 2));
  EXPECT_EQ(surface.GetPlaneBytes(), kColour + 12);
  EXPECT_EQ(surface.GetDepth(), std::vector<float>(12, 0.5f));
  EXPECT_EQ(surface.GetPlaneBytes(), kColour + 12 + 12 * sizeof(float));
  ASSERT_TRUE(surface.Resize(2, 2));
  EXPECT_EQ(surface.GetPlaneBytes(), 0u);
  surface.ClearColour({0, 0, 1, 1});
  EXPECT_EQ(surface.GetColourBytes(), Repeat({0, 0, 255, 255}, 4));
  EXPECT_EQ(surface.GetPlaneBytes(), 16u);

  // A 2D frame presented: the swap chain's one buffer holds its colour
  // only, shown in place (no second buffer); a depth-tested draw adds the
  // depth plane, not a stencil plane.
  CSoftwareDevice device;
  ASSERT_TRUE(device.CreateSwapChain(4, 2));
  EXPECT_EQ(&device.GetFrontBuffer(), &device.GetBackBuffer());
  EXPECT_EQ(device.GetBackBuffer().GetPlaneBytes(), 0u);
  device.SetProgram(&ProbeProgram());
  const SFloat4 red{1, 0, 0, 1};
  const std::vector<SProbeVertex> quad = {{{-1, -1, 0.5f, 1}, red}, {{-1, 1, 0.5f, 1}, red}, {{1, 1, 0.5f, 1}, red},
                                          {{-1, -1, 0.5f, 1}, red}, {{1, 1, 0.5f, 1}, red},  {{1, -1, 0.5f, 1}, red}};
  device.SetVertexBuffer(quad.data(), quad.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
  device.GetBackBuffer().ClearColour({0, 0, 0, 1});
  device.GetBackBuffer().ClearDepth(1.0f);
  device.DrawTriangles(0, 6);
  ASSERT_TRUE(device.Present());
  EXPECT_EQ(device.GetFrontBuffer().GetColourBytes(), Repeat({255, 0, 0, 255}, 8));
  EXPECT_EQ(device.GetFrontBuffer().GetPlaneBytes(), 32u);
  device.SetDepthStencilState({true, true, EStencilMode::Off, 0, 0});
  device.GetBackBuffer().ClearDepth(1.0f);
  device.DrawTriangles(0, 6);
  EXPECT_EQ(device.GetBackBuffer().GetPlaneBytes(), 32u + 8 * sizeof(float));
  EXPECT_EQ(device.GetBackBuffer().GetColourBytes(), Repeat({255, 0, 0, 255}, 8));
  EXPECT_EQ(device.GetBackBuffer().GetDepth(), std::vector<float>(8, 0.5f));
}

TEST(GpuSoftwareDevice, HasNothingToDrawOrPresentBeforeTheSwapChain) {
  CSoftwareDevice device;
  EXPECT_FALSE(device.HasSwapChain());
  EXPECT_FALSE(device.Present());
  EXPECT_FALSE(device.ResizeSwapChain(4, 4));
  EXPECT_TRUE(device.GetRenderTargetRect().IsEmpty());
  EXPECT_FALSE(device.CreateSwapChain(0, 4));
  EXPECT_FALSE(device.HasSwapChain());
}

TEST(GpuSoftwareDevice, PresentShowsTheBackBufferAndCountsFrames) {
  CSoftwareDevice device;
  ASSERT_TRUE(device.CreateSwapChain(2, 1));
  EXPECT_EQ(device.GetRenderTargetRect(), (SRect{0, 0, 2, 1}));

  device.GetBackBuffer().ClearColour({1.0f, 0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(device.Present());
  EXPECT_EQ(device.GetFrontBuffer().GetColourBytes(), Repeat({255, 0, 0, 255}, 2));

  device.GetBackBuffer().ClearColour({0.0f, 0.0f, 1.0f, 1.0f});
  ASSERT_TRUE(device.Present());
  EXPECT_EQ(device.GetFrontBuffer().GetColourBytes(), Repeat({0, 0, 255, 255}, 2));
  EXPECT_EQ(device.GetPresentedFrameCount(), 2u);
}

TEST(GpuSoftwareDevice, ResizeKeepsTheBuffersWhenTheSizeIsRefused) {
  CSoftwareDevice device;
  ASSERT_TRUE(device.CreateSwapChain(2, 2));
  EXPECT_FALSE(device.ResizeSwapChain(0, 0));
  EXPECT_EQ(device.GetRenderTargetRect(), (SRect{0, 0, 2, 2}));

  ASSERT_TRUE(device.ResizeSwapChain(5, 3));
  EXPECT_EQ(device.GetRenderTargetRect(), (SRect{0, 0, 5, 3}));
  EXPECT_EQ(device.GetFrontBuffer().GetWidth(), 5);
  EXPECT_EQ(device.GetFrontBuffer().GetHeight(), 3);
}

class GpuRenderTarget : public CGpuDrawTest {};

TEST_F(GpuRenderTarget, DrawsOffScreenAndTheResultCanBeSampledAsATexture) {
  MakeTarget(4, 4);
  CSurface offScreen;
  ASSERT_TRUE(offScreen.Resize(2, 2));
  m_device.SetRenderTarget(&offScreen);
  EXPECT_EQ(m_device.GetRenderTargetRect(), (SRect{0, 0, 2, 2}));
  // Left column red, right column blue, through a probe quad over the whole target.
  const SFloat4 red{1, 0, 0, 1};
  const SFloat4 blue{0, 0, 1, 1};
  DrawProbe({{{-1, -1, 0, 1}, red},
             {{-1, 1, 0, 1}, red},
             {{0, 1, 0, 1}, red},
             {{-1, -1, 0, 1}, red},
             {{0, 1, 0, 1}, red},
             {{0, -1, 0, 1}, red},
             {{0, -1, 0, 1}, blue},
             {{0, 1, 0, 1}, blue},
             {{1, 1, 0, 1}, blue},
             {{0, -1, 0, 1}, blue},
             {{1, 1, 0, 1}, blue},
             {{1, -1, 0, 1}, blue}});
  EXPECT_EQ(m_device.GetBackBuffer().GetColourBytes(), std::vector<uint8_t>(64, 0));
  EXPECT_EQ(offScreen.GetColourBytes(),
            (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255}));

  // Back to the back buffer: the off-screen picture stretched over it, nearest.
  const auto texture = CTexture::Create(2, 2, ETextureFormat::RGBA8, nullptr);
  ASSERT_TRUE(texture->CopyFrom(offScreen));
  m_device.SetRenderTarget(nullptr);
  EXPECT_EQ(m_device.GetRenderTargetRect(), (SRect{0, 0, 4, 4}));
  m_device.SetTexture(0, texture);
  m_device.SetSampler(0, {ETextureFilter::Nearest});
  const SFloat4 white{1, 1, 1, 1};
  const SSpriteVertex quad[4] = {{{-1, -1, 0}, white, {0, 1}, 0},
                                 {{1, -1, 0}, white, {1, 1}, 0},
                                 {{-1, 1, 0}, white, {0, 0}, 0},
                                 {{1, 1, 0}, white, {1, 0}, 0}};
  const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
  m_device.SetProgram(CCpuProgramTable::GetInstance().Find("ShaderSprite2D"));
  m_device.SetVertexBuffer(quad, sizeof(quad), sizeof(SSpriteVertex));
  m_device.SetIndexBuffer(indices, 6);
  m_device.DrawIndexedTriangles(6);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(Pixel(x, y),
                x < 2 ? (std::array<uint8_t, 4>{255, 0, 0, 255}) : (std::array<uint8_t, 4>{0, 0, 255, 255}))
          << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace platform::gpu
