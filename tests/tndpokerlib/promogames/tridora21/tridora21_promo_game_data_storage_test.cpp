#include "tests/support/json_variant.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promo_game_data_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/object.h"

namespace tandu_tridora21 {
namespace {

using jsontest::Json;

const char* const kLogin =
    R"({"tags":["login","ok"],"payLoad":{"gameId":"tridora21","tokensAvailable":[2,1,0],"prizeTable":[)"
    R"(["5 EUR","10 EUR","Ticket\n50 EUR","","1 EUR","2 EUR"],["A","B"],["C"]]}})";

std::string Play(const std::string& members) {
  return R"({"tags":["play","ok"],"payLoad":{"gameId":"tridora21",)" + members + "}}";
}

std::vector<int32_t> DrainResults(CTridora21PromoGameDataStorage& storage) {
  std::vector<int32_t> results;
  while (storage.GetRoundResultCount() > 0) {
    EXPECT_EQ(storage.PeekRoundResult(), storage.PeekResult());
    results.push_back(storage.PopRoundResult());
  }
  EXPECT_EQ(storage.PopRoundResult(), -1);
  EXPECT_EQ(storage.PeekRoundResult(), -1);
  return results;
}

struct SStorageCase {
  const char* name;
  // Parsed in order; the result of the last one is checked.
  std::vector<std::string> replies;
  int32_t result;
  std::function<void(CTridora21PromoGameDataStorage&)> check;
};

TEST(Tridora21PromoGameDataStorageTest, RepliesMoveTheTiersAndTheRound) {
  using Storage = CTridora21PromoGameDataStorage;
  const SStorageCase cases[] = {
      {"tokens alone make the tiers",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[3,0,1]}})"},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 3);
         EXPECT_EQ(s.GetTokens(0), 3);
         EXPECT_EQ(s.GetTierTokens(2), 1);
         EXPECT_FALSE(s.HasRoundToRestore());
         for (int32_t tier = 0; tier < 3; ++tier) EXPECT_EQ(s.GetPrizeCount(tier), 0);
         EXPECT_TRUE(s.IsLoginReply());
         EXPECT_TRUE(s.AreTokensUpdated());
       }},
      {"the prize tables in order, a prize that is no text empty",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1,1],"prizeTable":[["x",7,"z"],[]]}})"},
       0,
       [](Storage& s) {
         ASSERT_EQ(s.GetTierPrizeCount(0), 3);
         EXPECT_EQ(s.GetPrize(0, 0), "x");
         EXPECT_EQ(s.GetPrize(0, 1), "");
         EXPECT_EQ(s.GetPrize(0, 2), "z");
         EXPECT_EQ(s.GetPrizeCount(1), 0);
       }},
      {"a prize table shorter than the tiers",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1,1,1],"prizeTable":[["a"],["b"]]}})"},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetTierCount(), 0); }},
      {"a tier's prizes that are no list",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1],"prizeTable":["a"]}})"},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetTokens(0), 0); }},
      {"tokens that are no list",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":3}})"},
       2,
       [](Storage& s) { EXPECT_EQ(s.GetTierCount(), 0); }},
      {"an empty tokens list", {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[]}})"}, 2, nullptr},
      {"the first round record of refresh is the unfinished round, its index the tier",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1,1,1],"refresh":[)"
        R"(5,{"tier":1,"restoreState":"highlight0","result":[4,2],"reachedPosition":1},{"tier":2,"restoreState":"spin0"}]}})"},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.HasRoundToRestore());
         EXPECT_EQ(s.GetRestoreTier(), 1);
         EXPECT_EQ(s.GetRestoreStateText(), "highlight0");
         EXPECT_EQ(s.GetCurrentTier(), 1);
         EXPECT_EQ(s.GetReachedPosition(), 1);
         EXPECT_EQ(DrainResults(s), (std::vector<int32_t>{3, 1}));
         EXPECT_TRUE(s.ConsumeRestoreData());
         EXPECT_FALSE(s.ConsumeRestoreData());
         EXPECT_EQ(s.GetRestoreStateText(), "");
         // The round tier stays until the round is reset.
         EXPECT_EQ(s.GetRoundTier(), 1);
       }},
      {"a refresh without a round record",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1,1],"refresh":[0,[1]]}})"},
       0,
       [](Storage& s) {
         EXPECT_FALSE(s.HasRestoreState());
         EXPECT_EQ(s.GetRoundTier(), -1);
       }},
      {"a play's sectors queue after those not yet shown",
       {kLogin, Play(R"("tier":0,"result":[3,1])"), Play(R"("tier":1,"result":[6],"reachedPosition":2,"ended":true)")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_FALSE(s.IsLoginReply());
         EXPECT_EQ(s.GetQueuedResultCount(), 3);
         EXPECT_EQ(DrainResults(s), (std::vector<int32_t>{2, 0, 5}));
         EXPECT_EQ(s.GetActiveTier(), 1);
         EXPECT_EQ(s.GetReachedPosition(), 2);
         EXPECT_TRUE(s.IsGameEnded());
       }},
      {"a play ends the unfinished round announced at login",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1,1],"refresh":[{"tier":0,"restoreState":"spin1"}]}})",
        Play(R"("tier":1,"result":[2])")},
       0,
       [](Storage& s) {
         EXPECT_FALSE(s.HasRestoreState());
         EXPECT_EQ(s.GetCurrentTier(), 1);
         // A play never takes a restore state.
         EXPECT_EQ(s.GetRestoreStateText(), "spin1");
       }},
      {"a two-line prize",
       {kLogin, Play(R"("tier":0,"result":[3],"availablePrize":"Ticket\n50 EUR")")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetAvailablePrize(), "Ticket\n50 EUR");
         EXPECT_EQ(s.GetPrizeFirstLine(), "Ticket");
         EXPECT_EQ(s.GetPrizeRest(), "50 EUR");
       }},
      {"a one-line prize after a two-line one keeps no second line",
       {kLogin, Play(R"("availablePrize":"Ticket\n50 EUR")"), Play(R"("availablePrize":"5 EUR")")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetAvailablePrizeFirstLine(), "5 EUR");
         EXPECT_EQ(s.GetAvailablePrizeSecondLine(), "");
       }},
      {"a prize that is no text is ignored",
       {kLogin, Play(R"("availablePrize":"5 EUR")"), Play(R"("availablePrize":5)")},
       0,
       [](Storage& s) { EXPECT_EQ(s.GetAvailablePrize(), "5 EUR"); }},
      {"surplus tokens are ignored, missing ones keep their count",
       {kLogin, Play(R"("tier":0,"tokensAvailable":[1,0,4,9])"), Play(R"("tier":0,"tokensAvailable":[0])")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 3);
         EXPECT_EQ(s.GetTokens(0), 0);
         EXPECT_EQ(s.GetTokens(2), 4);
         EXPECT_EQ(s.GetTokens(3), 0);
       }},
      {"a refused play keeps the round",
       {kLogin, Play(R"("tier":0,"result":[2],"availablePrize":"5 EUR")"),
        R"({"tags":["play","error"],"payLoad":{"gameId":"tridora21","result":[6],"availablePrize":"x"}})"},
       1,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_FALSE(s.IsLoginReply());
         EXPECT_EQ(s.GetLastError(), -1);
         EXPECT_EQ(s.GetAvailablePrize(), "5 EUR");
         EXPECT_EQ(DrainResults(s), (std::vector<int32_t>{1}));
       }},
      {"one tag",
       {kLogin, R"({"tags":["play"],"payLoad":{"result":[1]}})"},
       -1,
       [](Storage& s) {
         EXPECT_TRUE(s.IsLoginReply());
         EXPECT_EQ(s.GetRoundResultCount(), 0);
       }},
      {"an empty payLoad", {kLogin, R"({"tags":["play","ok"],"payLoad":{}})"}, -1, nullptr},
      {"a payLoad that is no record", {kLogin, R"({"tags":["play","ok"],"payLoad":[1]})"}, -1, nullptr},
      {"a finish reply keeps the reply kind",
       {kLogin, Play(R"("result":[1])"), R"({"tags":["finishGame","ok"],"payLoad":{"gameId":"tridora21"}})"},
       -2,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_EQ(s.GetRoundResultCount(), 1);
       }},
      {"a cash-out is no reply of the wheel",
       {kLogin, R"({"tags":["cashout","ok"],"payLoad":{"gameId":"tridora21"}})"},
       -2,
       [](Storage& s) { EXPECT_FALSE(s.IsCashoutReply()); }},
  };
  for (const SStorageCase& test : cases) {
    SCOPED_TRACE(test.name);
    CTridora21PromoGameDataStorage storage;
    int32_t result = 99;
    for (const std::string& reply : test.replies) result = storage.Parse(Json(reply));
    EXPECT_EQ(result, test.result);
    if (test.check) test.check(storage);
  }
}

