#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/tndpokerlib/data/http_store_test_support.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/poker_db_bingo_promo_table.h"
#include "tndpokerlib/data/poker_db_daily_specials_promo.h"
#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"
#include "tndpokerlib/data/poker_db_leaderboards_table.h"
#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/poker_db_missions_table.h"
#include "tndpokerlib/data/poker_db_prize_drop_promo_table.h"
#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/data/poker_db_server_notification_helper_table.h"
#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::HttpCall;
using testing::ParseJson;
using testing::ServerMessage;
using testing::ToJson;
using testing::WaitUntil;

class TalmirDBPromotionsTest : public testing::CHttpStoreTest {
 protected:
  CTndCommonDBAppConfigTable* Config() {
    return Table<CTndCommonDBAppConfigTable, ITndCommonDBAppConfigTable>(kAppConfigTableGuid);
  }

  void Send(const std::string& body, bool promoGame = false) {
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body, false, promoGame));
  }

  // Waits until the worker applied everything sent so far.
  void Drain() {
    ASSERT_TRUE(testing::DrainStore(*m_store, m_harness.poster, "drained-" + std::to_string(++m_markers)));
  }

  size_t Posts(uint32_t id) { return m_harness.poster.PostedWithId(id).size(); }

  int m_markers = 0;
};

TEST_F(TalmirDBPromotionsTest, QueryTableAnswersEveryTableWithItsInterface) {
  const char* const guids[] = {"d6787b32-9109-499c-ac77-3d5ceab8de63", "013fdd21-c0e2-440b-9abc-e71e8443fbc8",
                               "8cf936ee-b8a1-4a39-acd5-c27a3cd6d828", "000cce6d-d3fc-4659-852a-39d5dcddfaf5",
                               "df32b539-1e1d-4071-bc65-675d48012c0f", "8a3ed1ab-c1ef-4fb7-97eb-de586ddfe844",
                               "f9dca3c3-9c7c-47d7-95da-aa8f1c30b878", "2f53c2bb-4f7d-455f-8a94-e4c4d8357b77",
                               "aea238d3-5b3a-4df9-83cf-8b49d5511f65", "beae6d3a-d25c-41de-9756-d5b25cdf3e5f",
                               "80edc0de-9ac5-4b0e-a184-b504d2df61cf", "f3084603-d3f6-4029-a919-8d6ed713991f",
                               "351e8365-2f1c-4514-ac32-35438b84eddc", "0ceb74e4-c801-4bc4-930e-de25c604504b",
                               "28ac2dc4-7eb9-4692-911b-274995f8d29f", "d64fd25f-25e9-4199-802d-b75e536b7482",
                               "db477d59-8cb9-44f8-b5ee-11239d678eef", "56370d6c-dbf7-4cc9-bcc2-761012fc9dbc",
                               "755541f6-3259-430e-9591-54fb7bc367a1", "227d764d-b730-4801-8544-889a0592ecc0",
                               "bd5a31c0-73d7-447b-bc3b-e9b44ea0d76b", "b3a08b0f-6a21-42c8-8af7-af15d49d644a",
                               "58a8bf87-8525-4ab8-9a1c-0919d1b3afae", "dc21a8cd-8ec5-465e-9a6c-5bebb4cfee4e",
                               "ce8d62ae-f579-4adf-94a9-5b252234ac3c", "eb89de93-9c4e-499e-b195-29687f617f09",
                               "23d84705-b0a4-4169-8aef-76f952c8967d", "7d054b2a-a0b1-479e-a6e6-37dc3d3c9063",
                               "b4242a4e-ffa0-43fb-82c2-8405dbcdb9e3", "e1920883-1c76-4118-a2a0-b6564619ade5",
                               "4a4dfeba-5895-45b3-b6a0-e304c631090a", "7472e455-dae1-4450-aa2c-56063e4cc274",
                               "f48f10a6-1eb5-4b13-8115-c53e976f995a"};
  for (const char* guid : guids) {
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_TRUE(m_store->QueryTable(guid, &first)) << guid;
    ASSERT_TRUE(m_store->QueryTable(guid, &second));
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(first, second) << guid;
  }
  void* unknown = &m_markers;
  EXPECT_FALSE(m_store->QueryTable("b854e57b-0034-4aac-ba31-8925906d6ab3", &unknown));
  EXPECT_EQ(&m_markers, unknown);

  // The promotion tables answer their specific interface, whose first part is the promotion's.
  EXPECT_EQ("tridorapromo", Table<ITndPokerDBTridoraLaunchPromoTable>(guids[27])->GetKind());
  EXPECT_EQ("leaderboards", Table<ITndPokerDBLeaderboardsTable>(guids[28])->GetKind());
  EXPECT_EQ("besthand", Table<ITndPokerDBHighHandPromoTable>(guids[30])->GetKind());
  EXPECT_EQ("prizedrop", Table<ITndPokerDBPrizeDropPromoTable>(guids[31])->GetKind());
  EXPECT_EQ("bingopromo", Table<ITndPokerBingoPromoTable>(guids[32])->GetKind());
  EXPECT_EQ(1000, Table<ITndPokerBingoPromoTable>(guids[32])->GetPriority());
  EXPECT_FALSE(Table<ITndPokerDBMissionsTable>(guids[29])->IsLoaded());
}

