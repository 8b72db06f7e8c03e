#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "app/gamelab/game_lab_median_graph_ctrl.h"
#include "app/gamelab/game_lab_section_tridora_page.h"
#include "tests/app/gamelab/game_lab_achievement_page_fixture.h"

namespace gamelabtest {
namespace {

constexpr SPixel kGraphColour{58, 170, 53, 255};
constexpr SPixel kMedianColour{255, 200, 30, 255};

TEST(GameLabJackpotFormatTextsTest, MultipliersDropTheHundredthsAndLostOnesShowTheirMagnitude) {
  struct SCase {
    int64_t hundredths;
    const char* text;
  };
  const SCase cases[] = {{200, "2x"},    {125, "1.2x"},  {150, "1.5x"},
                         {1000, "10x"},  {-250, "2.5x"}, {-200, "2x"},
                         {-199, "1.9x"}, {5, "0.0x"},    {INT32_MIN, "21474836.4x"}};
  for (const SCase& c : cases) {
    EXPECT_STREQ(CGameLabSectionTridoraPage::MultiplierText(c.hundredths).c_str(), c.text) << c.hundredths;
  }
}

TEST(GameLabJackpotFormatTextsTest, TemplatePathsTakeOnlyTheirOneIndex) {
  struct SCase {
    const char* pattern;
    int32_t index;
    const char* path;
  };
  const SCase cases[] = {{"0/2/%d", 3, "0/2/3"}, {"%d", 0, "0"},   {"1", 7, "1"},     {"0/%s", 1, ""},
                         {"%d/%d", 1, ""},       {"%x/%d", 1, ""}, {"0/%d%%", 1, ""}, {"", 2, ""}};
  for (const SCase& c : cases) {
    EXPECT_STREQ(CGameLabSectionTridoraPage::TemplatePath(c.pattern, c.index).c_str(), c.path) << c.pattern;
  }
}

class GameLabJackpotFormatTest : public CGameLabAchievementPageTest {
 protected:
  void SetUp() override {
    CGameLabAchievementPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(OpenPage(4, "triDoraStats", 1));
  }
  CGameLabMedianGraphCtrl* Graph() { return dynamic_cast<CGameLabMedianGraphCtrl*>(Content("0/5/0")); }
  // Row r's cell n of the played multipliers.
  libvint::CDisplayObject* Played(int32_t r, int32_t n) {
    return Content("0/1/" + std::to_string(r) + "/" + std::to_string(n));
  }
};

TEST_F(GameLabJackpotFormatTest, PlayedMultipliersAreSortedAndTheLatestGamesSplitIntoWonAndLost) {
  Refresh(R"({"tournamentsPlayed": 64, "winnings": 15200, "multipliersPlayed": {"1000": 1, "200": 5, "500": 2},
              "latestGames": [300, -150, 0, [1]]})");
  EXPECT_EQ(ContentText("0/0/1"), "64");
  EXPECT_EQ(ContentText("0/0/3"), "€152");
  const char* played[][2] = {{"2x", "5"}, {"5x", "2"}, {"10x", "1"}};
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Played(i / 3, i % 3)->IsVisible(), i < 3);
    if (i >= 3) continue;
    const std::string path = "0/1/" + std::to_string(i / 3) + "/" + std::to_string(i % 3) + "/";
    EXPECT_EQ(ContentText(path + "0"), played[i][0]);
    EXPECT_EQ(ContentText(path + "1"), played[i][1]);
  }
  const bool won[] = {true, false, false, false};
  const bool lost[] = {false, true, false, false};
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Content("0/2/" + std::to_string(i))->IsVisible(), won[i]);
    EXPECT_EQ(Content("0/3/" + std::to_string(i))->IsVisible(), lost[i]);
  }
  EXPECT_EQ(ContentText("0/2/0/0"), "3x");
  EXPECT_EQ(ContentText("0/3/1/0"), "1.5x");

  Refresh(R"({"multipliersPlayed": [1, 2]})");
  for (int32_t i = 0; i < 6; ++i) EXPECT_FALSE(Played(i / 3, i % 3)->IsVisible()) << "no record of pairs: " << i;
  for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(Content("0/2/" + std::to_string(i))->IsVisible()) << "no games";
  EXPECT_FALSE(Content("0/0/1")->IsVisible()) << "no tournaments key";
  EXPECT_FALSE(Content("0/0/3")->IsVisible());
}

TEST_F(GameLabJackpotFormatTest, GraphStaysLockedWithoutResultsAndDrawsThemOnceThereAre) {
  Refresh(R"({"tournamentsPlayed": 37})");
  EXPECT_TRUE(Content("0/4")->IsVisible());
  EXPECT_FALSE(Content("0/5")->IsVisible());
  EXPECT_EQ(ContentText("0/4/0"), "Play 100 tournaments to open your lottery graph: 37/100");
  Refresh(R"({})");
  EXPECT_EQ(ContentText("0/4/0"), "Play 100 tournaments to open your lottery graph: 37/100") << "the last count kept";

  Refresh(R"({"tournamentsPlayed": 64, "runningLotteryResults": [2.0, 4.5, 9.0], "lotteryExpectedResult": 6})");
  EXPECT_FALSE(Content("0/4")->IsVisible());
  EXPECT_TRUE(Content("0/5")->IsVisible());
  EXPECT_EQ(ContentText("0/5/1"), "Your lottery result over 3 games against the expected one");
  CGameLabMedianGraphCtrl* graph = Graph();
  ASSERT_NE(graph, nullptr);
  EXPECT_FLOAT_EQ(graph->GetMedianValue(), 6.0f);

  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "gamelab_jackpot.png");
  ASSERT_EQ(graph->GetVertices().size(), 8u);
  libvint::SRect box;
  graph->GetBounds(nullptr, box);
  const float w = static_cast<float>(box.right - box.left);
  const float h = static_cast<float>(box.bottom - box.top);
  // Scale 9: the points (w/3, h * 7/9), (2w/3, h/2), (w, 0); the median line ends at h/3.
  const auto near = [&](float x, float y, const SPixel& colour) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (PixelAt(frame, box.left + static_cast<int32_t>(x) + dx, box.top + static_cast<int32_t>(y) + dy) == colour)
          return true;
      }
    }
    return false;
  };
  const float points[][2] = {{0.0f, h}, {w / 3, h * 7 / 9}, {2 * w / 3, h / 2}, {w, 0.0f}};
  // The first segment runs along the median line, which is drawn over it.
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float x = (points[i][0] + points[i + 1][0]) / 2;
    const float y = (points[i][1] + points[i + 1][1]) / 2;
    EXPECT_TRUE(near(x, y, i == 0 ? kMedianColour : kGraphColour));
  }
  EXPECT_TRUE(near(w / 4, h * 5 / 6, kMedianColour)) << "the median line a quarter along";
}

}  // namespace
}  // namespace gamelabtest
