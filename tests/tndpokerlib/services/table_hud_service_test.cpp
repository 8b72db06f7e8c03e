#include "tndpokerlib/services/poker_table_hud_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/services/tables_manager_fixture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::ToJson;

constexpr const char* kHud = "hud@poker.localhost";

// The HUD service beside a real tables manager with one open cash table
// (table id 11), its commands going to the operator double's "hudjid" over
// prosody and the double's replies coming back through the classifier.
class TableHudServiceTest : public testing::CTablesManagerTest {
 protected:
  void SetUp() override {
    CTablesManagerTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    Start();
    m_services[kTablesManagerGuid] = m_manager.get();
    ASSERT_FALSE(OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "cgaaa001", "tableId": 11})").empty());
    Connect();
    m_hud = std::make_unique<CTndPokerTableHUDService>(m_context);
    ASSERT_TRUE(m_hud->Init(ParseJson(R"({"tableHUDService": {"colorsProfileTags": [255, "x", 65280]}})")));
    ASSERT_TRUE(m_hud->Start());
  }
  void TearDown() override {
    m_hud.reset();
    if (m_xmpp) m_xmpp->Shutdown();
    TndSetXmppConnectionManager(nullptr);
    CTablesManagerTest::TearDown();
  }

  void Connect() {
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    CTndPlatformLogin login(loginPoster, std::make_shared<CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    const CTndVariant reply = loginPoster->PostsOf(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data;
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    auto session = std::make_shared<CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(reply));
    m_xmpp = std::make_shared<CXmppConnectionManager>(m_network, session);
    TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(m_network->WaitForPost(VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, [](const CTndVariant& data) {
      return TndRecord::Member(data, "state").ToInt32() == 3;
    }));
  }
  // The params of the commands of an action at the double, once `count` came.
  std::string Commands(const std::string& action, size_t count) {
    const CTndVariant commands = ParseJson(m_double.Received("kind=xmpp&action=" + action, static_cast<int>(count)));
    std::string text;
    for (const TndVariantPtr& command : commands.GetVector()) {
      EXPECT_EQ(kHud, command->GetMap().at("to")->ToString());
      text += (text.empty() ? "" : " ") + ToJson(*command->GetMap().at("params"));
    }
    return text;
  }
  // Hands the service the double's messages until `count` of them came.
  void Deliver(size_t count) {
    ASSERT_TRUE(m_network->WaitFor([&](const auto& posts) {
      size_t messages = 0;
      for (const auto& post : posts) messages += post.id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED;
      return messages >= count;
    }));
    const auto posts = m_network->Posts();
    for (; m_delivered < posts.size(); ++m_delivered)
      if (posts[m_delivered].id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED)
        m_serverMessages.Dispatch(posts[m_delivered].data);
  }
  size_t Messages() {
    size_t messages = 0;
    for (const auto& post : m_network->Posts()) messages += post.id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED;
    return messages;
  }
  SHUDPlayerStats Stats(uint64_t tableId, const char* alias) {
    SHUDPlayerStats stats;
    EXPECT_TRUE(m_hud->GetPlayerStats(tableId, alias, false, stats)) << alias;
    return stats;
  }
  ITndCommonDBUserSettingsTable* UserSettings() {
    return FindTable<ITndCommonDBUserSettingsTable>(m_store.get(), kUserSettingsTableGuid);
  }
  // Hands the service the user settings' change messages since the last call.
  void DeliverSettings() {
    const auto posts = m_harness.poster.Posted();
    for (; m_settingsDelivered < posts.size(); ++m_settingsDelivered)
      if (posts[m_settingsDelivered].id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED)
        m_hud->OnMessage(nullptr, posts[m_settingsDelivered].id, posts[m_settingsDelivered].data);
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_network = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<CXmppConnectionManager> m_xmpp;
  std::unique_ptr<CTndPokerTableHUDService> m_hud;
  size_t m_delivered = 0;
  size_t m_settingsDelivered = 0;
};

TEST_F(TableHudServiceTest, EachCommandReachesTheHudComponentAndItsRepliesFillTheCaches) {
  ASSERT_FALSE(m_double
                   .Control("POST", "hud",
                            R"({"stats": {"ann": {"vpip": 23.5, "hands": 120, "profileTag": 2},)"
                            R"( "bob": {"hands": "lots", "pfr": "12.5"}},)"
                            R"( "notes": {"ann": {"note": "calls light", "tag": 1}}})")
                   .empty());
  ASSERT_TRUE(m_hud->SubscribeToTable(11, {"ann", "bob"}, "holdem"));
  EXPECT_EQ(R"({"aliases":["ann","bob"],"gameType":"holdem","tid":11})", Commands("subscribeToTable", 1));
  Deliver(1);
  EXPECT_EQ(R"(109106{"aliases":["ann","bob"],"tid":11})", TakePosts({VRM_TNDPOKERLIB_HUD_STATS_UPDATED}));
  EXPECT_TRUE(m_hud->IsTableSubscribed(11));
  SHUDPlayerStats ann = Stats(11, "ann");
  EXPECT_EQ(120u, ann.hands);
  EXPECT_EQ(2, ann.profileTag);
  EXPECT_FLOAT_EQ(23.5f, ann.vpip);
  EXPECT_FLOAT_EQ(-1.0f, ann.ats) << "level 2 waits for its reply";
  const SHUDPlayerStats bob = Stats(11, "bob");
  EXPECT_EQ(0u, bob.hands) << "a hand count that is no number is harmless";
  EXPECT_FLOAT_EQ(12.5f, bob.pfr);

  ASSERT_TRUE(m_hud->GetPlayerStats(11, "ann", true, ann));
  EXPECT_EQ(R"({"alias":"ann","tid":11})", Commands("getLevel2Stats", 1));
  Deliver(2);
  EXPECT_EQ(R"(109106{"aliases":["ann"],"tid":11})", TakePosts({VRM_TNDPOKERLIB_HUD_STATS_UPDATED}));
  EXPECT_NE(-1.0f, Stats(11, "ann").ats);
  EXPECT_FLOAT_EQ(23.5f, Stats(11, "ann").vpip);

  ASSERT_TRUE(m_hud->RequestNotes({"ann", "carl"}));
  EXPECT_EQ(R"({"aliases":["ann","carl"]})", Commands("getNotes", 1));
  Deliver(3);
  EXPECT_EQ(R"(109107{"aliases":["ann","carl"]})", TakePosts({VRM_TNDPOKERLIB_HUD_NOTES_UPDATED}));
  TTndString<char> note;
  int32_t tag = -1;
  ASSERT_TRUE(m_hud->GetPlayerNote("ann", false, note, tag));
  EXPECT_EQ("calls light", std::string(note));
  EXPECT_EQ(1, tag);
  EXPECT_TRUE(m_hud->RequestNotes({"ann"})) << "held notes are not asked again";

  ASSERT_TRUE(m_hud->SetPlayerNote("ann", "folds to 3-bets"));
  ASSERT_TRUE(m_hud->SetPlayerNote("ann", ""));
  ASSERT_TRUE(m_hud->SetPlayerTag("ann", 3));
  EXPECT_FALSE(m_hud->SetPlayerTag("zed", 1)) << "no note held";
  EXPECT_EQ(R"({"alias":"ann","note":"folds to 3-bets"} {"alias":"ann","note":"","playerTag":1})"
            R"( {"alias":"ann","playerTag":3})",
            Commands("setNote", 3));
  Deliver(6);
  EXPECT_EQ(R"(109107{"aliases":["ann"]} 109107{"aliases":["ann"]} 109107{"aliases":["ann"]})",
            TakePosts({VRM_TNDPOKERLIB_HUD_NOTES_UPDATED}));
  ASSERT_TRUE(m_hud->GetPlayerNote("ann", false, note, tag));
  EXPECT_EQ(3, tag);

  ASSERT_TRUE(m_hud->SetMttLobbySubscription(77, false));
  ASSERT_TRUE(m_hud->SetMttLobbySubscription(77, false));
  EXPECT_TRUE(m_hud->SetMttLobbySubscription(77, true));
  EXPECT_EQ("", Commands("unsubscribeFromMttLobby", 0));
  EXPECT_TRUE(m_hud->SetMttLobbySubscription(77, true));
  EXPECT_FALSE(m_hud->SetMttLobbySubscription(77, true));
  EXPECT_EQ(R"({"tournamentId":77})", Commands("subscribeToMttLobby", 1));
  EXPECT_EQ(R"({"tournamentId":77})", Commands("unsubscribeFromMttLobby", 1));
  Deliver(7);
  EXPECT_EQ(R"(109107{"aliases":["ann"]})", TakePosts({VRM_TNDPOKERLIB_HUD_NOTES_UPDATED})) << "the tournament's notes";

  EXPECT_EQ(255u, m_hud->GetProfileTagColor(0));
  EXPECT_EQ(0u, m_hud->GetProfileTagColor(1)) << "a colour that is no number";
  EXPECT_EQ(65280u, m_hud->GetProfileTagColor(2));
  EXPECT_EQ(0u, m_hud->GetProfileTagColor(3));
  EXPECT_EQ(0u, m_hud->GetProfileTagColor(-1));
}

TEST_F(TableHudServiceTest, AnUpdateForATableThatIsNotOpenIsIgnoredAndALeaveForgetsATable) {
  ASSERT_TRUE(m_hud->SubscribeToTable(99, {"ann"}, ""));
  ASSERT_TRUE(m_hud->SubscribeToTable(11, {"zoe", "ann"}, "holdem"));
  Deliver(2);
  EXPECT_EQ(R"(109106{"aliases":["zoe","ann"],"tid":11})", TakePosts({VRM_TNDPOKERLIB_HUD_STATS_UPDATED}));
  EXPECT_FALSE(m_hud->IsTableSubscribed(99));
  m_boss->DispatchEventWith(libvint::CBoss::kEventAppResume, false, nullptr);
  EXPECT_EQ(R"({"aliases":["ann"],"gameType":"","tid":99} {"aliases":["zoe","ann"],"gameType":"holdem","tid":11})"
            R"( {"aliases":["ann","zoe"],"gameType":"","tid":11})",
            Commands("subscribeToTable", 3))
      << "a resume subscribes the held tables again";
  ASSERT_TRUE(
      m_double.SendToClient("table-11@poker.localhost", R"({"tags": ["leave", "ok"], "payLoad": {"tid": 11}})"));
  Deliver(4);
  EXPECT_FALSE(m_hud->IsTableSubscribed(11)) << "a table's own leave counts";
}

TEST_F(TableHudServiceTest, OnlyTheHudComponentIsHeard) {
  const struct {
    std::string from;
    bool heard;
  } cases[] = {
      {kHud, true},
      {std::string(kHud) + "/worker-2", true},
      {"hudx@poker.localhost", false},
      {"zz@poker.localhost", false},
      {"hu@poker.localhost", false},
      {"status@poker.localhost", false},
  };
  for (const auto& c : cases) {
    const size_t before = Messages();
    ASSERT_TRUE(m_double.SendToClient(c.from, R"({"tags": ["getNotes", "ok"], "payLoad": {"notes": [{"alias": ")" +
                                                  c.from + R"(", "note": "n", "tag": 1}]}})"));
    Deliver(before + 1);
    TTndString<char> note;
    int32_t tag = 0;
    EXPECT_EQ(c.heard, m_hud->GetPlayerNote(c.from, false, note, tag)) << c.from;
  }
}

