#include "minigames/penalty/penalty_promo_game_data_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "tests/support/json_variant.h"

namespace tandu_penalty {
namespace {

using jsontest::Json;

const char* const kLogin =
    R"({"tags":["login","ok"],"payLoad":{"gameId":"penalty","tokensAvailable":[2,1,0],"prizeTable":[)"
    R"({"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"Ticket\n50 EUR"]]},{"prizes":[[1,"A"],[2,"B"]]},{"prizes":[[1,"C"]]}]}})";

std::string Play(const std::string& members) {
  return R"({"tags":["play","ok"],"payLoad":{"gameId":"penalty",)" + members + "}}";
}

struct SStorageCase {
  const char* name;
  // Parsed in order; the result of the last one is checked.
  std::vector<std::string> replies;
  int32_t result;
  std::function<void(CTndPenaltyPromoGameDataStorage&)> check;
};

TEST(PenaltyPromoGameDataStorageTest, RepliesMoveTheTierModelAndTheShot) {
  using Storage = CTndPenaltyPromoGameDataStorage;
  const SStorageCase cases[] = {
      {"tokens alone make the tiers",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[3,0,7]}})"},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 3);
         EXPECT_EQ(s.GetTokens(2), 7);
         EXPECT_EQ(s.GetPrizeCount(0), 0);
         EXPECT_FALSE(s.HasRestoreState());
         EXPECT_TRUE(s.AreTokensUpdated());
         EXPECT_TRUE(s.IsLoginReply());
       }},
      {"positions in any order, holes empty, a text that is no string empty",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1],"prizeTable":[{"prizes":[[3,"third"],[1,"first"],["2",5]]}]}})"},
       0,
       [](Storage& s) {
         ASSERT_EQ(s.GetPrizeCount(0), 3);
         EXPECT_EQ(s.GetPrizeText(0, 0), "first");
         EXPECT_EQ(s.GetPrizeText(0, 1), "");
         EXPECT_EQ(s.GetPrizeText(0, 2), "third");
       }},
      {"a prize table shorter than the tiers",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1,1,1],"prizeTable":[{"prizes":[]},{"prizes":[]}]}})"},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetTierCount(), 0); }},
      {"no tokens list",
       {R"({"tags":["login","ok"],"payLoad":{"prizeTable":[]}})"},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetTierCount(), 0); }},
      {"an empty tokens list", {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[]}})"}, 2, nullptr},
      {"a prize entry that is no pair",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1],"prizeTable":[{"prizes":["5 EUR"]}]}})"},
       2,
       nullptr},
      {"a position below 1",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1],"prizeTable":[{"prizes":[[0,"x"]]}]}})"},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetPrizeCount(0), 0); }},
      {"a position beyond the ladder's cap",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1],"prizeTable":[{"prizes":[[2147483647,"x"]]}]}})"},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetTierCount(), 0); }},
      {"the cap itself is a ladder",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1],"prizeTable":[{"prizes":[[100,"top"]]}]}})"},
       0,
       [](Storage& s) { EXPECT_EQ(s.GetPrizeText(0, 99), "top"); }},
      {"the first round record of refresh is the unfinished round, its index the tier",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1,1],"refresh":[0,{"tier":0,"restoreState":"play","target":4,"result":"win","newPosition":1,"reachedPosition":1}]}})"},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetRestoreTier(), 1);
         EXPECT_EQ(s.GetRoundTier(), 1);
         EXPECT_EQ(s.GetCurrentTier(), 1);
         EXPECT_EQ(s.GetRestoreStateText(), "play");
         EXPECT_EQ(s.GetTarget(), 4);
         EXPECT_TRUE(s.IsWin());
         EXPECT_TRUE(s.ClearRestoreState());
         EXPECT_FALSE(s.ClearRestoreState());
         EXPECT_EQ(s.GetCurrentTier(), 0);
       }},
      {"a goal below the top goes on",
       {kLogin, Play(R"("tier":0,"target":2,"result":"win","newPosition":2,"reachedPosition":2)")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_FALSE(s.IsLoginReply());
         EXPECT_TRUE(s.CanContinue());
         EXPECT_EQ(s.GetTarget(), 2);
         EXPECT_EQ(s.GetNewPosition(), 2);
       }},
      {"a goal at the top ends the climb",
       {kLogin, Play(R"("tier":0,"result":"win","newPosition":3)")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsWin());
         EXPECT_FALSE(s.CanContinue());
       }},
      {"a miss",
       {kLogin, Play(R"("tier":0,"result":"miss","newPosition":0,"reachedPosition":1,"ended":true)")},
       0,
       [](Storage& s) {
         EXPECT_FALSE(s.CanContinue());
         EXPECT_EQ(s.GetReachedPosition(), 1);
         EXPECT_TRUE(s.IsGameEnded());
       }},
      {"only the exact text is a win",
       {kLogin, Play(R"("tier":0,"result":"Win ","newPosition":1)")},
       0,
       [](Storage& s) { EXPECT_FALSE(s.IsWin()); }},
      {"a round tier outside the tiers never goes on",
       {kLogin, Play(R"("tier":7,"result":"win","newPosition":1)")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsWin());
         EXPECT_FALSE(s.CanContinue());
         EXPECT_EQ(s.GetPrizeCount(7), 0);
       }},
      {"surplus tokens are ignored",
       {kLogin, Play(R"("tier":0,"tokensAvailable":[5,4,3,2,1])")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 3);
         EXPECT_EQ(s.GetTokens(2), 3);
         EXPECT_EQ(s.GetTokens(3), 0);
       }},
      {"a two-line prize",
       {kLogin, Play(R"("tier":0,"availablePrize":"Ticket\n50 EUR")")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetAvailablePrizeFirstLine(), "Ticket");
         EXPECT_EQ(s.GetAvailablePrizeSecondLine(), "50 EUR");
       }},
      {"a one-line prize after a two-line one",
       {kLogin, Play(R"("tier":0,"availablePrize":"Ticket\n50 EUR")"), Play(R"("tier":0,"availablePrize":"5 EUR")")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetAvailablePrizeFirstLine(), "5 EUR");
         EXPECT_EQ(s.GetAvailablePrizeSecondLine(), "");
       }},
      {"a prize ending with its only line feed",
       {kLogin, Play(R"("tier":0,"availablePrize":"5 EUR\n")")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetAvailablePrizeFirstLine(), "5 EUR");
         EXPECT_EQ(s.GetAvailablePrizeSecondLine(), "");
       }},
      {"a refused play keeps the round",
       {kLogin, Play(R"("tier":0,"target":3)"),
        R"({"tags":["play","error"],"payLoad":{"gameId":"penalty","target":1}})"},
       1,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_EQ(s.GetLastError(), -1);
         EXPECT_EQ(s.GetTarget(), 3);
       }},
      {"three tags",
       {kLogin, R"({"tags":["play","ok","x"],"payLoad":{"gameId":"penalty"}})"},
       -1,
       [](Storage& s) { EXPECT_TRUE(s.IsLoginReply()); }},
      {"an empty payLoad",
       {kLogin, R"({"tags":["play","ok"],"payLoad":{}})"},
       -1,
       [](Storage& s) { EXPECT_TRUE(s.IsLoginReply()); }},
      {"a reply to another action",
       {kLogin, R"({"tags":["setRestoreState","ok"],"payLoad":{"gameId":"penalty"}})"},
       -2,
       [](Storage& s) { EXPECT_TRUE(s.IsLoginReply()); }},
      {"a later login replaces the tiers",
       {kLogin, R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[4]}})"},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 1);
         EXPECT_EQ(s.GetPrizeCount(0), 0);
         EXPECT_EQ(s.GetPrizeText(1, 0), "");
       }},
  };
  for (const SStorageCase& test : cases) {
    SCOPED_TRACE(test.name);
    CTndPenaltyPromoGameDataStorage storage;
    int32_t result = 99;
    for (const std::string& reply : test.replies) result = storage.Parse(Json(reply));
    EXPECT_EQ(result, test.result);
    if (test.check) test.check(storage);
  }
}

