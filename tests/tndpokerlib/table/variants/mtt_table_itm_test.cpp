#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace tabletest {
namespace {

using namespace tndpokerlib;
using MttItmTest = CMttTableTest;

constexpr uint32_t kItmPosts[] = {VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW, VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP,
                                  VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW, VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_HIDE,
                                  VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_HIDE};

std::vector<uint32_t> ItmPosts(CTestMttTable& table) {
  std::vector<uint32_t> posts;
  for (const uint32_t id : kItmPosts) {
    for (size_t i = 0; i < table.Count(id); ++i) posts.push_back(id);
  }
  return posts;
}

CTndVariant SettingChange(const char* key, bool on) {
  CTndVariant change;
  change.SetType(CTndVariant::TYPE_MAP);
  change.SetKey(key, on);
  return change;
}

std::string InMoney(bool inTheMoney, bool onTheBubble) {
  return std::string(R"({"tags": ["inmoneystatus"], "payLoad": {"instance": "cg000001", "inthemoney": )") +
         (inTheMoney ? "true" : "false") + R"(, "onthebubble": )" + (onTheBubble ? "true" : "false") + "}}";
}

class MttItmTableTest : public CMttTableTest {
 protected:
  ITndPokerDBHandHistoryTable* History() {
    void* found = nullptr;
    if (!m_db->QueryTable(kHandHistoryTableGuid, &found)) return nullptr;
    return static_cast<ITndPokerDBHandHistoryTable*>(found);
  }
  void Settings(CTestMttTable& table, bool bubble, bool rain) {
    SetSetting("mttITMBubbleAnimations", CTndVariant(bubble));
    SetSetting("mttITMCoinRainAnimation", CTndVariant(rain));
    CTndVariant change = SettingChange("mttITMBubbleAnimations", bubble);
    change.SetKey("mttITMCoinRainAnimation", rain);
    PostWithoutSender(table, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, change);
  }
};

TEST_F(MttItmTableTest, InMoneyStatusPostsByTheTwoSettings) {
  const struct {
    bool bubble;
    bool rain;
    bool inTheMoney;
    bool onTheBubble;
    std::vector<uint32_t> posts;
  } cases[] = {
      {true, true, true, false, {VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP}},
      {false, true, true, false, {VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW}},
      {true, true, false, true, {VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW}},
      {false, true, false, true, {}},
      {false, false, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(InMoney(c.inTheMoney, c.onTheBubble) + (c.bubble ? " bubble" : "") + (c.rain ? " rain" : ""));
    Tournament("");
    const auto table = OpenMttTable();
    ASSERT_TRUE(table);
    ASSERT_TRUE(m_mtt->bubble && m_mtt->coinRain) << "a playing table has both animations";
    EXPECT_EQ(m_mtt->bubble->m_stages.load(), 2) << "the modal and the game stage as well";
    Settings(*table, c.bubble, c.rain);
    FromTable(*table, InMoney(c.inTheMoney, c.onTheBubble));
    EXPECT_EQ(table->IsInTheMoney(), c.inTheMoney);
    EXPECT_EQ(table->IsOnTheBubble(), c.onTheBubble);
    EXPECT_EQ(ItmPosts(*table), c.posts);
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

TEST_F(MttItmTableTest, CoinRainFollowsTheBurstAfterItsDelay) {
  const struct {
    bool rain;
    size_t rains;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    Tournament("");
    const auto table = OpenMttTable();
    ASSERT_TRUE(table);
    Settings(*table, true, c.rain);
    FromTable(*table, InMoney(true, false));
    ASSERT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP), 1u);
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW), 0u) << "not with the burst";
    DriveClock();
    PostFromStage(*table, VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED);
    AdvanceMs(900);
    SettleMtt(*table);
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW), 0u);
    AdvanceMs(200);
    if (c.rain) {
      ASSERT_TRUE(PassUntil([&] { return table->Count(VRM_TNDPOKERLIB_MTT_COIN_RAIN_DUE) == 1; }));
    }
    AdvanceMs(2000);
    SettleMtt(*table);
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW), c.rains);
    platform::clock::UseSystemSource();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

