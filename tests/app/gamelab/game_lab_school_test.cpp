#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gamelab/game_lab_school_data.h"
#include "app/gamelab/game_lab_school_section_texas_level4_page.h"
#include "app/gamelab/game_lab_suggestion_widget.h"
#include "libvint/display/image.h"
#include "libvint/display/quad_multi_color.h"
#include "tests/app/gamelab/game_lab_achievement_page_fixture.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {
namespace {

constexpr int32_t kSchool = 1;

TEST(GameLabSchoolData, BandsSuggestionsAndIndicatorsOfTheWorkedExamples) {
  struct SCase {
    const char* what;
    const char* ranges;
    int32_t current;
    int32_t lastMonth;
    int32_t min, max;
    std::vector<std::pair<int32_t, int32_t>> bands;
    const char* suggestion;
    bool currentShown;
    float currentFraction;
    bool lastShown;
    float lastFraction;
  };
  const char* two = R"([[0, 10, 1, [0, 0], [], [11, "s1"]], [10, 20, 2, [0, 0], [], [12, "s2"]]])";
  const SCase cases[] = {
      {"in the second range", two, 12, 0, 0, 20, {{0, 50}, {50, 100}}, "s2", true, 0.6f, true, 0.0f},
      {"past the end", two, 25, 5, 0, 20, {{0, 50}, {50, 100}}, "s2", false, 1.0f, true, 0.25f},
      {"the first band stretched",
       R"([[0, 8, 1, [0, 0], [], [11, "a"]], [10, 20, 2, [0, 0], [], [12, "b"]]])",
       5,
       0,
       0,
       20,
       {{0, 50}, {50, 100}},
       "a",
       true,
       0.25f,
       true,
       0.0f},
      {"a five-element range is ignored",
       R"([[0, 10, 1, [0, 0], []], [10, 20, 2, [0, 0], [], [12, "b"]]])",
       12,
       0,
       10,
       20,
       {{0, 100}},
       "b",
       true,
       0.2f,
       true,
       0.0f},
      {"a scale from 10",
       R"([[10, 20, 1, [0, 0], [], [11, "a"]], [20, 30, 2, [0, 0], [], [12, "b"]]])",
       15,
       0,
       10,
       30,
       {{0, 50}, {50, 100}},
       "a",
       true,
       0.25f,
       true,
       0.0f},
      {"a zero span", R"([[5, 5, 1, [0, 0], [], [11, "a"]]])", 5, 1, 5, 5, {}, "a", false, 1.0f, true, 0.0f},
      {"steps below the threshold",
       R"([[0, 100, 1, [0, 0], [[30, 21, "low"], [60, 22, "mid"]], [23, "d"]]])",
       10,
       0,
       0,
       100,
       {{0, 100}},
       "low",
       true,
       0.1f,
       true,
       0.0f},
      {"steps past one threshold",
       R"([[0, 100, 1, [0, 0], [[30, 21, "low"], [60, 22, "mid"]], [23, "d"]]])",
       40,
       0,
       0,
       100,
       {{0, 100}},
       "mid",
       true,
       0.4f,
       true,
       0.0f},
      {"no ranges", R"("none")", 3, 0, 65535, 0, {}, "", false, 0.0f, false, 0.0f},
      {"a start past its end stays on the bar",
       R"([[0, 100, 1, [0, 0], [], [11, "a"]], [300, 50, 2, [0, 900], [], [12, "b"]]])",
       50,
       0,
       0,
       100,
       {{0, 100}, {100, 50}},
       "a",
       true,
       0.5f,
       true,
       0.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SGameLabSchoolBar bar = TndComputeGameLabSchoolBar(ParseJson(c.ranges), c.current, c.lastMonth);
    EXPECT_EQ(bar.min, c.min);
    EXPECT_EQ(bar.max, c.max);
    std::vector<std::pair<int32_t, int32_t>> bands;
    for (const SGameLabSchoolBand& band : bar.bands) bands.emplace_back(band.left, band.right);
    EXPECT_EQ(bands, c.bands);
    EXPECT_EQ(std::string(bar.suggestion.langId.c_str()), c.suggestion);
    EXPECT_EQ(bar.currentShown, c.currentShown);
    EXPECT_FLOAT_EQ(bar.currentFraction, c.currentFraction);
    EXPECT_EQ(bar.lastMonthShown, c.lastShown);
    EXPECT_FLOAT_EQ(bar.lastMonthFraction, c.lastFraction);
  }
}

TEST(GameLabSchoolData, ValuesAndMetersFromShortOrForeignShapes) {
  const SGameLabSchoolValues values = TndReadGameLabSchoolValues(ParseJson(R"([[1, "2"], [3.9], "x"])"));
  EXPECT_EQ(values.parts[0].current, 1);
  EXPECT_EQ(values.parts[1].current, 2);
  EXPECT_EQ(values.parts[0].lastMonth, 3);
  EXPECT_EQ(values.parts[1].lastMonth, 0);
  EXPECT_EQ(values.parts[1].lock, 0);
  const SGameLabPositionMeter meter = TndReadGameLabPositionMeter(ParseJson(R"([[], [], [], [0, [5, 3, 7, 7]]])"));
  EXPECT_EQ((std::vector<bool>{meter.rises[0], meter.rises[1], meter.rises[2]}),
            (std::vector<bool>{false, true, false}));
  const SGameLabPositionMeter shortMeter = TndReadGameLabPositionMeter(ParseJson(R"([[], [], [], [0, [1]]])"));
  EXPECT_EQ(shortMeter.values[0], 1);
  EXPECT_EQ(shortMeter.values[3], 0);
  EXPECT_EQ(TndReadGameLabSuggestion(ParseJson(R"(["red", 5])")).argb, 0u) << "a colour text never throws";
}

class GameLabSchoolTest : public CGameLabAchievementPageTest {
 protected:
  // Opens page `index` of the sub-section, whose data comes for `level`.
  void OpenSchool(int32_t subSection, int32_t index, int32_t level) {
    NewHost();
    m_level = level;
    m_category = subSection == 0 ? "schoolCashTexas" : "schoolTriDora";
    m_host->OpenSection(kSchool, subSection, index);
    Step(0);
    m_page = m_host->GetSectionPage(kSchool, subSection, index);
    ASSERT_NE(m_page, nullptr);
  }
  CTndVariant& SchoolConfiguration(const char* prefix) {
    return *m_definitions.GetOrAdd((std::string(prefix) + "Configuration").c_str());
  }
  std::string Seen(const std::string& path) {
    libvint::CDisplayObject* object = Content(path);
    if (object == nullptr) return "<none>";
    return object->IsVisible() ? Text(object) : "<hidden>";
  }
};

TEST_F(GameLabSchoolTest, ALockedPartShowsWhatIsStillNeeded) {
  ASSERT_NO_FATAL_FAILURE(OpenSchool(0, 0, 3));
  Refresh(R"([[30, 10], [20, 0], [0, 3]])");
  EXPECT_EQ(Seen("0/0/2/0"), "30");
  EXPECT_TRUE(Content("0/0/2")->IsVisible());
  EXPECT_FALSE(Content("0/0/3")->IsVisible());
  EXPECT_EQ(Seen("0/0/4"), "20");
  EXPECT_EQ(Seen("0/0/2/3"), "0");
  EXPECT_EQ(Seen("0/0/2/4"), "100");
  EXPECT_TRUE(Content("0/1/3")->IsVisible()) << "the right part is locked";
  EXPECT_FALSE(Content("0/1/2")->IsVisible());
  EXPECT_EQ(Seen("0/1/3/1"), "Play 3 more hands to open");
  EXPECT_EQ(Seen("0/1/4"), "<hidden>") << "no last month";
  auto* page = dynamic_cast<CGameLabSchoolSectionPageBase*>(m_page);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->GetSuggestionWidget(0), nullptr);
  ASSERT_NE(page->GetSuggestionWidget(1), nullptr);
  EXPECT_TRUE(page->GetSuggestionWidget(0)->IsShown());
  EXPECT_FALSE(page->GetSuggestionWidget(1)->IsShown());
  EXPECT_EQ(Text(Content("0/0/2/5/0/1")), "Play a few more hands") << "the range's suggestion";
}

TEST_F(GameLabSchoolTest, LockedPagesRequestNothing) {
  m_lab.SetLoyaltyLevel(2);
  ASSERT_NO_FATAL_FAILURE(OpenSchool(0, 0, 3));
  for (const auto& request : m_lab.requests.Data()) EXPECT_NE(request.first, "schoolCashTexas");
  EXPECT_FALSE(Content("0")->IsVisible());
}

// Reads the bar's colours where the bands lie and the indicator's column.
TEST_F(GameLabSchoolTest, TheBarDrawsItsBandsAndTheIndicatorAtTheirColumns) {
  struct SCase {
    const char* what;
    const char* ranges;
    int32_t current;
    float redUntil;  // fraction of the bar where the first band ends
    float indicator;
  };
  const SCase cases[] = {
      {"two halves", R"([[0, 10, 4294901760, [0, 0], [], [1, "a"]], [10, 20, 4278255360, [0, 0], [], [1, "b"]]])", 12,
       0.5f, 0.6f},
      {"the stretched band",
       R"([[0, 8, 4294901760, [0, 0], [], [1, "a"]], [10, 20, 4278255360, [0, 0], [], [1, "b"]]])", 4, 0.5f, 0.2f},
      {"a scale from 10", R"([[10, 20, 4294901760, [0, 0], [], [1, "a"]], [20, 30, 4278255360, [0, 0], [], [1, "b"]]])",
       15, 0.5f, 0.25f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SchoolConfiguration("gameLabSchoolPage").SetKey("leftPartRanges", ParseJson(c.ranges));
    ASSERT_NO_FATAL_FAILURE(OpenSchool(0, 0, 3));
    Refresh("[[" + std::to_string(c.current) + ", 0], [0, 0], [0, 0]]");
    const platform::gpu::SRgbaImage frame = Drawn();
    Keep(frame, "gamelab_school_bar.png");
    const libvint::SRect bar = Bounds("0/0/2/1/0");
    const int32_t width = bar.right - bar.left;
    const int32_t y = (bar.top + bar.bottom) / 2;
    EXPECT_EQ(PixelAt(frame, bar.left + static_cast<int32_t>(width * c.redUntil * 0.5f), y), (SPixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, bar.left + static_cast<int32_t>(width * (c.redUntil + 1.0f) * 0.5f), y),
              (SPixel{0, 255, 0, 255}));
    const libvint::SRect indicator = Bounds("0/0/2/2/0");
    EXPECT_NEAR(indicator.left - bar.left, width * c.indicator, 1.0) << "the indicator's column";
  }
}

TEST_F(GameLabSchoolTest, LevelTwoCountsAliasesAndDays) {
  ASSERT_NO_FATAL_FAILURE(OpenSchool(0, 1, 4));
  Refresh(R"([[1, 2], [0, 0], [0, 0], [7, 12]])");
  EXPECT_EQ(Seen("0/2/1"), "7");
  EXPECT_EQ(Seen("0/2/3"), "12");
  Refresh(R"([[1, 2], [0, 0], [0, 0]])");
  EXPECT_EQ(Seen("0/2/1"), "0") << "without element 3";
}

TEST_F(GameLabSchoolTest, LevelFourSwapsItsColumnsAndColoursItsArrows) {
  ASSERT_NO_FATAL_FAILURE(OpenSchool(0, 3, 6));
  auto* page = dynamic_cast<CGameLabSchoolSectionTexasLevel4Page*>(m_page);
  ASSERT_NE(page, nullptr);
  Refresh(R"([[1, 2], [3, 4], [0, 5], [0, [5, 3, 7, 7]]])");
  EXPECT_EQ(page->GetValues().parts[0].lock, 5) << "the left part takes the data's second column";
  EXPECT_TRUE(Content("0/0/3")->IsVisible());
  EXPECT_EQ(Seen("0/0/4"), "4");
  EXPECT_EQ(Seen("0/1/2/0"), "1");
  EXPECT_EQ(Seen("0/1/4"), "3");
  EXPECT_EQ(Seen("0/2/0/0"), "5");
  EXPECT_EQ(Seen("0/2/0/6"), "7");
  EXPECT_EQ(Text(Content("0/2/1/2")), "Week 3");
  const uint32_t colours[3] = {Content("0/2/0/1")->GetColor(), Content("0/2/0/3")->GetColor(),
                               Content("0/2/0/5")->GetColor()};
  EXPECT_EQ(colours[0], 0xFF8080A0u);
  EXPECT_EQ(colours[1], 0xFF3CC85Au);
  EXPECT_EQ(colours[2], 0xFF8080A0u);
  Refresh(R"([[1, 2], [3, 4], [0, 0], [0, [5, 3, 7, 7]]])");
  EXPECT_EQ(Text(Content("0/0/2/5/0/1")), "You are climbing") << "a rise picks element 1";
}

}  // namespace
}  // namespace gamelabtest
