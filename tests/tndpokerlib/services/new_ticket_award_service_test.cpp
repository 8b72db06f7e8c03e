#include "tndpokerlib/services/new_ticket_award_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/data/http_store_test_support.h"
#include "tests/tndpokerlib/services/window_poster.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/services/register_client_services.h"

namespace tndpokerlib {
namespace {

using testing::CWindowPoster;
using testing::DrainStore;
using testing::HttpCall;
using testing::ParseJson;
using testing::ServerMessage;
using testing::ToJson;
using testing::WaitUntil;

constexpr const char* kFarFuture = "4102444800";

// A cash-game ticket as the server lists it: id, name, stakes, expiry,
// amount, turnover, allowed, restriction, status, created, further, promo code.
std::string CashTicket(int id, const std::string& name, int created, int element3 = 5, int expires = 2000000000,
                       const std::string& status = "active", int turnover = 0, const std::string& restriction = "{}",
                       const std::string& promo = "") {
  return "[" + std::to_string(id) + ", \"" + name + "\", 1, " + std::to_string(element3) + ", " +
         std::to_string(expires) + ", 100, " + std::to_string(turnover) + ", 9, " + restriction + ", \"" + status +
         "\", " + std::to_string(created) + ", 0, \"" + promo + "\"]";
}

// A tournament ticket: id, name, expiry, amount, details with tags, status, created.
std::string TournamentTicket(int id, const std::string& name, int created, int amount, const std::string& tags) {
  return "[" + std::to_string(id) + ", \"" + name + "\", " + kFarFuture + ", " + std::to_string(amount) +
         ", {\"tags\": " + tags + "}, \"active\", " + std::to_string(created) + "]";
}

std::string CashReply(const std::vector<std::string>& tickets) {
  std::string list;
  for (const std::string& ticket : tickets) list += (list.empty() ? "" : ", ") + ticket;
  return R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [)" + list + "]}}";
}

std::string TournamentReply(const std::vector<std::string>& tickets) {
  std::string list;
  for (const std::string& ticket : tickets) list += (list.empty() ? "" : ", ") + ticket;
  return R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [)" + list + "]}}";
}

// A whole store synchronised with the loopback settings server, and the
// service reading its tables, posting to the recording poster.
class NewTicketAwardServiceTest : public testing::CHttpStoreTest {
 protected:
  void SetUp() override {
    CHttpStoreTest::SetUp();
    if (HasFatalFailure()) return;
    m_settings = Table<CTndCommonDBUserSettingsTable, ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid);
    m_appConfig = Table<ITndCommonDBAppConfigTable>(kAppConfigTableGuid);
    SetCannedReply("svc/setsettings?hold=", R"({"status": "ok"})");
  }

  STndClientServicesContext ServiceContext() {
    STndClientServicesContext context;
    context.store = [this] { return static_cast<ITndPokerAppDB*>(m_store.get()); };
    context.poster = &m_harness.poster;
    context.sendGetCgTickets = [this] { return ++m_cgRequests, true; };
    context.sendGetTourTickets = [this] { return ++m_tourRequests, true; };
    return context;
  }

  // The app configuration with the settings address, plus `extra` keys.
  void SetAppConfig(const std::string& extra = "") {
    ASSERT_TRUE(m_appConfig->Update(R"({"gettoken": ")" + m_server.Url("/canned/svc/gettoken") + "?brand=x\"" +
                                    (extra.empty() ? "" : ", " + extra) + "}"));
  }

  // Logs in with the server holding `settingsJson` and waits until the table is synchronised.
  void LoginWithSettings(const std::string& settingsJson = "{}") {
    SetCannedReply("svc/getsettings?hold=", R"({"status": "ok", "settings": )" + settingsJson + "}");
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(R"({"xmpp": {"username": "player-1", "password": "tok-1"}})"));
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
    ASSERT_TRUE(WaitUntil([this] { return !m_settings->IsServerRequestPendingForTests(); }));
    ASSERT_TRUE(m_settings->IsSynchronized());
  }

  // Feeds the server texts through the store's worker and waits until it applied them.
  void Feed(const std::vector<std::string>& bodies) {
    for (const std::string& body : bodies)
      m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body));
    ASSERT_TRUE(DrainStore(*m_store, m_harness.poster, "feed-" + std::to_string(++m_feeds)));
  }

  // The posts of the service (ids from 110300), as "id{...}" texts.
  std::string TakeAnnouncements() {
    std::string text;
    const std::vector<testing::SPosted> posted = m_harness.poster.Posted();
    for (size_t i = m_seenPosts; i < posted.size(); ++i) {
      if (posted[i].id < 110300 || posted[i].id > 110499) continue;
      text += (text.empty() ? "" : " ") + std::to_string(posted[i].id) +
              (posted[i].data.GetType() == CTndVariant::TYPE_MAP ? ToJson(posted[i].data) : "");
    }
    m_seenPosts = posted.size();
    return text;
  }

  std::string Progress() {
    CTndVariant value;
    if (!m_settings->GetValue(CTndNewTicketAwardService::kProgressKey, value)) return "<none>";
    return ToJson(value);
  }

  std::shared_ptr<CTndNewTicketAwardService> MakeService(const std::string& sectionJson) {
    auto service = std::make_shared<CTndNewTicketAwardService>(ServiceContext());
    EXPECT_TRUE(service->Init(ParseJson(R"({"newTicketAwardService": )" + sectionJson + "}")));
    return service;
  }

  CTndCommonDBUserSettingsTable* m_settings = nullptr;
  ITndCommonDBAppConfigTable* m_appConfig = nullptr;
  std::atomic<int> m_cgRequests{0};
  std::atomic<int> m_tourRequests{0};
  size_t m_seenPosts = 0;
  int m_feeds = 0;
};

