#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promogames/bonus_time_promo_game_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promogames/penalty_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promogames/poker_flips_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promogames/rags_to_riches_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promogames/tridora21_data_logic_provider_promo_xmpp.h"

namespace tndpokerlib {
namespace {

enum class EMember { PENALTY, FLIPS, RAGS, WHEEL, BONUS };
enum class EOperation { LOGIN, PLAY, CASHOUT, RESTORE, FINISH, DEBUG };

constexpr EMember kMembers[] = {EMember::PENALTY, EMember::FLIPS, EMember::RAGS, EMember::WHEEL, EMember::BONUS};

std::unique_ptr<ITndPokerPromotionGameDataLogicProvider> MakeSender(EMember member) {
  switch (member) {
    case EMember::PENALTY:
      return std::make_unique<tandu_penalty::CTndPenaltyDataLogicProviderPromoXmpp>();
    case EMember::FLIPS:
      return std::make_unique<tandu_pokerflips::CTndPokerFlipsDataLogicProviderPromoXmpp>();
    case EMember::RAGS:
      return std::make_unique<tandu_ragstoriches::CTndRagsToRichesDataLogicProviderPromoXmpp>();
    case EMember::WHEEL:
      return std::make_unique<tandu_tridora21::CTridora21DataLogicProviderPromoXmpp>();
    case EMember::BONUS:
      break;
  }
  return std::make_unique<CBonusTimePromoGameDataLogicProviderPromoXmpp>();
}

bool Perform(ITndPokerPromotionGameDataLogicProvider& sender, EOperation operation, CTndVariant& input) {
  switch (operation) {
    case EOperation::LOGIN:
      return sender.Login(input);
    case EOperation::PLAY:
      return sender.Play(input);
    case EOperation::CASHOUT:
      return sender.Cashout(input);
    case EOperation::RESTORE:
      return sender.SetRestoreState(input);
    case EOperation::FINISH:
      return sender.FinishGame(input);
    case EOperation::DEBUG:
      break;
  }
  return sender.Debug(input);
}

// A record from its JSON text; any other text stands for an input that is
// no record.
CTndVariant RequestInput(const char* text) {
  if (text[0] != '{') return CTndVariant(text);
  CTndObject record(text);
  return CTndVariant(record.GetEntries());
}

// A record as compact JSON, a text as itself.
std::string Printed(const CTndVariant& value) {
  if (!TndRecord::IsMap(value)) return TndRecord::Text(value).c_str();
  return TndObjectToJson(CTndObject(&value.GetMap())).c_str();
}

struct SRequestCase {
  const char* name;
  EMember member;
  EOperation operation;
  const char* input;
  // The printed request; null when nothing may be sent.
  const char* sent;
};

// The wire form of every operation of every member, refusals included.
const SRequestCase kRequestCases[] = {
    {"penalty login", EMember::PENALTY, EOperation::LOGIN, R"({"promogameId":"penalty"})",
     R"({"action":"login","params":{"gameId":"penalty"}})"},
    {"login without the game id", EMember::PENALTY, EOperation::LOGIN, R"({"gameId":"penalty"})", nullptr},
    {"input that is no record", EMember::PENALTY, EOperation::LOGIN, "penalty", nullptr},
    {"penalty play, tier as text, in name order", EMember::PENALTY, EOperation::PLAY,
     R"({"tier":"2","target":4,"restoreState":"play","gameId":"penalty"})",
     R"({"action":"play","params":{"gameId":"penalty","restoreState":"play","target":4,"tier":2}})"},
    {"penalty play without a restore state", EMember::PENALTY, EOperation::PLAY,
     R"({"gameId":"penalty","tier":0,"target":5})",
     R"({"action":"play","params":{"gameId":"penalty","target":5,"tier":0}})"},
    {"penalty play without a target", EMember::PENALTY, EOperation::PLAY, R"({"gameId":"penalty","tier":0})", nullptr},
    {"penalty play reads gameId, not promogameId", EMember::PENALTY, EOperation::PLAY,
     R"({"promogameId":"penalty","tier":0,"target":1})", nullptr},
    {"a game id that is no text goes out empty, a float tier truncated", EMember::PENALTY, EOperation::PLAY,
     R"({"gameId":7,"tier":1.9,"target":true})", R"({"action":"play","params":{"gameId":"","target":1,"tier":1}})"},
    {"penalty cash-out", EMember::PENALTY, EOperation::CASHOUT, R"({"promogameId":"penalty","tier":0})", nullptr},
    {"penalty restore state", EMember::PENALTY, EOperation::RESTORE,
     R"({"promogameId":"penalty","tier":1,"restoreState":"idle"})",
     R"({"action":"setRestoreState","params":{"gameId":"penalty","restoreState":"idle","tier":1}})"},
    {"restore state without its text", EMember::PENALTY, EOperation::RESTORE, R"({"promogameId":"penalty","tier":1})",
     nullptr},
    {"penalty finish", EMember::PENALTY, EOperation::FINISH, R"({"promogameId":"penalty","tier":"2"})",
     R"({"action":"finishGame","params":{"gameId":"penalty","tier":2}})"},
    {"finish without a tier", EMember::PENALTY, EOperation::FINISH, R"({"promogameId":"penalty"})", nullptr},

    {"flips play of the variant", EMember::FLIPS, EOperation::PLAY,
     R"({"promogameId":"lumoraflips","tier":0,"restoreState":"preflop"})",
     R"({"action":"play","params":{"gameId":"lumoraflips","restoreState":"preflop","tier":0}})"},
    {"flips play reads promogameId", EMember::FLIPS, EOperation::PLAY, R"({"gameId":"pokerflips","tier":0})", nullptr},
    {"flips cash-out", EMember::FLIPS, EOperation::CASHOUT, R"({"promogameId":"pokerflips","tier":"2"})",
     R"({"action":"cashout","params":{"gameId":"pokerflips","tier":2}})"},
    {"flips cash-out without a tier", EMember::FLIPS, EOperation::CASHOUT, R"({"promogameId":"pokerflips"})", nullptr},
    {"flips restore state copies the types", EMember::FLIPS, EOperation::RESTORE,
     R"({"promogameId":"pokerflips","tier":"2","restoreState":"flop"})",
     R"({"action":"setRestoreState","params":{"gameId":"pokerflips","restoreState":"flop","tier":"2"}})"},
    {"flips finish copies the types", EMember::FLIPS, EOperation::FINISH, R"({"promogameId":"pokerflips","tier":"2"})",
     R"({"action":"finishGame","params":{"gameId":"pokerflips","tier":"2"}})"},

    {"rags opening play has no target", EMember::RAGS, EOperation::PLAY,
     R"({"gameId":"ragstoriches","tier":1,"restoreState":"pick"})",
     R"({"action":"play","params":{"gameId":"ragstoriches","restoreState":"pick","tier":1}})"},
    {"rags pick carries its target", EMember::RAGS, EOperation::PLAY,
     R"({"gameId":"ragstoriches","tier":1,"target":"3","restoreState":"play"})",
     R"({"action":"play","params":{"gameId":"ragstoriches","restoreState":"play","target":3,"tier":1}})"},
    {"rags cash-out", EMember::RAGS, EOperation::CASHOUT, R"({"promogameId":"ragstoriches","tier":1})", nullptr},
    {"rags restore state", EMember::RAGS, EOperation::RESTORE,
     R"({"promogameId":"ragstoriches","tier":"1","restoreState":"result"})",
     R"({"action":"setRestoreState","params":{"gameId":"ragstoriches","restoreState":"result","tier":1}})"},

    {"wheel play names its spin", EMember::WHEEL, EOperation::PLAY,
     R"({"gameId":"tridora21","tier":2,"target":9,"restoreState":"spin3"})",
     R"({"action":"play","params":{"gameId":"tridora21","restoreState":"spin3","tier":2}})"},
    {"wheel cash-out", EMember::WHEEL, EOperation::CASHOUT, R"({"promogameId":"tridora21","tier":0})", nullptr},
    {"wheel finish", EMember::WHEEL, EOperation::FINISH, R"({"promogameId":"tridora21","tier":0})",
     R"({"action":"finishGame","params":{"gameId":"tridora21","tier":0}})"},

    {"bonus-time login without a token", EMember::BONUS, EOperation::LOGIN, R"({"promogameId":"bonustime"})",
     R"({"action":"login","params":{"gameId":"bonustime"}})"},
    {"bonus-time login with its token", EMember::BONUS, EOperation::LOGIN,
     R"({"promogameId":"bonustime","token":"T1"})",
     R"({"action":"login","params":{"gameId":"bonustime","token":"T1"}})"},
    {"bonus-time play carries the token and no tier", EMember::BONUS, EOperation::PLAY,
     R"({"gameId":"bonustime","token":"T1","target":2,"tier":1,"restoreState":"play"})",
     R"({"action":"play","params":{"gameId":"bonustime","restoreState":"play","target":2,"token":"T1"}})"},
    {"bonus-time play without a token", EMember::BONUS, EOperation::PLAY, R"({"gameId":"bonustime","target":2})",
     nullptr},
    {"bonus-time restore state", EMember::BONUS, EOperation::RESTORE,
     R"({"promogameId":"bonustime","token":"T1","restoreState":"pick_card17","tier":0})",
     R"({"action":"setRestoreState","params":{"gameId":"bonustime","restoreState":"pick_card17","token":"T1"}})"},
    {"bonus-time finish", EMember::BONUS, EOperation::FINISH, R"({"promogameId":"bonustime","token":"T1","tier":0})",
     R"({"action":"finishGame","params":{"gameId":"bonustime","token":"T1"}})"},
    {"bonus-time finish without a token", EMember::BONUS, EOperation::FINISH, R"({"promogameId":"bonustime"})",
     nullptr},
    {"bonus-time cash-out", EMember::BONUS, EOperation::CASHOUT, R"({"promogameId":"bonustime","token":"T1"})",
     nullptr},

    {"debug: forced outcomes keep their types, names in byte order", EMember::PENALTY, EOperation::DEBUG,
     R"({"promogameId":"penalty","action":{"action":"addForcedOutcome","forcedOutcomes":[1,"goal",true],"Zone":2}})",
     R"({"action":"addForcedOutcome","params":{"Zone":2,"forcedOutcomes":[1,"goal",true],"gameId":"penalty"}})"},
    {"debug: an inner game id replaces the outer one", EMember::RAGS, EOperation::DEBUG,
     R"({"promogameId":"ragstoriches","action":{"action":"addForcedOutcome","gameId":"other"}})",
     R"({"action":"addForcedOutcome","params":{"gameId":"other"}})"},
    {"debug: the command is a text", EMember::PENALTY, EOperation::DEBUG,
     R"({"promogameId":"penalty","action":"addForcedOutcome"})", nullptr},
    {"debug: the inner command names no action", EMember::FLIPS, EOperation::DEBUG,
     R"({"promogameId":"pokerflips","action":{"forcedOutcomes":[1]}})", nullptr},
    {"debug: the inner action is no text", EMember::BONUS, EOperation::DEBUG,
     R"({"promogameId":"bonustime","action":{"action":3}})", nullptr},
};

// The forced-outcome command goes out alike from every member.
const char* const kDebugInput =
    R"({"promogameId":"GAME","action":{"action":"addForcedOutcome","forcedOutcomes":[{"result":"win"},0]}})";
const char* const kDebugSent =
    R"({"action":"addForcedOutcome","params":{"forcedOutcomes":[{"result":"win"},0],"gameId":"GAME"}})";

// The senders over a connection manager whose master connection records
// what it is given, with the session of tests/data/net/login_reply.json.
class PromoGameRequestSendersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_session->Parse(ReadNetTestJson("login_reply.json"))); }
  void TearDown() override { TndSetXmppConnectionManager(nullptr); }

  void Connect(std::shared_ptr<ITndPokerTokenData> session) {
    m_manager = std::make_shared<CXmppConnectionManager>(
        m_poster, std::move(session),
        [this](const SXmppConnectionSettings& settings, std::shared_ptr<ITndNetMessagePoster>, TndXmppMessageHandler) {
          auto connection = std::make_shared<CRecordingConnection>();
          if (settings.master) m_master = connection;
          return connection;
        });
    ASSERT_TRUE(m_manager->Connect());
    ASSERT_TRUE(m_master);
    TndSetXmppConnectionManager(m_manager);
  }

  std::shared_ptr<CRecordingPoster> m_poster = std::make_shared<CRecordingPoster>();
  std::shared_ptr<CTndPokerTokenData> m_session = std::make_shared<CTndPokerTokenData>();
  std::shared_ptr<CXmppConnectionManager> m_manager;
  std::shared_ptr<CRecordingConnection> m_master;
};

