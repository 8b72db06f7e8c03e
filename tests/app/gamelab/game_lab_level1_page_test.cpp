#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gamelab/game_lab_achievements_level1_page.h"
#include "libvint/display/layout_params.h"
#include "tests/app/gamelab/game_lab_bar_colours.h"
#include "tests/app/gamelab/game_lab_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {
namespace {

using libvint::CDisplayObject;
using SClubPosition = CGameLabAchievementsLevel1Page::SClubPosition;

constexpr SPixel kMarker{255, 210, 40, 255};

TEST(GameLabAchievementsLevel1PageTest, FindsTheClubAndTheProgressThroughItsRange) {
  struct SCase {
    const char* what;
    std::vector<int64_t> thresholds;
    int64_t hands;
    SClubPosition expected;
  };
  const std::vector<int64_t> clubs = {0, 1000, 5000, 20000};
  const SCase cases[] = {
      {"below the first threshold", {100, 1000, 5000}, 50, {-1, 0, 100, 0.5f}},
      {"inside a range", clubs, 2500, {1, 1000, 5000, 0.375f}},
      {"exactly at a threshold", clubs, 1000, {1, 1000, 5000, 0.0f}},
      {"in the last range, bounded by the last threshold", clubs, 10000, {2, 5000, 20000, 1.0f / 3.0f}},
      {"past the last threshold", clubs, 30000, {2, 5000, 20000, 1.0f}},
      {"a single threshold", {1000}, 500, {-1, 0, 1000, 0.5f}},
      {"a single threshold passed", {1000}, 1500, {-1, 0, 1000, 1.0f}},
      {"a single threshold of 0", {0}, 0, {-1, 0, 0, 1.0f}},
      {"no thresholds", {}, 10, {-1, 0, 0, 1.0f}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SClubPosition found = CGameLabAchievementsLevel1Page::FindClub(c.hands, c.thresholds);
    EXPECT_EQ(found.club, c.expected.club);
    EXPECT_EQ(found.lower, c.expected.lower);
    EXPECT_EQ(found.upper, c.expected.upper);
    EXPECT_NEAR(found.progress, c.expected.progress, 1e-6f);
  }
}

class GameLabLevel1PageTest : public CGameLabScreenTest {
 protected:
  void SetUp() override {
    CGameLabScreenTest::SetUp();
    if (HasFatalFailure()) return;
    m_lab.SetLoyaltyLevel(7);
    m_host->OpenSection(2, 0, 0);
    Step(0);
    m_page = m_host->GetSectionPage(2, 0, 0);
    ASSERT_NE(m_page, nullptr);
    ASSERT_TRUE(m_page->IsShown());
  }
  void Refresh(const std::string& data) {
    m_lab.SetData("achievements", 1, data);
    m_host->Forward(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED);
    Step(0);
  }
  CDisplayObject* Content(const char* path) {
    return At(m_page->GetPageObject(), (std::string("6/0/") + path).c_str());
  }
  libvint::SRect Bounds(const char* path) {
    libvint::SRect bounds;
    Content(path)->GetBounds(nullptr, bounds);
    return bounds;
  }

  CGameLabSectionPageBase* m_page = nullptr;
};

TEST_F(GameLabLevel1PageTest, FillsTheClubTextsTheBarAndTheIndicator) {
  Refresh(R"({"handsPlayed": 2500, "clubRanges": [0, 1000, 5000, 20000], "playersInClub": [10, 2200, 30, 40]})");
  EXPECT_TRUE(Content("0")->IsVisible()) << "in a club";
  EXPECT_FALSE(Content("1")->IsVisible());
  EXPECT_EQ(Text(Content("0/1")), "1K");
  EXPECT_EQ(Text(Content("0/2")), "2,200");
  EXPECT_EQ(Text(Content("4/0/0")), "2,500");
  EXPECT_EQ(Text(Content("5/0")), "1K");
  EXPECT_EQ(Text(Content("5/1")), "5K");
  EXPECT_FLOAT_EQ(Content("2/1")->GetLayoutParams()->m_widthFraction, 0.375f);
  EXPECT_FLOAT_EQ(Content("3/0")->GetLayoutParams()->m_leftMarginValue, 0.375f);
  const libvint::CLayoutParams& bubble = *Content("4/0")->GetLayoutParams();
  EXPECT_EQ(bubble.m_gravity & 7, 3) << "left of the swap ratio";
  EXPECT_FLOAT_EQ(bubble.m_leftMarginValue, 0.375f);
  EXPECT_FLOAT_EQ(bubble.m_rightMarginValue, 0.0f);

  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "gamelab_level1.png");
  const libvint::SRect bar = Bounds("2");
  const int32_t y = (bar.top + bar.bottom) / 2;
  EXPECT_EQ(PixelAt(frame, bar.left + 100, y), kBarFill) << "the fill covers 0.375 of 300 pixels";
  EXPECT_EQ(PixelAt(frame, bar.left + 125, y), kBarTrack);
  const libvint::SRect marker = Bounds("3/0");
  EXPECT_NEAR(marker.left - bar.left, 112.5, 1.0) << "the marker's column follows the progress";
  EXPECT_EQ(PixelAt(frame, marker.left + 8, marker.top + 2), kMarker);
  EXPECT_NE(PixelAt(frame, bar.left + 40, marker.top + 2), kMarker);
}

TEST_F(GameLabLevel1PageTest, SwapsTheBubblePastTheRatioAndBoundsTheLastRange) {
  Refresh(R"({"handsPlayed": 30000, "clubRanges": [0, 1000, 5000, 20000], "playersInClub": [1, 2, 3]})");
  EXPECT_EQ(Text(Content("0/1")), "5K");
  EXPECT_EQ(Text(Content("0/2")), "3");
  EXPECT_EQ(Text(Content("5/1")), "20K") << "the last threshold bounds the last range";
  EXPECT_FLOAT_EQ(Content("2/1")->GetLayoutParams()->m_widthFraction, 1.0f);
  const libvint::CLayoutParams& bubble = *Content("4/0")->GetLayoutParams();
  EXPECT_EQ(bubble.m_gravity & 7, 5) << "right from the swap ratio on";
  EXPECT_FLOAT_EQ(bubble.m_rightMarginValue, 0.0f);
  EXPECT_EQ(Content("4/0/0")->GetLayoutParams()->m_gravity & 7, 5);
  EXPECT_EQ(Content("4/0/1")->GetLayoutParams()->m_gravity & 7, 5);

  for (const char* ranges : {"[1000, 5000, 20000]", "[]"}) {
    SCOPED_TRACE(ranges);
    Refresh(std::string(R"({"handsPlayed": 600, "clubRanges": )") + ranges + "}");
    EXPECT_FALSE(Content("0")->IsVisible()) << "below the first club; an empty list keeps the thresholds";
    EXPECT_TRUE(Content("1")->IsVisible());
    EXPECT_EQ(Text(Content("0/1")), "");
    EXPECT_EQ(Text(Content("0/2")), "");
    EXPECT_EQ(Text(Content("5/0")), "0");
    EXPECT_EQ(Text(Content("5/1")), "1K");
    EXPECT_FLOAT_EQ(Content("2/1")->GetLayoutParams()->m_widthFraction, 0.6f);
  }

  Refresh(R"({"clubRanges": [0, 1000]})");
  EXPECT_EQ(Text(Content("4/0/0")), "0") << "no hands in the data: 0";
}

}  // namespace
}  // namespace gamelabtest
