#include "tndpokerlib/net/command_senders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/promotion_command_senders.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"

namespace tndpokerlib {
namespace {

class CommandSendersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_session = std::make_shared<CTndPokerTokenData>();
    ASSERT_TRUE(m_session->Parse(ReadNetTestJson("login_reply.json")));
    m_manager = std::make_shared<CXmppConnectionManager>(
        m_poster, m_session,
        [this](const SXmppConnectionSettings& settings, std::shared_ptr<ITndNetMessagePoster>, TndXmppMessageHandler) {
          auto connection = std::make_shared<CRecordingConnection>();
          (settings.master ? m_master : m_monitor) = connection;
          return connection;
        });
    ASSERT_TRUE(m_manager->Connect());
    ASSERT_TRUE(m_master && m_monitor);
    TndSetXmppConnectionManager(m_manager);
  }
  void TearDown() override {
    TndSetXmppConnectionManager(nullptr);
    TndSetCommandLocaleSource({});
  }

  std::shared_ptr<CRecordingPoster> m_poster = std::make_shared<CRecordingPoster>();
  std::shared_ptr<CTndPokerTokenData> m_session;
  std::shared_ptr<CXmppConnectionManager> m_manager;
  std::shared_ptr<CRecordingConnection> m_master;
  std::shared_ptr<CRecordingConnection> m_monitor;
};

CTndVariant Numbers(std::initializer_list<int32_t> values) {
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  for (int32_t value : values) list.PushBack(value);
  return list;
}

CTndVariant Texts(std::initializer_list<const char*> values) {
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  for (const char* value : values) list.PushBack(value);
  return list;
}

struct SSenderCase {
  const char* name;
  std::function<bool()> send;
  const char* json;
  const char* target;
  bool monitor = false;
};

