#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gamelab/game_lab_section_mtt_page.h"
#include "tests/app/gamelab/game_lab_achievement_page_fixture.h"

namespace gamelabtest {
namespace {

constexpr const char* kConfiguration = "gameLabSectionMttPageConfiguration";

// The tournament page of the asset set, level 2, filled from "mttStats" bodies.
class GameLabMttPageTest : public CGameLabAchievementPageTest {
 protected:
  void SetUp() override {
    CGameLabAchievementPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(OpenTournaments());
  }
  void OpenTournaments() {
    NewHost();
    m_level = 2;
    m_category = "mttStats";
    m_host->OpenSection(5, 0, 0);
    Step(0);
    m_page = m_host->GetSectionPage(5, 0, 0);
    ASSERT_NE(m_page, nullptr);
    ASSERT_TRUE(m_page->IsShown());
    m_mtt = dynamic_cast<CGameLabSectionMttPage*>(m_page);
    ASSERT_NE(m_mtt, nullptr);
  }
  std::vector<std::string> BigFieldTexts() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < 5; ++i) texts.push_back(ContentText("0/2/" + std::to_string(i)));
    return texts;
  }

  CGameLabSectionMttPage* m_mtt = nullptr;
};

TEST_F(GameLabMttPageTest, ValuesGoalsAndAvatarsFollowThePageData) {
  struct SCase {
    const char* data;
    const char* tournaments;  // nullptr: hidden
    const char* itm;
    const char* winnings;
    std::vector<std::string> bigFields;
    const char* hatTrickHero;
    uint32_t hatTrickHeroAvatar;
    const char* strikeTeam;
    uint32_t strikeTeamAvatar;
  };
  const SCase cases[] = {
      {R"({"yourStreak": 3})", nullptr, nullptr, nullptr, {"0", "0", "0", "0", "0"}, "3/3", 1133, "0/10", 500},
      {R"({"bigFieldSuccess": [4, 1, 2], "tournamentsPlayed": 1250, "itmPercentage": 18, "winnings": 4525050})",
       "1,250",
       "18%",
       "€45,250.50",
       {"4", "1", "2", "0", "0"},
       "0/3",
       500,
       "0/10",
       500},
      {R"({"tournamentsPlayed": "37", "itmPercentage": 9.9, "allTimeWins": 10.7, "yourStreak": true})",
       "37",
       "9%",
       nullptr,
       {"0", "0", "0", "0", "0"},
       "1/3",
       500,
       "10/10",
       1134},
      {R"({"winnings": "15000", "bigFieldSuccess": [[1], {"a": 2}, "3", 4, 5, 6], "yourStreak": [3]})",
       nullptr,
       nullptr,
       "€150",
       {"0", "0", "3", "4", "5"},
       "0/3",
       500,
       "0/10",
       500},
      {R"({"allTimeWins": 12, "yourStreak": 2})",
       nullptr,
       nullptr,
       nullptr,
       {"0", "0", "0", "0", "0"},
       "2/3",
       500,
       "12/10",
       1134},
  };
  const auto shown = [&](const char* path) -> std::string {
    libvint::CDisplayObject* text = Content(path);
    return text->IsVisible() ? ContentText(path) : "<hidden>";
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.data);
    Refresh(c.data);
    EXPECT_EQ(shown("0/0/1"), c.tournaments ? c.tournaments : "<hidden>");
    EXPECT_EQ(shown("0/0/3"), c.itm ? c.itm : "<hidden>");
    EXPECT_EQ(shown("0/0/5"), c.winnings ? c.winnings : "<hidden>");
    EXPECT_EQ(BigFieldTexts(), c.bigFields);
    EXPECT_EQ(ContentText("0/3/2"), c.hatTrickHero);
    EXPECT_EQ(m_mtt->GetHatTrickHeroAvatarShown(), c.hatTrickHeroAvatar);
    EXPECT_EQ(ContentText("0/4/2"), c.strikeTeam);
    EXPECT_EQ(m_mtt->GetStrikeTeamAvatarShown(), c.strikeTeamAvatar);
  }
}