TEST_F(NewTicketAwardServiceTest, InitNeedsItsSection) {
  CTndNewTicketAwardService service(ServiceContext());
  EXPECT_FALSE(service.Init(ParseJson(R"({"other": {}})")));
  EXPECT_TRUE(service.Init(ParseJson(R"({"newTicketAwardService": {}})")));
}

// The Part's rules, one row each: records, the stored progress, the tickets
// the server lists, and what is announced and kept.
TEST_F(NewTicketAwardServiceTest, MatchingRules) {
  struct SCase {
    const char* name;
    std::string section;
    std::string appConfig;
    std::string progress;
    std::vector<std::string> cashTickets;
    std::vector<std::string> tournamentTickets;
    std::string announced;
    std::string progressAfter;
  };
  auto cash = [](const std::string& filter, const std::string& extra = "") {
    return R"({"requestCashGamesTickets": true, "cashgames": [{"id": 12, "broadcastMsgId": [[110305, {"scene": "gift"}]], "ticketFilter": )" +
           filter + "}" + extra + "]}";
  };
  const SCase cases[] = {
      {"only tickets created after the progress are new",
       cash("{}"),
       "",
       R"({"12": 1000})",
       {CashTicket(1, "A", 999), CashTicket(2, "B", 1001)},
       {},
       R"(110305{"newTicketsCount":1,"scene":"gift","ticketId":2} 110304)",
       R"({"12":1001})"},
      {"largest element 3 is announced",
       cash("{}"),
       "",
       "{}",
       {CashTicket(1, "A", 10, 5), CashTicket(2, "B", 11, 9)},
       {},
       R"(110305{"newTicketsCount":2,"scene":"gift","ticketId":2} 110304)",
       R"({"12":11})"},
      {"equal element 3: earliest expiry",
       cash("{}"),
       "",
       "{}",
       {CashTicket(1, "A", 10, 9, 3000), CashTicket(2, "B", 11, 9, 2000)},
       {},
       R"(110305{"newTicketsCount":2,"scene":"gift","ticketId":2} 110304)",
       R"({"12":11})"},
      {"turnover -1 accepts any",
       cash(R"({"currentTurnOver": -1})"),
       "",
       "{}",
       {CashTicket(1, "A", 10, 5, 2000, "active", 7)},
       {},
       R"(110305{"newTicketsCount":1,"scene":"gift","ticketId":1} 110304)",
       R"({"12":10})"},
      {"turnover 3 only 3",
       cash(R"({"currentTurnOver": 3})"),
       "",
       "{}",
       {CashTicket(1, "A", 10, 5, 2000, "active", 2), CashTicket(2, "B", 11, 5, 2000, "active", 3)},
       {},
       R"(110305{"newTicketsCount":1,"scene":"gift","ticketId":2} 110304)",
       R"({"12":11})"},
      {"promo code text, exact case",
       cash(R"({"promoCode": "WELCOME"})"),
       "",
       "{}",
       {CashTicket(1, "A", 10, 5, 2000, "active", 0, "{}", "welcome"),
        CashTicket(2, "B", 11, 5, 2000, "active", 0, "{}", "WELCOME")},
       {},
       R"(110305{"newTicketsCount":1,"scene":"gift","ticketId":2} 110304)",
       R"({"12":11})"},
      {"promo code array",
       cash(R"({"promoCode": ["X", "Y"]})"),
       "",
       "{}",
       {CashTicket(1, "A", 10, 5, 2000, "active", 0, "{}", "Y"),
        CashTicket(2, "B", 11, 5, 2000, "active", 0, "{}", "Z")},
       {},
       R"(110305{"newTicketsCount":1,"scene":"gift","ticketId":1} 110304)",
       R"({"12":10})"},
      {"name without case matches capitals",
       cash(R"({"nameStartsWithNoCase": "FreeRoll"})"),
       "",
       "{}",
       {CashTicket(1, "FREEROLL ticket", 10)},
       {},
       R"(110305{"newTicketsCount":1,"scene":"gift","ticketId":1} 110304)",
       R"({"12":10})"},
      {"name with case does not",
       cash(R"({"nameStartsWith": "FreeRoll"})"),
       "",
       "{}",
       {CashTicket(1, "FREEROLL ticket", 10)},
       {},
       "110304",
       "<none>"},
      {"name contains",
       cash(R"({"nameConsists": "roll", "nameConsistsNoCase": "TICK"})"),
       "",
       "{}",
       {CashTicket(1, "Freeroll ticket", 10), CashTicket(2, "Freeroll", 11)},
       {},
       R"(110305{"newTicketsCount":1,"scene":"gift","ticketId":1} 110304)",
       R"({"12":10})"},
      {"game and variant from the restriction",
       cash(R"({"gameType": "holdem", "gameVariant": "nl"})"),
       "",
       "{}",
       {CashTicket(1, "A", 10, 5, 2000, "active", 0, R"({"game": "omaha"})"),
        CashTicket(2, "B", 11, 5, 2000, "active", 0, R"({"game": "holdem", "variant": "nl"})"),
        CashTicket(3, "C", 12, 5, 2000, "active", 0, R"({"variant": "nl"})")},
       {},
       R"(110305{"newTicketsCount":2,"scene":"gift","ticketId":2} 110304)",
       R"({"12":12})"},
      {"inactive tickets are not new",
       cash("{}"),
       "",
       "{}",
       {CashTicket(1, "A", 10, 5, 2000, "used")},
       {},
       "110304",
       "<none>"},
      {"creation window",
       cash(R"({"timeCreatedFrom": 10, "timeCreatedUpTo": 20})"),
       "",
       "{}",
       {CashTicket(1, "A", 9), CashTicket(2, "B", 10), CashTicket(3, "C", 20), CashTicket(4, "D", 21)},
       {},
       R"(110305{"newTicketsCount":2,"scene":"gift","ticketId":2} 110304)",
       R"({"12":20})"},
      {"a disabled record never loads",
       cash("{}"),
       R"("newTicketAwardService": {"disableCashGamesRecords": [12]})",
       "{}",
       {CashTicket(1, "A", 10)},
       {},
       "110304",
       "<none>"},
      {"an override filter replaces a key",
       cash(R"({"promoCode": "OLD"})"),
       R"("newTicketAwardService": {"records": {"12": {"ticketFilter": {"promoCode": "NEW"}}}})",
       "{}",
       {CashTicket(1, "A", 10, 5, 2000, "active", 0, "{}", "OLD"),
        CashTicket(2, "B", 11, 5, 2000, "active", 0, "{}", "NEW")},
       {},
       R"(110305{"newTicketsCount":1,"scene":"gift","ticketId":2} 110304)",
       R"({"12":11})"},
      {"without a filter every ticket matches, whatever the override",
       R"({"requestCashGamesTickets": true, "cashgames": [{"id": 12, "broadcastMsgId": [[110305]]}]})",
       R"("newTicketAwardService": {"records": {"12": {"ticketFilter": {"promoCode": "NEW"}}}})",
       "{}",
       {CashTicket(1, "A", 10)},
       {},
       R"(110305{"newTicketsCount":1,"ticketId":1} 110304)",
       R"({"12":10})"},
      {"a broadcast id outside the client's ranges is skipped",
       R"({"requestCashGamesTickets": true, "cashgames": [{"id": 12, "broadcastMsgId": [[4100], [110306, {}]]}]})",
       "",
       "{}",
       {CashTicket(1, "A", 10)},
       {},
       R"(110306{"newTicketsCount":1,"ticketId":1} 110304)",
       R"({"12":10})"},
      {"ids of 0 or less are dropped",
       R"({"requestCashGamesTickets": true, "cashgames": [{"id": 0, "broadcastMsgId": [[110305]]}, {"id": -4, "broadcastMsgId": [[110305]]}]})",
       "",
       "{}",
       {CashTicket(1, "A", 10)},
       {},
       "110304",
       "<none>"},
      {"a record without broadcasts records nothing",
       R"({"requestCashGamesTickets": true, "cashgames": [{"id": 12, "ticketFilter": {}}]})",
       "",
       "{}",
       {CashTicket(1, "A", 10)},
       {},
       "110304",
       "<none>"},
      {"tournament tickets by tags, without a count",
       R"({"requestTournamentsTickets": true, "tournaments": [{"id": 7, "broadcastMsgId": [[110305]], "ticketFilter": {"ticketsInclusiveTags": ["mtt"]}}]})",
       "",
       "{}",
       {},
       {TournamentTicket(5, "Sunday", 10, 300, R"(["mtt"])"), TournamentTicket(6, "Spin", 11, 900, R"(["spin"])")},
       R"(110305{"ticketId":5} 110304)",
       R"({"7":10})"},
      {"exclusive tags at the record's top level",
       R"({"requestTournamentsTickets": true, "tournaments": [{"id": 7, "broadcastMsgId": [[110305]], "ticketsExclusiveTags": ["vip"], "ticketFilter": {"ticketsInclusiveTags": ["mtt", "vip"]}}]})",
       "",
       "{}",
       {},
       {TournamentTicket(5, "A", 10, 300, R"(["mtt", "vip"])"), TournamentTicket(6, "B", 11, 200, R"(["mtt"])")},
       R"(110305{"ticketId":6} 110304)",
       R"({"7":11})"},
      {"a tournament record without inclusive tags never loads",
       R"({"requestTournamentsTickets": true, "tournaments": [{"id": 7, "broadcastMsgId": [[110305]], "ticketFilter": {}}]})",
       "",
       "{}",
       {},
       {TournamentTicket(5, "A", 10, 300, R"(["mtt"])")},
       "110304",
       "<none>"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetAppConfig(c.appConfig);
    m_settings->RemoveValue(CTndNewTicketAwardService::kProgressKey);
    LoginWithSettings(c.progress == "{}" ? "{}" : R"({"tndNewTicketAwardService": )" + c.progress + "}");
    auto service = MakeService(c.section);
    Feed({CashReply(c.cashTickets), TournamentReply(c.tournamentTickets)});
    TakeAnnouncements();
    service->Start();
    service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
    service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant());
    EXPECT_EQ(c.announced, TakeAnnouncements());
    service->Stop();
    EXPECT_EQ(c.progressAfter, Progress());
  }
}