TEST_F(CommandSendersTest, EverySenderSendsItsExactRecordToItsTarget) {
  CTndObject noExtra;
  CTndObject disableExtra;
  disableExtra.Set("disableExtra", CTndVariant(true));
  TndVariantVector oneTicket{TndMakeVariant(int32_t{77})};
  TndVariantVector twoTickets{TndMakeVariant(int32_t{77}), TndMakeVariant(int32_t{78})};
  CTndObject ticketRecord;
  ticketRecord.SetUInt64("ticketId", 555);
  const uint64_t pointedTicket = 901;
  const char* hand = "hand7@tables.poker.test/h";
  const char* table = "t12@tables.poker.test";
  CTndVariant eventId;
  eventId.SetUInt64(5000000000ULL);
  CTndVariant prediction;
  prediction.SetType(CTndVariant::TYPE_VECTOR);
  prediction.PushBack(eventId);
  prediction.PushBack(1);
  CTndVariant predictions;
  predictions.SetType(CTndVariant::TYPE_VECTOR);
  predictions.PushBack(prediction);

  const SSenderCase cases[] = {
      {"fold", [&] { return TndSendFold(9001, 3, hand, 0, 0); },
       R"({"action":"fold","params":{"aid":3,"cost":0,"hid":9001,"sitout":0}})", hand},
      {"fold with coordinates", [&] { return TndSendFold(9001, 3, hand, 0, 2); },
       R"({"action":"fold","params":{"aid":3,"coord":[0,2],"cost":0,"hid":9001,"sitout":0}})", hand},
      {"check", [&] { return TndSendCheck(9001, 4, hand); },
       R"({"action":"check","params":{"aid":4,"cost":0,"hid":9001}})", hand},
      {"call", [&] { return TndSendCall(9001, 5000000000LL, 5, hand); },
       R"({"action":"call","params":{"aid":5,"cost":5000000000,"hid":9001}})", hand},
      {"bet", [&] { return TndSendBet(9001, 250, 6, hand); },
       R"({"action":"bet","params":{"aid":6,"cost":250,"hid":9001}})", hand},
      {"status", [&] { return TndSendTableStatus(9001, hand); }, R"({"action":"status","params":{"hid":9001}})", hand},
      {"ping", [&] { return TndSendTablePing(9001, hand); }, R"({"action":"ping","params":{"hid":9001}})", hand},
      {"manualtb", [&] { return TndSendManualTimeBank(9001, 7, hand); },
       R"({"action":"manualtb","params":{"aid":7,"hid":9001}})", hand},
      {"hello", [&] { return TndSendHello(12, "i1", table, CTndVariant(true), Texts({"manualtb"}), true); },
       R"({"action":"hello","params":{"capas":["manualtb"],"hh":1,"instance":"i1","locale":"fr_FR","onestep":true,"tid":12}})",
       table},
      {"hello without history", [&] { return TndSendHello(12, "i1", table, CTndVariant(true), Texts({}), false); },
       R"({"action":"hello","params":{"capas":[],"instance":"i1","locale":"fr_FR","onestep":true,"tid":12}})", table},
      {"imback", [&] { return TndSendImBack(12, "i1", table, Texts({})); },
       R"({"action":"imback","params":{"capas":[],"instance":"i1","tid":12}})", table},
      {"leave", [&] { return TndSendLeave(12, "i1", table); },
       R"({"action":"leave","params":{"instance":"i1","tid":12}})", table},
      {"rail", [&] { return TndSendRail(12, "i1", table); }, R"({"action":"rail","params":{"instance":"i1","tid":12}})",
       table},
      {"unrail", [&] { return TndSendUnrail(12, "i1", table); },
       R"({"action":"unrail","params":{"instance":"i1","tid":12}})", table},
      {"sitin", [&] { return TndSendSitIn(12, "i1", table); },
       R"({"action":"sitin","params":{"instance":"i1","tid":12}})", table},
      {"sitout", [&] { return TndSendSitOut(12, "i1", table, 2); },
       R"({"action":"sitout","params":{"instance":"i1","sitoutmode":2,"tid":12}})", table},
      {"postearly", [&] { return TndSendPostEarly(12, "i1", table, 1); },
       R"({"action":"postearly","params":{"instance":"i1","postearly":1,"tid":12}})", table},
      {"buyin", [&] { return TndSendBuyIn(12, "i1", table, 2000); },
       R"({"action":"buyin","params":{"amount":2000,"instance":"i1","tid":12}})", table},
      {"onestep real", [&] { return TndSendOneStep(12, "i1", table, 2000, 0); },
       R"({"action":"onestep","params":{"amount":2000,"instance":"i1","option":"real","tid":12}})", table},
      {"onestep ticket", [&] { return TndSendOneStep(12, "i1", table, 2000, 44); },
       R"({"action":"onestep","params":{"amount":2000,"instance":"i1","option":"cgticket","ticketid":44,"tid":12}})",
       table},
      {"mttrebuy tickets",
       [&] {
         return TndSendMttRebuy(12, "i1", table, Numbers({3, 4}), 2, false);
       },
       R"({"action":"mttrebuy","params":{"buyInType":"ticket","instance":"i1","multiplier":2,"ticketId":[3,4],"tid":12}})",
       table},
      {"mttrebuy real", [&] { return TndSendMttRebuy(12, "i1", table, CTndVariant(0), -1, false); },
       R"({"action":"mttrebuy","params":{"buyInType":"real","instance":"i1","tid":12}})", table},
      {"mttrebuy decline", [&] { return TndSendMttRebuy(12, "i1", table, Numbers({3}), 1, true); },
       R"({"action":"mttrebuy","params":{"buyInType":null,"instance":"i1","multiplier":1,"tid":12}})", table},
      {"mttaddon", [&] { return TndSendMttAddOn(12, "i1", table, CTndVariant(9), 0); },
       R"({"action":"mttaddon","params":{"buyInType":"ticket","instance":"i1","multiplier":0,"ticketId":9,"tid":12}})",
       table},
      {"jpsngextra ticket", [&] { return TndSendJpSngExtra(12, "i1", table, true, &pointedTicket); },
       R"({"action":"jpsngextra","params":{"buyInType":"ticket","extra":true,"instance":"i1","ticketId":901,"tid":12}})",
       table},
      {"jpsngextra decline", [&] { return TndSendJpSngExtra(12, "i1", table, false, CTndObject()); },
       R"({"action":"jpsngextra","params":{"buyInType":"real","extra":false,"instance":"i1","tid":12}})", table},
      {"jpsngextra ticket record", [&] { return TndSendJpSngExtra(12, "i1", table, true, ticketRecord); },
       R"({"action":"jpsngextra","params":{"buyInType":"ticket","extra":true,"instance":"i1","ticketId":555,"tid":12}})",
       table},
      {"emote", [&] { return TndSendEmote(12, "i1", table, 8, 0); },
       R"({"action":"emote","params":{"assetid":8,"instance":"i1","tid":12}})", table},
      {"jointables",
       [&] {
         return TndSendJoinTables(Numbers({101, 102}), "i1");
       },
       R"({"action":"jointables","params":{"games":[101,102],"instance":"i1"}})", "cgctrl.poker.test"},
      {"refreshQueues", [&] { return TndSendRefreshQueues(); }, R"({"action":"refreshQueues","params":{}})",
       "cgctrl.poker.test"},
      {"joinSNGQueues",
       [&] { return TndSendJoinSngQueues(Numbers({5}), "i2", "ticket", CTndVariant(31), disableExtra); },
       R"({"action":"joinSNGQueues","params":{"buyInType":"ticket","disableExtra":true,"instance":"i2","sngids":[5],"ticketId":31}})",
       "tourctrl.poker.test"},
      {"joinSNGQueues cancel", [&] { return TndSendJoinSngQueues(Numbers({}), "i2", "", CTndVariant(0), noExtra); },
       R"({"action":"joinSNGQueues","params":{"instance":"i2","sngids":[]}})", "tourctrl.poker.test"},
      {"refreshSNGQueues", [&] { return TndSendRefreshSngQueues(); }, R"({"action":"refreshSNGQueues","params":{}})",
       "tourctrl.poker.test"},
      {"addPlayer real", [&] { return TndSendAddPlayer(66, {}, "", 0); },
       R"({"action":"addPlayer","params":{"buyInType":"real","instance":"tt66","trid":66}})", "tourctrl.poker.test"},
      {"addPlayer one ticket", [&] { return TndSendAddPlayer(66, twoTickets, "pw", 1); },
       R"({"action":"addPlayer","params":{"buyInType":"ticket","instance":"tt66","multiplier":1,"password":"pw","ticketId":77,"trid":66}})",
       "tourctrl.poker.test"},
      {"addPlayer ticket list", [&] { return TndSendAddPlayer(66, twoTickets, "", 2); },
       R"({"action":"addPlayer","params":{"buyInType":"ticket","instance":"tt66","multiplier":2,"ticketId":[77,78],"trid":66}})",
       "tourctrl.poker.test"},
      {"addPlayer single list", [&] { return TndSendAddPlayer(66, oneTicket, "", 3); },
       R"({"action":"addPlayer","params":{"buyInType":"ticket","instance":"tt66","multiplier":3,"ticketId":[77],"trid":66}})",
       "tourctrl.poker.test"},
      {"removePlayer", [&] { return TndSendRemovePlayer(66, "tt66"); },
       R"({"action":"removePlayer","params":{"instance":"tt66","trid":66}})", "tourctrl.poker.test"},
      {"getrailinfo", [&] { return TndSendGetRailInfo(66, "ann"); },
       R"({"action":"getrailinfo","params":{"alias":"ann","trid":66}})", "status.poker.test"},
      {"getbuyins", [&] { return TndSendGetBuyIns(); }, R"({"action":"getbuyins","params":{}})", "status.poker.test"},
      {"getcashgames", [&] { return TndSendGetCashGames(); }, R"({"action":"getcashgames","params":{}})",
       "status.poker.test"},
      {"getsngs", [&] { return TndSendGetSngs(); }, R"({"action":"getsngs","params":{}})", "status.poker.test"},
      {"getjpsngs", [&] { return TndSendGetJpSngs(); }, R"({"action":"getjpsngs","params":{}})", "status.poker.test"},
      {"getbonuses", [&] { return TndSendGetBonuses(); }, R"({"action":"getbonuses","params":{}})",
       "status.poker.test"},
      {"gettopstacklist", [&] { return TndSendGetTopStackList(); }, R"({"action":"gettopstacklist","params":{}})",
       "status.poker.test"},
      {"getplayerprofile", [&] { return TndSendGetPlayerProfile(); }, R"({"action":"getplayerprofile","params":{}})",
       "status.poker.test"},
      {"gettourtickets", [&] { return TndSendGetTourTickets(); }, R"({"action":"gettourtickets","params":{}})",
       "status.poker.test"},
      {"getcgtickets", [&] { return TndSendGetCgTickets(); }, R"({"action":"getcgtickets","params":{}})",
       "status.poker.test"},
      {"getbalance", [&] { return TndSendGetBalance(); }, R"({"action":"getbalance","params":{}})",
       "status.poker.test"},
      {"getmoneyinplay", [&] { return TndSendGetMoneyInPlay(); }, R"({"action":"getmoneyinplay","params":{}})",
       "status.poker.test"},
      {"createidentity", [&] { return TndSendCreateIdentity("ann", 4, ""); },
       R"({"action":"createidentity","params":{"alias":"ann","avatarid":4}})", "status.poker.test"},
      {"createidentity replacing", [&] { return TndSendCreateIdentity("ann", 4, "old"); },
       R"({"action":"createidentity","params":{"alias":"ann","avatarid":4,"replacealias":"old"}})",
       "status.poker.test"},
      {"setidentity", [&] { return TndSendSetIdentity("ann"); }, R"({"action":"setidentity","params":{"alias":"ann"}})",
       "status.poker.test"},
      {"changeavatar", [&] { return TndSendChangeAvatar("ann", 9); },
       R"({"action":"changeavatar","params":{"alias":"ann","avatarid":9}})", "status.poker.test"},
      {"getdeeplink", [&] { return TndSendGetDeeplink("lobby", "desktop-linux", "trk"); },
       R"({"action":"getdeeplink","params":{"clientid":"desktop-linux","trackingid":"trk","view":"lobby"}})",
       "status.poker.test"},
      {"getcipfreespins", [&] { return TndSendGetCipFreeSpins(); }, R"({"action":"getcipfreespins","params":{}})",
       "status.poker.test"},
      {"getbundles", [&] { return TndSendGetBundles(); }, R"({"action":"getbundles","params":{"locale":"fr_FR"}})",
       "bshop.poker.test"},
      {"buybundle", [&] { return TndSendBuyBundle(4000000000u); },
       R"({"action":"buybundle","params":{"bundleid":4000000000,"locale":"fr_FR"}})", "bshop.poker.test"},
      {"getnotis", [&] { return TndSendGetNotis(20); }, R"({"action":"getnotis","params":{"amount":20}})",
       "notify.poker.test"},
      {"acknotis",
       [&] {
         return TndSendAckNotis(Numbers({1, 2}));
       },
       R"({"action":"acknotis","params":{"nid":[1,2]}})", "notify.poker.test"},
      {"getnotiscount", [&] { return TndSendGetNotisCount(); }, R"({"action":"getnotiscount","params":{}})",
       "notify.poker.test"},
      {"getnewloyalty", [&] { return TndSendGetNewLoyalty(); }, R"({"action":"getnewloyalty","params":{}})",
       "ach.poker.test"},
      {"labgetavailabledata", [&] { return TndSendLabGetAvailableData(); },
       R"({"action":"labgetavailabledata","params":{}})", "lab.poker.test"},
      {"labgetdata", [&] { return TndSendLabGetData("hands", 2); },
       R"({"action":"labgetdata","params":{"dataCategory":"hands","level":2}})", "lab.poker.test"},
      {"getoptins", [&] { return TndSendGetOptIns(); }, R"({"action":"getoptins","params":{}})", "ach.poker.test"},
      {"selectoptin", [&] { return TndSendSelectOptIn("missions", true); },
       R"({"action":"selectoptin","params":{"optInCategory":"missions","optInChoice":true}})", "ach.poker.test"},
      {"getmissions", [&] { return TndSendGetMissions(); }, R"({"action":"getmissions","params":{}})",
       "ach.poker.test"},
      {"getbingopromohistory", [&] { return TndSendGetBingoPromoHistory(); },
       R"({"action":"getbingopromohistory","params":{}})", "ach.poker.test"},
      {"achtrigger", [&] { return TndSendAchTrigger("opened_lab"); },
       R"({"action":"achtrigger","params":{"event":"opened_lab"}})", "ach.poker.test"},
      {"lobby_subscribe", [&] { return TndSendLobbySubscribe(); }, R"({"action":"lobby_subscribe","params":{}})",
       "cashmon.poker.test"},
      {"details_subscribe", [&] { return TndSendDetailsSubscribe(66, "SNG"); },
       R"({"action":"details_subscribe","params":{"id":66,"limitplayerupdates":true,"type":"SNG"}})",
       "monitor.poker.test", true},
      {"details_subscribe other type", [&] { return TndSendDetailsSubscribe(66, "SPIN"); },
       R"({"action":"details_subscribe","params":{"id":66,"limitplayerupdates":true}})", "monitor.poker.test", true},
      {"details_unsubscribe",
       [&] {
         return TndSendDetailsUnsubscribe(Numbers({66, 67}));
       },
       R"({"action":"details_unsubscribe","params":{"ids":[66,67]}})", "monitor.poker.test", true},
      {"getregistrations", [&] { return TndSendGetRegistrations(); },
       R"({"action":"getregistrations","params":{"include_details":true}})", "monitor.poker.test", true},
      {"subscribeToTable",
       [&] {
         return TndSendSubscribeToTable(12, Texts({"ann", "bob"}), "holdem");
       },
       R"({"action":"subscribeToTable","params":{"aliases":["ann","bob"],"gameType":"holdem","tid":12}})",
       "hud.poker.test"},
      {"getLevel2Stats", [&] { return TndSendGetLevel2Stats(12, "bob"); },
       R"({"action":"getLevel2Stats","params":{"alias":"bob","tid":12}})", "hud.poker.test"},
      {"getNotes", [&] { return TndSendGetNotes(Texts({"bob"})); },
       R"({"action":"getNotes","params":{"aliases":["bob"]}})", "hud.poker.test"},
      {"setNote", [&] { return TndSendSetNote("bob", "tight", 0); },
       R"({"action":"setNote","params":{"alias":"bob","note":"tight","playerTag":0}})", "hud.poker.test"},
      {"setNote without tag", [&] { return TndSendSetNote("bob", "tight", -1); },
       R"({"action":"setNote","params":{"alias":"bob","note":"tight"}})", "hud.poker.test"},
      {"setNote tag", [&] { return TndSendSetNoteTag("bob", 3); },
       R"({"action":"setNote","params":{"alias":"bob","playerTag":3}})", "hud.poker.test"},
      {"subscribeToMttLobby", [&] { return TndSendMttLobbySubscription(66, false); },
       R"({"action":"subscribeToMttLobby","params":{"tournamentId":66}})", "hud.poker.test"},
      {"unsubscribeFromMttLobby", [&] { return TndSendMttLobbySubscription(66, true); },
       R"({"action":"unsubscribeFromMttLobby","params":{"tournamentId":66}})", "hud.poker.test"},
      {"getcampaigns", [&] { return TndSendGetCampaigns("sportspredictor"); },
       R"({"action":"getcampaigns","params":{"gameId":"sportspredictor"}})", "promo@games.poker.test"},
      {"getLeg", [&] { return TndSendGetLeg("sportspredictor", "euro", 2); },
       R"({"action":"getLeg","params":{"campaignId":"euro","gameId":"sportspredictor","leg":2}})",
       "promo@games.poker.test"},
      {"setLeg", [&] { return TndSendSetLeg("sportspredictor", "euro", 2, predictions); },
       R"({"action":"setLeg","params":{"campaignId":"euro","gameId":"sportspredictor","leg":2,"predictions":[[5000000000,1]]}})",
       "promo@games.poker.test"},
  };
  for (const SSenderCase& sender : cases) {
    SCOPED_TRACE(sender.name);
    CRecordingConnection& connection = sender.monitor ? *m_monitor : *m_master;
    CRecordingConnection& other = sender.monitor ? *m_master : *m_monitor;
    const size_t sentBefore = connection.Sent().size();
    const size_t otherBefore = other.Sent().size();
    ASSERT_TRUE(sender.send());
    ASSERT_EQ(connection.Sent().size(), sentBefore + 1);
    EXPECT_EQ(other.Sent().size(), otherBefore);
    EXPECT_EQ(connection.Sent().back().json, sender.json);
    EXPECT_EQ(connection.Sent().back().address, sender.target);
  }
}

