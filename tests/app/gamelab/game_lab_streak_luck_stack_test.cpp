#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "tests/app/gamelab/game_lab_achievement_page_fixture.h"
#include "tests/app/gamelab/game_lab_bar_colours.h"
#include "tndpokerlib/controls/circle_free_shape_gradient_progress_bar.h"

namespace gamelabtest {
namespace {

using GameLabStreakLuckStackTest = CGameLabAchievementPageTest;

TEST_F(GameLabStreakLuckStackTest, DailyBarFollowsTodaysHandsAgainstTheTarget) {
  struct SCase {
    const char* what;
    const char* target;
    const char* data;
    float fraction;
    bool marker;
    bool checked;
  };
  const SCase cases[] = {
      {"under the target", "100", R"({"dailyProgression": 40})", 0.4f, true, false},
      {"past the target: capped", "100", R"({"dailyProgression": 150})", 1.0f, true, true},
      {"below a hundredth: no end mark", "1000", R"({"dailyProgression": 9})", 0.009f, false, false},
      {"negative hands count as none", "100", R"({"dailyProgression": -5})", 0.0f, false, false},
      {"no target: reached at once", "0", R"({"dailyProgression": 3})", 0.0f, false, true},
      {"no hands in the data", "100", R"({})", 0.0f, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Configure(4, "handsPerDay", c.target);
    ASSERT_NO_FATAL_FAILURE(Open(4));
    Refresh(c.data);
    EXPECT_EQ(ContentText("0/1"), c.target);
    EXPECT_FLOAT_EQ(Content("1/1")->GetLayoutParams()->m_widthFraction, c.fraction);
    EXPECT_EQ(Content("1/2")->IsVisible(), c.marker);
    if (c.marker) {
      EXPECT_FLOAT_EQ(Content("1/2")->GetLayoutParams()->m_rightMarginValue, 1.0f - c.fraction);
    }
    EXPECT_EQ(Content("2")->IsVisible(), c.checked);
  }
}

TEST_F(GameLabStreakLuckStackTest, DailyBarFillAndEndMarkInPixels) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  Refresh(R"({"dailyProgression": 40, "currentWeekDays": 3, "yourStreak": [[3, 4, 2], [5, 2, 1], [7, 1, 0]]})");
  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "gamelab_streak.png");
  const libvint::SRect bar = Bounds("1");
  const int32_t y = (bar.top + bar.bottom) / 2;
  EXPECT_EQ(PixelAt(frame, bar.left + 100, y), kBarFill) << "0.4 of 300 pixels filled";
  EXPECT_EQ(PixelAt(frame, bar.left + 150, y), kBarTrack);
  EXPECT_EQ(PixelAt(frame, bar.left + 118, y), kWhite) << "the end mark where the fill ends";
  EXPECT_EQ(PixelAt(frame, bar.left + 110, y), kBarFill);
}

TEST_F(GameLabStreakLuckStackTest, StreakRowsStopAtTheFirstRowNotOfThree) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  struct SCase {
    const char* what;
    const char* rows;
    std::vector<std::vector<std::string>> shown;
  };
  const SCase cases[] = {
      {"two rows", "[[2, 5, 9], [5, 0, 3]]", {{"2/2", "5", "9"}, {"3/5", "0", "3"}}},
      {"a row of two ends the rows", "[[2, 5, 9], [5, 0], [7, 1, 1]]", {{"2/2", "5", "9"}}},
      {"more rows than texts",
       "[[1, 1, 1], [2, 2, 2], [3, 3, 3], [4, 4, 4]]",
       {{"1/1", "1", "1"}, {"2/2", "2", "2"}, {"3/3", "3", "3"}}},
      {"no list", "7", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Refresh(R"({"yourStreak": [[1, 1, 1], [1, 1, 1], [1, 1, 1]]})");
    Refresh(std::string(R"({"currentWeekDays": 3, "yourStreak": )") + c.rows + "}");
    for (size_t row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      const std::string prefix = "3/" + std::to_string(row + 1) + "/";
      for (size_t column = 0; column < 3; ++column) {
        const std::string path = prefix + std::to_string(column + 1);
        const bool shown = row < c.shown.size();
        EXPECT_EQ(Content(path)->IsVisible(), shown) << path;
        if (shown) {
          EXPECT_EQ(ContentText(path), c.shown[row][column]) << path;
        }
      }
    }
  }
  EXPECT_EQ(ContentText("3/1/0"), "3 days");
  EXPECT_EQ(ContentText("3/3/0"), "7 days");
}

TEST_F(GameLabStreakLuckStackTest, LuckCountsAndRingShare) {
  ASSERT_NO_FATAL_FAILURE(Open(5));
  struct SCase {
    const char* what;
    const char* data;
    const char* texts[4];
    float share;
  };
  const SCase cases[] = {
      {"the double's body", R"({"allInLuck": [[41, 37], [6, 4]]})", {"41", "37", "6", "4"}, 41.0f / 78.0f},
      {"no all-in yet", R"({"allInLuck": [[0, 0], [0, 0]]})", {"0", "0", "0", "0"}, 0.0f},
      {"sums beyond 32 bits",
       R"({"allInLuck": [[2147483647, 2147483647]]})",
       {"2147483647", "2147483647", "0", "0"},
       0.5f},
      {"lists read as far as they go", R"({"allInLuck": [[5], [3]]})", {"5", "0", "3", "0"}, 1.0f},
      {"no record", R"({})", {"0", "0", "0", "0"}, 0.0f},
  };
  auto* ring = dynamic_cast<tndpokerlib::CCircleFreeShapeGradientProgressBar*>(Content("2/1"));
  ASSERT_NE(ring, nullptr);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Refresh(R"({"allInLuck": [[1, 3], [1, 1]]})");
    Refresh(c.data);
    const char* paths[] = {"0/1", "0/3", "1/1", "1/3"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ContentText(paths[i]), c.texts[i]) << paths[i];
    EXPECT_FLOAT_EQ(ring->GetRatio(), c.share);
  }