TEST_F(GameLabMttPageTest, ConfigurationKeepsDefaultsAndTakesWhatItIsGiven) {
  struct SCase {
    const char* keys;
    int32_t strikeTeamGoal;
    int32_t hatTrickHeroGoal;
    const char* strikeTeam;
    uint32_t strikeTeamAvatar;
    uint32_t hatTrickHeroAvatar;
  };
  const SCase cases[] = {
      {"{}", 10, 3, "4/10", 500, 1133},
      {R"({"goalValueStrikeTeam": {"n": 1}})", 0, 3, "4/0", 1134, 1133},
      {R"({"goalValueStrikeTeam": "4", "goalValueHatTrickHero": 5.5, "avatarIdStrikeTeam": 77,
           "avatarIdHatTrickHeroNotReachedGoal": [9]})",
       4, 5, "4/4", 77, 0},
      {R"({"avatarIdStrikeTeamNotReachedGoal": 42, "goalValueHatTrickHero": true})", 10, 1, "4/10", 42, 1133},
  };
  const CTndVariant patterns = TndRecord::Member(*m_definitions.GetOrAdd(kConfiguration), "childrenPatterns");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.keys);
    CTndVariant configuration = ParseJson(c.keys);
    configuration.SetKey("childrenPatterns", patterns);
    *m_definitions.GetOrAdd(kConfiguration) = configuration;
    ASSERT_NO_FATAL_FAILURE(OpenTournaments());
    EXPECT_EQ(m_mtt->GetStrikeTeamGoal(), c.strikeTeamGoal);
    EXPECT_EQ(m_mtt->GetHatTrickHeroGoal(), c.hatTrickHeroGoal);
    Refresh(R"({"allTimeWins": 4, "yourStreak": 3})");
    EXPECT_EQ(ContentText("0/4/2"), c.strikeTeam);
    EXPECT_EQ(m_mtt->GetStrikeTeamAvatarShown(), c.strikeTeamAvatar);
    EXPECT_EQ(m_mtt->GetHatTrickHeroAvatarShown(), c.hatTrickHeroAvatar);
  }
}

TEST_F(GameLabMttPageTest, ContentIsHiddenWhileThePlayersLevelIsBelowThePage) {
  Refresh(R"({"tournamentsPlayed": 5})");
  const struct {
    int32_t level;
    bool open;
  } steps[] = {{1, false}, {2, true}, {0, false}, {7, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.level);
    m_page->SetAvailableLevel(step.level);
    EXPECT_EQ(Content("0")->IsVisible(), step.open);
    EXPECT_EQ(At(m_page->GetPageObject(), "7")->IsVisible(), !step.open) << "the lock overlay";
    EXPECT_EQ(At(m_page->GetPageObject(), "8")->IsVisible(), step.open) << "the info button";
  }
  EXPECT_EQ(ContentText("0/0/1"), "5") << "the values stay while locked";
}

TEST(GameLabMttNumbersTest, PageValuesReadAsWholeNumbers) {
  const struct {
    const char* json;
    int64_t value;
  } cases[] = {{"12", 12},   {"-3", -3},     {"7.9", 7}, {"-7.9", -7},      {"true", 1},
               {"false", 0}, {"\"41\"", 41}, {"[1]", 0}, {"{\"a\": 1}", 0}, {"4525050000", 4525050000},
               {"null", 0}};
  for (const auto& c : cases) {
    const CTndVariant value = ParseJson(c.json);
    EXPECT_EQ(CGameLabSectionMttPage::WholeNumber(&value), c.value) << c.json;
  }
  EXPECT_EQ(CGameLabSectionMttPage::WholeNumber(nullptr), 0);
}

}  // namespace
}  // namespace gamelabtest
