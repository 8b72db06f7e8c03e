#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/data/tokens_tiers_promo_game_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::AtServerTime;
using testing::CPromotionStore;
using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

class TokensTiersPromoGameTableTest : public ::testing::Test {
 protected:
  void SetUp() override { m_table.SetKind("tridora21"); }

  bool Apply(const char* tag, const std::string& value) { return m_table.ApplyPromoGameMessage(ParseJson(value), tag); }

  // Three tiers, visible 100 to 1000, running 200 to 900.
  void Describe() {
    Apply("promoInfo", R"({"tiers": [{"cashgames": [1, 2], "other": [7]}, [3, 4], {"tridoras": [5], "sngs": [6]}],
        "visibleStartingTime": 100, "visibleEndingTime": 1000, "startingTime": 200, "endingTime": 900})");
  }

  CPromotionStore m_store;
  CTndTokensTiersPromoGameTable m_table{&m_store, nullptr};
};

TEST_F(TokensTiersPromoGameTableTest, TiersAreKeyedByTableType) {
  Describe();
  EXPECT_EQ(3u, m_table.GetTierCount());
  EXPECT_TRUE(m_table.HasTier(1));
  EXPECT_FALSE(m_table.HasTier(3));
  struct SCase {
    int32_t game;
    int32_t type;
    int32_t tier;
  } cases[] = {{7, 0, 0}, {1, 0, 0}, {1, 3, -1}, {3, 2, 1}, {5, 3, 2}, {5, 0, -1}, {6, -1, 2}, {9, -1, -1}};
  for (const SCase& c : cases) EXPECT_EQ(c.tier, m_table.FindTier(c.game, c.type)) << c.game << "/" << c.type;
  EXPECT_EQ(900, m_table.GetEndingTime());
  EXPECT_EQ(1000u, m_table.GetEndTime()) << "the end of the visible window";

  Apply("promoInfo", R"({"tiers": [[1], [2], [3]], "startingTime": 250, "visibleStartingTime": 150})");
  bool displayOnly = false;
  AtServerTime(180, [&] { displayOnly = m_table.IsInDisplayOnlyWindow(); });
  EXPECT_TRUE(displayOnly) << "the first startingTime stays, the visible start is replaced";
  EXPECT_FALSE(Apply("promoInfo", R"({"tiers": 3})"));
  EXPECT_EQ(3u, m_table.GetTierCount());
}

TEST_F(TokensTiersPromoGameTableTest, TheTableIsCompleteOnceItsPartsAreKnown) {
  EXPECT_FALSE(m_table.ApplyPromoGameMessage(ParseJson(R"({"tiers": [[1]]})"), "other"));
  Describe();
  EXPECT_FALSE(Apply("promogameupdate", R"({"tokensAvailable": []})"));
  EXPECT_FALSE(Apply("promogameupdate", R"({"tokensAvailable": [1, 2]})")) << "the count must match the tiers";
  EXPECT_EQ(-1, m_table.GetProgress().done);
  EXPECT_FALSE(Apply("promogameupdate", R"({"tokensAvailable": [1, 0, "2"]})")) << "no progress yet";
  EXPECT_EQ(3, m_table.GetProgress().done);
  EXPECT_EQ(-1, m_table.GetProgress().total);
  EXPECT_FALSE(Apply("campaignUpdate", R"({"progressStates": [{}, {}]})")) << "two states for three tiers";
  EXPECT_EQ(0, m_table.GetPaidProgress(0).total);
  EXPECT_TRUE(Apply("campaignUpdate", R"({"progressStates": [{"paid": [1, 4], "flops": [2, 10]}, 5,
      {"lumora20": [3], "tridoras": ["6", 8]}], "customData": {"theme": "x"}})"));
  EXPECT_EQ(4, m_table.GetPaidProgress(0).total);
  EXPECT_EQ(10, m_table.GetProgressStateFor(0, 0, 0).total);
  EXPECT_EQ(0, m_table.GetProgressStateFor(0, 2, 2).done) << "a short pair is not read";
  EXPECT_EQ(6, m_table.GetProgressState(SPromoGameProgressKey{3, 0}, 2).done);
  EXPECT_EQ(0, m_table.GetProgressStateFor(1, 0, 0).total) << "a key never sent";
  EXPECT_EQ(0, m_table.GetProgressStateFor(0, 0, 3).total);
  EXPECT_TRUE(m_table.GetCustomData().HasKey("theme"));
  EXPECT_TRUE(m_table.UpdateTokensAvailable(ParseJson(R"({"tokensAvailable": [0, 0, 5]})")));
  EXPECT_EQ(5, m_table.GetTokensAvailable(2));
  EXPECT_EQ(0, m_table.GetTokensAvailable(3));
  EXPECT_FALSE(m_table.UpdateTokensAvailable(ParseJson(R"({"tokensAvailable": [1]})")));

  m_table.Reset();
  EXPECT_EQ(0u, m_table.GetTierCount());
  EXPECT_EQ(5, m_table.GetProgress().done) << "progress stays";
  EXPECT_EQ("tridora21", m_table.GetKind());
}

