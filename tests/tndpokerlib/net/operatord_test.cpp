#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "tests/support/fixed_day.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/net/http_call_recorder.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/promotion_command_senders.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using jsontest::Member;
using jsontest::ParseJson;

// The operator test double as the client's network layer meets it: the
// platform login, the XMPP account it hands out, its components' answers and
// its script replay, at noon of a fixed day.
class OperatorDoubleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_double.IsRunning()); }
  void TearDown() override {
    if (m_manager) m_manager->Shutdown();
  }

  // The one message a login with the ticket posted.
  CRecordingPoster::SPost Login(const std::string& ticket, const char* alias = nullptr) {
    auto poster = std::make_shared<CRecordingPoster>();
    CTndPlatformLogin login(poster, std::make_shared<CTndHttpListener2>());
    const TTndString<char> url = m_double.Url("/poker/gettoken").c_str();
    const bool queued = alias == nullptr ? login.RequestToken(url, ticket.c_str(), "client")
                                         : login.RequestTokenWithIdentity(url, ticket.c_str(), "client", alias, 2);
    EXPECT_TRUE(queued);
    EXPECT_TRUE(poster->WaitFor([](const auto& posts) { return !posts.empty(); }));
    const auto posts = poster->Posts();
    return posts.empty() ? CRecordingPoster::SPost{0, {}, false} : posts[0];
  }

  // Logs u1 in over XMPP with the session the double handed out.
  void Connect() {
    const auto reply = Login("T1");
    ASSERT_EQ(reply.id, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED);
    ASSERT_TRUE(m_session->Parse(reply.data));
    m_manager = std::make_shared<CXmppConnectionManager>(m_poster, m_session);
    ASSERT_TRUE(m_manager->Connect());
    ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  }

  bool SendCommand(const char* action, const char* addressKey) {
    CTndObject command;
    command.SetString("action", action);
    command.Set("params", CTndVariant(CTndObject().GetEntries()));
    return m_manager->GetMasterConnection()->Send(command, m_session->ResolveAddress(addressKey));
  }

  const CFixedDay m_day;
  COperatorDouble m_double{m_day.DoubleArguments({})};
  std::shared_ptr<CRecordingPoster> m_poster = std::make_shared<CRecordingPoster>();
  std::shared_ptr<CTndPokerTokenData> m_session = std::make_shared<CTndPokerTokenData>();
  std::shared_ptr<CXmppConnectionManager> m_manager;
};

TEST_F(OperatorDoubleTest, EachTicketGetsItsAnswer) {
  struct SCase {
    const char* ticket;
    const char* alias;
    uint32_t message;
    const char* player;
  };
  const SCase cases[] = {
      {"T1", nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, "u1"},
      {"demo", nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, "u1"},
      {"REG", nullptr, VRM_TNDPOKERLIB_REGISTRATION_NEEDED, ""},
      {"REG", "Newcomer", VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, "u2"},
      {"ALIAS", nullptr, VRM_TNDPOKERLIB_REGISTRATION_NEEDED, ""},
      {"ALIAS", "Taken", VRM_TNDPOKERLIB_REGISTRATION_ERROR, ""},
      {"nobody", nullptr, VRM_TNDPOKERLIB_LOGIN_FAILED, ""},
  };
  const CTndVariant tokens = ParseJson(m_double.Tokens());
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.ticket) + (c.alias ? " with identity" : ""));
    const auto post = Login(c.ticket, c.alias);
    EXPECT_EQ(post.id, c.message);
    if (*c.player == '\0') continue;
    const CTndVariant& xmpp = Member(post.data, "xmpp");
    EXPECT_EQ(Member(xmpp, "username").ToString(), c.player);
    // The session token is the XMPP password prosody knows.
    EXPECT_EQ(Member(xmpp, "password").ToString(), Member(tokens, c.player).ToString());
  }
  const CTndVariant requests = ParseJson(m_double.Received("kind=http&path=/poker/gettoken", 7));
  ASSERT_EQ(requests.Count(), 7u);
  EXPECT_EQ(Member(*requests.GetVector()[0], "contentType").ToString(), "application/json");
  const CTndVariant repeat = ParseJson(Member(*requests.GetVector()[3], "body").ToString().c_str());
  EXPECT_EQ(Member(repeat, "alias").ToString(), "Newcomer");
  EXPECT_EQ(Member(repeat, "avatarid").ToInt32(), 2);
}