TEST_F(PromoGameRequestSendersTest, EveryOperationSendsItsExactRequestOrNothing) {
  Connect(m_session);
  for (const SRequestCase& test : kRequestCases) {
    SCOPED_TRACE(test.name);
    const size_t before = m_master->Sent().size();
    CTndVariant input = RequestInput(test.input);
    const std::string original = Printed(input);
    auto sender = MakeSender(test.member);
    EXPECT_EQ(Perform(*sender, test.operation, input), test.sent != nullptr);
    const auto sent = m_master->Sent();
    EXPECT_EQ(Printed(input), original) << "the input is never changed";
    if (!test.sent) {
      EXPECT_EQ(sent.size(), before);
      continue;
    }
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().json, test.sent);
    EXPECT_EQ(sent.back().address, "promo@games.poker.test");
  }
}

TEST_F(PromoGameRequestSendersTest, EveryMemberSendsTheForcedOutcomeCommandAlike) {
  Connect(m_session);
  for (EMember member : kMembers) {
    SCOPED_TRACE(static_cast<int>(member));
    CTndVariant input = RequestInput(kDebugInput);
    auto sender = MakeSender(member);
    ASSERT_TRUE(sender->Debug(input));
    EXPECT_EQ(m_master->Sent().back().json, kDebugSent);
  }
}

