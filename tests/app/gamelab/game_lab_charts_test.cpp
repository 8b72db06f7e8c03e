#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/app/gamelab/game_lab_achievement_page_fixture.h"
#include "tndpokerlib/controls/circle_progress_bar.h"

namespace gamelabtest {
namespace {

using libvint::CDisplayObject;
using tndpokerlib::CCircleProgressBar;

// What a ring sector shows: hidden, or its rotation and progress.
struct SSector {
  bool visible = false;
  float rotation = 0.0f;
  float progress = 0.0f;
};

// The ring sectors of levels 2 and 3.
class GameLabChartsTest : public CGameLabAchievementPageTest {
 protected:
  CCircleProgressBar* Sector(const std::string& path) { return dynamic_cast<CCircleProgressBar*>(Content(path)); }
  static void ExpectSector(CCircleProgressBar* bar, const SSector& expected) {
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->IsVisible(), expected.visible);
    if (!expected.visible) return;
    EXPECT_NEAR(bar->GetRotation(), expected.rotation, 1e-3f);
    EXPECT_NEAR(bar->GetRatio(), expected.progress, 1e-5f);
  }
};

TEST_F(GameLabChartsTest, FormatsRingPlacesEachSectorAtTheRunningAngle) {
  Configure(2, "overallValuesSectorGapInDegrees", "1.0");
  Configure(2, "gameTypesOrderForOverallValues", "[0, 1, 2, 3, 4]");
  ASSERT_NO_FATAL_FAILURE(Open(2));
  const float gap = 1.0f / 360.0f;
  struct SCase {
    const char* what;
    const char* shares;
    std::vector<SSector> sectors;
  };
  const SCase cases[] = {
      {"halves and quarters",
       "[0.5, 0.25, 0.25]",
       {{true, 0.5f, 0.5f - gap}, {true, 180.5f, 0.25f - gap}, {true, 270.5f, 0.25f - gap}, {false}, {false}}},
      {"a share of 0 hides its sector, the next starts where it would have",
       "[0.5, 0, 0.5]",
       {{true, 0.5f, 0.5f - gap}, {false}, {true, 180.5f, 0.5f - gap}, {false}, {false}}},
      {"a share below the gap is drawn empty and still advances the angle",
       "[0.002, 0.5, 0.498]",
       {{true, 0.5f, 0.0f}, {true, 1.22f, 0.5f - gap}, {true, 181.22f, 0.498f - gap}, {false}, {false}}},
      {"no shares: every sector hidden", "[]", {{false}, {false}, {false}, {false}, {false}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Refresh(R"({"formatsPlayed": [0.3, 0.3, 0.2, 0.1, 0.1]})");
    Refresh(std::string(R"({"formatsPlayed": )") + c.shares + "}");
    for (size_t k = 0; k < c.sectors.size(); ++k) {
      SCOPED_TRACE(k);
      ExpectSector(Sector("1/" + std::to_string(k)), c.sectors[k]);
    }
  }
}

TEST_F(GameLabChartsTest, FormatsOrderSkipsIndicesPastTheSectorsAndHidesThoseWithoutShares) {
  Configure(2, "overallValuesSectorGapInDegrees", "1.0");
  Configure(2, "gameTypesOrderForOverallValues", "[9, 1, 0, 3, -1]");
  ASSERT_NO_FATAL_FAILURE(Open(2));
  Refresh(R"({"formatsPlayed": [0.25, 0.5, 0.1, 0.1, 0.05]})");
  ASSERT_TRUE(Sector("1/3")->IsVisible());
  Refresh(R"({"formatsPlayed": [0.25, 0.5]})");
  const float gap = 1.0f / 360.0f;
  ExpectSector(Sector("1/1"), {true, 0.5f, 0.5f - gap});
  ExpectSector(Sector("1/0"), {true, 180.5f, 0.25f - gap});
  {
    SCOPED_TRACE("no share for it");
    ExpectSector(Sector("1/3"), {false});
  }
  {
    SCOPED_TRACE("not in the order: hidden as made");
    ExpectSector(Sector("1/2"), {false});
  }
}

TEST_F(GameLabChartsTest, FormatsMarksFollowThePlayedFlags) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  Refresh(R"({"yourFormatsPlayed": [1, 1, 1, 1, 1]})");
  Refresh(R"({"yourFormatsPlayed": [1, 0, true]})");
  const bool expected[] = {true, false, true, false, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Content("0/" + std::to_string(i) + "/1")->IsVisible(), expected[i]) << i;
  Refresh(R"({"yourFormatsPlayed": 5})");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Content("0/" + std::to_string(i) + "/1")->IsVisible()) << "not a list";
}

TEST_F(GameLabChartsTest, ChannelsMapPositionsThroughTheShowOrderAndServerIndexes) {
  Configure(3, "overallValuesSectorGapInDegrees", "1.0");
  Configure(3, "channelTypesShowOrder", "[2, 0, 1]");
  Configure(3, "serverDataIndexesChannelsTypes", "[1, 2, 0]");
  Configure(3, "channelTypesColorCodes", "[4278190335, 4278255360, 4294901760]");
  ASSERT_NO_FATAL_FAILURE(Open(3));
  Refresh(R"({"channelsPlayed": [0.5, 0.25, 0.25], "yourChannelsPlayed": [1, 0, 1]})");
  const float gap = 1.0f / 360.0f;
  struct SPosition {
    const char* langId;
    uint32_t colour;
    bool played;
    SSector sector;
  };
  const SPosition positions[] = {
      {"gameLab.achievements.channel2", 0xFFFF0000u, true, {true, 0.5f, 0.5f - gap}},
      {"gameLab.achievements.channel0", 0xFF0000FFu, false, {true, 180.5f, 0.25f - gap}},
      {"gameLab.achievements.channel1", 0xFF00FF00u, true, {true, 270.5f, 0.25f - gap}},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string row = std::to_string(i);
    const SPosition& p = positions[i];
    EXPECT_TRUE(Content("0/" + row)->IsVisible());
    EXPECT_EQ(Content("0/" + row + "/1")->IsVisible(), p.played);
    auto* yours = dynamic_cast<libvint::CTextField*>(Content("0/" + row + "/0"));
    auto* legend = dynamic_cast<libvint::CTextField*>(Content("1/" + row + "/1"));
    EXPECT_STREQ(yours->GetLangIdText().c_str(), p.langId);
    EXPECT_STREQ(legend->GetLangIdText().c_str(), p.langId);
    EXPECT_EQ(Content("1/" + row + "/0")->GetColor(), p.colour);
    EXPECT_EQ(Sector("2/" + row)->GetColor(), p.colour);
    ExpectSector(Sector("2/" + row), p.sector);
  }
  EXPECT_FALSE(Content("0/3")->IsVisible()) << "past the show order";
  EXPECT_FALSE(Content("1/3")->IsVisible());
  EXPECT_STREQ(dynamic_cast<libvint::CTextField*>(Content("0/3/0"))->GetLangIdText().c_str(), "");
  EXPECT_FALSE(Sector("2/3")->IsVisible());
  EXPECT_EQ(Text(Content("0/0/0")), "Web") << "the English name of channel 2";
}

TEST_F(GameLabChartsTest, ChannelsWithInvalidIndicesGetNoShareNorFlag) {
  Configure(3, "overallValuesSectorGapInDegrees", "1.0");
  Configure(3, "channelTypesShowOrder", "[1, 7, -2, 0]");
  Configure(3, "serverDataIndexesChannelsTypes", "[9, 0]");
  Configure(3, "channelTypesColorCodes", "[4278190335]");
  Configure(3, "channelTypeLangIdPrefix", "12");
  ASSERT_NO_FATAL_FAILURE(Open(3));
  Refresh(R"({"channelsPlayed": [0.5, 0.5], "yourChannelsPlayed": [1, 1]})");
  {
    SCOPED_TRACE("type 1 at server index 0");
    ExpectSector(Sector("2/0"), {true, 0.5f, 0.5f - 1.0f / 360.0f});
  }
  EXPECT_TRUE(Content("0/0/1")->IsVisible());
  for (const char* row : {"1", "2", "3"}) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(Sector(std::string("2/") + row)->IsVisible()) << "an index past a list: share 0";
    EXPECT_FALSE(Content(std::string("0/") + row + "/1")->IsVisible());
  }
  EXPECT_EQ(Content("1/3/0")->GetColor(), 0xFF0000FFu) << "type 0 has a colour";
  EXPECT_EQ(Content("1/1/0")->GetColor(), 0xFFFFFFFFu) << "type 7 has none: unchanged";
  EXPECT_STREQ(dynamic_cast<libvint::CTextField*>(Content("0/2/0"))->GetLangIdText().c_str(), "-2")
      << "a prefix that is no string is empty";
}