TEST_F(TableHudServiceTest, ModesAreKeptInTheUserSettingsAndAnnouncedAfterTheirChange) {
  auto stored = [&](const char* key) {
    CTndVariant value;
    return UserSettings()->GetValue(key, value) ? std::string(value.ToString()) : std::string("-");
  };
  EXPECT_EQ(1, m_hud->GetHUDMode()) << "no value: 1";
  m_hud->SetHUDMode(2);
  EXPECT_EQ("2", stored("hudFeatureUIMode"));
  DeliverSettings();
  EXPECT_EQ("109108:2", TakePosts({VRM_TNDPOKERLIB_HUD_MODE_CHANGED}));
  m_hud->SetHUDMode(0);
  EXPECT_EQ("0 2", stored("hudFeatureUIMode") + " " + stored("hudFeatureLastKnownUIMode"));
  DeliverSettings();
  EXPECT_EQ("109108:0", TakePosts({VRM_TNDPOKERLIB_HUD_MODE_CHANGED}));
  m_hud->OnMessage(nullptr, VRM_TNDPOKERLIB_HUD_SET_MODE, CTndVariant());
  EXPECT_EQ(2, m_hud->GetHUDMode()) << "the last mode comes back";
  m_hud->OnMessage(nullptr, VRM_TNDPOKERLIB_HUD_SET_MODE, CTndVariant());
  EXPECT_EQ(2, m_hud->GetHUDMode());
  m_hud->OnMessage(nullptr, VRM_TNDPOKERLIB_HUD_SET_MODE, CTndVariant(7));
  EXPECT_EQ("1", stored("hudFeatureUIMode"));
  DeliverSettings();
  EXPECT_EQ("109108:2 109108:1", TakePosts({VRM_TNDPOKERLIB_HUD_MODE_CHANGED}));
  UserSettings()->SetValues(ParseJson(R"({"showHUDIconOnTable": false})"), false);
  DeliverSettings();
  EXPECT_EQ("109109:false", TakePosts({VRM_TNDPOKERLIB_HUD_ICON_VISIBILITY_CHANGED}));
  EXPECT_FALSE(m_hud->IsHUDIconShownOnTable());
}

}  // namespace
}  // namespace tndpokerlib