TEST_F(MttItmTableTest, SwitchingTheSettingsOffReleasesTheAssetsFiveSecondsLater) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(std::string(table->GetItmAssetGroup().c_str()), "mttItmAnimations");
  Settings(*table, true, true);
  FromTable(*table, InMoney(false, true));
  DriveClock();
  SetSetting("mttITMBubbleAnimations", CTndVariant(false));
  PostWithoutSender(*table, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    SettingChange("mttITMBubbleAnimations", false));
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_HIDE), 1u);
  EXPECT_FALSE(table->HasItmReleaseCall()) << "coin rain still on: the assets stay";

  SetSetting("mttITMCoinRainAnimation", CTndVariant(false));
  PostWithoutSender(*table, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    SettingChange("mttITMCoinRainAnimation", false));
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_HIDE), 1u);
  EXPECT_TRUE(table->HasItmReleaseCall());
  AdvanceMs(4000);
  SetSetting("mttITMCoinRainAnimation", CTndVariant(true));
  PostWithoutSender(*table, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    SettingChange("mttITMCoinRainAnimation", true));
  EXPECT_FALSE(table->HasItmReleaseCall()) << "switched on again within the 5000 ms";
  AdvanceMs(2000);
  SettleMtt(*table);
  EXPECT_EQ(table->Releases(), 0);

  SetSetting("mttITMCoinRainAnimation", CTndVariant(false));
  PostWithoutSender(*table, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    SettingChange("mttITMCoinRainAnimation", false));
  AdvanceMs(4900);
  SettleMtt(*table);
  EXPECT_EQ(table->Releases(), 0);
  AdvanceMs(200);
  ASSERT_TRUE(PassUntil([&] { return table->Releases() == 1; }));
  EXPECT_FALSE(m_mtt->bubble->IsShown());
  EXPECT_FALSE(m_mtt->coinRain->IsShown());

  // A new hand on the bubble restarts the bubble only with its setting on.
  const size_t shows = table->Count(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW);
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_NEW_HAND);
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW), shows);
  SetSetting("mttITMBubbleAnimations", CTndVariant(true));
  PostWithoutSender(*table, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    SettingChange("mttITMBubbleAnimations", true));
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_NEW_HAND);
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW), shows + 2) << "the setting's return, then the hand";
}

TEST_F(MttItmTableTest, AWatchTableHasNoInTheMoneyViewsOrSteps) {
  Tournament(R"("inTheMoney": true, "onTheBubble": true)");
  const auto table = OpenMttTable([](ITndPokerTable::CPokerTableParameters& p) {
    p.rail = true;
    p.instance = "rl4711m77";
  });
  ASSERT_TRUE(table);
  EXPECT_FALSE(m_mtt->bubble);
  EXPECT_FALSE(m_mtt->coinRain);
  EXPECT_FALSE(table->IsInTheMoney()) << "the record's flags are not taken";
  EXPECT_TRUE(table->GetItmAssetGroup().empty()) << "not read for watch tables";
}

// Two tournament tables in the real tables manager, both in the money: only
// the last one to leave removes the shared asset group.
TEST_F(MttItmTableTest, OnlyTheLastTournamentTableReleasesTheAssetGroup) {
  Tournament(R"("inTheMoney": true, "onTheBubble": false)");
  std::vector<std::shared_ptr<CTestMttTable>> tables;
  for (const char* instance : {"tt77a", "tt77b"}) {
    CTndVariant request;
    request.SetType(CTndVariant::TYPE_MAP);
    request.SetKey("mttTournamentId", uint64_t{kTournamentId});
    request.SetKey("resumeInstance", instance);
    request.SetKey("tableId", uint64_t{4711});
    ASSERT_EQ(m_manager->OpenTableByKind(kTndOpenKindMtt, request), kTndOpenLoading);
    std::shared_ptr<ITndPokerTable> opened;
    ASSERT_TRUE(PassUntil([&] { return (opened = m_manager->GetTableByInstance(instance)) != nullptr; }));
    auto table = std::dynamic_pointer_cast<CTestMttTable>(opened);
    ASSERT_TRUE(table);
    ASSERT_TRUE(PassUntil([&] { return table->IsLoaded(); }));
    const CTndObject hello = m_source.Classify(std::string(R"({"tags": ["hello", "init"], "payLoad": {"instance": ")") +
                                                   instance + R"(", "tid": 4711, "tabletype": 1}})",
                                               tndpokerlib::testing::kTableJid);
    table->QueueServerMessage(hello);
    ASSERT_TRUE(
        PassUntil([&] { return table->GetDataTableState() && table->GetDataTableState()->GetTableType() == 1; }));
    EXPECT_TRUE(table->IsInTheMoney()) << "from the record at load";
    tables.push_back(table);
  }
  ASSERT_EQ(m_manager->GetOpenedTablesCountByType(1), 2);
  tables[0]->OnConfirmedGameExitRequest(false);
  EXPECT_EQ(tables[0]->Releases(), 0) << "another tournament table still uses the group";
  ASSERT_TRUE(PassUntil([&] { return m_manager->GetOpenedTablesCountByType(1) == 1; }));
  tables[1]->OnConfirmedGameExitRequest(false);
  EXPECT_EQ(tables[1]->Releases(), 1) << "the last one releases it";
}

