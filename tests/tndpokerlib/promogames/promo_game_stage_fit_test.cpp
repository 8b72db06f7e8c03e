#include "tndpokerlib/promogames/promo_game_stage_fit.h"

#include <gtest/gtest.h>

#include "tests/tndpokerlib/parse_json.h"

using tndpokerlib::CTndPromoGameStageFit;
using tndpokerlib::testing::ParseJson;

namespace {

struct SFitCase {
  int32_t width;
  int32_t height;
  bool laidOut;
  int32_t stageWidth;
  int32_t stageHeight;
  float scale;
};

libvint::SRect Window(int32_t width, int32_t height) { return {0, 0, width, height}; }

void ExpectFits(const SFitCase& c, const CTndPromoGameStageFit::SFit& fit) {
  SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
  EXPECT_EQ(fit.laidOut, c.laidOut);
  if (!c.laidOut) return;
  EXPECT_EQ(fit.width, c.stageWidth);
  EXPECT_EQ(fit.height, c.stageHeight);
  EXPECT_FLOAT_EQ(fit.scale, c.scale);
}

}  // namespace

TEST(PromoGameStageFitTest, LandscapeFollowsTheWindowRatioWithinTheDesignedRange) {
  const SFitCase cases[] = {
      {1920, 1080, true, 2048, 1152, 0.75f},      // the designed 16:9
      {2560, 1080, true, 2560, 1152, 1.0f},       // wider than 20:9
      {1440, 1080, true, 2048, 1536, 0.5625f},    // 4:3, the narrowest
      {2400, 1080, true, 2560, 1152, 0.9375f},    // 20:9, the widest
      {2160, 1080, true, 2304, 1152, 0.84375f},   // half-way between 16:9 and 20:9
      {1600, 1080, true, 2048, 1382, 0.625f},     // between 4:3 and 16:9: height follows
      {1000, 1080, true, 2048, 1536, 0.390625f},  // narrower than 4:3
      {1920, 0, false, 0, 0, 1.0f},               // minimised
      {0, 1080, false, 0, 0, 1.0f},
  };
  for (const SFitCase& c : cases) {
    ExpectFits(
        c, CTndPromoGameStageFit::FitLandscape(Window(c.width, c.height), CTndPromoGameStageFit::DefaultLandscape()));
  }
}

TEST(PromoGameStageFitTest, PortraitFollowsTheWindowRatioWithinTheDesignedRange) {
  const SFitCase cases[] = {
      {1080, 1920, true, 1152, 2048, 0.75f},                                                // the designed 9:16
      {1080, 2400, true, 1152, 2560, 0.9375f},                                              // 0.45, the narrowest
      {1080, 1000, true, 1536, 2048, 0.390625f}, {1500, 2000, true, 1536, 2048, 0.78125f},  // 0.75, the widest
      {1200, 1920, true, 1280, 2048, 0.75f},  // between 9:16 and 0.75: width follows
      {1000, 3000, true, 1152, 2560, 1.171875f}, {-5, 100, false, 0, 0, 1.0f},
  };
  for (const SFitCase& c : cases) {
    ExpectFits(c,
               CTndPromoGameStageFit::FitPortrait(Window(c.width, c.height), CTndPromoGameStageFit::DefaultPortrait()));
  }
}

TEST(PromoGameStageFitTest, EqualRatiosTakeTheDesignedSizeWithoutDividingByZero) {
  CTndPromoGameStageFit::SValues landscape = CTndPromoGameStageFit::DefaultLandscape();
  landscape.maxRatio = landscape.designedRatio;
  ExpectFits({1920, 1080, true, 2048, 1152, 0.75f}, CTndPromoGameStageFit::FitLandscape(Window(1920, 1080), landscape));
  CTndPromoGameStageFit::SValues portrait = CTndPromoGameStageFit::DefaultPortrait();
  portrait.minRatio = portrait.designedRatio;
  ExpectFits({1080, 1920, true, 1152, 2048, 0.75f}, CTndPromoGameStageFit::FitPortrait(Window(1080, 1920), portrait));
}

TEST(PromoGameStageFitTest, ComplianceBarMovesTheViewportTopByItsShareOfTheWindow) {
  struct SCase {
    libvint::SRect viewport;
    int32_t windowHeight;
    float fraction;
    int32_t top;
  };
  const SCase cases[] = {
      {{0, 0, 1600, 1000}, 1000, 0.05f, 50},
      {{0, 20, 1600, 1000}, 1000, 0.05f, 70},  // a fitted viewport keeps its own top
      {{0, 0, 1600, 1000}, 999, 0.05f, 49},    // truncated
      {{0, 0, 1600, 1000}, 1000, 0.0f, 0},
      {{0, 0, 1600, 1000}, 1000, 1.5f, 0},  // no share of a window
      {{0, 0, 1600, 0}, 1000, 0.05f, 0},    // nothing to inset
  };
  for (const SCase& c : cases) {
    const libvint::SRect inset = CTndPromoGameStageFit::InsetBelowComplianceBar(c.viewport, c.windowHeight, c.fraction);
    EXPECT_EQ(inset.top, c.top) << c.windowHeight << " " << c.fraction;
    EXPECT_EQ(inset.bottom, c.viewport.bottom);
    EXPECT_EQ(inset.left, c.viewport.left);
  }
}

TEST(PromoGameStageFitTest, MinimumLandscapeRatioComesOnlyFromAPairOfPositiveNumbers) {
  struct SCase {
    const char* json;
    bool read;
    double ratio;
  };
  const SCase cases[] = {
      {R"({"designedViewportVars": {"minSupportedAspectRatioGameStageLandscape": [3, 2]}})", true, 1.5},
      {R"({"designedViewportVars": {"minSupportedAspectRatioGameStageLandscape": [5.0, 4]}})", true, 1.25},
      {R"({"designedViewportVars": {"minSupportedAspectRatioGameStageLandscape": [3, 0]}})", false, 0},
      {R"({"designedViewportVars": {"minSupportedAspectRatioGameStageLandscape": [-3, 2]}})", false, 0},
      {R"({"designedViewportVars": {"minSupportedAspectRatioGameStageLandscape": [3, 2, 1]}})", false, 0},
      {R"({"designedViewportVars": {"minSupportedAspectRatioGameStageLandscape": ["3", 2]}})", false, 0},
      {R"({"designedViewportVars": {}})", false, 0},
      {R"({"designedViewportVars": 4})", false, 0},
      {R"([1, 2])", false, 0},
  };
  for (const SCase& c : cases) {
    double ratio = -1.0;
    EXPECT_EQ(CTndPromoGameStageFit::ReadMinLandscapeRatio(ParseJson(c.json), ratio), c.read) << c.json;
    EXPECT_DOUBLE_EQ(ratio, c.read ? c.ratio : -1.0) << c.json;
  }
}
