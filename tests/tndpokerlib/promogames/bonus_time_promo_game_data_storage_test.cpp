#include "tndpokerlib/promogames/bonus_time_promo_game_data_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/tndpokerlib/parse_json.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using Prizes = std::vector<std::pair<int32_t, int32_t>>;

std::vector<TTndString<char>> Tokens(CBonusTimePromoGameDataStorage& storage) {
  std::vector<TTndString<char>> tokens;
  while (storage.HasRound()) {
    TTndString<char> token;
    EXPECT_TRUE(storage.GetCurrentToken(token));
    tokens.push_back(token);
    storage.ResetRound();
  }
  return tokens;
}

std::string Login(const std::string& payLoad) { return R"({"tags":["login","ok"],"payLoad":)" + payLoad + "}"; }
std::string Play(const std::string& payLoad) { return R"({"tags":["play","ok"],"payLoad":)" + payLoad + "}"; }

const std::string kRefreshLogin = Login(
    R"({"refresh":[{"token":"a","timeDecision":30,"prizes":[[1,5],[2,6]]},{"token":"","timeDecision":9}],"token":"b"})");

struct SStorageCase {
  const char* name;
  // Parsed in order; the result of the last one is checked.
  std::vector<std::string> replies;
  int32_t result;
  std::function<void(CBonusTimePromoGameDataStorage&)> check;
};

TEST(BonusTimePromoGameDataStorageTest, RepliesQueueAndUpdateRounds) {
  using Storage = CBonusTimePromoGameDataStorage;
  using TokenList = std::vector<TTndString<char>>;
  const SStorageCase cases[] = {
      {"refresh rounds with a token, then the payLoad's own round",
       {kRefreshLogin},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsLoginReply());
         EXPECT_FALSE(s.IsPlayReply());
         ASSERT_EQ(s.GetRoundCount(), 2);
         SBonusTimePromoGameRound round;
         ASSERT_TRUE(s.GetCurrentRound(round));
         EXPECT_EQ(round.timeDecision, 30);
         EXPECT_EQ(round.prizes, (Prizes{{1, 5}, {2, 6}}));
         EXPECT_EQ(round.target, -1);
         EXPECT_EQ(round.winPrizeIndex, -1);
         EXPECT_EQ(Tokens(s), (TokenList{"a", "b"}));
       }},
      {"a second login while rounds are queued adds only its own round",
       {kRefreshLogin, kRefreshLogin},
       0,
       [](Storage& s) {
         EXPECT_EQ(Tokens(s), (TokenList{"a", "b", "b"}));
       }},
      {"an empty token in the payLoad still makes a round",
       {Login(R"({"token":"","maxPlayerCards":4})")},
       0,
       [](Storage& s) {
         SBonusTimePromoGameRound round;
         ASSERT_TRUE(s.GetCurrentRound(round));
         EXPECT_EQ(round.token, "");
         EXPECT_EQ(round.maxPlayerCards, 4);
       }},
      {"a login with neither refresh nor token queues nothing",
       {Login(R"({"gameId":"bonustime","refresh":{"token":"x"}})")},
       0,
       [](Storage& s) { EXPECT_FALSE(s.HasRound()); }},
      {"a play keeps the prizes and replaces the reveal",
       {kRefreshLogin, Play(R"({"revealCards":[9]})"),
        Play(R"({"revealCards":[3,7],"result":"win","winPrizeIndex":1})")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_FALSE(s.IsLoginReply());
         SBonusTimePromoGameRound round;
         ASSERT_TRUE(s.GetCurrentRound(round));
         EXPECT_EQ(round.token, "a");
         EXPECT_EQ(round.prizes, (Prizes{{1, 5}, {2, 6}}));
         EXPECT_EQ(round.revealCards, (std::vector<int32_t>{3, 7}));
         EXPECT_EQ(round.result, "win");
         EXPECT_EQ(round.winPrizeIndex, 1);
         EXPECT_EQ(s.GetRoundCount(), 2);
       }},
      {"prize elements that are no pairs keep their entries",
       {kRefreshLogin, Play(R"({"prizes":[[3,8],4,[2,6,9],["7","1"]]})")},
       0,
       [](Storage& s) {
         SBonusTimePromoGameRound round;
         ASSERT_TRUE(s.GetCurrentRound(round));
         EXPECT_EQ(round.prizes, (Prizes{{3, 8}, {2, 6}, {0, 0}, {7, 1}}));
       }},
      {"a shorter prize list cuts the surplus",
       {kRefreshLogin, Play(R"({"prizes":[5]})")},
       0,
       [](Storage& s) {
         SBonusTimePromoGameRound round;
         ASSERT_TRUE(s.GetCurrentRound(round));
         EXPECT_EQ(round.prizes, (Prizes{{1, 5}}));
       }},
      {"values of other kinds read as the conversions read them",
       {Login(R"({"token":7,"timeDecision":"45","ended":1,"restoreState":["play"],"target":true,"result":"WIN"})")},
       0,
       [](Storage& s) {
         SBonusTimePromoGameRound round;
         ASSERT_TRUE(s.GetCurrentRound(round));
         EXPECT_EQ(round.token, "");
         EXPECT_EQ(round.timeDecision, 45);
         EXPECT_TRUE(round.ended);
         EXPECT_EQ(round.restoreState, "");
         EXPECT_EQ(round.target, 1);
         EXPECT_EQ(round.result, "WIN");
         EXPECT_FALSE(s.HasRestoreState());
       }},
      {"a play without a round",
       {Play(R"({"result":"win"})")},
       2,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_FALSE(s.HasRound());
       }},
      {"a refused login still records its kind",
       {Play(R"({"result":"win"})"), R"({"tags":["login","error"],"payLoad":{"token":"c"}})"},
       1,
       [](Storage& s) {
         EXPECT_TRUE(s.IsLoginReply());
         EXPECT_FALSE(s.IsPlayReply());
         EXPECT_FALSE(s.HasRound());
       }},
      {"a refused play changes no round",
       {kRefreshLogin, R"({"tags":["play","error"],"payLoad":{"result":"win"}})"},
       1,
       [](Storage& s) {
         SBonusTimePromoGameRound round;
         ASSERT_TRUE(s.GetCurrentRound(round));
         EXPECT_EQ(round.result, "");
       }},
      {"another action keeps the reply kind",
       {kRefreshLogin, R"({"tags":["cashout","ok"],"payLoad":{"token":"c"}})"},
       -2,
       [](Storage& s) {
         EXPECT_TRUE(s.IsLoginReply());
         EXPECT_EQ(s.GetRoundCount(), 2);
       }},
      {"tags alone",
       {R"({"tags":["login"],"payLoad":{"token":"c"}})"},
       -1,
       [](Storage& s) { EXPECT_FALSE(s.HasRound()); }},
      {"an empty payLoad",
       {R"({"tags":["login","ok"],"payLoad":{}})"},
       -1,
       [](Storage& s) { EXPECT_FALSE(s.IsLoginReply()); }},
      {"no payLoad", {R"({"tags":["login","ok"]})"}, -1, nullptr},
      {"no record", {R"(["login","ok"])"}, -1, nullptr},
  };
  for (const SStorageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Storage storage;
    int32_t result = -99;
    for (const std::string& reply : c.replies) result = storage.Parse(ParseJson(reply));
    EXPECT_EQ(result, c.result);
    if (c.check) c.check(storage);
  }
}