TEST_F(TalmirDBPromotionsTest, TheLoginReplyThenVirtualPromotionsFillTheEligibilityRules) {
  ASSERT_TRUE(Config()->Update(R"({"virtualPromotions": {"xmas": {"countries": ["se"], "priority": 2}}})"));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"xmpp": {"username": "p1", "password": "t"},
      "jurisdiction": "DK", "country": "dk", "tokendata": {"promopriority": {"besthand": 6}},
      "promoeligibility": {"besthand": {"jurisdictions": ["DK"], "start": 100, "stop": 200},
                           "xmas": {"countries": ["dk"], "start": 5}}})"));
  auto* rules = Table<ITndPokerPromoEligibilityTable>(kPromoEligibilityTableGuid);
  EXPECT_EQ(100u, rules->GetStartTime("besthand"));
  EXPECT_FALSE(rules->IsCountryAllowed("xmas", "dk")) << "the virtual rule replaced the login rule";
  EXPECT_EQ(0u, rules->GetStartTime("xmas"));
  EXPECT_EQ(2, rules->GetRulePriority("xmas"));

  auto* highHand = Table<ITndPokerDBHighHandPromoTable>(kHighHandPromoTableGuid);
  EXPECT_EQ(6, highHand->GetPriority());
  bool running = false;
  testing::AtServerTime(150, [&] { running = highHand->IsRunning(); });
  EXPECT_TRUE(running);

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(0u, rules->GetStartTime("besthand"));
  EXPECT_EQ(1000, rules->GetRulePriority("xmas"));
}

