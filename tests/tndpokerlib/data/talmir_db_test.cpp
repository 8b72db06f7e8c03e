#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>
#include <vector>

#include "foundation/server_clock.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::MarkerMessage;
using testing::ParseJson;
using testing::ServerMessage;
using testing::SPosted;
using testing::ToJson;

// The store with its worker seams opened for the drain tests.
class CTestableTalmirDB : public CTalmirDB {
 public:
  using CTalmirDB::CTalmirDB;
  using CTalmirDB::JoinWorker;
  using CTalmirDB::SignalStop;
};

class TalmirDBTest : public ::testing::Test {
 protected:
  void Send(const CTndVariant& data) { m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, data); }

  // Sends a marker behind what was sent, and waits until the worker reached it.
  void Drain() {
    ASSERT_TRUE(testing::DrainStore(*m_store, m_harness.poster, "drained-" + std::to_string(++m_markers)));
  }

  std::vector<SPosted> PostedExceptMarkers() {
    std::vector<SPosted> posts;
    for (const SPosted& post : m_harness.poster.Posted())
      if (!(post.id == VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED && post.data.ToString().rfind("drained-", 0) == 0))
        posts.push_back(post);
    return posts;
  }

  CDataStoreHarness m_harness;
  std::unique_ptr<CTestableTalmirDB> m_store = std::make_unique<CTestableTalmirDB>(m_harness.Context());
  int m_markers = 0;
};

TEST_F(TalmirDBTest, QueryTableAnswersEachTableWithAStablePointerOfItsInterface) {
  void* user = nullptr;
  void* local = nullptr;
  void* session = nullptr;
  ASSERT_TRUE(m_store->QueryTable("b3a08b0f-6a21-42c8-8af7-af15d49d644a", &user));
  ASSERT_TRUE(m_store->QueryTable("58a8bf87-8525-4ab8-9a1c-0919d1b3afae", &local));
  ASSERT_TRUE(m_store->QueryTable("ce8d62ae-f579-4adf-94a9-5b252234ac3c", &session));

  void* again = nullptr;
  for (const char* guid : {kUserSettingsTableGuid, kLocalSettingsTableGuid, kPokerTokenDataTableGuid}) {
    EXPECT_TRUE(m_store->QueryTable(guid, &again));
    EXPECT_TRUE(again == user || again == local || again == session);
  }
  void* viaInterface = nullptr;
  EXPECT_TRUE(static_cast<ITndCommonDBUserSettingsTable*>(user)->QueryInterface(kUserSettingsTableGuid, &viaInterface));
  EXPECT_EQ(user, viaInterface);
  EXPECT_TRUE(
      static_cast<ITndCommonDBUserLocalSettingsTable*>(local)->QueryInterface(kLocalSettingsTableGuid, &viaInterface));
  EXPECT_EQ(local, viaInterface);
  EXPECT_TRUE(static_cast<ITndPokerTokenData*>(session)->IsTridoraEnabled());

  void* balance = nullptr;
  ASSERT_TRUE(m_store->QueryTable("013fdd21-c0e2-440b-9abc-e71e8443fbc8", &balance));
  EXPECT_EQ(-1, static_cast<ITndPokerDBBalanceTable*>(balance)->GetOdAmount());
  void* config = nullptr;
  ASSERT_TRUE(m_store->QueryTable("dc21a8cd-8ec5-465e-9a6c-5bebb4cfee4e", &config));
  EXPECT_TRUE(static_cast<ITndCommonDBAppConfigTable*>(config)->IsLumoraEnabled());
  for (const char* guid : {"013fdd21-c0e2-440b-9abc-e71e8443fbc8", "dc21a8cd-8ec5-465e-9a6c-5bebb4cfee4e"}) {
    EXPECT_TRUE(m_store->QueryTable(guid, &again));
    EXPECT_TRUE(again == balance || again == config);
  }

  void* untouched = &m_markers;
  for (const char* unknown : {"", "B3A08B0F-6A21-42C8-8AF7-AF15D49D644A", "not-a-guid"}) {
    EXPECT_FALSE(m_store->QueryTable(unknown, &untouched)) << unknown;
    EXPECT_EQ(static_cast<void*>(&m_markers), untouched);
  }
  EXPECT_FALSE(m_store->QueryTable(nullptr, &untouched));
}