// Texts where numbers belong, and a progress value that is no number, read
// as 0 or as the text's leading number without an exception.
TEST_F(NewTicketAwardServiceTest, ServerTextsWhereNumbersBelongNeverThrow) {
  SetAppConfig(R"("newTicketAwardService": {"disableCashGamesRecords": ["x"], "records": {"12": "not an object"}})");
  m_settings->RemoveValue(CTndNewTicketAwardService::kProgressKey);
  LoginWithSettings(R"({"tndNewTicketAwardService": {"12": "garbage", "13": [1]}})");
  auto service =
      MakeService(R"({"requestCashGamesTickets": "yes", "cashgames": [)"
                  R"({"id": "12", "broadcastMsgId": [["110305"], [110306, "payload"]], "completionMsgId": ["110401"],)"
                  R"( "ticketFilter": {"timeCreatedFrom": "abc", "currentTurnOver": "zz", "promoCode": 5}},)"
                  R"({"id": {"a": 1}, "broadcastMsgId": [[110305]]}]})");
  Feed({CashReply({CashTicket(1, "A", 10)})});
  TakeAnnouncements();
  EXPECT_NO_THROW(service->Start());
  EXPECT_NO_THROW(service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant()));
  EXPECT_EQ(R"(110306{"newTicketsCount":1,"ticketId":1} 110304)", TakeAnnouncements())
      << "\"110305\" as text is no message id; the payload that is no object becomes {}";
  service->Stop();
}