TEST_F(MttItmTableTest, BountiesArePostedKeptAndReapplied) {
  const struct {
    bool mystery;
    const char* payload;
    uint32_t posted;
    const char* list;
  } cases[] = {
      {false, R"({"d": []})", VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED, R"({"v":[]})"},
      {false, R"({"mpko": [1]})", 0, ""},
      {true, R"({"mpko": [[1, 2]]})", VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED, R"({"v":[[1,2]]})"},
      {true, R"({"d": [1]})", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    Tournament("");
    const auto table =
        OpenMttTable([&](ITndPokerTable::CPokerTableParameters& p) { p.mysteryProgressive = c.mystery; });
    ASSERT_TRUE(table);
    FromTable(*table, std::string(R"({"tags": ["bounties", "update"], "payLoad": )") + c.payload + "}");
    for (const uint32_t id : {VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED, VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED}) {
      const std::vector<CTndVariant> posted = table->Payloads(id);
      ASSERT_EQ(posted.size(), id == c.posted ? 1u : 0u);
      if (!posted.empty()) {
        EXPECT_EQ(JsonOf(posted[0]), c.list);
      }
    }
    if (c.posted != 0) {
      EXPECT_FALSE(table->HasBounties()) << "no badge took the list";
    }
    if (c.posted == 0) {
      EXPECT_TRUE(table->HasBounties()) << "kept though nothing was posted";
    }
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

TEST_F(MttItmTableTest, BountyRevealMatchesTheTableIdAndAttachesTheEliminations) {
  Tournament("");
  const auto table = OpenMttTable([](ITndPokerTable::CPokerTableParameters& p) { p.mysteryProgressive = true; });
  ASSERT_TRUE(table);
  FromTable(*table, R"({"tags": ["bounties", "update"], "payLoad": {"mpko": [["alice", 3]]}})");
  PlayScriptedHand(*table);
  ITndPokerDBHandHistoryTable* history = History();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(history->HasHand(9001, true));
  const struct {
    const char* reveal;
    size_t scenes;
  } cases[] = {
      {R"({"instance": "cg000001", "tid": 77, "eliminations": [{"level": 2}]})", 0},
      {R"({"instance": "other", "tid": 4711, "eliminations": [{"level": 2}]})", 0},
      {R"({"instance": "cg000001", "tid": 4711})", 0},
      {R"({"instance": "cg000001", "tid": 4711, "eliminations": [{"level": 3}]})", 1},
  };
  for (const auto& c : cases) {
    FromTable(*table, std::string(R"({"tags": ["bountyreveal", "x"], "payLoad": )") + c.reveal + "}");
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION), c.scenes) << c.reveal;
  }
  const auto hand = history->GetHandHistory(9001);
  ASSERT_TRUE(hand);
  EXPECT_EQ(JsonOf(hand->bountyReveal), R"({"v":[{"level":3}]})") << "the current hand keeps the eliminations";

  // The hand's first stored message carries the table's bounty data; the others do not.
  const std::string first = JsonOf(CTndVariant(history->GetHandMessage(9001, 0)->GetEntries()));
  EXPECT_NE(first.find(R"("__mttData":)"), std::string::npos) << first;
  EXPECT_NE(first.find(R"("mysteryProgressive":true)"), std::string::npos) << first;
  EXPECT_NE(first.find(R"("bounties":{"mpko":[["alice",3]]})"), std::string::npos) << first;
  ASSERT_GT(history->GetHandMessageCount(9001), 1u);
  const std::string second = JsonOf(CTndVariant(history->GetHandMessage(9001, 1)->GetEntries()));
  EXPECT_EQ(second.find("__mttData"), std::string::npos) << second;
}

TEST_F(MttItmTableTest, MessagesOfAnUnknownHandWaitForItsOpeningMessage) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  Deliver(*table, {{tndpokerlib::testing::kHandJid,
                    R"({"tags":["act"],"payLoad":{"instance":"cg000001","hid":9100,"tid":4711,"c":[]}})"}});
  ITndPokerDBHandHistoryTable* history = History();
  ASSERT_NE(history, nullptr);
  EXPECT_FALSE(history->HasHand(9100, false));
  EXPECT_EQ(history->GetHandMessageCount(9100), 0u);
  PlayScriptedHand(*table);
  EXPECT_TRUE(history->HasHand(9001, true));
  const std::string first = JsonOf(CTndVariant(history->GetHandMessage(9001, 0)->GetEntries()));
  EXPECT_EQ(first.find("__mttData"), std::string::npos) << "no bounties, no data";
}

TEST_F(MttItmTableTest, KnockoutBackgroundFromTheRecordElseTheDefault) {
  const struct {
    const char* variables;
    const char* record;
    int32_t background;
  } cases[] = {
      {R"({"defaultJPPKOBackgroundId": 7})", R"("themedBackground": 12)", 12},
      {R"({"defaultJPPKOBackgroundId": 7})", R"("themedBackground": "13")", 13},
      {R"({"defaultJPPKOBackgroundId": 7})", R"("themedBackground": 0)", 7},
      {R"({"defaultJPPKOBackgroundId": 7})", R"("themedBackground": [1])", 7},
  };
  for (const auto& c : cases) {
    WithVariables(c.variables);
    Tournament(c.record);
    const auto table = OpenMttTable([](ITndPokerTable::CPokerTableParameters& p) { p.mysteryProgressive = true; });
    ASSERT_TRUE(table);
    {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_EQ(table->GetThemedBackground(CTndVariant()), c.background) << c.record;
      EXPECT_EQ(table->GetTableParameters()->mttBackgroundId, static_cast<uint32_t>(c.background));
    }
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

}  // namespace
}  // namespace tabletest