TEST_F(TalmirDBTest, ConcurrentLocalInstanceIdsAreUniqueAndShaped) {
  const uint32_t seeded = m_store->GetInstanceCounterForTests();
  EXPECT_GE(seeded, 0x100000u);
  EXPECT_LE(seeded, 0xAFFFFFu);

  std::vector<TTndString<char>> ids[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread([&, t] {
      for (int i = 0; i < 1000; ++i) ids[t].push_back(m_store->NewLocalInstanceId(t == 0));
    });
  for (std::thread& thread : threads) thread.join();

  std::set<std::string> numbers;
  for (int t = 0; t < 2; ++t)
    for (const TTndString<char>& id : ids[t]) {
      EXPECT_EQ(t == 0 ? "sg" : "cg", id.substr(0, 2));
      EXPECT_EQ(6u, id.size() - 2) << id;
      EXPECT_EQ(std::string::npos, id.find_first_not_of("0123456789abcdef", 2)) << id;
      numbers.insert(id.substr(2));
    }
  EXPECT_EQ(2000u, numbers.size());

  m_store->SetInstanceCounterForTests(0x1234);
  EXPECT_EQ("cg001235", m_store->NewLocalInstanceId(false));
}

TEST_F(TalmirDBTest, DisconnectionResetsTheSessionCountersButMessagesWithASenderAreIgnored) {
  TndSetServerClockOffset(100);
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  EXPECT_NEAR(static_cast<double>(TndGetServerTime()), static_cast<double>(m_store->GetSessionStartTime()), 2.0);
  TndSetServerClockOffset(0);
  EXPECT_EQ(1, m_store->NextFlashNotificationId());
  EXPECT_EQ(2, m_store->NextFlashNotificationId());

  int someone = 0;
  m_store->OnMessage(reinterpret_cast<libvint::IDisplayObject*>(&someone), VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED,
                     CTndVariant());
  EXPECT_NE(0, m_store->GetSessionStartTime());
  EXPECT_EQ(3, m_store->NextFlashNotificationId());

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(0, m_store->GetSessionStartTime());
  EXPECT_EQ(1, m_store->NextFlashNotificationId());
}

TEST_F(TalmirDBTest, CommandLocaleIsTheUserLanguageElseTheSessionLocale) {
  void* found = nullptr;
  ASSERT_TRUE(m_store->QueryTable(kUserSettingsTableGuid, &found));
  auto* settings = static_cast<ITndCommonDBUserSettingsTable*>(found);
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, ParseJson(R"({"tokendata": {"locale": "es_ES"}})"));
  EXPECT_EQ("es_ES", TndGetCommandLocale());
  settings->SetValue("language", CTndVariant("de"));
  EXPECT_EQ("de", TndGetCommandLocale());
}

TEST_F(TalmirDBTest, LoginReplyFillsTheSessionAndDisconnectionEmptiesIt) {
  void* found = nullptr;
  ASSERT_TRUE(m_store->QueryTable(kPokerTokenDataTableGuid, &found));
  auto* session = static_cast<ITndPokerTokenData*>(found);
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"xmpp": {"username": "p1", "password": "secret"},
                                   "jurisdiction": "es"})"));
  EXPECT_EQ("p1", session->GetPlayerId());
  EXPECT_EQ("es", session->GetJurisdiction());
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ("", session->GetSessionToken());
}

