#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "libvint/display/quad_multi_color.h"
#include "tests/libvint/display/render_fixture.h"

namespace libvint {
namespace {

// Whether the pixel is within 2 of the colour `from` blended towards `to` by t.
::testing::AssertionResult IsBlend(const SPixel& pixel, const SPixel& from, const SPixel& to, double t) {
  const auto mix = [t](uint8_t a, uint8_t b) { return a + (b - a) * t; };
  const double expected[3] = {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
  const uint8_t got[3] = {pixel.r, pixel.g, pixel.b};
  for (int channel = 0; channel < 3; ++channel) {
    if (std::abs(got[channel] - expected[channel]) > 2.0) {
      return ::testing::AssertionFailure()
             << "(" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ") is not the blend at " << t;
    }
  }
  return ::testing::AssertionSuccess();
}

class QuadMultiColorTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(100, 10, 100, 10);
    m_bar = std::make_shared<CQuadMultiColor>();
    m_bar->SetSize(100, 10);
    m_stage->AddChild(m_bar);
  }

  std::shared_ptr<CQuadMultiColor> m_bar;
};

TEST_F(QuadMultiColorTest, OutsideItsCoreABandRunsHalfwayToItsNeighboursColours) {
  // Red keeps its colour up to 30 and runs out to purple (halfway to blue)
  // at 50; blue runs in from purple there and holds its own from 70.
  m_bar->AddQuad({0, 0, 50, 100}, {0, 0, 30, 0}, 0xFFFF0000);
  m_bar->AddQuad({50, 0, 100, 100}, {70, 0, 100, 0}, 0xFF0000FF);
  const SPixel purple{128, 0, 128, 255};
  const platform::gpu::SRgbaImage frame = Frame();
  EXPECT_TRUE(AreaIs(frame, 0, 0, 30, 10, kRed));
  EXPECT_TRUE(AreaIs(frame, 70, 0, 100, 10, kBlue));
  for (const int32_t x : {30, 37, 44, 49}) {
    EXPECT_TRUE(IsBlend(PixelAt(frame, x, 5), kRed, purple, (x + 0.5 - 30.0) / 20.0)) << x;
  }
  for (const int32_t x : {50, 55, 62, 69}) {
    EXPECT_TRUE(IsBlend(PixelAt(frame, x, 5), purple, kBlue, (x + 0.5 - 50.0) / 20.0)) << x;
  }
}

TEST_F(QuadMultiColorTest, TheCoreIsCutToItsBand) {
  // The middle band's core reaches past both its edges, so it is solid;
  // the outer bands hold their colours towards it.
  m_bar->AddQuad({0, 0, 25, 100}, {0, 0, 25, 0}, 0xFFFF0000);
  m_bar->AddQuad({25, 0, 75, 100}, {10, 0, 90, 0}, 0xFF00FF00);
  m_bar->AddQuad({75, 0, 100, 100}, {75, 0, 100, 0}, 0xFF0000FF);
  const platform::gpu::SRgbaImage frame = Frame();
  EXPECT_TRUE(AreaIs(frame, 0, 0, 25, 10, kRed));
  EXPECT_TRUE(AreaIs(frame, 25, 0, 75, 10, kGreen));
  EXPECT_TRUE(AreaIs(frame, 75, 0, 100, 10, kBlue));
}

TEST_F(QuadMultiColorTest, AnEmptySecondRectangleDrawsTheBandSolid) {
  m_bar->AddQuad({0, 0, 40, 100}, {0, 0, 0, 0}, 0xFFFF0000);
  // The last band has no run-out.
  m_bar->AddQuad({40, 0, 80, 50}, {40, 0, 60, 0}, 0xFF0000FF);
  const platform::gpu::SRgbaImage frame = Frame();
  EXPECT_TRUE(AreaIs(frame, 0, 0, 40, 10, kRed));
  EXPECT_TRUE(AreaIs(frame, 40, 0, 80, 5, kBlue));
  // Nothing is drawn where no band lies.
  EXPECT_TRUE(AreaIs(frame, 40, 5, 100, 10, kBlack));
  EXPECT_TRUE(AreaIs(frame, 80, 0, 100, 5, kBlack));

  m_bar->ClearQuads();
  EXPECT_EQ(CountOf(Frame(), kBlack), 100 * 10);
}

}  // namespace
}  // namespace libvint