// A receiver that stops the service when a broadcast reaches it: the posts
// leave only after the record walk, so the walk never runs on cleared maps.
TEST_F(NewTicketAwardServiceTest, AReceiverStoppingTheServiceDoesNotBreakTheWalk) {
  SetAppConfig();
  LoginWithSettings();
  auto service =
      MakeService(R"({"requestCashGamesTickets": true, "cashgames": [)"
                  R"({"id": 1, "checkOnceOnStart": true, "broadcastMsgId": [[110305]], "ticketFilter": {}},)"
                  R"({"id": 2, "broadcastMsgId": [[110306]], "ticketFilter": {}},)"
                  R"({"id": 3, "checkOnceOnStart": true, "broadcastMsgId": [[110307]], "ticketFilter": {}}]})");
  Feed({CashReply({CashTicket(1, "A", 10)})});
  TakeAnnouncements();
  service->Start();
  std::atomic<int> stops{0};
  m_harness.poster.onPost = [&](const testing::SPosted& post) {
    if (post.id == VRM_TNDPOKERLIB_SHOW_NEW_TICKET_GIFT) stops += service->Stop() ? 1 : 0;
  };
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  m_harness.poster.onPost = nullptr;
  EXPECT_EQ(1, stops.load());
  EXPECT_EQ(R"(110305{"newTicketsCount":1,"ticketId":1} 110306{"newTicketsCount":1,"ticketId":1})"
            R"( 110307{"newTicketsCount":1,"ticketId":1} 110304)",
            TakeAnnouncements());
  EXPECT_EQ(R"({"1":10,"2":10,"3":10})", Progress()) << "the stop saved what the walk recorded";
}