TEST_F(PromoGameRequestSendersTest, TokenWithoutTheComponentSendsToTheKeyItself) {
  CTndVariant reply = ReadNetTestJson("login_reply.json");
  reply.GetMapPtr()->erase("promogamejid");
  auto session = std::make_shared<CTndPokerTokenData>();
  ASSERT_TRUE(session->Parse(reply));
  Connect(session);
  CTndVariant input = RequestInput(R"({"promogameId":"penalty"})");
  ASSERT_TRUE(tandu_penalty::CTndPenaltyDataLogicProviderPromoXmpp().Login(input));
  EXPECT_EQ(m_master->Sent().back().address, "promogamejid");
}

// Every operation that sends when logged in, with the input it sends.
std::vector<std::pair<EOperation, const char*>> SendingPenaltyOperations() {
  return {{EOperation::LOGIN, R"({"promogameId":"penalty"})"},
          {EOperation::PLAY, R"({"gameId":"penalty","tier":0,"target":1})"},
          {EOperation::RESTORE, R"({"promogameId":"penalty","tier":0,"restoreState":"idle"})"},
          {EOperation::FINISH, R"({"promogameId":"penalty","tier":0})"},
          {EOperation::DEBUG, R"({"promogameId":"penalty","action":{"action":"addForcedOutcome"}})"}};
}