TEST(PenaltyPromoGameDataStorageTest, AccessorsAnswerNothingOutsideTheirRanges) {
  CTndPenaltyPromoGameDataStorage storage;
  ASSERT_EQ(storage.Parse(Json(kLogin)), 0);
  EXPECT_EQ(storage.GetPrizeText(0, 2), "Ticket\n50 EUR");
  for (const auto& [tier, index] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {3, 0}, {0, -1}, {0, 3}, {2, 1}}) {
    EXPECT_EQ(storage.GetPrizeText(tier, index), "") << tier << "/" << index;
  }
  EXPECT_EQ(storage.GetTokens(-1), 0);
  EXPECT_EQ(storage.GetPrizeCount(3), 0);
  EXPECT_EQ(storage.GetTierExtra(0), "");
}

TEST(PenaltyPromoGameDataStorageTest, TheSelectedTierSurvivesRepliesAndRounds) {
  CTndPenaltyPromoGameDataStorage storage;
  storage.SetSelectedTier(2);
  ASSERT_EQ(storage.Parse(Json(kLogin)), 0);
  EXPECT_EQ(storage.GetCurrentTier(), 2);
  EXPECT_EQ(storage.GetRoundTier(), -1);
  ASSERT_EQ(storage.Parse(Json(Play(R"("tier":1,"ended":true)"))), 0);
  EXPECT_EQ(storage.GetCurrentTier(), 1);
  storage.ResetRound();
  EXPECT_EQ(storage.GetCurrentTier(), 2);
  EXPECT_FALSE(storage.IsGameEnded());
  EXPECT_EQ(storage.GetTierCount(), 3);
  storage.ResetAll();
  EXPECT_EQ(storage.GetTierCount(), 0);
  EXPECT_FALSE(storage.AreTokensUpdated());
}

}  // namespace
}  // namespace tandu_penalty