TEST_F(TalmirDBTest, DispatchRowsReachTheirActions) {
  struct SCase {
    const char* name;
    const char* body;
    bool promoGame;
    // Posts expected as "id[main]=data", in order.
    std::vector<std::string> posts;
  };
  const SCase cases[] = {
      {"money in play", R"({"tags": ["getmoneyinplay"], "payLoad": {"moneyinplay": 1250}})", false, {"108708=1250"}},
      {"money in play without its key", R"({"tags": ["getmoneyinplay"], "payLoad": {}})", false, {}},
      {"balance push", R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 5}}})", false, {"108692="}},
      {"bonus points push", R"({"tags": ["notify", "bonuspoints"], "payLoad": {"balance": 7}})", false, {"108693="}},
      {"balance push as a promotion game message",
       R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 5}}})",
       true,
       {}},
      {"time limit push",
       R"({"tags": ["notify", "frtimelimit"], "payLoad": {"timeleft": 3}})",
       false,
       {R"(108727={"timeleft":3})"}},
      {"notification count",
       R"({"tags": ["getnotiscount", "ok"], "payLoad": {"unreadnotiscount": 2}})",
       false,
       {R"(108710={"totalMessages":0,"unreadMessages":2})"}},
      {"notification list", R"({"tags": ["getnotis", "ok"], "payLoad": {"notis": []}})", false, {"108709="}},
      {"reality check",
       R"({"tags": ["notify", "rctrigger"], "payLoad": {"minutes": 60}})",
       false,
       {R"(108702={"minutes":60})"}},
      {"unread messages, main window only",
       R"({"tags": ["notify", "unreadmessages"], "payLoad": {"unread": "7"}})",
       false,
       {R"(109011[main]={"unreadMessages":7})"}},
      {"unread messages without a count", R"({"tags": ["notify", "unreadmessages"], "payLoad": {}})", false, {}},
      {"no payLoad", R"({"tags": ["getmoneyinplay"], "moneyinplay": 3})", false, {}},
      {"promotion game message whatever its tags",
       R"({"tags": ["getmoneyinplay"], "payLoad": {"moneyinplay": 9}})",
       true,
       {}},
      {"tags not an array", R"({"tags": "getmoneyinplay", "payLoad": {"moneyinplay": 9}})", false, {}},
      {"tag not a string", R"({"tags": [5, "ok"], "payLoad": {"moneyinplay": 9}})", false, {}},
      {"unknown tag", R"({"tags": ["GetMoneyInPlay"], "payLoad": {"moneyinplay": 9}})", false, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = PostedExceptMarkers().size();
    const CTndVariant message = ServerMessage(c.body, false, c.promoGame);
    const std::string original = ToJson(*message.GetShared());
    Send(message);
    Drain();
    std::vector<std::string> seen;
    const std::vector<SPosted> posts = PostedExceptMarkers();
    for (size_t i = before; i < posts.size(); ++i)
      seen.push_back(std::to_string(posts[i].id) + (posts[i].mainWindowOnly ? "[main]" : "") + "=" +
                     ToJson(posts[i].data));
    EXPECT_EQ(c.posts, seen);
    EXPECT_EQ(original, ToJson(*message.GetShared())) << "the shared record was changed";
  }
}

TEST_F(TalmirDBTest, AcknowledgedNotificationsAskForTheCount) {
  Send(ServerMessage(R"({"tags": ["acknotis", "ok"]})"));
  Drain();
  EXPECT_EQ(0, m_harness.notisCountRequests.load()) << "a bare acknowledgement changes nothing";
  Send(ServerMessage(R"({"tags": ["acknotis", "ok"], "payLoad": {}})"));
  Drain();
  EXPECT_EQ(1, m_harness.notisCountRequests.load());
  Send(ServerMessage(R"({"tags": ["notify", "ticket"], "payLoad": {}})"));
  Drain();
  EXPECT_EQ(2, m_harness.notisCountRequests.load()) << "other notify kinds reach the notifications list";
}

TEST_F(TalmirDBTest, BuyInsRaiseTheInstanceCounter) {
  struct SCase {
    const char* name;
    const char* body;
    uint32_t expected;
  };
  const SCase cases[] = {
      {"kind 1 does not count",
       R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [["sg000100", 0, 0, 2], ["cg000fff", 0, 0, 1]]}})",
       0x101},
      {"below the counter", R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [["cg000001", 0, 0, 0]]}})", 0x11},
      {"not ok", R"({"tags": ["getbuyins", "error"], "payLoad": {"buyins": [["sg000100", 0, 0, 2]]}})", 0x10},
      {"short, unparsable and odd entries skipped",
       R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [["sg0200"], "x", ["sgzz", 0, 0, 3], ["cg00a0", 0, 0, 3]]}})",
       0xa1},
      {"text kind", R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [["sg000200", 0, 0, "2"]]}})", 0x201},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_store->SetInstanceCounterForTests(0x10);
    Send(ServerMessage(c.body));
    Drain();
    EXPECT_EQ(c.expected, m_store->GetInstanceCounterForTests());
  }
}