TEST_F(CommandSendersTest, NumbersKeepTheirWireTypes) {
  ASSERT_TRUE(TndSendCall(9001, 300, 5, "hand7@tables.poker.test"));
  ASSERT_TRUE(TndSendBuyIn(12, "i1", "t12@tables.poker.test", 2000));
  ASSERT_TRUE(TndSendAddPlayer(66, {TndMakeVariant(int32_t{77})}, "", 1));
  const std::vector<CRecordingConnection::SSent> sent = m_master->Sent();
  ASSERT_EQ(sent.size(), 3u);
  struct SExpected {
    size_t command;
    const char* key;
    int32_t type;
  };
  const SExpected expected[] = {
      {0, "hid", CTndVariant::TYPE_UINT64},   {0, "cost", CTndVariant::TYPE_INT64},
      {0, "aid", CTndVariant::TYPE_INT32},    {1, "tid", CTndVariant::TYPE_UINT64},
      {1, "amount", CTndVariant::TYPE_INT64}, {1, "instance", CTndVariant::TYPE_STRING},
      {2, "trid", CTndVariant::TYPE_UINT64},  {2, "ticketId", CTndVariant::TYPE_UINT32},
  };
  for (const SExpected& entry : expected) {
    SCOPED_TRACE(entry.key);
    CTndVariant* value = nullptr;
    ASSERT_TRUE(sent[entry.command].params.TryGet(entry.key, &value));
    EXPECT_EQ(value->GetType(), entry.type);
  }
}

