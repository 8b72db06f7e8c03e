#include <gtest/gtest.h>

#include <string>

#include "tests/app/e2e/lobby_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;

// Logged in to the double over prosody: an achievement rule of the double's
// configuration sends "achtrigger" to "achjid", and an emote goes to the
// table's own address with exactly its parameters.
TEST(ClientServicesEndToEndTest, AnAchievementAndAnEmoteReachTheDouble) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  ASSERT_TRUE(run.Double().SetConfiguration(
      R"({"achievementsService": {"messagesCatch": {"108993": [{"achId": "LOGGED_IN"}],
                                                    "109999": [{"achId": "NEVER"}]}}})"));
  bool sent = false;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    if (!sent) {
      tndpokerlib::ITndPokerLibService* found = nullptr;
      if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kPokerTableChatServiceGuid, &found)) return false;
      auto* chat = dynamic_cast<tndpokerlib::ITndPokerTableChatService*>(found);
      if (chat == nullptr || !chat->IsActive()) return false;
      sent = chat->SendEmote(4711, "i4711", "table-4711@poker.localhost", 1);
      EXPECT_TRUE(sent);
      return !sent;
    }
    return run.Received(109028) >= 1;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(sent);
  const CTndVariant emotes = ParseJson(run.Double().Received("kind=xmpp&action=emote", 1));
  ASSERT_EQ(emotes.Count(), 1u);
  EXPECT_EQ(Member(*emotes.GetVector()[0], "to").ToString(), "table-4711@poker.localhost");
  const CTndVariant& params = Member(*emotes.GetVector()[0], "params");
  EXPECT_EQ(params.Count(), 4u);
  EXPECT_EQ(Member(params, "tid").ToInt64(), 4711);
  EXPECT_EQ(Member(params, "instance").ToString(), "i4711");
  EXPECT_EQ(Member(params, "assetid").ToInt64(), 1);
  EXPECT_EQ(Member(params, "showtime").ToInt64(), 5);
  const CTndVariant triggers = ParseJson(run.Double().Received("kind=xmpp&action=achtrigger", 1));
  ASSERT_EQ(triggers.Count(), 1u);
  EXPECT_EQ(Member(*triggers.GetVector()[0], "to").ToString(), "ach@poker.localhost");
  EXPECT_EQ(Member(Member(*triggers.GetVector()[0], "params"), "event").ToString(), "LOGGED_IN");
}

}  // namespace