TEST_F(OperatorDoubleTest, ServesTheConfigurationItIsGivenAndFailsOnRequest) {
  ASSERT_TRUE(m_double.SetConfiguration(R"({"contentval": "http://127.0.0.1/cval", "linksconfig": null})"));
  ASSERT_TRUE(m_double.FailNext("/config", 500, 1, "broken"));
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.Get(m_double.ConfigUrl().c_str()));
  ASSERT_TRUE(client.Get(m_double.ConfigUrl().c_str()));
  ASSERT_TRUE(recorder.WaitForCalls(2));
  const auto calls = recorder.Calls();
  EXPECT_EQ(calls[0].httpStatus, 500);
  EXPECT_EQ(calls[0].body, "broken");
  EXPECT_EQ(calls[1].httpStatus, 200);
  const std::string body = calls[1].body;
  const CTndVariant configuration = ParseJson(body);
  EXPECT_EQ(Member(configuration, "contentval").ToString(), "http://127.0.0.1/cval");
  EXPECT_FALSE(configuration.HasKey("linksconfig"));
  EXPECT_EQ(Member(configuration, "gettoken").ToString(), m_double.Url("/poker/gettoken").c_str());
}

TEST_F(OperatorDoubleTest, ComponentsAnswerCommandsAndRecordThem) {
  Connect();
  ASSERT_TRUE(m_double.SetReplyPayload("gettourtickets", R"({"tickets": [7]})"));
  ASSERT_TRUE(SendCommand("gettourtickets", "statusjid"));
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [](const CTndVariant& data) {
    return data.GetShared() && Member(*data.GetShared(), "tag").ToString() == "gettourtickets";
  }));
  const CTndVariant received = ParseJson(m_double.Received("kind=xmpp&action=gettourtickets", 1));
  ASSERT_EQ(received.Count(), 1u);
  EXPECT_EQ(Member(*received.GetVector()[0], "to").ToString(), "status@poker.localhost");
  EXPECT_EQ(Member(*received.GetVector()[0], "from").ToString(), "u1@localhost/client");
}

// The daily specials of the promotions, asked with the client's own
// request: today (UTC) is the cash event on game 101, later today; the
// request of a server Sunday ({"weeks": 1}) adds the next week.
TEST_F(OperatorDoubleTest, TheDailySpecialsWeekHasTodaysCashEventOnGame101) {
  ASSERT_NE(m_double.Control("POST", "promotions", "{}").find("true"), std::string::npos);
  Connect();
  TndSetXmppConnectionManager(m_manager);
  struct SUnset {
    ~SUnset() { TndSetXmppConnectionManager(nullptr); }
  } unset;
  struct SCase {
    bool sunday;
    size_t weeks;
  } cases[] = {{false, 1}, {true, 2}};
  for (const SCase& each : cases) {
    m_poster->Clear();
    ASSERT_TRUE(TndSendGetDailySpecials(each.sunday));
    CTndVariant reply;
    ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [&](const CTndVariant& data) {
      if (!data.GetShared() || Member(*data.GetShared(), "tag").ToString() != "getdailyspecials") return false;
      reply = *data.GetShared();
      return true;
    }));
    const CTndVariant& weeks = Member(Member(Member(reply, "data"), "payLoad"), "events");
    ASSERT_EQ(weeks.Count(), each.weeks) << (each.sunday ? "a Sunday's request" : "a weekday's request");
    const int64_t now = m_day.NowUnixSeconds();
    const int64_t weekday = (now / 86400 + 4) % 7;
    const size_t today = static_cast<size_t>(weekday == 0 ? 6 : weekday - 1);
    ASSERT_EQ(weeks.GetVector()[0]->Count(), 7u);
    const CTndVariant& event = *weeks.GetVector()[0]->GetVector()[today];
    EXPECT_EQ(Member(event, "id").ToInt32(), 5);
    EXPECT_EQ(Member(event, "tableType").ToInt32(), 0);
    ASSERT_EQ(Member(event, "games").Count(), 1u);
    EXPECT_EQ(Member(event, "games").GetVector()[0]->ToInt32(), 101);
    EXPECT_GT(Member(event, "start").ToInt64(), now - 5) << "later today";
    EXPECT_LT(Member(event, "end").ToInt64(), now - now % 86400 + 86400) << "within the UTC day";
  }
  // Started soon, as in the showcase: 59 min 30 s after the request, and
  // lasting at least an hour, past midnight late in the UTC day.
  ASSERT_NE(m_double.Control("POST", "promotions", R"({"dailySpecialsStartIn": 3570})").find("true"),
            std::string::npos);
  m_poster->Clear();
  CTndObject command;
  command.SetString("action", "getdailyspecials");
  command.Set("params", ParseJson("{}"));
  ASSERT_TRUE(m_manager->GetMasterConnection()->Send(command, m_session->ResolveAddress("statusjid")));
  CTndVariant reply;
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [&](const CTndVariant& data) {
    if (!data.GetShared() || Member(*data.GetShared(), "tag").ToString() != "getdailyspecials") return false;
    reply = *data.GetShared();
    return true;
  }));
  const int64_t now = m_day.NowUnixSeconds();
  const int64_t weekday = (now / 86400 + 4) % 7;
  const size_t today = static_cast<size_t>(weekday == 0 ? 6 : weekday - 1);
  const CTndVariant& week = *Member(Member(Member(reply, "data"), "payLoad"), "events").GetVector()[0];
  const int64_t start = Member(*week.GetVector()[today], "start").ToInt64();
  EXPECT_LE(std::abs(start - (now + 3570)), 5) << start - now;
  EXPECT_GE(Member(*week.GetVector()[today], "end").ToInt64(), start + 3600);
}