TEST_F(TalmirDBTest, MalformedMessageIsDroppedAndTheWorkerGoesOn) {
  m_store->SetInstanceCounterForTests(0x10);
  Send(ServerMessage(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [["sg000900", 0, 0, "two"]]}})"));
  Send(ServerMessage(R"({"tags": ["notify", "rctrigger"], "payLoad": {"after": true}})"));
  Drain();
  EXPECT_EQ(0x10u, m_store->GetInstanceCounterForTests());
  EXPECT_EQ(1u, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER).size());
}

TEST_F(TalmirDBTest, HandMessagesAndBareDataAreNotQueued) {
  Send(ServerMessage(R"({"tags": ["notify", "rctrigger"], "payLoad": {}})", true));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     ParseJson(R"({"data": {"tags": ["notify", "rctrigger"], "payLoad": {}}})"));
  Drain();
  EXPECT_TRUE(m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER).empty());
}

TEST_F(TalmirDBTest, WorkerKeepsOrderAndFinishesItsDrainBeforeStopping) {
  std::atomic<bool> first{true};
  std::promise<void> allQueued;
  std::shared_future<void> queued = allQueued.get_future().share();
  m_harness.poster.onPost = [&](const SPosted& post) {
    if (post.id != VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED || post.data.ToString() != "0" || !first.exchange(false))
      return;
    // On the worker, in the middle of a drain: queue more and ask it to stop.
    queued.wait();
    for (int i = 100; i < 150; ++i) Send(MarkerMessage(std::to_string(i)));
    m_store->SignalStop();
  };
  for (int i = 0; i < 50; ++i) Send(MarkerMessage(std::to_string(i)));
  allQueued.set_value();
  m_store->JoinWorker();

  std::vector<std::string> applied;
  for (const SPosted& post : m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED))
    applied.push_back(post.data.ToString());
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) expected.push_back(std::to_string(i));
  for (int i = 100; i < 150; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(expected, applied) << "in order, also those queued during the drain";

  m_harness.poster.onPost = nullptr;
  Send(MarkerMessage("after the stop"));
  m_store.reset();
  for (const SPosted& post : m_harness.poster.Posted()) EXPECT_NE("after the stop", post.data.ToString());
}

TEST_F(TalmirDBTest, BonusPushesWithinASecondCauseOneProfileRequestAfterTheLast) {
  for (int push = 0; push < 3; ++push) {
    Send(ServerMessage(R"({"tags": ["notify", "bonus"], "payLoad": {}})"));
    Drain();
    m_harness.Advance(300);
  }
  EXPECT_EQ(0, m_harness.profileRequests.load());
  m_harness.Advance(600);
  EXPECT_EQ(0, m_harness.profileRequests.load());
  m_harness.Advance(200);
  EXPECT_EQ(1, m_harness.profileRequests.load());
  m_harness.Advance(5000);
  EXPECT_EQ(1, m_harness.profileRequests.load());

  Send(ServerMessage(R"({"tags": ["notify", "bonus"], "payLoad": {}})"));
  Drain();
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  m_harness.Advance(2000);
  EXPECT_EQ(1, m_harness.profileRequests.load()) << "a disconnection cancels the pending refresh";

  m_harness.withJuggler = false;
  Send(ServerMessage(R"({"tags": ["notify", "bonus"], "payLoad": {}})"));
  Drain();
  m_harness.Advance(2000);
  EXPECT_EQ(1, m_harness.profileRequests.load());
}

}  // namespace
}  // namespace tndpokerlib
