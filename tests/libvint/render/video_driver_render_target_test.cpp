#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "libvint/render/driver_texture.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/render/driver_test_support.h"

namespace libvint {
namespace {

class VideoDriverRenderTargetTest : public CDriverTest {};

std::array<int32_t, 4> ViewportOf(const IVideoDriver& driver) {
  std::array<int32_t, 4> viewport{};
  driver.GetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return viewport;
}

TEST_F(VideoDriverRenderTargetTest, OnlyRenderTexturesBecomeTargets) {
  CVideoDriverDirectX11 uninitialised;
  EXPECT_FALSE(uninitialised.CreateRenderTexture(4, 4, false));
  EXPECT_FALSE(uninitialised.SetRenderTarget(nullptr));

  auto driver = MakeDriver(8, 6);
  const uint8_t pixel[4] = {1, 2, 3, 4};
  const auto plain = driver->CreateTexture(pixel, 1, 1, 5);
  EXPECT_FALSE(driver->SetRenderTarget(plain.get()));
  EXPECT_EQ(driver->GetRenderTarget(), nullptr);
  EXPECT_FALSE(driver->CreateRenderTexture(0, 4, false));

  const auto target = driver->CreateRenderTexture(3, 2, false);
  ASSERT_TRUE(target);
  int32_t width = 0;
  int32_t height = 0;
  target->GetSize(width, height);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(target->GetPixelFormat(), 5u);
}

TEST_F(VideoDriverRenderTargetTest, ATargetTakesTheViewportAndGivesBackTheWindows) {
  auto driver = MakeDriver(8, 6);
  driver->SetViewport(1, 1, 5, 5, false);
  const auto target = driver->CreateRenderTexture(3, 2, false);
  ASSERT_TRUE(driver->SetRenderTarget(target.get()));
  EXPECT_EQ(driver->GetRenderTarget(), target.get());
  EXPECT_EQ(ViewportOf(*driver), (std::array<int32_t, 4>{0, 0, 3, 2}));

  // Cleared to a colour and sampled once the window's buffer is the target again.
  driver->ClearRenderTarget(1.0f, 0.0f, 0.0f, 1.0f);
  ASSERT_TRUE(driver->SetRenderTarget(nullptr));
  EXPECT_EQ(ViewportOf(*driver), (std::array<int32_t, 4>{1, 1, 5, 5}));
  const auto* base = dynamic_cast<const CDriverTexture*>(target.get());
  ASSERT_TRUE(base);
  EXPECT_EQ(PixelAt(base->GetDeviceTexture()->ReadBack(), 2, 1), (SPixel{255, 0, 0, 255}));
  // The window's buffer was left alone.
  EXPECT_EQ(PixelAt(driver->GetDevice()->GetBackBuffer().ReadBack(), 2, 1), (SPixel{0, 0, 0, 255}));
}

TEST_F(VideoDriverRenderTargetTest, UnknownStencilModesChangeNothing) {
  auto driver = MakeDriver(2, 2);
  driver->SetStencil(kStencilTestEqual, 3, 0);
  driver->SetStencil(9, 1, 1);
  const auto& state = driver->GetDevice()->GetDepthStencilState();
  EXPECT_EQ(state.stencil, platform::gpu::EStencilMode::TestEqual);
  EXPECT_EQ(state.stencilReference, 3);
}

}  // namespace
}  // namespace libvint
