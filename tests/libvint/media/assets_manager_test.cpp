#include "libvint/media/assets_manager.h"

#include <gtest/gtest.h>

#include "libvint/render/video_driver_directx10.h"
#include "libvint/render/video_driver_directx11.h"

namespace {

using libvint::CAssetsManager;

TEST(CAssetsManagerTest, TakesTheFirstDriverOnly) {
  CAssetsManager assets;
  libvint::CVideoDriverDirectX11 first;
  libvint::CVideoDriverDirectX10 second;
  EXPECT_FALSE(assets.Initialize(nullptr));
  EXPECT_EQ(assets.GetVideoDriver(), nullptr);
  EXPECT_TRUE(assets.Initialize(&first));
  EXPECT_FALSE(assets.Initialize(&second));
  EXPECT_FALSE(assets.Initialize(&first));
  EXPECT_EQ(assets.GetVideoDriver(), &first);
}

}  // namespace