// Game 101, today's special's, carries the daily-specials flag (2) in the
// cash games list once the promotions are on, and only then; the other
// games keep their flags.
TEST_F(OperatorDoubleTest, TheCashGamesListFlagsTheSpecialsGameOnlyWithThePromotions) {
  Connect();
  TndSetXmppConnectionManager(m_manager);
  struct SUnset {
    ~SUnset() { TndSetXmppConnectionManager(nullptr); }
  } unset;
  const auto flagsOf = [&](std::map<int32_t, int32_t>& flags) {
    m_poster->Clear();
    ASSERT_TRUE(TndSendGetCashGames());
    CTndVariant reply;
    ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [&](const CTndVariant& data) {
      if (!data.GetShared() || Member(*data.GetShared(), "tag").ToString() != "getcashgames") return false;
      reply = *data.GetShared();
      return true;
    }));
    for (const TndVariantPtr& row : Member(Member(Member(reply, "data"), "payLoad"), "cashgames").GetVector())
      flags[row->GetVector()[0]->ToInt32()] = row->GetVector()[11]->ToInt32();
  };
  std::map<int32_t, int32_t> without;
  flagsOf(without);
  ASSERT_NE(m_double.Control("POST", "promotions", "{}").find("true"), std::string::npos);
  std::map<int32_t, int32_t> with;
  flagsOf(with);
  ASSERT_EQ(with.size(), without.size());
  for (const auto& [game, flags] : without) {
    EXPECT_EQ(flags & 2, 0) << "game " << game << " without the promotions";
    EXPECT_EQ(with[game], game == 101 ? flags | 2 : flags) << "game " << game << " with the promotions";
  }
  EXPECT_EQ(with.count(101), 1u);
}

// The sports predictor's commands through the client's own senders, over
// prosody: the campaign's two legs, a leg's five events, predictions saved
// and leg 1 closed.
TEST_F(OperatorDoubleTest, TheSportsPredictorAnswersItsLegsAndClosesLegOne) {
  ASSERT_NE(m_double.Control("POST", "promotions", "{}").find("true"), std::string::npos);
  Connect();
  TndSetXmppConnectionManager(m_manager);
  struct SUnset {
    ~SUnset() { TndSetXmppConnectionManager(nullptr); }
  } unset;
  const auto reply = [&](const char* tag) {
    CTndVariant body;
    EXPECT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [&](const CTndVariant& data) {
      if (!data.GetShared() || Member(*data.GetShared(), "tag").ToString() != tag) return false;
      body = Member(*data.GetShared(), "data");
      return true;
    })) << tag;
    m_poster->Clear();
    return body;
  };
  CTndVariant prediction;
  prediction.SetType(CTndVariant::TYPE_VECTOR);
  prediction.PushBack(101);
  prediction.PushBack(2);
  CTndVariant predictions;
  predictions.SetType(CTndVariant::TYPE_VECTOR);
  predictions.PushBack(prediction);

  ASSERT_TRUE(TndSendGetCampaigns("sportspredictor"));
  const CTndVariant campaigns = Member(Member(reply("getcampaigns"), "payLoad"), "campaigns");
  ASSERT_EQ(campaigns.Count(), 1u);
  EXPECT_EQ(Member(*campaigns.GetVector()[0], "legs").Count(), 2u);
  ASSERT_TRUE(TndSendGetLeg("sportspredictor", "worldcup", 1));
  const CTndVariant leg = Member(reply("getLeg"), "payLoad");
  EXPECT_EQ(Member(Member(leg, "leg"), "legno").ToInt32(), 1);
  ASSERT_EQ(Member(leg, "predictions").Count(), 5u);
  EXPECT_EQ(Member(*Member(leg, "predictions").GetVector()[0], "id").ToInt32(), 101);
  ASSERT_TRUE(TndSendSetLeg("sportspredictor", "worldcup", 0, predictions));
  const CTndVariant saved = reply("setLeg");
  EXPECT_EQ(Member(saved, "tags").GetVector()[1]->ToString(), "ok");
  EXPECT_EQ(Member(Member(saved, "payLoad"), "predictions").Count(), 1u);
  ASSERT_TRUE(TndSendSetLeg("sportspredictor", "worldcup", 1, predictions));
  const CTndVariant closed = Member(reply("setLeg"), "payLoad");
  EXPECT_EQ(Member(closed, "errorcode").ToString(), "LEG_CLOSED");
  EXPECT_EQ(Member(closed, "legno").ToInt32(), 1);
}