TEST_F(CommandSendersTest, ArgumentChecksSendNothing) {
  const char* table = "t12@tables.poker.test";
  const struct {
    const char* name;
    std::function<bool()> send;
  } refused[] = {
      {"sitin table 0", [&] { return TndSendSitIn(0, "i1", table); }},
      {"sitin no instance", [&] { return TndSendSitIn(12, "", table); }},
      {"sitin no address", [&] { return TndSendSitIn(12, "i1", ""); }},
      {"sitout table 0", [&] { return TndSendSitOut(0, "i1", table, 1); }},
      {"sitout no address", [&] { return TndSendSitOut(12, "i1", "", 1); }},
      {"jpsngextra table 0", [&] { return TndSendJpSngExtra(0, "i1", table, false, CTndObject()); }},
      {"jpsngextra no instance", [&] { return TndSendJpSngExtra(12, "", table, false, CTndObject()); }},
      {"emote no instance", [&] { return TndSendEmote(12, "", table, 1, 1); }},
      {"emote table 0", [&] { return TndSendEmote(0, "i1", table, 1, 1); }},
      {"fold no hand address", [&] { return TndSendFold(1, 1, "", 0, 0); }},
      {"labgetdata no category", [&] { return TndSendLabGetData("", 2); }},
      {"labgetdata level 0", [&] { return TndSendLabGetData("hands", 0); }},
      {"details_subscribe id 0", [&] { return TndSendDetailsSubscribe(0, "MTT"); }},
      {"setNote no alias", [&] { return TndSendSetNote("", "x", 1); }},
  };
  for (const auto& sender : refused) {
    SCOPED_TRACE(sender.name);
    EXPECT_FALSE(sender.send());
  }
  EXPECT_TRUE(m_master->Sent().empty());
  EXPECT_TRUE(m_monitor->Sent().empty());
}