// The asset set's three channels with a gap of 6 degrees: at each sector's
// middle angle on the ring's mid radius its legend colour, at each gap what
// lay there before the ring was filled.
TEST_F(GameLabChartsTest, ChannelsRingDrawsEachSectorInItsLegendColour) {
  ASSERT_NO_FATAL_FAILURE(Open(3));
  const platform::gpu::SRgbaImage empty = Drawn();
  Refresh(R"({"channelsPlayed": [0.5, 0.3, 0.2], "yourChannelsPlayed": [1, 0, 1]})");
  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "gamelab_ring.png");
  libvint::SRect ring;
  Content("2")->GetBounds(nullptr, ring);
  const float cx = (ring.left + ring.right) / 2.0f;
  const float cy = (ring.top + ring.bottom) / 2.0f;
  const float radius = (ring.right - ring.left) * 0.40f;
  const auto at = [&](const platform::gpu::SRgbaImage& image, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return PixelAt(image, static_cast<int32_t>(std::lround(cx + radius * std::sin(a))),
                   static_cast<int32_t>(std::lround(cy - radius * std::cos(a))));
  };
  // Show order [2, 0, 1], server indexes [0, 1, 2]: the shares 0.2, 0.5, 0.3.
  const float gap = 6.0f;
  const float shares[] = {0.2f, 0.5f, 0.3f};
  const SPixel colours[] = {{210, 70, 90, 255}, {58, 140, 230, 255}, {230, 180, 34, 255}};
  float start = gap / 2.0f;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float sweep = shares[i] * 360.0f - gap;
    EXPECT_EQ(at(frame, start + sweep / 2.0f), colours[i]) << "the sector's middle";
    EXPECT_EQ(Content("1/" + std::to_string(i) + "/0")->GetColor() & 0xFFFFFFu,
              (uint32_t{colours[i].r} << 16) | (uint32_t{colours[i].g} << 8) | colours[i].b)
        << "its legend";
    const float gapMiddle = start + sweep + gap / 2.0f;
    EXPECT_EQ(at(frame, gapMiddle), at(empty, gapMiddle)) << "the gap after it";
    start += shares[i] * 360.0f;
  }
}

}  // namespace
}  // namespace gamelabtest
