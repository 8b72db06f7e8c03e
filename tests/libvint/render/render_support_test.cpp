#include "libvint/render/render_support.h"

#include <gtest/gtest.h>

#include "libvint/render/video_driver_directx11.h"

namespace libvint {
namespace {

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

}  // namespace
}  // namespace libvint