TEST_F(NewTicketAwardServiceTest, BothRequestsOffEndsTheChecksAtStart) {
  SetAppConfig();
  LoginWithSettings();
  auto service = MakeService(R"({"cashgames": [{"id": 12, "broadcastMsgId": [[110305]]}]})");
  Feed({CashReply({CashTicket(1, "A", 10)})});
  TakeAnnouncements();
  EXPECT_TRUE(service->Start());
  EXPECT_EQ("110304", TakeAnnouncements());
  EXPECT_EQ(0, m_cgRequests.load());
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ("", TakeAnnouncements()) << "the service rests until the next login";
  EXPECT_FALSE(service->Stop());
}

TEST_F(NewTicketAwardServiceTest, CompletionMessagesHoldTheProgressBack) {
  SetAppConfig();
  LoginWithSettings();
  auto service = MakeService(
      R"({"requestCashGamesTickets": true, "cashgames": [{"id": 12, "broadcastMsgId": [[110305]], "completionMsgId": [110401, 5], "ticketFilter": {}}]})");
  Feed({CashReply({CashTicket(1, "A", 10)})});
  service->Start();
  TakeAnnouncements();
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ(R"(110305{"newTicketsCount":1,"ticketId":1} 110304)", TakeAnnouncements());
  EXPECT_EQ("<none>", Progress()) << "saved only when the announcement completes";

  Feed({CashReply({CashTicket(1, "A", 10), CashTicket(2, "B", 20)})});
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ("", TakeAnnouncements()) << "110401 is still pending";

  service->OnMessage(nullptr, 5, CTndVariant());
  EXPECT_EQ("<none>", Progress()) << "an id outside the ranges was never waited for";
  service->OnMessage(nullptr, 110401, CTndVariant());
  EXPECT_EQ(R"({"12":10})", Progress());

  service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ(R"(110305{"newTicketsCount":1,"ticketId":2})", TakeAnnouncements());
}

