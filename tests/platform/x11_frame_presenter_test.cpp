#include "platform/x11_frame_presenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "platform/gpu/software_device.h"
#include "platform/x11_window_system.h"
#include "tests/platform/gpu_draw_fixture.h"
#include "tests/support/xvfb.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using platform::CX11FramePresenter;
using platform::CX11WindowSystem;
using platform::WindowId;
using platform::gpu::SFloat4;
using platform::gpu::SRgbaImage;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// A frame of the software renderer: a clear colour under two triangles
// whose corners blend red, green, blue and white across the window.
SRgbaImage RenderFrame() {
  platform::gpu::CSoftwareDevice device;
  EXPECT_TRUE(device.CreateSwapChain(kWidth, kHeight));
  device.GetBackBuffer().ClearColour({0.1f, 0.2f, 0.3f, 1.0f});
  const auto at = [](float x, float y) { return SFloat4{x / kWidth * 2 - 1, 1 - y / kHeight * 2, 0, 1}; };
  const std::vector<SProbeVertex> vertices = {
      {at(2, 2), {1, 0, 0, 1}},  {at(60, 4), {0, 1, 0, 1}},  {at(6, 44), {0, 0, 1, 1}},
      {at(60, 4), {0, 1, 0, 1}}, {at(62, 46), {1, 1, 1, 1}}, {at(6, 44), {0, 0, 1, 1}},
  };
  device.SetProgram(&ProbeProgram());
  device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
  device.DrawTriangles(0, static_cast<uint32_t>(vertices.size()));
  EXPECT_TRUE(device.Present());
  return device.GetFrontBuffer().ReadBack();
}

// A frame of one colour.
SRgbaImage Solid(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue) {
  SRgbaImage frame{width, height, {}};
  for (int32_t i = 0; i < width * height; ++i) frame.pixels.insert(frame.pixels.end(), {red, green, blue, 255});
  return frame;
}

// A frame whose every pixel differs from its neighbours, so that a row or
// column out of place shows.
SRgbaImage Gradient(int32_t width, int32_t height) {
  SRgbaImage frame{width, height, {}};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      frame.pixels.insert(frame.pixels.end(), {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5),
                                               static_cast<uint8_t>(x + 7 * y), 255});
    }
  }
  return frame;
}

class X11FramePresenterTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    m_xvfb = GetParam() ? std::make_unique<CXvfb>()
                        : std::make_unique<CXvfb>(std::vector<std::string>{"-extension", "MIT-SHM"});
    if (!m_xvfb->Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 back-end: " << m_xvfb->Failure();
    m_peer = XOpenDisplay(m_xvfb->Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_system = CX11WindowSystem::Connect(m_xvfb->Name().c_str());
    ASSERT_NE(m_system, nullptr);
    m_window = m_system->Open(
        {.titleUtf8 = "frame", .x = 40, .y = 30, .outerWidth = kWidth + 16, .outerHeight = kHeight + 39});
    m_system->SetVisible(m_window, true);
    platform::SEvent event;
    while (m_system->TakeEvent(event)) {
    }
  }

  void TearDown() override {
    m_system.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  // Pixels of the client area that differ from the frame (black where the
  // frame does not reach); the first few are reported.
  int Mismatches(const SRgbaImage& frame) {
    XImage* image = XGetImage(m_peer, m_system->NativeWindow(m_window), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    int mismatches = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        uint8_t want[3] = {0, 0, 0};
        if (x < frame.width && y < frame.height) {
          const uint8_t* source = &frame.pixels[static_cast<size_t>(y * frame.width + x) * 4];
          want[0] = source[0];
          want[1] = source[1];
          want[2] = source[2];
        }
        const unsigned long pixel = XGetPixel(image, x, y);
        const bool same = ((pixel & image->red_mask) >> 16) == want[0] &&
                          ((pixel & image->green_mask) >> 8) == want[1] && (pixel & image->blue_mask) == want[2];
        if (!same && ++mismatches <= 3) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel;
      }
    }
    XDestroyImage(image);
    return mismatches;
  }

  // Presents from another thread, as the window's render thread does.
  bool PresentFromRenderThread(const SRgbaImage& frame) {
    bool presented = false;
    std::thread renderer(
        [&] { presented = m_system->PresentFrame(m_window, frame.width, frame.height, frame.pixels, std::nullopt); });
    renderer.join();
    return presented;
  }

  std::unique_ptr<CXvfb> m_xvfb;
  Display* m_peer = nullptr;
  std::unique_ptr<CX11WindowSystem> m_system;
  WindowId m_window = 0;
};

TEST_P(X11FramePresenterTest, ScreenshotOfTheWindowIsTheRenderersFramePixelForPixel) {
  const SRgbaImage frame = RenderFrame();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_TRUE(PresentFromRenderThread(frame));
  EXPECT_EQ(Mismatches(frame), 0);

  // A smaller frame after a larger one leaves nothing of the larger; a
  // larger one shows its top-left part.
  const SRgbaImage frames[] = {Solid(20, 10, 200, 100, 50), Gradient(kWidth + 13, kHeight + 5),
                               Gradient(kWidth - 1, kHeight), Gradient(1, 1), Gradient(kWidth, kHeight)};
  for (const SRgbaImage& next : frames) {
    SCOPED_TRACE(std::to_string(next.width) + "x" + std::to_string(next.height));
    ASSERT_TRUE(PresentFromRenderThread(next));
    EXPECT_EQ(Mismatches(next), 0);
  }
}