TEST_F(TokensTiersPromoGameTableTest, TheVisibleWindowKeepsItRunningWhileTokensRemain) {
  Describe();
  Apply("promogameupdate", R"({"tokensAvailable": [0, 1, 0]})");
  struct SCase {
    int64_t now;
    bool running;
  } cases[] = {{99, false}, {150, true}, {500, true}, {950, true}, {1000, true}, {1001, false}};
  for (const SCase& c : cases) {
    bool running = false;
    AtServerTime(c.now, [&] { running = m_table.IsRunning(); });
    EXPECT_EQ(c.running, running) << c.now;
  }
  m_table.UpdateTokensAvailable(ParseJson(R"({"tokensAvailable": [0, 0, 0]})"));
  bool running = true;
  AtServerTime(1000, [&] { running = m_table.IsRunning(); });
  EXPECT_FALSE(running) << "past the visible period, after the campaign, only while a tier holds tokens";
  AtServerTime(950, [&] { running = m_table.IsRunning(); });
  EXPECT_TRUE(running) << "inside the visible period the base test holds";
}

class PromoGamesContainerTableTest : public ::testing::Test {
 protected:
  std::vector<std::string> Changes() {
    std::vector<std::string> changes;
    for (const testing::SPosted& post : m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED))
      changes.push_back(post.data.ToString());
    return changes;
  }

  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBPromoGamesContainerTable m_container{&m_store, &m_poster};
};

TEST_F(PromoGamesContainerTableTest, RoutesEachGamesPartAndPostsTheChangedIds) {
  const std::string tiers = R"({"tiers": [[1]], "visibleStartingTime": 100, "visibleEndingTime": 200})";
  m_container.ApplyServerMessage(ParseJson(R"({"g1": )" + tiers + R"(, "g2": )" + tiers + "}"), "promoInfo");
  EXPECT_TRUE(Changes().empty());
  std::vector<TTndString<char>> ids{"kept"};
  ASSERT_TRUE(m_container.GetGameIds(ids));
  EXPECT_EQ((std::vector<TTndString<char>>{"kept", "g1", "g2"}), ids) << "appended";

  m_container.ApplyServerMessage(ParseJson(R"({"g2": {"tokensAvailable": [2]}, "g3": {}})"), "promogameupdate");
  m_container.ApplyServerMessage(ParseJson(R"({"g2": {"customData": [1]}})"), "campaignUpdate");
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED).size());
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED)[0].data.Count());
  EXPECT_EQ("g2", m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED)[0].data.GetVector()[0]->GetStringRef());
  ITndTokensTiersPromoGameTable* g3 = nullptr;
  ASSERT_TRUE(m_container.GetGameTable("g3", &g3)) << "created even though nothing was taken";
  EXPECT_EQ("g3", g3->GetKind());

  ITndTokensTiersPromoGameTable* g2 = nullptr;
  ASSERT_TRUE(m_container.GetGameTable("g2", &g2));
  m_container.ApplyGameTokens(ParseJson(R"({"gameId": "g2", "data": {"tokensAvailable": [7]}})"));
  EXPECT_EQ(7, g2->GetTokensAvailable(0));
  EXPECT_EQ(7, g2->GetProgress().done);
  ASSERT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED).size());
  m_container.ApplyGameTokens(ParseJson(R"({"gameId": "g9", "data": {"tokensAvailable": [7]}})"));
  m_container.ApplyGameTokens(ParseJson(R"({"gameId": "g2", "data": {"tokensAvailable": [7, 1]}})"));
  m_container.ApplyServerMessage(ParseJson(R"([1])"), "promoInfo");
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED).size());

  ITndTokensTiersPromoGameTable* untouched = g2;
  m_container.Clear();
  EXPECT_FALSE(m_container.GetGameTable("g2", &untouched));
  EXPECT_EQ(g2, untouched);
  EXPECT_EQ(0u, g2->GetTierCount()) << "a reader's pointer stays valid after Clear";
  ids.clear();
  EXPECT_FALSE(m_container.GetGameIds(ids));
}

TEST_F(PromoGamesContainerTableTest, TakesOnlyItsOwnTagsFromThePromotionGameComponent) {
  CTndDataStoreRoutes routes;
  m_container.DeclareRoutes(routes, m_store);
  const CTndVariant reply = ParseJson(R"({"gameId": "tridora21", "tokensAvailable": [1]})");
  for (const char* tag : {"login", "play", "cashout", "setRestoreState"}) {
    routes.ApplyServerMessage(STndServerMessage{reply, tag, "ok", nullptr}, true);
  }
  std::vector<TTndString<char>> ids;
  EXPECT_FALSE(m_container.GetGameIds(ids)) << "a game's reply makes no game tables";
  const CTndVariant info = ParseJson(R"({"g1": {"tiers": [[1]]}})");
  routes.ApplyServerMessage(STndServerMessage{info, "promoInfo", "", nullptr}, true);
  ASSERT_TRUE(m_container.GetGameIds(ids));
  EXPECT_EQ((std::vector<TTndString<char>>{"g1"}), ids);
}

}  // namespace
}  // namespace tndpokerlib
