#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/circle_free_shape_gradient_progress_bar.h"
#include "tndpokerlib/controls/circle_progress_bar.h"

namespace {

using tndpokerlib::CCircleFreeShapeGradientProgressBar;
using tndpokerlib::CCircleProgressBar;

// Bars of 200 x 200 at (200, 200) on the stage: the ring picture's band
// runs at about 0.8 of the radius.
class CCircleProgressBarsTest : public controlstest::CControlsTest {
 protected:
  template <class T>
  std::shared_ptr<T> Bar(const char* type, const std::string& keys) {
    return Place<T>(std::string("{type: \"") + type + "\", scaletype: \"fitxy\", " + keys + "}", 200, 200, 200, 200);
  }
  // The pixel on the band at `turn` turns clockwise from 12 o'clock.
  static SPixel OnBand(const platform::gpu::SRgbaImage& frame, float turn) {
    const float r = 100.0f * 0.8f;
    return PixelAt(frame, 300 + static_cast<int32_t>(r * std::sin(turn * 2 * std::numbers::pi_v<float>)),
                   300 - static_cast<int32_t>(r * std::cos(turn * 2 * std::numbers::pi_v<float>)));
  }
  // Whether the band shows at each eighth of the turn (at its middle).
  static std::string Arc(const platform::gpu::SRgbaImage& frame) {
    std::string shown;
    for (int eighth = 0; eighth < 8; ++eighth) shown += IsBlack(OnBand(frame, (eighth + 0.5f) / 8.0f)) ? '.' : '#';
    return shown;
  }
};

TEST_F(CCircleProgressBarsTest, CircleBarShowsTheRingClockwiseFromTwelve) {
  struct SCase {
    float ratio;
    const char* arc;
  };
  const SCase cases[] = {{0.5f, "####...."}, {1.0f, "########"}, {0.25f, "##......"}, {0.004f, "........"}};
  const auto bar = Bar<CCircleProgressBar>("circleprogressbar", "texture: \"controls/ring\"");
  for (const SCase& c : cases) {
    ASSERT_TRUE(bar->SetProgress(c.ratio));
    EXPECT_EQ(Arc(Frame()), c.arc) << c.ratio;
  }
  EXPECT_FALSE(bar->SetRatio(1.5f));
  EXPECT_FALSE(bar->SetRatio(-0.1f));
  EXPECT_FALSE(bar->SetRatio(std::nanf("")));
  EXPECT_FLOAT_EQ(bar->GetRatio(), 0.004f);

  CTndVariant value;
  ASSERT_TRUE(bar->GetProperty("Ratio", value)) << "the read lowers the name";
  EXPECT_FLOAT_EQ(value.ToFloat(), 0.004f);
  CTndVariant half;
  half.SetFloat(0.5f);
  bar->SetProperty("Ratio", half);
  EXPECT_FLOAT_EQ(bar->GetRatio(), 0.004f) << "the write compares exactly";
  bar->SetProperty("ratio", half);
  EXPECT_FLOAT_EQ(bar->GetRatio(), 0.5f);

  EXPECT_FLOAT_EQ(Bar<CCircleProgressBar>("circleprogressbar", "ratio: 1")->GetRatio(), 0.0f) << "an integer ratio";
  EXPECT_FLOAT_EQ(Bar<CCircleProgressBar>("circleprogressbar", "ratio: 1.0")->GetRatio(), 1.0f);
}

TEST_F(CCircleProgressBarsTest, GradientBarSweepsFromItsStartAngle) {
  struct SCase {
    const char* keys;
    const char* arc;
  };
  const SCase cases[] = {
      {"angleStart: 0, angleEnd: 360, ratio: 0.25", "##......"},
      {"angleStart: 360, angleEnd: 0, ratio: 0.25", "......##"},
      {"angleStart: 90, angleEnd: 360, ratio: 0.5", "..###..."},
      {"angleStart: 0, angleEnd: 0, ratio: 1.0", "........"},
      {"angleStart: 0, angleEnd: 360, ratio: 1", "........"},
  };
  for (const SCase& c : cases) {
    const auto bar = Bar<CCircleFreeShapeGradientProgressBar>("circlefreeshapegradientprogressbar",
                                                              std::string("texture: \"controls/ring\", ") + c.keys);
    EXPECT_EQ(Arc(Frame()), c.arc) << c.keys;
    bar->RemoveFromParent();
  }
  // Red at the start turning into the bar's white along the arc.
  const auto bar = Bar<CCircleFreeShapeGradientProgressBar>(
      "circlefreeshapegradientprogressbar",
      "texture: \"controls/ring\", angleStart: 90, angleEnd: 360, ratio: 0.5, colorGradient: 0xFFFF0000");
  const auto frame = Frame();
  Keep(frame, "gradient_bar.png");
  const SPixel start = OnBand(frame, 0.26f);
  const SPixel middle = OnBand(frame, 0.4375f);
  const SPixel end = OnBand(frame, 0.62f);
  EXPECT_TRUE(start.r > 240 && start.g < 40) << "the gradient colour at the start";
  EXPECT_NEAR(middle.g, 128, 12) << "half way blended, also when the start is not 12 o'clock";
  EXPECT_GT(end.g, 230);

  // Without a picture the bar colours the arc of its rectangle.
  const auto bare = Place<CCircleFreeShapeGradientProgressBar>(
      "{type: \"circlefreeshapegradientprogressbar\", angleStart: 0, angleEnd: 360, ratio: 0.5}", 500, 200, 100, 100);
  const auto plain = Frame();
  EXPECT_FALSE(IsBlack(PixelAt(plain, 590, 250)));
  EXPECT_TRUE(IsBlack(PixelAt(plain, 510, 250)));
}

}  // namespace