TEST_F(PromoGameRequestSendersTest, NothingIsQueuedOutsideAValidSession) {
  struct SGateCase {
    const char* name;
    std::function<void()> setUp;
  };
  const SGateCase cases[] = {
      {"no connection manager", [&] { TndSetXmppConnectionManager(nullptr); }},
      {"before login",
       [&] {
         m_manager = std::make_shared<CXmppConnectionManager>(m_poster, m_session);
         TndSetXmppConnectionManager(m_manager);
       }},
      {"after logout", [&] { m_manager->Logout(false, true); }},
      {"while shutting down", [&] { m_manager->Shutdown(); }},
      {"login token refused",
       [&] {
         CTndVariant reply = ReadNetTestJson("login_reply.json");
         reply.SetKey("errorcode", "E42");
         ASSERT_TRUE(m_session->Parse(reply));
       }},
  };
  for (const SGateCase& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(m_session->Parse(ReadNetTestJson("login_reply.json")));
    Connect(m_session);
    const auto master = m_master;
    test.setUp();
    for (const auto& [operation, text] : SendingPenaltyOperations()) {
      CTndVariant input = RequestInput(text);
      EXPECT_FALSE(Perform(*MakeSender(EMember::PENALTY), operation, input));
    }
    EXPECT_TRUE(master->Sent().empty());
  }
}

// The same requests through gloox and prosody to the operator double's
// promotion-game component.
TEST(PromoGameRequestSendersDoubleTest, TheComponentReceivesTheRequestsByteForByte) {
  COperatorDouble double_({"--promo-games"});
  ASSERT_TRUE(double_.IsRunning());
  auto loginPoster = std::make_shared<CRecordingPoster>();
  CTndPlatformLogin login(loginPoster, std::make_shared<CTndHttpListener2>());
  ASSERT_TRUE(login.RequestToken(double_.Url("/poker/gettoken").c_str(), "T1", "client"));
  ASSERT_TRUE(loginPoster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
  auto session = std::make_shared<CTndPokerTokenData>();
  ASSERT_TRUE(session->Parse(loginPoster->PostsOf(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data));
  auto poster = std::make_shared<CRecordingPoster>();
  auto xmpp = std::make_shared<CXmppConnectionManager>(poster, session);
  TndSetXmppConnectionManager(xmpp);
  ASSERT_TRUE(xmpp->Connect());
  ASSERT_TRUE(poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, [](const CTndVariant& change) {
    return TndRecord::Member(change, "state").ToInt32() == XMPP_STATE_LOGGED_IN;
  }));

  std::vector<std::string> expected;
  for (const SRequestCase& test : kRequestCases) {
    if (!test.sent) continue;
    CTndVariant input = RequestInput(test.input);
    ASSERT_TRUE(Perform(*MakeSender(test.member), test.operation, input)) << test.name;
    expected.push_back(test.sent);
  }
  const std::string component = session->ResolveAddress("promogamejid").c_str();
  const CTndVariant received =
      testing::ParseJson(double_.Received("kind=xmpp&to=" + component, static_cast<int>(expected.size())));
  ASSERT_EQ(received.Count(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(TndRecord::Text(TndRecord::Member(TndRecord::Element(received, i), "body")), expected[i].c_str());
  }
  xmpp->Shutdown();
  TndSetXmppConnectionManager(nullptr);
}

}  // namespace
}  // namespace tndpokerlib