TEST_F(NewTicketAwardServiceTest, CheckOnceOnStartRecordsLeaveAfterTheFirstCheck) {
  SetAppConfig(R"("newTicketAwardService": {"records": {"13": {"checkOnceOnStart": false}}})");
  LoginWithSettings();
  auto service =
      MakeService(R"({"requestCashGamesTickets": true, "cashgames": [)"
                  R"({"id": 12, "checkOnceOnStart": true, "broadcastMsgId": [[110305]], "ticketFilter": {}},)"
                  R"({"id": 13, "checkOnceOnStart": true, "broadcastMsgId": [[110306]], "ticketFilter": {}}]})");
  Feed({CashReply({})});
  service->Start();
  TakeAnnouncements();
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ("110304", TakeAnnouncements()) << "nothing new, record 12 leaves all the same";

  Feed({CashReply({CashTicket(1, "A", 10)})});
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ(R"(110306{"newTicketsCount":1,"ticketId":1})", TakeAnnouncements())
      << "record 13's override keeps it for later changes";
}

// The real replies travel the whole way: the store's worker applies them and
// posts 109217 and 108699 to a test window, whose message thread runs the
// service, whose broadcasts go to every window.
class NewTicketAwardWindowTest : public NewTicketAwardServiceTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.Show(true);
    m_context.poster = &m_windowPoster;
    NewTicketAwardServiceTest::SetUp();
  }
  void TearDown() override {
    m_store.reset();
    m_window.StopAndJoinThreads();
  }

  std::shared_ptr<CTndNewTicketAwardService> StartOnWindow(const std::string& section) {
    auto service = MakeService(section);
    m_window.AddMessageCallback(service);
    service->Start();
    return service;
  }

  bool WaitForPost(uint32_t id, size_t count = 1) {
    return WaitUntil([&] { return m_harness.poster.PostedWithId(id).size() >= count; });
  }

  libvint_test::CTestWindow m_window{nullptr};
  CWindowPoster m_windowPoster{&m_window, &m_harness.poster};
};

TEST_F(NewTicketAwardWindowTest, RealRepliesGiveTheConfiguredBroadcasts) {
  SetAppConfig();
  LoginWithSettings();
  const auto service = StartOnWindow(
      R"({"requestCashGamesTickets": true, "requestTournamentsTickets": true,)"
      R"( "cashgames": [{"id": 3, "broadcastMsgId": [[110305, {"kind": "cash"}]], "ticketFilter": {"gameType": "holdem"}}],)"
      R"( "tournaments": [{"id": 4, "broadcastMsgId": [[110305, {"kind": "mtt"}], [110306]], "ticketFilter": {"ticketsInclusiveTags": ["mtt"]}}]})");
  EXPECT_EQ(1, m_cgRequests.load());
  EXPECT_EQ(1, m_tourRequests.load());

  m_store->OnMessage(
      nullptr, 108996,
      ServerMessage(CashReply({CashTicket(31, "Cash A", 100, 5, 2000, "active", 0, R"({"game": "holdem"})"),
                               CashTicket(32, "Cash B", 101, 8, 2000, "active", 0, R"({"game": "holdem"})")})));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     ServerMessage(TournamentReply({TournamentTicket(41, "Sunday", 200, 500, R"(["mtt"])")})));
  ASSERT_TRUE(WaitForPost(VRM_TNDPOKERLIB_NEW_TICKET_CHECK_DONE));
  ASSERT_TRUE(WaitForPost(110306));
  std::string cash;
  std::string tournament;
  for (const testing::SPosted& post : m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_SHOW_NEW_TICKET_GIFT)) {
    const std::string text = ToJson(post.data);
    (text.find("cash") != std::string::npos ? cash : tournament) = text;
  }
  EXPECT_EQ(R"({"kind":"cash","newTicketsCount":2,"ticketId":32})", cash);
  EXPECT_EQ(R"({"kind":"mtt","ticketId":41})", tournament);
  EXPECT_EQ(R"({"ticketId":41})", ToJson(m_harness.poster.PostedWithId(110306).front().data));
  EXPECT_EQ(1u, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_NEW_TICKET_CHECK_DONE).size())
      << "one end of the start-up checks, after both kinds";
  EXPECT_EQ(R"({"3":101,"4":200})", Progress());
}

