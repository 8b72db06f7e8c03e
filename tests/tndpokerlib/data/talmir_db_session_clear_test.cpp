#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/tndpokerlib/data/http_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/data/poker_db_bingo_promo_table.h"
#include "tndpokerlib/data/poker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_challenges_table.h"
#include "tndpokerlib/data/poker_db_daily_specials_promo.h"
#include "tndpokerlib/data/poker_db_game_lab_data_table.h"
#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"
#include "tndpokerlib/data/poker_db_jpsng_auxiliary_data_table.h"
#include "tndpokerlib/data/poker_db_leaderboards_table.h"
#include "tndpokerlib/data/poker_db_loyalty_fr_table.h"
#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/poker_db_missions_table.h"
#include "tndpokerlib/data/poker_db_notifications_list_table.h"
#include "tndpokerlib/data/poker_db_player_profile_table.h"
#include "tndpokerlib/data/poker_db_playthrough_bonus_table.h"
#include "tndpokerlib/data/poker_db_prize_drop_promo_table.h"
#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/data/poker_db_server_notification_helper_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/data/poker_promo_eligibility_table.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::ServerMessage;
using testing::WaitUntil;

// Every table the server fills, filled through the worker, then one
// disconnection: each must be empty again and no timer may fire afterwards.
class TalmirDBSessionClearTest : public testing::CHttpStoreTest {
 protected:
  void Send(const std::string& body, bool promoGame = false) {
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body, false, promoGame));
  }

  size_t Requests(const std::string& route) {
    return ParseJson(testing::HttpCall(m_server.Url("/canned-requests/" + route))).Count();
  }
};

