#include "tndpokerlib/table/poker_table_settings_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::ParseJson;

using TFlagGetter = bool (CTndPokerTableSettingsCache::*)() const;

// Every cached flag with its settings key and default.
const struct {
  const char* key;
  TFlagGetter getter;
  bool fallback;
} kFlags[] = {
    {"tablePrioritization", &CTndPokerTableSettingsCache::GetTablePrioritization, false},
    {"tableShowAllNotifications", &CTndPokerTableSettingsCache::GetTableShowAllNotifications, true},
    {"playInCents", &CTndPokerTableSettingsCache::GetPlayInCents, false},
    {"autoTopUpToInitialBuyinInCashGames", &CTndPokerTableSettingsCache::GetAutoTopUpToInitialBuyin, false},
    {"playInBB", &CTndPokerTableSettingsCache::GetPlayInBB, false},
    {"playInBBCashGames", &CTndPokerTableSettingsCache::GetPlayInBBCashGames, false},
    {"playInBBCashGamesTableToggleOff", &CTndPokerTableSettingsCache::GetPlayInBBCashGamesTableToggleOff, false},
    {"tableStartAnimations", &CTndPokerTableSettingsCache::GetTableStartAnimations, false},
    {"cardMovementAnimations", &CTndPokerTableSettingsCache::GetCardMovementAnimations, true},
    {"chipMovementAnimations", &CTndPokerTableSettingsCache::GetChipMovementAnimations, true},
    {"showHandStrength", &CTndPokerTableSettingsCache::GetShowHandStrength, true},
    {"showdownHandStrength", &CTndPokerTableSettingsCache::GetShowdownHandStrength, true},
    {"highlightWinningHand", &CTndPokerTableSettingsCache::GetHighlightWinningHand, true},
    {"coloredBetAmountsLabels", &CTndPokerTableSettingsCache::GetColoredBetAmountsLabels, false},
    {"displayAvatars", &CTndPokerTableSettingsCache::GetDisplayAvatars, true},
    {"blurFoldedAvatars", &CTndPokerTableSettingsCache::GetBlurFoldedAvatars, true},
    {"showLowBBWarningTridora", &CTndPokerTableSettingsCache::GetShowLowBBWarning, true},
    {"enableThemedMttBackgrounds", &CTndPokerTableSettingsCache::GetThemedMttBackgrounds, true},
    {"enableThemedCashGamesBackgrounds", &CTndPokerTableSettingsCache::GetThemedCashGamesBackgrounds, true},
    {"enableTableCasinoIcons", &CTndPokerTableSettingsCache::GetTableCasinoIcons, true},
    {"showAllInEquity", &CTndPokerTableSettingsCache::GetShowAllInEquity, true},
    {"enableSimpleCalculatorBetUI", &CTndPokerTableSettingsCache::GetSimpleCalculatorBetUI, true},
    {"mttITMBubbleAnimations", &CTndPokerTableSettingsCache::GetMttITMBubbleAnimations, true},
    {"mttITMCoinRainAnimation", &CTndPokerTableSettingsCache::GetMttITMCoinRainAnimation, true},
};

class CTableSettingsCacheTest : public ::testing::Test {
 protected:
  ITndCommonDBUserSettingsTable* Settings() {
    auto* table = FindTable<ITndCommonDBUserSettingsTable>(&m_store, kUserSettingsTableGuid);
    EXPECT_NE(table, nullptr);
    return table;
  }

  CDataStoreHarness m_harness;
  CTalmirDB m_store{m_harness.Context()};
};

TEST_F(CTableSettingsCacheTest, FreshCacheAndEmptySettingsGiveTheDefaults) {
  CTndPokerTableSettingsCache cache(&m_store);
  for (const auto& flag : kFlags) EXPECT_EQ((cache.*flag.getter)(), flag.fallback) << flag.key;
  EXPECT_EQ(cache.GetDeck(), "normal");
  EXPECT_EQ(cache.GetHeroDealHandCardsFaceDown(), 2);
  EXPECT_EQ(cache.GetRabbitHuntFeature(), 2);
  EXPECT_TRUE(cache.Update(nullptr));
  for (const auto& flag : kFlags) EXPECT_EQ((cache.*flag.getter)(), flag.fallback) << flag.key;
  EXPECT_EQ(cache.GetDeck(), "normal");

  CTndPokerTableSettingsCache storeless;
  EXPECT_FALSE(storeless.Update(nullptr));
}

TEST_F(CTableSettingsCacheTest, FullReadTakesEveryKeyFromTheUserSettings) {
  for (const auto& flag : kFlags) Settings()->SetValue(flag.key, CTndVariant(!flag.fallback));
  Settings()->SetValue("deck4Colors", CTndVariant(true));
  Settings()->SetValue("heroDealHandCardsFaceDownOnAceEnabled", CTndVariant(false));
  Settings()->SetValue("rabbitHuntFeature", CTndVariant("0"));
  CTndPokerTableSettingsCache cache(&m_store);
  ASSERT_TRUE(cache.Reload());
  for (const auto& flag : kFlags) EXPECT_EQ((cache.*flag.getter)(), !flag.fallback) << flag.key;
  EXPECT_EQ(cache.GetDeck(), "4color");
  EXPECT_EQ(cache.GetHeroDealHandCardsFaceDown(), 0);
  EXPECT_EQ(cache.GetRabbitHuntFeature(), 0);
  EXPECT_EQ(cache.IsItmCoinRainEnabled(), cache.GetMttITMCoinRainAnimation());

  Settings()->SetValue("deckSimple", CTndVariant(true));
  ASSERT_TRUE(cache.Update(nullptr));
  EXPECT_EQ(cache.GetDeck(), "simple");
}

TEST_F(CTableSettingsCacheTest, ChangeRecordsTouchOnlyTheirKeys) {
  Settings()->SetValue("deck4Colors", CTndVariant(true));
  CTndPokerTableSettingsCache cache(&m_store);
  const struct {
    const char* changes;
    bool result;
    const char* deck;
    int32_t rabbitHunt;
    int32_t faceDown;
    bool cents;
  } steps[] = {
      {R"({"deckSimple": true})", true, "simple", 2, 2, false},
      // Leaving the simple deck returns to the stored four-colour choice.
      {R"({"deckSimple": false})", true, "4color", 2, 2, false},
      {R"({"language": "fr", "soundVolume": 3})", false, "4color", 2, 2, false},
      {R"({"rabbitHuntFeature": "0"})", true, "4color", 0, 2, false},
      {R"({"rabbitHuntFeature": 1, "heroDealHandCardsFaceDownOnAceEnabled": false, "playInCents": 1})", true, "4color",
       1, 0, true},
      {R"({"deck4Colors": false, "playInCents": false})", true, "normal", 1, 0, false},
  };
  for (const auto& step : steps) {
    const CTndVariant changes = ParseJson(step.changes);
    EXPECT_EQ(cache.Update(&changes), step.result) << step.changes;
    EXPECT_EQ(cache.GetDeck(), step.deck) << step.changes;
    EXPECT_EQ(cache.GetRabbitHuntFeature(), step.rabbitHunt) << step.changes;
    EXPECT_EQ(cache.GetHeroDealHandCardsFaceDown(), step.faceDown) << step.changes;
    EXPECT_EQ(cache.GetPlayInCents(), step.cents) << step.changes;
  }
}

}  // namespace
}  // namespace tndpokerlib
