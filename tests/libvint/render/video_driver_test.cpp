#include <gtest/gtest.h>

#include <memory>

#include "libvint/render/video_driver_directx10.h"
#include "libvint/render/video_driver_directx11.h"
#include "libvint/render/video_driver_directx12.h"
#include "tests/libvint/render/fake_video_window.h"

namespace libvint {
namespace {

using platform::gpu::SRect;

std::unique_ptr<CVideoDriverStub> MakeDriver(int32_t type) {
  if (type == kVideoDriverDirectX10) return std::make_unique<CVideoDriverDirectX10>();
  if (type == kVideoDriverDirectX11) return std::make_unique<CVideoDriverDirectX11>();
  return std::make_unique<CVideoDriverDirectX12>();
}

class VideoDriverTest : public CFakeVideoWindowTest {
 protected:
  SFakeVideoWindow m_window{640, 480, 0x5a17, true};
};

TEST_F(VideoDriverTest, EachDriverAnswersItsTypeAndTheDirect3DCapabilities) {
  for (const int32_t type : {kVideoDriverDirectX10, kVideoDriverDirectX11, kVideoDriverDirectX12}) {
    SCOPED_TRACE(type);
    const std::unique_ptr<IVideoDriver> driver = MakeDriver(type);
    EXPECT_EQ(driver->GetType(), type);
    EXPECT_TRUE(driver->MakeCurrent());
    for (const int32_t capability : {0, 1, 3}) EXPECT_TRUE(driver->HasCapability(capability));
    for (const int32_t capability : {-1, 2, 4, kVideoDriverCapabilityPacesPresentation, 6, 1000}) {
      EXPECT_FALSE(driver->HasCapability(capability)) << capability;
    }
  }
}

TEST_F(VideoDriverTest, Direct3D12OnlyRecordsTheWindowAndFails) {
  CVideoDriverDirectX12 driver;
  EXPECT_FALSE(driver.Init(m_window.AsWindow(), nullptr));
  EXPECT_EQ(driver.GetWindow(), m_window.AsWindow());
  EXPECT_EQ(driver.GetNativeHandle(), 0x5a17u);
  EXPECT_EQ(driver.GetDevice(), nullptr);
  EXPECT_FALSE(driver.ResizeBuffers(m_window.AsWindow()));
  EXPECT_TRUE(driver.BeginFrame(true, true, true));
  EXPECT_FALSE(driver.Present());
}

TEST_F(VideoDriverTest, Direct3D11And10CreateASwapChainOfTheClientSize) {
  for (const int32_t type : {kVideoDriverDirectX10, kVideoDriverDirectX11}) {
    SCOPED_TRACE(type);
    const std::unique_ptr<CVideoDriverStub> shared = MakeDriver(type);
    ASSERT_TRUE(shared->Init(m_window.AsWindow(), nullptr));
    const std::unique_ptr<CVideoDriverStub> driver = MakeDriver(type);
    ASSERT_TRUE(driver->Init(m_window.AsWindow(), shared.get()));
    EXPECT_EQ(driver->GetWindow(), m_window.AsWindow());
    EXPECT_EQ(driver->GetNativeHandle(), 0x5a17u);
    ASSERT_NE(driver->GetDevice(), nullptr);
    EXPECT_EQ(driver->GetDevice()->GetRenderTargetRect(), (SRect{0, 0, 640, 480}));
  }
}

TEST_F(VideoDriverTest, InitFailsForAWindowItCannotLearnAbout) {
  CVideoDriverDirectX11 driver;
  EXPECT_FALSE(driver.Init(nullptr, nullptr));

  SFakeVideoWindow silent{640, 480, 1, false};
  EXPECT_FALSE(driver.Init(silent.AsWindow(), nullptr));
  EXPECT_EQ(driver.GetWindow(), nullptr);

  SFakeVideoWindow empty{0, 0, 1, true};
  EXPECT_FALSE(driver.Init(empty.AsWindow(), nullptr));
  EXPECT_EQ(driver.GetDevice(), nullptr);
  EXPECT_FALSE(driver.Present());

  TndSetVideoDriverWindowQuery(nullptr);
  EXPECT_FALSE(driver.Init(m_window.AsWindow(), nullptr));
}

TEST_F(VideoDriverTest, PresentNeedsASwapChainAndCountsFrames) {
  CVideoDriverDirectX11 driver;
  EXPECT_FALSE(driver.Present());
  ASSERT_TRUE(driver.Init(m_window.AsWindow(), nullptr));
  EXPECT_TRUE(driver.Present());
  EXPECT_TRUE(driver.Present());
  EXPECT_EQ(driver.GetDevice()->GetPresentedFrameCount(), 2u);
}

TEST_F(VideoDriverTest, BeginFrameClearsWhatIsAskedToOpaqueBlackFarDepthAndZeroStencil) {
  m_window.clientWidth = 2;
  m_window.clientHeight = 1;
  CVideoDriverDirectX11 driver;
  ASSERT_TRUE(driver.Init(m_window.AsWindow(), nullptr));
  const platform::gpu::CSurface& target = driver.GetDevice()->GetBackBuffer();

  EXPECT_TRUE(driver.BeginFrame(false, true, false));
  EXPECT_EQ(target.GetColourBytes(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(target.GetDepth(), (std::vector<float>{1.0f, 1.0f}));

  EXPECT_TRUE(driver.BeginFrame(true, false, true));
  EXPECT_EQ(target.GetColourBytes(), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 255}));
  EXPECT_EQ(target.GetStencil(), (std::vector<uint8_t>{0, 0}));
}

TEST_F(VideoDriverTest, ResizeBuffersFollowsTheWindowsClientSize) {
  CVideoDriverDirectX10 driver;
  EXPECT_FALSE(driver.ResizeBuffers(m_window.AsWindow()));
  ASSERT_TRUE(driver.Init(m_window.AsWindow(), nullptr));

  m_window.clientWidth = 800;
  m_window.clientHeight = 600;
  EXPECT_TRUE(driver.ResizeBuffers(m_window.AsWindow()));
  EXPECT_EQ(driver.GetDevice()->GetRenderTargetRect(), (SRect{0, 0, 800, 600}));

  // A minimised window has no client area: the swap chain refuses and keeps its buffers.
  m_window.clientWidth = 0;
  m_window.clientHeight = 0;
  EXPECT_FALSE(driver.ResizeBuffers(m_window.AsWindow()));
  EXPECT_EQ(driver.GetDevice()->GetRenderTargetRect(), (SRect{0, 0, 800, 600}));
  EXPECT_FALSE(driver.ResizeBuffers(nullptr));
}

struct SViewportCase {
  const char* name;
  SRect requested;
  bool clamp;
  SRect expected;
};

TEST_F(VideoDriverTest, SetViewportClampsToTheTargetAndIgnoresEmptyRectangles) {
  const SRect initial{10, 20, 110, 220};
  const SViewportCase cases[] = {
      {"inside the target", {0, 0, 320, 240}, true, {0, 0, 320, 240}},
      {"clamped to the target", {-10, -20, 700, 500}, true, {0, 0, 640, 480}},
      {"beyond the target without clamping", {-10, -20, 700, 500}, false, {-10, -20, 700, 500}},
      {"empty is ignored", {50, 50, 50, 90}, false, initial},
      {"inverted is ignored", {90, 50, 40, 90}, true, initial},
      {"empty once clamped is ignored", {700, 0, 900, 100}, true, initial},
  };
  for (const SViewportCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVideoDriverDirectX11 driver;
    ASSERT_TRUE(driver.Init(m_window.AsWindow(), nullptr));
    driver.SetViewport(initial.left, initial.top, initial.right, initial.bottom, false);
    driver.SetViewport(c.requested.left, c.requested.top, c.requested.right, c.requested.bottom,
                       c.clamp);
    EXPECT_EQ(driver.GetDevice()->GetViewport(), c.expected);
  }
}

}  // namespace
}  // namespace libvint
