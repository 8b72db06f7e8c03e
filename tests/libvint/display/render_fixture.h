#pragma once

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/quad.h"
#include "libvint/display/stage.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/render/pure_colours.h"

// A stage drawn by the software renderer: a window of the given pixel size,
// its driver and render support, and a stage whose own size may differ (its
// projection maps it over the whole window). Frame() renders the stage as
// the window core does and reads the back buffer.
class CStageRenderTest : public CDriverTest {
 protected:
  void TearDown() override {
    m_stage.reset();
    m_support.reset();
    m_driver.reset();
    CDriverTest::TearDown();
  }

  void MakeWindow(int32_t windowWidth, int32_t windowHeight, int32_t stageWidth, int32_t stageHeight) {
    m_driver = MakeDriver(windowWidth, windowHeight);
    m_support = std::make_unique<libvint::CRenderSupport>(m_driver.get());
    m_stage = std::make_shared<libvint::CStage>(nullptr);
    m_stage->SetSize(stageWidth, stageHeight);
  }

  platform::gpu::SRgbaImage Frame() {
    m_driver->BeginFrame(true, true, true);
    m_support->ResetFrame();
    m_stage->Lock();
    m_stage->Render(m_support.get(), 1.0f);
    m_stage->Unlock();
    m_support->FlushBatch();
    return m_driver->GetDevice()->GetBackBuffer().ReadBack();
  }

  std::shared_ptr<libvint::ITexture> Texture(const std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
    return m_driver->CreateTexture(rgba.data(), width, height, 5);
  }

  std::unique_ptr<libvint::CVideoDriverDirectX11> m_driver;
  std::unique_ptr<libvint::CRenderSupport> m_support;
  std::shared_ptr<libvint::CStage> m_stage;
};

// A quad of one colour at (x, y) in its parent.
inline std::shared_ptr<libvint::CQuad> ColouredQuad(int32_t x, int32_t y, int32_t width, int32_t height,
                                                    uint32_t argb) {
  std::shared_ptr<libvint::CQuad> quad = libvint::CQuad::Create();
  quad->SetPosition(x, y);
  quad->SetSize(width, height);
  quad->SetColor(argb);
  return quad;
}

// Whether every pixel of the rectangle (right and bottom exclusive) is `inside`.
inline ::testing::AssertionResult AreaIs(const platform::gpu::SRgbaImage& image, int32_t left, int32_t top,
                                         int32_t right, int32_t bottom, const SPixel& inside) {
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = left; x < right; ++x) {
      const SPixel pixel = PixelAt(image, x, y);
      if (!(pixel == inside)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int{pixel.r} << ", "
                                             << int{pixel.g} << ", " << int{pixel.b} << ", " << int{pixel.a} << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// How many pixels of the image are `colour`.
inline int32_t CountOf(const platform::gpu::SRgbaImage& image, const SPixel& colour) {
  int32_t count = 0;
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) count += PixelAt(image, x, y) == colour ? 1 : 0;
  }
  return count;
}
