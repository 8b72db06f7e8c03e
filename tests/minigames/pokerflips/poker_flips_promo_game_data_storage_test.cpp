#include "minigames/pokerflips/poker_flips_promo_game_data_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "tests/support/json_variant.h"

namespace tandu_pokerflips {
namespace {

using jsontest::Json;

const char* const kLogin =
    R"({"tags":["login","ok"],"payLoad":{"gameId":"pokerflips","tokensAvailable":[2,1,0],)"
    R"("playerAvatar":[11,12,13],"playerScreenname":"Ann","houseAvatar":[21,22,23],"houseScreenname":"House",)"
    R"("prizeTable":[{"maxPosition":3,"prizes":[[1,"5 EUR"],[3,"Ticket\n50 EUR",{"payouttype":"ticket","templatename":"t50"}]]},)"
    R"({"maxPosition":1,"prizes":[[1,"A"]]},{"maxPosition":0,"prizes":[]}]}})";

const char* const kHand =
    R"("tier":0,"playerCards":["Ah","kd"],"houseCards":["7c","7S"],"tableCards":["2h","9d","Tc","jh","QS"])";

std::string Reply(const char* action, const std::string& members) {
  return std::string(R"({"tags":[")") + action + R"(","ok"],"payLoad":{"gameId":"pokerflips",)" + members + "}}";
}

std::string Play(const std::string& members) { return Reply("play", std::string(kHand) + "," + members); }

std::string Login(const std::string& prizeTable) {
  return R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1],"prizeTable":[)" + prizeTable + "]}}";
}

struct SStorageCase {
  const char* name;
  // Parsed in order; the result of the last one is checked.
  std::vector<std::string> replies;
  int32_t result;
  std::function<void(CTndPokerFlipsPromoGameDataStorage&)> check;
};