TEST(BonusTimePromoGameDataStorageTest, RoundOperationsWorkOnTheFrontRoundAndNeverOnAnEmptyQueue) {
  CBonusTimePromoGameDataStorage storage;
  SBonusTimePromoGameRound untouched;
  untouched.token = "kept";
  TTndString<char> token = "kept";
  EXPECT_FALSE(storage.GetCurrentRound(untouched));
  EXPECT_EQ(untouched.token, "kept");
  EXPECT_FALSE(storage.GetCurrentToken(token));
  EXPECT_EQ(token, "kept");
  EXPECT_FALSE(storage.ClearRestoreState());
  EXPECT_FALSE(storage.SetDecisionTime(17));
  EXPECT_FALSE(storage.HasRestoreState());
  EXPECT_EQ(storage.GetRestoreState().GetStringRef(), "");
  EXPECT_EQ(storage.GetRoundCount(), 0);
  storage.ResetRound();

  ASSERT_EQ(
      storage.Parse(ParseJson(Login(R"({"refresh":[{"token":"a","restoreState":"pick_card17"},{"token":"b"}]})"))), 0);
  EXPECT_TRUE(storage.HasRestoreState());
  EXPECT_EQ(storage.GetRestoreState().GetStringRef(), "pick_card17");
  EXPECT_TRUE(storage.SetDecisionTime(17));
  EXPECT_TRUE(storage.ClearRestoreState());
  EXPECT_FALSE(storage.HasRestoreState());
  SBonusTimePromoGameRound round;
  ASSERT_TRUE(storage.GetCurrentRound(round));
  EXPECT_EQ(round.timeDecision, 17);
  // The copy is the caller's: changing it leaves the queue alone.
  round.token = "changed";
  ASSERT_TRUE(storage.GetCurrentToken(token));
  EXPECT_EQ(token, "a");

  storage.ResetRound();
  EXPECT_EQ(storage.GetRoundCount(), 1);
  ASSERT_TRUE(storage.GetCurrentRound(round));
  EXPECT_EQ(round.token, "b");
  EXPECT_EQ(round.timeDecision, 0);
  EXPECT_EQ(round.restoreState, "");
}

TEST(BonusTimePromoGameDataStorageTest, TheTierHalfAnswersNoTiers) {
  CBonusTimePromoGameDataStorage storage;
  ASSERT_EQ(storage.Parse(ParseJson(Login(R"({"token":"a","tokensAvailable":[3,2,1]})"))), 0);
  storage.SetSelectedTier(1);
  EXPECT_EQ(storage.GetCurrentTier(), -1);
  EXPECT_EQ(storage.GetRoundTier(), -1);
  EXPECT_EQ(storage.GetTierCount(), 0);
  EXPECT_EQ(storage.GetTokens(1), 0);
  EXPECT_EQ(storage.GetPrizeCount(1), 0);
  EXPECT_EQ(storage.GetTierExtra(1), "");
  EXPECT_FALSE(storage.IsGameEnded());
  EXPECT_FALSE(storage.IsCashoutReply());
  EXPECT_FALSE(storage.IsExtraReply());
}

}  // namespace
}  // namespace tndpokerlib