TEST(Tridora21PromoGameDataStorageTest, ResetsKeepWhatOutlivesTheRound) {
  CTridora21PromoGameDataStorage storage;
  storage.SetDefaultTier(2);
  ASSERT_EQ(storage.Parse(Json(kLogin)), 0);
  ASSERT_EQ(storage.Parse(Json(Play(R"("tier":1,"result":[3,6],"reachedPosition":2,"availablePrize":"a\nb")"))), 0);
  storage.ResetRound();
  EXPECT_EQ(storage.GetRoundResultCount(), 0);
  EXPECT_EQ(storage.GetReachedPosition(), 0);
  EXPECT_EQ(storage.GetAvailablePrize(), "");
  EXPECT_EQ(storage.GetAvailablePrizeFirstLine(), "");
  EXPECT_EQ(storage.GetAvailablePrizeSecondLine(), "");
  EXPECT_EQ(storage.GetRoundTier(), -1);
  EXPECT_EQ(storage.GetCurrentTier(), 2);
  EXPECT_EQ(storage.GetTierCount(), 3);
  EXPECT_EQ(storage.GetPrize(0, 2), "Ticket\n50 EUR");

  ASSERT_EQ(storage.Parse(Json(Play(R"("result":[4])"))), 0);
  storage.ResetAll();
  EXPECT_EQ(storage.GetRoundResultCount(), 0);
  EXPECT_EQ(storage.GetTierCount(), 0);
  EXPECT_EQ(storage.GetPrizeCount(0), 0);
  EXPECT_FALSE(storage.AreTokensUpdated());
  EXPECT_FALSE(storage.IsRoundFlagSet());
  EXPECT_FALSE(storage.GetSpareFlag());
}

TEST(Tridora21PromoGameDataStorageTest, AccessorsAnswerNothingOutsideTheirRanges) {
  CTridora21PromoGameDataStorage storage;
  ASSERT_EQ(storage.Parse(Json(kLogin)), 0);
  for (const auto& [tier, index] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {3, 0}, {0, -1}, {0, 6}, {2, 1}}) {
    EXPECT_EQ(storage.GetPrizeText(tier, index), "") << tier << "/" << index;
  }
  EXPECT_EQ(storage.GetTokens(-1), 0);
  EXPECT_EQ(storage.GetTokens(storage.GetTierCount()), 0);
  EXPECT_EQ(storage.GetPrizeCount(-1), 0);
  EXPECT_EQ(storage.GetPrizeCount(3), 0);
  EXPECT_EQ(storage.GetTierExtra(0), "");
}

}  // namespace
}  // namespace tandu_tridora21