TEST_P(X11FramePresenterTest, UsesSharedMemoryOnlyWhereTheServerOffersIt) {
  auto presenter = CX11FramePresenter::Connect(m_xvfb->Name().c_str());
  ASSERT_NE(presenter, nullptr);
  const unsigned long xid = m_system->NativeWindow(m_window);
  const SRgbaImage frame = Solid(kWidth, kHeight, 9, 8, 7);
  ASSERT_TRUE(presenter->Present(xid, {kWidth, kHeight}, kWidth, kHeight, frame.pixels, std::nullopt));
  EXPECT_EQ(presenter->UsesSharedMemory(), GetParam());
  EXPECT_EQ(Mismatches(frame), 0);

  // The segment grows with the client area.
  const SRgbaImage large = Solid(300, 200, 1, 2, 3);
  EXPECT_TRUE(presenter->Present(xid, {300, 200}, 300, 200, large.pixels, std::nullopt));
  EXPECT_EQ(presenter->UsesSharedMemory(), GetParam());
}

// The frame with the rectangle painted one colour.
SRgbaImage Painted(SRgbaImage frame, const platform::SRect& area, uint8_t red, uint8_t green, uint8_t blue) {
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      uint8_t* pixel = &frame.pixels[static_cast<size_t>(y * frame.width + x) * 4];
      pixel[0] = red;
      pixel[1] = green;
      pixel[2] = blue;
    }
  }
  return frame;
}

// With shared memory only the change travels while the segment holds the
// window's last frame; after another window's frame, or without shared
// memory, the frame is sent whole, whatever it says changed.
TEST_P(X11FramePresenterTest, AFrameSendsOnlyItsChangeOverTheWindowsLastFrameAndOtherwiseWhole) {
  auto presenter = CX11FramePresenter::Connect(m_xvfb->Name().c_str());
  ASSERT_NE(presenter, nullptr);
  const bool shared = GetParam();
  const unsigned long xid = m_system->NativeWindow(m_window);
  const platform::SSize client{kWidth, kHeight};
  const SRgbaImage first = Gradient(kWidth, kHeight);
  ASSERT_TRUE(presenter->Present(xid, client, kWidth, kHeight, first.pixels, std::nullopt));
  const platform::SRect part{10, 5, 30, 20};
  const SRgbaImage second = Painted(first, part, 250, 10, 10);
  ASSERT_TRUE(presenter->Present(xid, client, kWidth, kHeight, second.pixels, part));
  EXPECT_EQ(Mismatches(second), 0);

  // A frame that differs outside what it says changed shows whether only the part was sent.
  const SRgbaImage third = Painted(Solid(kWidth, kHeight, 0, 90, 0), part, 10, 10, 250);
  ASSERT_TRUE(presenter->Present(xid, client, kWidth, kHeight, third.pixels, part));
  EXPECT_EQ(Mismatches(shared ? Painted(second, part, 10, 10, 250) : third), 0);

  // Another window's frame takes the segment over.
  const WindowId other =
      m_system->Open({.titleUtf8 = "other", .x = 200, .y = 30, .outerWidth = 100, .outerHeight = 90});
  m_system->SetVisible(other, true);
  const SRgbaImage elsewhere = Solid(kWidth, kHeight, 1, 2, 3);
  ASSERT_TRUE(
      presenter->Present(m_system->NativeWindow(other), client, kWidth, kHeight, elsewhere.pixels, std::nullopt));
  const SRgbaImage fourth = Gradient(kWidth, kHeight);
  ASSERT_TRUE(presenter->Present(xid, client, kWidth, kHeight, fourth.pixels, part));
  EXPECT_EQ(Mismatches(fourth), 0) << "sent whole after another window's frame";

  // A change reaching past the frame is cut at its edges; a frame of another size is sent whole.
  const SRgbaImage fifth = Solid(kWidth, kHeight, 77, 66, 55);
  ASSERT_TRUE(
      presenter->Present(xid, client, kWidth, kHeight, fifth.pixels, platform::SRect{-5, -5, kWidth + 9, kHeight + 9}));
  EXPECT_EQ(Mismatches(fifth), 0);
  const SRgbaImage smaller = Solid(kWidth - 8, kHeight - 4, 5, 6, 7);
  ASSERT_TRUE(presenter->Present(xid, client, smaller.width, smaller.height, smaller.pixels, part));
  EXPECT_EQ(Mismatches(smaller), 0) << "the rest of the window black";
}

TEST_P(X11FramePresenterTest, FrameForAWindowThatIsGoneFailsWithoutEndingTheProgram) {
  auto presenter = CX11FramePresenter::Connect(m_xvfb->Name().c_str());
  const unsigned long xid = m_system->NativeWindow(m_window);
  ASSERT_TRUE(m_system->Close(m_window));
  const SRgbaImage frame = Solid(kWidth, kHeight, 9, 8, 7);
  EXPECT_FALSE(presenter->Present(xid, {kWidth, kHeight}, kWidth, kHeight, frame.pixels, std::nullopt));
  EXPECT_FALSE(presenter->Present(xid, {kWidth, kHeight}, kWidth, kHeight - 1, frame.pixels, std::nullopt))
      << "size mismatch";
  EXPECT_FALSE(m_system->PresentFrame(m_window, kWidth, kHeight, frame.pixels, std::nullopt)) << "unknown window";
}

INSTANTIATE_TEST_SUITE_P(Servers, X11FramePresenterTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithSharedMemory" : "WithoutSharedMemory";
                         });

}  // namespace
