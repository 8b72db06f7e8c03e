#include "minigames/ragstoriches/rags_to_riches_promo_game_data_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "tests/support/json_variant.h"

namespace tandu_ragstoriches {
namespace {

using jsontest::Json;

std::string Login(const std::string& members) {
  return R"({"tags":["login","ok"],"payLoad":{"gameId":"ragstoriches",)" + members + "}}";
}

std::string Play(const std::string& members) {
  return R"({"tags":["play","ok"],"payLoad":{"gameId":"ragstoriches",)" + members + "}}";
}

// Three tiers: a five-level ladder by position, a two-level one in arrival
// order, and one without prizes.
const std::string kLogin =
    Login(R"("tokensAvailable":[2,1,0],"prizeTable":[)"
          R"({"maxPosition":5,"prizes":[[5,"Main 500"],[1,"5 EUR"],[2,"10 EUR"],[3,"20 EUR"],[4,"50 EUR"]]},)"
          R"({"prizes":[[9,"A"],[9,"B"]]},{"prizes":[]}])");

std::string PrizeTable(const std::string& entry) {
  return Login(R"("tokensAvailable":[1],"prizeTable":[)" + entry + "]");
}

std::string Positions(int32_t count) {
  std::string pairs;
  for (int32_t i = 1; i <= count; ++i) pairs += (i > 1 ? "," : "") + std::string("[0,\"p\"]");
  return pairs;
}

struct SStorageCase {
  const char* name;
  // Parsed in order; the result of the last one is checked.
  std::vector<std::string> replies;
  int32_t result;
  std::function<void(CTndRagsToRichesPromoGameDataStorage&)> check;
};

TEST(RagsToRichesPromoGameDataStorageTest, RepliesMoveTheLaddersAndThePick) {
  using Storage = CTndRagsToRichesPromoGameDataStorage;
  const SStorageCase cases[] = {
      {"maxPosition sizes the ladder and places each position",
       {kLogin},
       0,
       [](Storage& s) {
         ASSERT_EQ(s.GetPrizeCount(0), 5);
         EXPECT_EQ(s.GetPrizeText(0, 0), "5 EUR");
         EXPECT_EQ(s.GetPrizeText(0, 4), "Main 500");
         ASSERT_EQ(s.GetPrizeCount(1), 2);
         EXPECT_EQ(s.GetPrizeText(1, 0), "A");
         EXPECT_EQ(s.GetPrizeText(1, 1), "B");
         EXPECT_EQ(s.GetPrizeCount(2), 0);
         EXPECT_EQ(s.GetPrizeText(2, 0), "");
       }},
      {"holes of a sized ladder stay empty, a text that is no string is empty",
       {PrizeTable(R"({"maxPosition":3,"prizes":[[3,"third"],[1,7]]})")},
       0,
       [](Storage& s) {
         ASSERT_EQ(s.GetPrizeCount(0), 3);
         EXPECT_EQ(s.GetPrizeText(0, 0), "");
         EXPECT_EQ(s.GetPrizeText(0, 1), "");
         EXPECT_EQ(s.GetPrizeText(0, 2), "third");
       }},
      {"without maxPosition the same pairs come in arrival order",
       {PrizeTable(R"({"prizes":[[3,"third"],[1,"first"]]})")},
       0,
       [](Storage& s) {
         ASSERT_EQ(s.GetPrizeCount(0), 2);
         EXPECT_EQ(s.GetPrizeText(0, 0), "third");
         EXPECT_EQ(s.GetPrizeText(0, 1), "first");
       }},
      {"prizes that are no list leave the ladder empty",
       {PrizeTable(R"({"maxPosition":3,"prizes":"5 EUR"})")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 1);
         EXPECT_EQ(s.GetPrizeCount(0), 0);
       }},
      {"tokens and no prize table give empty ladders",
       {Login(R"("tokensAvailable":[3,0,7])")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 3);
         EXPECT_EQ(s.GetPrizeCount(2), 0);
         EXPECT_EQ(s.GetTokens(2), 7);
       }},
      {"an entry without prizes", {PrizeTable(R"({"maxPosition":3})")}, 2, nullptr},
      {"a prize table shorter than the tiers",
       {Login(R"("tokensAvailable":[1,1,1],"prizeTable":[{"prizes":[]},{"prizes":[]}])")},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetTierCount(), 0); }},
      {"an empty tokens list", {Login(R"("tokensAvailable":[])")}, 2, nullptr},
      {"a pair without its text", {PrizeTable(R"({"prizes":[[1]]})")}, 2, nullptr},
      {"a position below 1", {PrizeTable(R"({"maxPosition":3,"prizes":[[0,"x"]]})")}, 2, nullptr},
      {"a position past maxPosition", {PrizeTable(R"({"maxPosition":3,"prizes":[[4,"x"]]})")}, 2, nullptr},
      {"a maxPosition past the cap",
       {PrizeTable(R"({"maxPosition":2147483647,"prizes":[[1,"x"]]})")},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetTierCount(), 0); }},
      {"the cap itself is a ladder",
       {PrizeTable(R"({"maxPosition":100,"prizes":[[100,"top"]]})")},
       0,
       [](Storage& s) { EXPECT_EQ(s.GetPrizeText(0, 99), "top"); }},
      {"appending past the cap", {PrizeTable(R"({"prizes":[)" + Positions(101) + "]}")}, 2, nullptr},
      {"appending up to the cap",
       {PrizeTable(R"({"prizes":[)" + Positions(100) + "]}")},
       0,
       [](Storage& s) { EXPECT_EQ(s.GetPrizeCount(0), 100); }},
      {"the first record of refresh is the unfinished round, its index the tier",
       {Login(R"("tokensAvailable":[1,1],"refresh":[0,{"restoreState":"play","target":2,"newPosition":1,)"
              R"("reachedPosition":1,"wins":[false,true,1,0]}])")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.HasRestoreState());
         EXPECT_EQ(s.GetRestoreTier(), 1);
         EXPECT_EQ(s.GetRoundTier(), 1);
         EXPECT_EQ(s.GetRestoreStateText(), "play");
         EXPECT_EQ(s.GetTarget(), 2);
         EXPECT_EQ(s.GetWins(), (std::vector<bool>{false, true, true, false}));
       }},
      {"a later ok play forgets the unfinished round but keeps its state text",
       {Login(R"("tokensAvailable":[1,1],"refresh":[0,{"restoreState":"pick"}])"), Play(R"("tier":1)")},
       0,
       [](Storage& s) {
         EXPECT_FALSE(s.HasRestoreState());
         EXPECT_EQ(s.GetRoundTier(), 1);
         EXPECT_EQ(s.GetRestoreStateText(), "pick");
         EXPECT_FALSE(s.ClearRestoreState());
       }},
      {"a play opening a round has no target and no wins",
       {kLogin, Play(R"("tier":0,"wins":[true],"target":1)"), Play(R"("tier":0)")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTarget(), -1);
         EXPECT_TRUE(s.GetWins().empty());
         EXPECT_FALSE(s.IsGameEnded());
       }},
      {"wins that are no list leave none",
       {kLogin, Play(R"("tier":0,"target":1,"wins":{"0":true})")},
       0,
       [](Storage& s) { EXPECT_TRUE(s.GetWins().empty()); }},
      {"a won pick below the top",
       {kLogin, Play(R"("tier":0,"target":1,"newPosition":2,"reachedPosition":2,"availablePrize":"10 EUR")")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetNewPosition(), 2);
         EXPECT_EQ(s.GetAvailablePrize(), "10 EUR");
         EXPECT_FALSE(s.IsMainPrizeWon());
       }},
      {"the top of the round tier's ladder is the main prize",
       {kLogin, Play(R"("tier":0,"target":0,"newPosition":5,"reachedPosition":5,"ended":true)")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsGameEnded());
         EXPECT_TRUE(s.IsMainPrizeWon());
       }},
      {"a lost pick at the top's position is no main prize",
       {kLogin, Play(R"("tier":0,"target":0,"newPosition":0,"reachedPosition":5,"ended":true)")},
       0,
       [](Storage& s) { EXPECT_FALSE(s.IsMainPrizeWon()); }},
      {"a lost first pick on a tier without prizes is no main prize",
       {kLogin, Play(R"("tier":2,"target":0,"newPosition":0,"reachedPosition":0,"ended":true)")},
       0,
       [](Storage& s) { EXPECT_FALSE(s.IsMainPrizeWon()); }},
      {"surplus tokens are ignored",
       {kLogin, Play(R"("tier":0,"tokensAvailable":[5,4,3,2,1])")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 3);
         EXPECT_EQ(s.GetTokens(2), 3);
         EXPECT_EQ(s.GetTokens(3), 0);
       }},
      {"a refused play keeps the pick",
       {kLogin, Play(R"("tier":0,"target":3,"wins":[true])"),
        R"({"tags":["play","error"],"payLoad":{"gameId":"ragstoriches","target":1}})"},
       1,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_EQ(s.GetTarget(), 3);
         EXPECT_EQ(s.GetWins().size(), 1u);
       }},
      {"the round's reset keeps tiers and tokens",
       {kLogin, Play(R"("tier":0,"target":3,"newPosition":1,"reachedPosition":1,"availablePrize":"x","ended":true)")},
       0,
       [](Storage& s) {
         s.SetSelectedTier(1);
         s.ResetRound();
         EXPECT_EQ(s.GetTarget(), -1);
         EXPECT_EQ(s.GetReachedPosition(), 0);
         EXPECT_EQ(s.GetAvailablePrize(), "");
         EXPECT_FALSE(s.IsGameEnded());
         EXPECT_EQ(s.GetRoundTier(), -1);
         EXPECT_EQ(s.GetCurrentTier(), 1);
         EXPECT_EQ(s.GetTokens(0), 2);
         EXPECT_EQ(s.GetPrizeCount(0), 5);
       }},
  };
  for (const SStorageCase& test : cases) {
    SCOPED_TRACE(test.name);
    CTndRagsToRichesPromoGameDataStorage storage;
    int32_t result = 99;
    for (const std::string& reply : test.replies) result = storage.Parse(Json(reply));
    EXPECT_EQ(result, test.result);
    if (test.check) test.check(storage);
  }
}

// A level shows no more results than it has items, whatever the server sends.
TEST(RagsToRichesPromoGameDataStorageTest, ALevelShowsAtMostItsItemsWins) {
  CTndRagsToRichesPromoGameDataStorage storage;
  ASSERT_EQ(storage.Parse(Json(kLogin)), 0);
  ASSERT_EQ(storage.Parse(Json(Play(R"("tier":0,"target":0,"wins":[true,false,false,true,false])"))), 0);
  const struct {
    int32_t items;
    int32_t shown;
  } cases[] = {{3, 3}, {5, 5}, {8, 5}, {0, 0}, {-1, 0}};
  for (const auto& test : cases) EXPECT_EQ(storage.GetShownWinCount(test.items), test.shown) << test.items;
}

}  // namespace
}  // namespace tandu_ragstoriches