TEST(PokerFlipsPromoGameDataStorageTest, RepliesFillTheTiersPlayersAndHand) {
  using Storage = CTndPokerFlipsPromoGameDataStorage;
  const SStorageCase cases[] = {
      {"the login's tiers, ladders with their details, players",
       {kLogin},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 3);
         EXPECT_EQ(s.GetTokens(0), 2);
         ASSERT_EQ(s.GetPrizeCount(0), 3);
         EXPECT_EQ(s.GetPrizeCount(2), 0);
         const SPokerFlipsPrizeEntry& top = s.GetPrize(0, 2);
         EXPECT_EQ(top.position, 3);
         EXPECT_TRUE(top.defined);
         EXPECT_EQ(top.line1, "Ticket");
         EXPECT_EQ(top.line2, "50 EUR");
         EXPECT_EQ(top.payoutType, "ticket");
         EXPECT_EQ(top.templateName, "t50");
         EXPECT_EQ(s.GetPrizeText(0, 2), "Ticket\n50 EUR");
         const SPokerFlipsPrizeEntry& hole = s.GetPrize(0, 1);
         EXPECT_EQ(hole.position, -1);
         EXPECT_FALSE(hole.defined);
         EXPECT_EQ(s.GetPrize(0, 0).line1, "5 EUR");
         EXPECT_EQ(s.GetPrize(0, 0).line2, "");
         EXPECT_EQ(s.GetPrize(0, 0).payoutType, "");
         EXPECT_EQ(s.GetPlayerAvatar(1), 12);
         EXPECT_EQ(s.GetHouseAvatar(2), 23);
         EXPECT_EQ(s.GetDefaultHouseAvatar(2), 23);
         EXPECT_EQ(s.GetDefaultHouseScreenname(), "House");
         EXPECT_TRUE(s.IsHouseInfoChanged());
         EXPECT_FALSE(s.HasRestoreState());
       }},
      {"indices beyond what the server sent answer empty entries",
       {kLogin, Play(R"("result":"win")")},
       0,
       [](Storage& s) {
         EXPECT_FALSE(s.GetPrize(0, 3).defined);
         EXPECT_FALSE(s.GetPrize(0, -1).defined);
         EXPECT_FALSE(s.GetPrize(5, 0).defined);
         EXPECT_EQ(s.GetTableCard(5), "");
         EXPECT_EQ(s.GetTableCard(-1), "");
         EXPECT_EQ(s.GetPlayerCard(2), "");
         EXPECT_EQ(s.GetPlayerStrength(4), "");
         EXPECT_EQ(s.GetHouseEquity(-1), -1.0f);
         EXPECT_EQ(s.GetPlayerAvatar(7), 11);
       }},
      {"a maxPosition beyond the ladder's cap",
       {Login(R"({"maxPosition":2147483647,"prizes":[[1,"x"]]})")},
       2,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 0);
         EXPECT_FALSE(s.GetPrize(0, 0).defined);
       }},
      {"the cap itself",
       {Login(R"({"maxPosition":100,"prizes":[[100,"top"]]})")},
       0,
       [](Storage& s) { EXPECT_EQ(s.GetPrize(0, 99).text, "top"); }},
      {"a position above maxPosition", {Login(R"({"maxPosition":2,"prizes":[[3,"x"]]})")}, 2, nullptr},
      {"a position below 1", {Login(R"({"maxPosition":2,"prizes":[[0,"x"]]})")}, 2, nullptr},
      {"a negative maxPosition", {Login(R"({"maxPosition":-1,"prizes":[]})")}, 2, nullptr},
      {"no maxPosition", {Login(R"({"prizes":[[1,"x"]]})")}, 2, nullptr},
      {"a prize that is no pair", {Login(R"({"maxPosition":1,"prizes":[[1]]})")}, 2, nullptr},
      {"a ladder entry that is no record", {Login(R"([1,2])")}, 2, nullptr},
      {"a broken login drops the tiers an earlier one had",
       {kLogin, Login(R"({"maxPosition":1,"prizes":"x"})")},
       2,
       [](Storage& s) {
         EXPECT_EQ(s.GetTierCount(), 0);
         EXPECT_FALSE(s.GetPrize(0, 0).defined);
       }},
      {"a refresh round after a number is the unfinished round of tier 1",
       {R"({"tags":["login","ok"],"payLoad":{"tokensAvailable":[1,1],"refresh":[0,{"tier":1,"restoreState":"turn","reachedPosition":2}]}})"},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetRestoreTier(), 1);
         EXPECT_EQ(s.GetRestoreStateText(), "turn");
         EXPECT_EQ(s.GetReachedPosition(), 2);
         EXPECT_TRUE(s.ClearRestoreState());
         EXPECT_FALSE(s.ClearRestoreState());
       }},
      {"a play reply's restore state is ignored",
       {kLogin, Play(R"("restoreState":"river")")},
       0,
       [](Storage& s) {
         EXPECT_FALSE(s.HasRestoreState());
         EXPECT_EQ(s.GetRestoreStateText(), "");
       }},
      {"a won hand: cards as sent, equities in percent, actions, winning cards lower-cased",
       {kLogin, Play(R"("result":"win","reachedPosition":1,"action":["play","cashout","dance"],)"
                     R"("playerStrengths":["Pair","Pair","Pair","Two pair"],"houseStrengths":["Pair","Pair","Pair"],)"
                     R"("playerEquities":[0.456,0.5,1,0],"houseEquities":[0.544,0.5,0],)"
                     R"("winningCards":{"player":["Ah","KD",5],"house":[]},"availablePrize":"a","prize":"5 EUR\n")")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_TRUE(s.HasUsableHand());
         EXPECT_EQ(s.GetPlayerCard(0), "Ah");
         EXPECT_EQ(s.GetTableCard(4), "QS");
         EXPECT_EQ(s.GetHoleCardsInDealOrder(), (std::vector<TTndString<char>>{"Ah", "7c", "kd", "7S"}));
         EXPECT_EQ(s.GetPlayerEquity(0), 46.0f);
         EXPECT_EQ(s.GetPlayerEquity(1), 50.0f);
         EXPECT_EQ(s.GetPlayerEquity(2), 100.0f);
         EXPECT_EQ(s.GetPlayerEquity(3), 0.0f);
         EXPECT_EQ(s.GetHouseEquity(0), -1.0f);
         EXPECT_EQ(s.GetPlayerStrength(3), "Two pair");
         EXPECT_EQ(s.GetHouseStrength(0), "");
         EXPECT_TRUE(s.CanPlay());
         EXPECT_TRUE(s.CanCashout());
         EXPECT_TRUE(s.IsWin());
         EXPECT_FALSE(s.IsTie());
         EXPECT_EQ(s.GetPlayerWinningCards(), (std::vector<TTndString<char>>{"ah", "kd", ""}));
         EXPECT_EQ(s.GetPlayerWinningCardsText(), "ahkd");
         EXPECT_EQ(s.GetHouseWinningCardsText(), "");
         EXPECT_EQ(s.GetPrizeText(), "5 EUR\n");
         EXPECT_EQ(s.GetPrizeLine1(), "5 EUR");
         EXPECT_EQ(s.GetPrizeLine2(), "");
       }},
      {"the next hand forgets the last one",
       {kLogin, Play(R"("result":"win","action":["play"],"playerEquities":[0.1,0.2,0.3,0.4])"),
        Play(R"("result":"tie")")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsTie());
         EXPECT_FALSE(s.IsWin());
         EXPECT_FALSE(s.CanPlay());
         EXPECT_EQ(s.GetPlayerEquity(3), -1.0f);
       }},
      {"a single house avatar in a play reply answers for every tier",
       {kLogin, Play(R"("houseAvatar":40,"houseScreenname":"Shark")")},
       0,
       [](Storage& s) {
         EXPECT_EQ(s.GetHouseAvatar(2), 40);
         EXPECT_EQ(s.GetDefaultHouseAvatar(2), 23);
         EXPECT_TRUE(s.IsHouseInfoChanged());
         EXPECT_FALSE(s.IsPlayerInfoChanged());
         s.ResetRound();
         EXPECT_EQ(s.GetHouseAvatar(2), 23);
         EXPECT_EQ(s.GetHouseScreenname(), "House");
         EXPECT_TRUE(s.IsHouseInfoChanged());
       }},
      {"the same house again is no change, and a round end leaves it",
       {kLogin, Play(R"("houseAvatar":[21,22,23],"houseScreenname":"House")")},
       0,
       [](Storage& s) {
         EXPECT_FALSE(s.IsHouseInfoChanged());
         s.ResetRound();
         EXPECT_FALSE(s.IsHouseInfoChanged());
       }},
      {"a cash-out carries no hand",
       {kLogin, Reply("cashout", R"("tier":0,"prize":"Ticket\n50 EUR","reachedPosition":3,"tokensAvailable":[1,1,0])")},
       0,
       [](Storage& s) {
         EXPECT_TRUE(s.IsCashoutReply());
         EXPECT_EQ(s.GetPrizeLine2(), "50 EUR");
         EXPECT_EQ(s.GetTokens(0), 1);
       }},
      {"a board of four cards is no hand to show",
       {kLogin,
        Reply(
            "play",
            R"("playerCards":["ah","kd"],"houseCards":["7c","7s"],"tableCards":["2h","9d","tc","jh"],"tokensAvailable":[0,0,0])")},
       2,
       [](Storage& s) {
         EXPECT_EQ(s.GetTokens(0), 2);
         EXPECT_EQ(s.GetPlayerCards().size(), 0u);
       }},
      {"one house card is no hand",
       {kLogin,
        Reply("play", R"("playerCards":["ah","kd"],"houseCards":["7c"],"tableCards":["2h","9d","tc","jh","qs"])")},
       2,
       nullptr},
      {"a card that is no code",
       {kLogin,
        Reply("play",
              R"("playerCards":["ah","../x"],"houseCards":["7c","7s"],"tableCards":["2h","9d","tc","jh","qs"])")},
       2,
       nullptr},
      {"an error reply records its kind",
       {kLogin, R"({"tags":["play","error"],"payLoad":{"gameId":"pokerflips"}})"},
       1,
       [](Storage& s) {
         EXPECT_EQ(s.GetLastError(), -1);
         EXPECT_TRUE(s.IsPlayReply());
         EXPECT_EQ(s.GetTierCount(), 3);
       }},
      {"three tags",
       {kLogin, R"({"tags":["play","ok","x"],"payLoad":{"a":1}})"},
       -1,
       [](Storage& s) { EXPECT_TRUE(s.IsLoginReply()); }},
      {"an empty payLoad", {R"({"tags":["login","ok"],"payLoad":{}})"}, -1, nullptr},
      {"another action", {R"({"tags":["finishGame","ok"],"payLoad":{"gameId":"pokerflips"}})"}, -2, nullptr},
  };
  for (const SStorageCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTndPokerFlipsPromoGameDataStorage storage;
    int32_t result = 0;
    for (const std::string& reply : c.replies) result = storage.Parse(Json(reply));
    EXPECT_EQ(result, c.result);
    if (c.check) c.check(storage);
  }
}

TEST(PokerFlipsPromoGameDataStorageTest, CardCodesAreTwoCharactersOfRankAndSuit) {
  const struct {
    const char* code;
    bool valid;
  } cases[] = {{"ah", true},  {"AH", true},   {"Tc", true}, {"2s", true}, {"9D", true},   {"1h", false},
               {"ax", false}, {"10h", false}, {"a", false}, {"", false},  {"h a", false}, {"a/", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CTndPokerFlipsPromoGameDataStorage::IsCardCode(c.code), c.valid);
  }
}

}  // namespace
}  // namespace tandu_pokerflips