// Progress goes to the loopback settings server on the table's save, and a
// later login reads it back from there: the same tickets are not announced
// twice. Before the server's settings are in, the check waits.
TEST_F(NewTicketAwardWindowTest, ProgressSurvivesANewLoginThroughTheSettingsServer) {
  SetAppConfig();
  LoginWithSettings(R"({"soundVolume": 2})");
  const std::string section =
      R"({"requestCashGamesTickets": true, "cashgames": [{"id": 3, "broadcastMsgId": [[110305]], "ticketFilter": {}}]})";
  auto service = StartOnWindow(section);
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     ServerMessage(CashReply({CashTicket(31, "A", 100)})));
  ASSERT_TRUE(WaitForPost(VRM_TNDPOKERLIB_SHOW_NEW_TICKET_GIFT));
  service->Stop();
  m_harness.Advance(5100);
  ASSERT_TRUE(WaitUntil([this] { return !m_settings->IsServerRequestPendingForTests(); }));
  const CTndVariant saves = ParseJson(HttpCall(m_server.Url("/canned-requests/svc/setsettings?count=1")));
  ASSERT_GE(saves.Count(), 1u);
  const CTndVariant body = ParseJson(saves.GetVector().back()->GetMap().at("body")->ToString());
  const std::string stored = ToJson(*body.GetMap().at("settings"));
  EXPECT_NE(std::string::npos, stored.find(R"("tndNewTicketAwardService":{"3":100})")) << stored;

  // A new login: the server holds a held-back reply, so the table is not synchronised yet.
  m_settings->RemoveValue(CTndNewTicketAwardService::kProgressKey);
  SetCannedReply("svc/getsettings?hold=second", R"({"status": "ok", "settings": )" + stored + "}");
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"xmpp": {"username": "player-1", "password": "tok-2"}})"));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  ASSERT_TRUE(WaitUntil([this] { return m_settings->IsServerRequestPendingForTests(); }));
  ASSERT_FALSE(m_settings->IsSynchronized());
  service = StartOnWindow(section);
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     ServerMessage(CashReply({CashTicket(31, "A", 100), CashTicket(32, "B", 150)})));
  ASSERT_TRUE(DrainStore(*m_store, m_harness.poster, "tickets-in"));
  EXPECT_TRUE(m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_NEW_TICKET_CHECK_DONE).size() == 1)
      << "the check waits for the server's settings";

  ASSERT_EQ("marked\n", HttpCall(m_server.Url("/mark/second")));
  ASSERT_TRUE(WaitForPost(VRM_TNDPOKERLIB_NEW_TICKET_CHECK_DONE, 2));
  const auto broadcasts = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_SHOW_NEW_TICKET_GIFT);
  ASSERT_EQ(2u, broadcasts.size());
  EXPECT_EQ(R"({"newTicketsCount":1,"ticketId":32})", ToJson(broadcasts.back().data))
      << "ticket 31 was announced at the first login";
}

TEST_F(NewTicketAwardServiceTest, RegisteredForTheConfigurationTrigger) {
  CTndPokerServiceFactories factories;
  RegisterClientServices(ServiceContext(), factories);
  const auto entries = factories.ForTrigger(ETndServiceTrigger::AppConfigLoaded);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(kNewTicketAwardServiceGuid, entries[0].guid) << "the first client service";
  EXPECT_NE(nullptr, dynamic_cast<ITndNewTicketAwardService*>(entries[0].create().get()));

  struct SCase {
    const char* configuration;
    bool kept;
  };
  const SCase cases[] = {{R"({"newTicketAwardService": {}})", true}, {R"({"other": {}})", false}};
  for (const SCase& c : cases) {
    CTndBasicPokerServiceContainer container(factories);
    container.CreateServices(ETndServiceTrigger::AppConfigLoaded, ParseJson(c.configuration));
    ITndPokerLibService* found = nullptr;
    EXPECT_EQ(c.kept, container.QueryService(kNewTicketAwardServiceGuid, &found)) << c.configuration;
    EXPECT_EQ(c.kept, dynamic_cast<ITndNewTicketAwardService*>(found) != nullptr) << c.configuration;
    container.Shutdown();
  }
}

}  // namespace
}  // namespace tndpokerlib