TEST_F(CommandSendersTest, NothingIsSentWhenTheChannelIsNotReady) {
  const struct {
    const char* name;
    std::function<void()> breakChannel;
    std::function<bool()> send;
  } situations[] = {
      {"master reconnecting", [&] { m_master->SetState(XMPP_STATE_RECONNECTING); }, [] { return TndSendGetBalance(); }},
      {"master only connected", [&] { m_master->SetState(XMPP_STATE_CONNECTED); }, [] { return TndSendGetBalance(); }},
      {"monitor down", [&] { m_monitor->SetState(XMPP_STATE_DISCONNECTED); }, [] { return TndSendGetRegistrations(); }},
      {"key without address",
       [&] {
         CTndVariant reply = ReadNetTestJson("login_reply.json");
         reply.GetMapPtr()->erase("hudjid");
         m_session->Parse(reply);
       },
       [] { return TndSendGetNotes(CTndVariant()); }},
      {"no session", [&] { m_session->Clear(); }, [] { return TndSendGetBalance(); }},
      {"shut down", [&] { m_manager->Shutdown(); }, [] { return TndSendGetBalance(); }},
      {"no manager", [&] { TndSetXmppConnectionManager(nullptr); }, [] { return TndSendGetBalance(); }},
  };
  for (const auto& situation : situations) {
    SCOPED_TRACE(situation.name);
    TearDown();
    SetUp();
    situation.breakChannel();
    EXPECT_FALSE(situation.send());
    EXPECT_TRUE(m_master->Sent().empty());
    EXPECT_TRUE(m_monitor->Sent().empty());
  }
}

TEST_F(CommandSendersTest, TheLocaleComesFromItsSourceOnceSet) {
  TndSetCommandLocaleSource([] { return TTndString<char>("de_DE"); });
  ASSERT_TRUE(TndSendGetBundles());
  EXPECT_EQ(m_master->Sent().back().json, R"({"action":"getbundles","params":{"locale":"de_DE"}})");
}

}  // namespace
}  // namespace tndpokerlib