TEST_F(TalmirDBSessionClearTest, DisconnectionEmptiesEveryServerFedTableAndCancelsItsTimers) {
  const int64_t now = TndGetServerTime();
  auto* config = Table<CTndCommonDBAppConfigTable, ITndCommonDBAppConfigTable>(kAppConfigTableGuid);
  ASSERT_TRUE(config->Update(R"({"pokercapi": ")" + m_server.Url("/canned/") + R"(", "jpsngleaderboard": ")" +
                             m_server.Url("/canned/jpsng") + R"("})"));
  SetCannedReply("poker/leaderboard/myleaderboards", R"({"status": "ok", "leaderboards": [{"id": "a"}]})");
  SetCannedReply("jpsng", R"({"jpsngs": {"17": {"leaderboard": [[1, "ann", 500, 0]]}}, "interval": 60})");
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"xmpp": {"username": "p1", "password": "t"},
      "loyalty": "newloyalty", "jurisdiction": "DK", "promoeligibility": {"bingopromo": {}}})"));

  auto* balance = Table<ITndPokerDBBalanceTable>(kBalanceTableGuid);
  auto* timeLimit = Table<ITndPokerDBTimeLimitFr>(kTimeLimitFrTableGuid);
  auto* notifications = Table<ITndPokerDBNotificationsListTable>(kNotificationsListTableGuid);
  auto* loyalty = Table<ITndPokerDBLoyaltyFrTable>(kLoyaltyFrTableGuid);
  auto* lab = Table<ITndPokerDBGameLabDataTable>(kGameLabDataTableGuid);
  auto* challenges = Table<ITndPokerDBChallengesTable>(kChallengesTableGuid);
  auto* bundles = Table<ITndPokerDBBonusShopBundlesTable>(kBonusShopBundlesTableGuid);
  auto* bonuses = Table<ITndPokerDBPlaythroughBonusTable>(kPlaythroughBonusTableGuid);
  auto* tournaments = Table<ITndPokerDBTournamentsDataTable>(kTournamentsDataTableGuid);
  auto* tourTickets = Table<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid);
  auto* cashTickets = Table<ITndPokerDBCashGamesTicketsTable>(kCashGamesTicketsTableGuid);
  auto* cashGames = Table<ITndPokerDBCashGamesTable>(kCashGamesTableGuid);
  auto* profile = Table<ITndPokerDBPlayerProfileTable>(kPlayerProfileTableGuid);
  auto* queues = Table<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid);
  auto* jackpotData =
      Table<CTndPokerDBJPSNGAuxiliaryDataTable, ITndPokerDBJPSNGAuxiliaryDataTable>(kJPSNGAuxiliaryDataTableGuid);
  auto* session = Table<ITndPokerTokenData>(kPokerTokenDataTableGuid);
  auto* eligibility = Table<ITndPokerPromoEligibilityTable>(kPromoEligibilityTableGuid);
  auto* missions = Table<ITndPokerDBMissionsTable>(kMissionsTableGuid);
  auto* campaigns = Table<ITndPokerDBMissionsCampaignsTable>(kMissionsCampaignsTableGuid);
  auto* dailySpecials = Table<ITndPokerDBDailySpecialsPromo>(kDailySpecialsPromoTableGuid);
  auto* highHand = Table<ITndPokerDBHighHandPromoTable>(kHighHandPromoTableGuid);
  auto* bingo = Table<ITndPokerBingoPromoTable>(kBingoPromoTableGuid);
  auto* prizeDrop = Table<ITndPokerDBPrizeDropPromoTable>(kPrizeDropPromoTableGuid);
  auto* launch = Table<ITndPokerDBTridoraLaunchPromoTable>(kTridoraLaunchPromoTableGuid);
  auto* promoGames = Table<ITndPokerDBPromoGamesContainerTable>(kPromoGamesContainerTableGuid);
  auto* leaderboards = Table<CTndPokerDBLeaderboardsTable, ITndPokerDBLeaderboardsTable>(kLeaderboardsTableGuid);

  struct SRow {
    const char* table;
    std::function<bool()> holdsData;
  };
  const std::vector<SRow> rows = {
      {"balance", [&] { return balance->GetEurAmount() != 0; }},
      {"time limit", [&] { return timeLimit->HasTimeLimit(); }},
      {"notifications", [&] { return notifications->GetCount() != 0; }},
      {"loyalty", [&] { return loyalty->GetLoyaltyLevel() != 0; }},
      {"game lab", [&] { return lab->GetLoyaltyLevel() != 0; }},
      {"challenges", [&] { return challenges->GetPoints() != 0; }},
      {"bundles", [&] { return bundles->HasBundles(); }},
      {"bonuses", [&] { return bonuses->IsLoaded(); }},
      {"tournaments",
       [&] {
         CTndVariant record;
         return tournaments->GetTournament(11, record);
       }},
      {"tournament tickets", [&] { return tourTickets->HasTickets(); }},
      {"cash-game tickets", [&] { return cashTickets->IsLoaded(); }},
      {"cash games", [&] { return cashGames->HasCashGames(); }},
      {"profile", [&] { return profile->GetAlias() == "hero"; }},
      {"queues", [&] { return queues->GetQueue(21) != nullptr; }},
      {"jackpot data", [&] { return jackpotData->GetAuxiliaryData(17) != nullptr; }},
      {"session", [&] { return session->GetPlayerId() == "p1"; }},
      {"eligibility", [&] { return eligibility->GetRules("bingopromo") != nullptr; }},
      {"missions", [&] { return !missions->GetMissionIds(true).empty(); }},
      {"campaigns", [&] { return campaigns->GetActiveMissionId("xmas") == 4; }},
      {"daily specials",
       [&] {
         std::vector<STndPokerDBDailySpecialsPromoEventRecord> week;
         return dailySpecials->GetWeekEvents(0, week);
       }},
      {"high hand",
       [&] {
         TTndString<char> hand, leader;
         std::vector<TTndString<char>> cards;
         return highHand->GetTexasHighHandLead(hand, leader, cards);
       }},
      {"bingo", [&] { return bingo->GetTierCount() != 0; }},
      {"prize drop", [&] { return prizeDrop->GetTier(1) != nullptr; }},
      {"launch promotion", [&] { return launch->GetPhase(5) != nullptr; }},
      {"promo games",
       [&] {
         std::vector<TTndString<char>> ids;
         return promoGames->GetGameIds(ids);
       }},
      {"leaderboards",
       [&] {
         STndPokerDBLeaderboardRecord record;
         return leaderboards->GetLeaderboard("a", record);
       }},
  };

  for (const char* body :
       {R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"currency": "EUR", "eur": 1234}}})",
        R"({"tags": ["notify", "frtimelimit"], "payLoad": {"timelimit": 90, "timeleft": 30}})",
        R"({"tags": ["getnotis"], "payLoad": {"notis": [["promo", 11, [101, 201, 301], 0, {}, 1700000000]]}})",
        R"({"tags": ["getnewloyalty"], "payLoad": {"loyaltyLevel": 3}})",
        R"({"tags": ["labgetavailabledata", "ok"], "payLoad": {"loyaltyLevel": 4}})",
        R"({"tags": ["getchallenges", "ok"], "payLoad": {"points": 3, "challenges": []}})",
        R"({"tags": ["getbundles"], "payLoad": {"bundles": [{"bundleid": 1}]}})",
        R"({"tags": ["getbonuses"], "payLoad": {"bonuses": []}})",
        R"({"tags": ["trnupdate"], "payLoad": {"trid": 11, "tname": "Main Event", "tournamentType": "MTT"}})",
        R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [[3, "Old", 9, 5, {}, "active", 1]]}})",
        R"({"tags": ["getcgtickets", "ok"],
               "payLoad": {"cgtickets": [[8, "C", 1, 9, 9, 100, 0, 5, {}, "active", 1, 0]]}})",
        R"({"tags": ["getcashgames", "ok"],
               "payLoad": {"cashgames": [[7, "T", "trad", "HoldEm", "NL", 1, 2, 40, 200, 2, "", 0]]}})",
        R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["hero", 3], [], 0, 2, [], []]}})",
        R"({"tags": ["sngupdate", "rules"], "payLoad": {"sngid": 21, "rules": {"tournamentType": "SNG"}}})",
        R"({"tags": ["getmissions", "ok"], "payLoad": {"missions": [{"missionid": 4, "missionType": 6}]}})",
        R"({"tags": ["campaignUpdate"], "payLoad": {"xmas": {"missions": [{"missionid": 4}]}}})",
        R"({"tags": ["getdailyspecials"], "payLoad": {"events": [[{"id": 3}]]}})",
        R"({"tags": ["besthandspromo"], "payLoad": {"campaignType": "texasHighHand", "lead": {}}})",
        R"({"tags": ["bingopromo"], "payLoad": {"startingTime": 1, "endingTime": 2, "tiers": [{"boardId": 9}]}})",
        R"({"tags": ["notify", "pdbutton"], "payLoad": {"date": "2024-03-10", "tiers": {"1": {"awards": [1, 2]}}}})",
        R"({"tags": ["tridorapromo"], "payLoad": {"phases": [{"sngId": 5}]}})",
        R"({"tags": ["notify", "bonus"], "payLoad": {}})"})
    Send(body);
  Send(R"({"tags": ["promoInfo"], "payLoad": {"g1": {"tiers": [[1]], "visibleStartingTime": 1,
      "visibleEndingTime": )" +
       std::to_string(now + 1000) + "}}}");
  ASSERT_TRUE(testing::DrainStore(*m_store, m_harness.poster, "drained"));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  ASSERT_TRUE(leaderboards->SubscribeListUpdates("lobby"));
  ASSERT_TRUE(WaitUntil([&] { return leaderboards->IsIdleForTests() && !jackpotData->IsTransferPendingForTests(); }));
  for (const SRow& row : rows) EXPECT_TRUE(row.holdsData()) << row.table << " was not filled";
  ASSERT_TRUE(leaderboards->IsListTimerPendingForTests());
  ASSERT_TRUE(jackpotData->IsDownloadScheduledForTests());
  const int profileRequests = m_harness.profileRequests;

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  for (const SRow& row : rows) EXPECT_FALSE(row.holdsData()) << row.table << " still holds data";
  EXPECT_FALSE(leaderboards->IsListTimerPendingForTests());
  EXPECT_FALSE(jackpotData->IsDownloadScheduledForTests());
  m_harness.Advance(3600 * 1000);
  EXPECT_EQ(profileRequests, m_harness.profileRequests) << "the bonus refresh was cancelled";
  EXPECT_EQ(1u, Requests("poker/leaderboard/myleaderboards"));
  EXPECT_EQ(1u, Requests("jpsng"));
}

}  // namespace
}  // namespace tndpokerlib
