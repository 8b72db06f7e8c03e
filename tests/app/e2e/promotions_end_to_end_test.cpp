#include <gtest/gtest.h>

#include <string>

#include "tests/app/e2e/lobby_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;

tndpokerlib::IPromotionsHelperService* Hub() {
  tndpokerlib::ITndPokerLibService* found = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &found);
  return dynamic_cast<tndpokerlib::IPromotionsHelperService*>(found);
}

tndpokerlib::IBonusTimePromotionProviderItem* BonusTime(tndpokerlib::IPromotionsHelperService& hub) {
  void* found = nullptr;
  if (!hub.QueryItemInterface(tndpokerlib::kBonusTimeItemInterfaceId, true, &found)) return nullptr;
  return static_cast<tndpokerlib::IBonusTimePromotionProviderItem*>(found);
}

// Logged in to the double over prosody with its promotions: its "getoptins"
// and "selectoptin" replies drive the hub's states, the bonus information is
// asked with the session, and a jackpot table's "verifytokenstatus" comes
// back as a token taken once, or as an error.
TEST(PromotionsEndToEndTest, OptInsAndGameTokensGoThroughTheDouble) {
  CLobbyClientRun run({"--promotions"});
  ASSERT_TRUE(run.IsReady());
  enum { kOptIns, kSelected, kPushed, kRequested, kDone } step = kOptIns;
  TTndString<char> token;
  bool errorTaken = true;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    tndpokerlib::IPromotionsHelperService* hub = Hub();
    if (hub == nullptr || !hub->IsStarted() || !hub->AreOptInsKnown()) return false;
    switch (step) {
      case kOptIns:
        if (hub->GetOptInState("besthand") != 1 || hub->GetOptInState("bingopromo") != 0) return false;
        EXPECT_TRUE(hub->SelectOptIn("besthand", true));
        step = kSelected;
        return false;
      case kSelected:
        if (hub->GetOptInState("besthand") != 0) return false;
        EXPECT_TRUE(run.Double().SendToClient("promogame@poker.localhost", R"({"tags": ["bonustime"], "payLoad": {
            "start": 1, "end": 4102444800, "theme": "Gold", "eligibleGames": {"tridoras": [7001, 7002]},
            "playedGames": 1, "totalGames": 3}})"));
        step = kPushed;
        return false;
      case kPushed: {
        tndpokerlib::IBonusTimePromotionProviderItem* bonus = BonusTime(*hub);
        if (bonus == nullptr) return false;
        EXPECT_TRUE(bonus->RequestTokenVerification("tr7001", 7001, 99));
        EXPECT_TRUE(bonus->RequestTokenVerification("error7002", 7002, 99));
        step = kRequested;
        return false;
      }
      case kRequested: {
        tndpokerlib::IBonusTimePromotionProviderItem* bonus = BonusTime(*hub);
        if (bonus == nullptr || run.Received(tndpokerlib::VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED) < 2)
          return false;
        EXPECT_TRUE(bonus->TakeVerifiedToken("tr7001", token));
        EXPECT_FALSE(bonus->TakeVerifiedToken("tr7001", token)) << "a token is taken once";
        TTndString<char> none;
        errorTaken = bonus->TakeVerifiedToken("error7002", none);
        step = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(step, kDone) << run.Log();
  EXPECT_EQ(std::string(token.c_str()), "token-tr7001");
  EXPECT_FALSE(errorTaken) << "an error reply leaves no token";

  const CTndVariant selections = ParseJson(run.Double().Received("kind=xmpp&action=selectoptin", 1));
  ASSERT_EQ(selections.Count(), 1u);
  EXPECT_EQ(Member(*selections.GetVector()[0], "to").ToString(), "ach@poker.localhost");
  EXPECT_EQ(Member(Member(*selections.GetVector()[0], "params"), "optInCategory").ToString(), "besthand");
  const CTndVariant verifications = ParseJson(run.Double().Received("kind=xmpp&action=verifytokenstatus", 2));
  ASSERT_EQ(verifications.Count(), 2u);
  EXPECT_EQ(Member(*verifications.GetVector()[0], "to").ToString(), "promogame@poker.localhost");
  const CTndVariant& params = Member(*verifications.GetVector()[0], "params");
  EXPECT_EQ(Member(params, "gameId").ToString(), "bonustime");
  EXPECT_EQ(Member(params, "sngid").ToInt64(), 7001);
  EXPECT_EQ(Member(params, "trid").ToInt64(), 99);
  EXPECT_EQ(run.Log().find("token-tr7001"), std::string::npos) << "a game token is never logged";

  // The user settings' change (108694, listened to by the double's configuration) asked for the bonus state.
  const CTndVariant bonusInfo = ParseJson(run.Double().Received("kind=http&path=/poker/token/getnlbonusinfo", 1));
  ASSERT_GE(bonusInfo.Count(), 1u) << run.Log();
  const CTndVariant body = ParseJson(Member(*bonusInfo.GetVector()[0], "body").ToString());
  EXPECT_EQ(Member(body, "playerid").ToString(), "u1");
  const std::string sessionToken = Member(ParseJson(run.Double().Tokens()), "u1").ToString();
  ASSERT_FALSE(sessionToken.empty());
  EXPECT_EQ(Member(body, "tandutoken").ToString(), sessionToken);
  EXPECT_EQ(run.Log().find(sessionToken), std::string::npos) << "the session token is never logged";
}

}  // namespace
