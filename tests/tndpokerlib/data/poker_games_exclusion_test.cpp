#include "tndpokerlib/data/poker_games_exclusion_by_jurisdiction_helper_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::ParseJson;

constexpr const char* kRules = R"({"gamesExclusionByJurisdiction": {
  "ALL": {"0": {"all": false, "filters": [{"game": "Omaha", "variant": "trad"}, 5]},
          "3": {"all": true},
          "4": {"ids": [40]}},
  "es": {"0": {"ids": [12, "15"], "filters": [{"game": "Stud"}, {"tags": ["fast"]}, {"speed": 2}]},
         "3": {"all": false},
         "4": {"all": "0", "ids": "not an array"}},
  "it": {"0": {"all": 1}}}})";

// The exclusion table fed from a real configuration table, as the store does
// on 208194 and 108701.
class GamesExclusionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    void* found = nullptr;
    ASSERT_TRUE(m_store->QueryTable(kAppConfigTableGuid, &found));
    m_config = static_cast<CTndCommonDBAppConfigTable*>(static_cast<ITndCommonDBAppConfigTable*>(found));
  }

  void Configure(const char* text) {
    ASSERT_TRUE(m_config->Update(text));
    CTndVariant section;
    ASSERT_TRUE(m_config->GetValue("gamesExclusionByJurisdiction", section));
    m_table.SetConfiguration(section);
  }

  CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store = std::make_unique<CTalmirDB>(m_harness.Context());
  CTndCommonDBAppConfigTable* m_config = nullptr;
  CTndPokerGamesExclusionByJurisdictionHelperTable m_table;
};

TEST_F(GamesExclusionTest, RulesOfTheJurisdictionAndOfAllApply) {
  m_table.SetJurisdiction("es");
  EXPECT_TRUE(m_table.IsTableTypeAllowed(3)) << "before a configuration the jurisdiction is not taken";
  Configure(kRules);
  m_table.SetJurisdiction("es");
  struct SCase {
    const char* game;
    bool allowed;
  } games[] = {
      {R"({"tableType": 0, "game": "Omaha", "variant": "trad"})", false},
      {R"({"tableType": "0", "game": "Omaha"})", false},
      {R"({"tableType": 0, "game": "Omaha", "variant": "turbo"})", true},
      {R"({"tableType": 0, "game": "Stud", "variant": "trad"})", false},
      {R"({"tableType": 0, "tags": ["slow", "fast"]})", false},
      {R"({"tableType": 0, "tags": ["slow"]})", true},
      {R"({"tableType": 0, "tags": "fast"})", true},
      {R"({"tableType": 0, "speed": "2"})", false},
      {R"({"tableType": 0, "speed": 2.7})", false},
      {R"({"tableType": 0, "other": 1})", true},
      {R"({"tableType": 3, "game": "Stud"})", false},
      {R"({"game": "Stud"})", true},
      {"[1]", true},
  };
  for (const SCase& c : games) EXPECT_EQ(c.allowed, m_table.IsGameAllowed(ParseJson(c.game))) << c.game;
  EXPECT_FALSE(m_table.IsTableTypeAllowed(3)) << "the jurisdiction's false does not lift the ALL rule";
  EXPECT_TRUE(m_table.IsTableTypeAllowed(0));
  EXPECT_TRUE(m_table.IsTableTypeAllowed(4));
  EXPECT_FALSE(m_table.IsGameIdAllowed(0, 15));
  EXPECT_FALSE(m_table.IsGameIdAllowed(0, 12));
  EXPECT_TRUE(m_table.IsGameIdAllowed(0, 16));
  EXPECT_TRUE(m_table.IsGameIdAllowed(0, 0));
  EXPECT_FALSE(m_table.IsGameIdAllowed(4, 40));
  EXPECT_FALSE(m_table.IsGameIdAllowed(3, 0));

  EXPECT_FALSE(m_table.IsTableTypeAllowedIn("it", 0));
  EXPECT_TRUE(m_table.IsGameIdAllowedIn("it", 0, 15)) << "ids of the named jurisdiction, all of the current one";
  EXPECT_TRUE(m_table.IsGameAllowedIn("it", ParseJson(R"({"tableType": 0, "game": "Stud"})")));
  EXPECT_FALSE(m_table.IsGameAllowedIn("", ParseJson(R"({"tableType": 0, "game": "Omaha"})")));

  m_table.Clear();
  EXPECT_TRUE(m_table.IsGameIdAllowed(0, 15)) << "after disconnection only the ALL rules apply";
  EXPECT_FALSE(m_table.IsTableTypeAllowed(3));
}

TEST_F(GamesExclusionTest, ReloadedConfigurationIsAppliedAgainForTheSameJurisdiction) {
  Configure(kRules);
  m_table.SetJurisdiction("it");
  EXPECT_FALSE(m_table.IsTableTypeAllowed(0));
  Configure(R"({"gamesExclusionByJurisdiction": {"it": {"0": {"ids": [3]}}}})");
  EXPECT_TRUE(m_table.IsTableTypeAllowed(0));
  EXPECT_TRUE(m_table.IsTableTypeAllowed(3)) << "the old ALL rules went with the old configuration";
  EXPECT_FALSE(m_table.IsGameIdAllowed(0, 3));
  m_table.SetConfiguration(ParseJson("[1]"));
  EXPECT_FALSE(m_table.IsGameIdAllowed(0, 3)) << "a value that is no object changes nothing";
}

TEST_F(GamesExclusionTest, StoreHandsOverConfigurationAndJurisdiction) {
  void* found = nullptr;
  ASSERT_TRUE(m_store->QueryTable(kGamesExclusionTableGuid, &found));
  auto* exclusion = static_cast<ITndPokerGamesExclusionByJurisdictionHelperTable*>(found);
  ASSERT_TRUE(m_config->Update(kRules));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_APP_CONFIG_LOADED, CTndVariant());
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, ParseJson(R"({"jurisdiction": "es"})"));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  EXPECT_FALSE(exclusion->IsGameIdAllowed(0, 12));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_TRUE(exclusion->IsGameIdAllowed(0, 12));
  EXPECT_FALSE(exclusion->IsTableTypeAllowed(3));
}

}  // namespace
}  // namespace tndpokerlib