  Refresh(R"({"allInLuck": [[1, 1], [0, 0]]})");
  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "gamelab_luck.png");
  const libvint::SRect box = Bounds("2");
  const float cx = (box.left + box.right) / 2.0f;
  const float cy = (box.top + box.bottom) / 2.0f;
  const float radius = (box.right - box.left) * 0.40f;
  const auto at = [&](float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return PixelAt(frame, static_cast<int32_t>(std::lround(cx + radius * std::sin(a))),
                   static_cast<int32_t>(std::lround(cy - radius * std::cos(a))));
  };
  const SPixel track{48, 40, 64, 255};
  EXPECT_EQ(at(270.0f), track) << "the half not won shows the track";
  const SPixel end = at(170.0f);
  EXPECT_TRUE(end.g > 185 && end.r < 80) << "the arc ends near the bar's green";
  const SPixel start = at(10.0f);
  EXPECT_GT(start.r, 180) << "and starts in the gradient's red";
}

TEST_F(GameLabStreakLuckStackTest, StacksPastTheRangesAreInColourWithTheirMembers) {
  ASSERT_NO_FATAL_FAILURE(Open(6));
  struct SCase {
    const char* what;
    const char* data;
    std::vector<const char*> ranges;
    std::vector<bool> coloured;
    std::vector<const char*> members;
    const char* hero;
  };
  const SCase cases[] = {
      {"a stack equal to a threshold stays grey",
       R"({"clubRanges": [20, 50, 100], "playersInClub": [5000, 1200, 300], "yourBiggestStack": 50})",
       {"20", "50", "100"},
       {true, false, false},
       {"5,000", nullptr, nullptr},
       "50 BB"},
      {"the double's body: three ranges passed, one without a count",
       R"({"clubRanges": [20, 50, 100, 200], "playersInClub": [5000, 1200], "yourBiggestStack": 120})",
       {"20", "50", "100", "200"},
       {true, true, true, false},
       {"5,000", "1,200", nullptr, nullptr},
       "120 BB"},
      {"no record: the ranges kept, all grey",
       R"({})",
       {"20", "50", "100", "200"},
       {false, false, false, false},
       {nullptr, nullptr, nullptr, nullptr},
       "0 BB"},
      {"an empty list shows no range", R"({"clubRanges": [], "yourBiggestStack": 500})", {}, {}, {}, "500 BB"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Refresh(c.data);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const std::string column = "0/1/" + std::to_string(i) + "/";
      auto* stack = dynamic_cast<libvint::CImage*>(Content(column + "1"));
      ASSERT_NE(stack, nullptr);
      const bool inRange = i < c.ranges.size();
      EXPECT_EQ(stack->IsVisible(), inRange);
      EXPECT_EQ(Content(column + "2")->IsVisible(), inRange);
      if (!inRange) {
        EXPECT_FALSE(Content(column + "0")->IsVisible());
        continue;
      }
      EXPECT_EQ(stack->GetBWState(), !c.coloured[i]);
      EXPECT_EQ(ContentText(column + "2"), c.ranges[i]);
      EXPECT_EQ(Content(column + "0")->IsVisible(), c.members[i] != nullptr);
      if (c.members[i] != nullptr) {
        EXPECT_EQ(ContentText(column + "0"), c.members[i]);
      }
    }
    EXPECT_EQ(ContentText("0/0/1"), c.hero);
  }

  Refresh(R"({"clubRanges": [20, 50], "playersInClub": [1, 1], "yourBiggestStack": 50})");
  const platform::gpu::SRgbaImage frame = Drawn();
  const libvint::SRect coloured = Bounds("0/1/0/1");
  const libvint::SRect grey = Bounds("0/1/1/1");
  const SPixel chip = PixelAt(frame, coloured.left + 16, coloured.top + 4);
  const SPixel greyChip = PixelAt(frame, grey.left + 16, grey.top + 4);
  EXPECT_EQ(chip, (SPixel{220, 40, 50, 255})) << "the top chip in its red";
  EXPECT_TRUE(greyChip.r == greyChip.g && greyChip.g == greyChip.b) << "the same chip grey";
}

TEST_F(GameLabStreakLuckStackTest, StackContainerHiddenWhileLockedAndRefreshedOnUnlock) {
  m_lab.SetLoyaltyLevel(2);
  ASSERT_NO_FATAL_FAILURE(Open(6));
  EXPECT_FALSE(Content("0")->IsVisible()) << "locked: the container, not the root, hidden";
  EXPECT_TRUE(At(m_page->GetPageObject(), "6/0")->IsVisible());
  m_lab.SetData("achievements", 6, R"({"yourBiggestStack": 77})");
  m_lab.SetLoyaltyLevel(7);
  m_host->Forward(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, CTndVariant(7));
  Step(0);
  EXPECT_TRUE(Content("0")->IsVisible());
  EXPECT_EQ(ContentText("0/0/1"), "77 BB");
}

}  // namespace
}  // namespace gamelabtest