TEST_F(OperatorDoubleTest, ReplaysAScriptAndChecksTheExpectedCommands) {
  Connect();
  CTempDir dir;
  const std::string script = dir.WriteFile("hello.jsonl",
                                           "{\"from\": \"table\", \"body\": {\"tags\": [\"hello\", \"init\"], "
                                           "\"payLoad\": {\"instance\": \"cg1\", \"tid\": 4711}}}\n"
                                           "{\"expect\": {\"to\": \"table\", \"action\": \"gettourtickets\", "
                                           "\"params\": {}}}\n"
                                           "{\"expect\": {\"to\": \"cgctrljid\", \"action\": \"jointables\"}}\n"
                                           "{\"from\": \"hand\", \"body\": {\"tags\": [\"finished\"], \"payLoad\": "
                                           "{\"p\": [\"cg1\"]}}}\n");
  ASSERT_TRUE(m_double.PlayScript(script));
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [](const CTndVariant& data) {
    return data.GetShared() && Member(*data.GetShared(), "tag").ToString() == "hello";
  }));
  // The script waits for the command before it goes on.
  EXPECT_NE(m_double.ScriptStatus(0).find("running"), std::string::npos);
  CTndObject command;
  command.SetString("action", "gettourtickets");
  command.Set("params", CTndVariant(CTndObject().GetEntries()));
  ASSERT_TRUE(m_manager->GetMasterConnection()->Send(command, "table-4711@poker.localhost"));
  // A component key stands for the component's address.
  command.SetString("action", "jointables");
  ASSERT_TRUE(m_manager->GetMasterConnection()->Send(command, m_session->ResolveAddress("cgctrljid")));
  EXPECT_NE(m_double.ScriptStatus(10000).find("\"done\""), std::string::npos);
}

// The cash tables' module seats a join to a known game with a table script
// of its own; a test's script that expected the join keeps the table.
TEST_F(OperatorDoubleTest, AScriptThatExpectsAJoinKeepsTheTableFromTheCashModulesScript) {
  Connect();
  m_double.Control("POST", "cash-table", R"({"hold": true})");
  CTempDir dir;
  const std::string script = dir.WriteFile("join.jsonl",
                                           "{\"expect\": {\"to\": \"cgctrljid\", \"action\": \"jointables\"}}\n"
                                           "{\"expect\": {\"to\": \"table\", \"action\": \"gettourtickets\"}}\n");
  ASSERT_TRUE(m_double.PlayScript(script));
  CTndObject command;
  command.SetString("action", "jointables");
  CTndObject params;
  params.Set("games", ParseJson("[101]"));
  params.SetString("instance", "cg000001");
  command.Set("params", CTndVariant(params.GetEntries()));
  ASSERT_TRUE(m_manager->GetMasterConnection()->Send(command, m_session->ResolveAddress("cgctrljid")));
  // The module holds the join until asked to seat it.
  bool seated = false;
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       !seated && std::chrono::steady_clock::now() < deadline;) {
    seated = m_double.Control("POST", "cash-table", R"({"seat": true})").find("\"seated\": 1") != std::string::npos;
  }
  ASSERT_TRUE(seated);
  command.SetString("action", "gettourtickets");
  command.Set("params", CTndVariant(CTndObject().GetEntries()));
  ASSERT_TRUE(m_manager->GetMasterConnection()->Send(command, "table-4711@poker.localhost"));
  const std::string status = m_double.ScriptStatus(10000);
  EXPECT_NE(status.find("\"done\""), std::string::npos) << "the test's own script: " << status;
}

TEST_F(OperatorDoubleTest, AScriptFailsOnParametersThatDiffer) {
  Connect();
  CTempDir dir;
  const std::string script = dir.WriteFile("expect.jsonl",
                                           "{\"expect\": {\"to\": \"table\", \"action\": \"fold\", "
                                           "\"params\": {\"hid\": 1}}}\n");
  ASSERT_TRUE(m_double.PlayScript(script));
  CTndObject command;
  command.SetString("action", "fold");
  CTndObject params;
  params.SetInt("hid", 2);
  command.Set("params", CTndVariant(params.GetEntries()));
  ASSERT_TRUE(m_manager->GetMasterConnection()->Send(command, "table-4711@poker.localhost"));
  const std::string status = m_double.ScriptStatus(10000);
  EXPECT_NE(status.find("\"failed\""), std::string::npos) << status;
  EXPECT_NE(status.find("params differ"), std::string::npos) << status;
}

}  // namespace
}  // namespace tndpokerlib