TEST_F(TalmirDBPromotionsTest, ServerMessagesReachTheTablesAndDisconnectionEmptiesThem) {
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"promoeligibility": {"bingopromo": {}}})"));
  const int64_t now = TndGetServerTime();
  Send(R"({"tags": ["getmissions", "ok"], "payLoad": {"missions": [{"missionid": 4, "missionType": 6}]}})");
  Send(R"({"tags": ["getmissions", "error"], "payLoad": {"missions": []}})");
  Send(R"({"tags": ["campaignUpdate"], "payLoad": {"xmas": {"missions": [{"missionid": 4}]}}})");
  Send(R"({"tags": ["getdailyspecials", "error"], "payLoad": {"events": [[{"id": 3}]]}})");
  Send(R"({"tags": ["besthandspromo"], "payLoad": {"campaignType": "texasHighHand", "lead": {}}})");
  Send(R"({"tags": ["bingopromo"], "payLoad": {"startingTime": 1, "endingTime": 2, "tiers": [{"boardId": 9}]}})");
  Send(R"({"tags": ["notify", "pdbutton"], "payLoad": {"date": "2024-03-10", "tiers": {"1": {"awards": [1, 2]}}}})");
  Send(R"({"tags": ["tridorapromo"], "payLoad": {"phases": [{"sngId": 5}]}})");
  Send(R"({"tags": ["promoInfo"], "payLoad": {"g1": {"tiers": [[1]], "visibleStartingTime": 1,
      "visibleEndingTime": )" +
       std::to_string(now + 1000) + "}}}");
  Send(R"({"tags": ["promogameupdate"], "payLoad": {"g1": {"tokensAvailable": [2]}}})", true);
  Send(R"({"tags": ["campaignUpdate"], "payLoad": {"g1": {"customData": [1]}}})");
  Drain();
  auto* missions = Table<ITndPokerDBMissionsTable>(kMissionsTableGuid);
  auto* campaigns = Table<ITndPokerDBMissionsCampaignsTable>(kMissionsCampaignsTableGuid);
  auto* dailySpecials = Table<ITndPokerDBDailySpecialsPromo>(kDailySpecialsPromoTableGuid);
  auto* highHand = Table<ITndPokerDBHighHandPromoTable>(kHighHandPromoTableGuid);
  auto* bingo = Table<ITndPokerBingoPromoTable>(kBingoPromoTableGuid);
  auto* prizeDrop = Table<ITndPokerDBPrizeDropPromoTable>(kPrizeDropPromoTableGuid);
  auto* launch = Table<ITndPokerDBTridoraLaunchPromoTable>(kTridoraLaunchPromoTableGuid);
  auto* promoGames = Table<ITndPokerDBPromoGamesContainerTable>(kPromoGamesContainerTableGuid);
  EXPECT_EQ(1u, missions->GetMissionIds(true).size()) << "only the ok reply";
  EXPECT_EQ(4u, campaigns->GetActiveMissionId("xmas"));
  std::vector<STndPokerDBDailySpecialsPromoEventRecord> week;
  EXPECT_TRUE(dailySpecials->GetWeekEvents(0, week));
  TTndString<char> hand;
  TTndString<char> leader;
  std::vector<TTndString<char>> cards;
  EXPECT_TRUE(highHand->GetTexasHighHandLead(hand, leader, cards));
  EXPECT_EQ(1, bingo->GetTierCount());
  EXPECT_EQ(2, prizeDrop->GetProgress().total);
  EXPECT_NE(nullptr, launch->GetPhase(5));
  ITndTokensTiersPromoGameTable* game = nullptr;
  ASSERT_TRUE(promoGames->GetGameTable("g1", &game));
  EXPECT_EQ(2, game->GetTokensAvailable(0)) << "a promo-game record goes to the container";
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED));
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED));
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED));
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED));
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED));
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED));
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED));
  ASSERT_EQ(2u, Posts(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED)) << "both changes of the complete table";

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_GAME_TOKENS_UPDATED,
                     ParseJson(R"({"gameId": "g1", "data": {"tokensAvailable": [5]}})"));
  EXPECT_EQ(5, game->GetTokensAvailable(0));
  EXPECT_EQ(3u, Posts(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED));

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_TRUE(missions->GetMissionIds(true).empty());
  EXPECT_EQ(10000, campaigns->GetPriority("xmas"));
  EXPECT_FALSE(dailySpecials->GetWeekEvents(0, week));
  EXPECT_FALSE(highHand->GetTexasHighHandLead(hand, leader, cards));
  EXPECT_EQ(0, bingo->GetTierCount());
  EXPECT_EQ(nullptr, prizeDrop->GetTier(1));
  EXPECT_EQ(nullptr, launch->GetPhase(5));
  std::vector<TTndString<char>> ids;
  EXPECT_FALSE(promoGames->GetGameIds(ids));
}

TEST_F(TalmirDBPromotionsTest, DisconnectionCancelsTheLeaderboardTimers) {
  ASSERT_TRUE(m_server.IsRunning());
  ASSERT_TRUE(Config()->Update(R"({"pokercapi": ")" + m_server.Url("/canned/") + R"("})"));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"xmpp": {"username": "p1", "password": "t"}})"));
  SetCannedReply("poker/leaderboard/myleaderboards", R"({"status": "ok", "leaderboards": [{"id": "a"}]})");
  auto* leaderboards =
      static_cast<CTndPokerDBLeaderboardsTable*>(Table<ITndPokerDBLeaderboardsTable>(kLeaderboardsTableGuid));
  ASSERT_TRUE(leaderboards->SubscribeListUpdates("lobby"));
  ASSERT_TRUE(WaitUntil([&] { return leaderboards->IsIdleForTests(); }));
  EXPECT_TRUE(leaderboards->IsListTimerPendingForTests());
  STndPokerDBLeaderboardRecord record;
  EXPECT_TRUE(leaderboards->GetLeaderboard("a", record));

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(leaderboards->IsListTimerPendingForTests());
  EXPECT_FALSE(leaderboards->GetLeaderboard("a", record));
  m_harness.Advance(400000);
  EXPECT_EQ(1u, ParseJson(HttpCall(m_server.Url("/canned-requests/poker/leaderboard/myleaderboards"))).Count());
}

}  // namespace
}  // namespace tndpokerlib
