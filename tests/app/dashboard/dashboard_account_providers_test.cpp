#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_provider_playthrough_bonus.h"
#include "app/dashboard/dashboard_widget_provider_tickets_to_expire.h"
#include "platform/clock.h"
#include "tests/app/dashboard/dashboard_fixture.h"

namespace dashboardtest {
namespace {

// The account tables run on the real server clock; so does this test's.
class CAccountProvidersTest : public CDashboardTest {
 protected:
  CAccountProvidersTest() { now = platform::clock::WallUnixSeconds(); }

  void Feed(const std::string& body) {
    store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*store, harness.poster, "feed" + std::to_string(++m_marker)));
  }

  // A cash ticket array: id, text, stakes, expiry, amount, flops, attributes, status, created, more.
  static std::string CashTicket(int id, int64_t expires, int amount, const char* game = "Omaha") {
    return "[" + std::to_string(id) + R"(, "Ticket )" + std::to_string(id) + R"(", 2000, 2000, )" +
           std::to_string(expires) + ", " + std::to_string(amount) + R"(, 0, 10, {"game": ")" + game +
           R"("}, "active", 1767000000, 0])";
  }

 private:
  int m_marker = 0;
};

TEST_F(CAccountProvidersTest, TheTicketExpiringFirstWithinItsHours) {
  const struct {
    std::string tickets;
    uint32_t chosen;
    const char* name;
    const char* why;
  } cases[] = {
      {CashTicket(1, now + 30 * 3600, 100), 0, "", "expires in 30 hours, the window is 24"},
      {CashTicket(1, now + 30 * 3600, 100) + ", " + CashTicket(2, now + 23 * 3600, 100), 2, "Ticket 2", "in 23 hours"},
      {CashTicket(1, now + 3600, 300) + ", " + CashTicket(2, now + 3600, 200), 2, "Ticket 2",
       "equal expiries: the smaller second value"},
      {CashTicket(3, now + 3600, 100, "HoldEm"), 3, "Hold'em NL 1/2", "a ticket valid for a cash game takes its name"},
  };
  for (const auto& c : cases) {
    helper.reset();
    store = std::make_unique<tndpokerlib::CTalmirDB>(harness.Context());
    Feed(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
        [5, "Hold'em NL 1/2", "trad", "HoldEm", "NL", 1000, 2000, 2000, 20000, 6, "", 0]]}})");
    Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [)" + c.tickets + "]}}");
    CTndPokerDashboardViewHelperService service(Context());
    ASSERT_TRUE(service.Init(Configuration(
        R"([{"widgetType": 3, "tileArea": 1, "cashGamesTickets": true, "hoursToExpire": 24, "requestDataOnStartup": true}])")));
    ASSERT_TRUE(service.Start());
    auto* provider = dynamic_cast<CDashboardWidgetProviderTicketsToExpire*>(service.GetProviders().at(1).get());
    tndpokerlib::__SCashGamesTicketDBTableRecord__ ticket;
    EXPECT_EQ(c.chosen == 0 ? 1 : 0, provider->GetCashGamesTicket(ticket)) << c.why;
    EXPECT_EQ(c.chosen, ticket.id) << c.why;
    EXPECT_EQ(c.name, std::string(ticket.name)) << c.why;
    EXPECT_EQ(c.chosen != 0, provider->IsVisible() && provider->IsReady()) << c.why;
    tndpokerlib::__STournamentTicketDBTableRecord__ other;
    EXPECT_EQ(-1, provider->GetTournamentTicket(other)) << "not the kind it watches";
    EXPECT_EQ(0, cgRequests) << "the table was loaded: nothing asked";
  }
}

TEST_F(CAccountProvidersTest, TicketsWaitForTheirTableAndAskOnce) {
  auto* made = MakeHelper(R"([{"widgetType": 3, "tileArea": 1, "cashGamesTickets": true, "hoursToExpire": 48,
      "requestDataOnStartup": true}, {"widgetType": 4, "tileArea": 2, "hoursToExpire": 1, "tagsToInclude": ["sng"]}])");
  ASSERT_TRUE(StartOnWindow(*made));
  EXPECT_EQ(1, cgRequests);
  EXPECT_EQ(0, tourRequests) << "the tournament widget is not asked to request";
  Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [)" + CashTicket(1, now + 3600, 100) + "]}}");
  // The table announces its change to the main window; the test posts it for the table.
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  std::vector<std::string> arrived = Drain();
  EXPECT_EQ((std::vector<std::string>{"109217", R"(209193 {"id":1})", R"(209194 {"id":1})"}), arrived);
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ((std::vector<std::string>{"109217"}), Drain()) << "the same ticket again posts nothing";
  Feed(R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
      [71, "Sng", )" +
       std::to_string(now + 60) + R"(, 200, {"tags": ["regular", "sng"], "trnids": []}, "active", 1767000000],
      [72, "Sng only", )" +
       std::to_string(now + 90) + R"(, 200, {"tags": ["sng"], "trnids": []}, "active", 1767000000]]}})");
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ((std::vector<std::string>{"108699", R"(209193 {"id":2})", R"(209194 {"id":2})", "209192"}), Drain());
  tndpokerlib::__STournamentTicketDBTableRecord__ ticket;
  auto* tournaments = dynamic_cast<CDashboardWidgetProviderTicketsToExpire*>(made->GetProviders().at(2).get());
  ASSERT_EQ(0, tournaments->GetTournamentTicket(ticket));
  EXPECT_EQ(72u, ticket.id) << "a ticket with a tag outside the included ones is not offered";
}

TEST_F(CAccountProvidersTest, TournamentTicketsWithoutTagListsShowNone) {
  Feed(R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
      [71, "Sng", )" +
       std::to_string(now + 60) + R"(, 200, {"tags": ["sng"], "trnids": []}, "active", 1767000000]]}})");
  CTndPokerDashboardViewHelperService service(Context());
  ASSERT_TRUE(service.Init(Configuration(R"([{"widgetType": 4, "tileArea": 1, "hoursToExpire": 48}])")));
  ASSERT_TRUE(service.Start());
  EXPECT_EQ(nullptr, service.GetWidgetProviderForTileArea(1));
}

TEST_F(CAccountProvidersTest, TheActivePlaythroughBonus) {
  const auto bonus = [](int id, int64_t expires, const char* status) {
    return "[" + std::to_string(id) + R"(, 2, "Bonus )" + std::to_string(id) + R"(", [[100, 5], [200, 10]], )" +
           std::to_string(expires) + R"(, 1, 150, ")" + status + R"(", 8, 9, 10, 11])";
  };
  CTndPokerDashboardViewHelperService service(Context());
  ASSERT_TRUE(service.Init(Configuration(R"([{"widgetType": 7, "tileArea": 1, "requestDataOnStartup": true}])")));
  ASSERT_TRUE(service.Start());
  EXPECT_EQ(1, bonusRequests);
  auto* provider = dynamic_cast<CDashboardWidgetProviderPlaythroughBonus*>(service.GetProviders().at(1).get());
  Feed(R"({"tags": ["getbonuses", "ok"], "payLoad": {"bonuses": [)" + bonus(1, now - 1, "active") + ", " +
       bonus(2, now + 99, "pending") + ", " + bonus(3, now + 99, "active") + "]}}");
  service.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED, CTndVariant());
  tndpokerlib::SPlaythroughBonusDBTableRecord record;
  ASSERT_TRUE(provider->GetBonus(record));
  EXPECT_EQ(3u, record.bonusId) << "an active bonus past its end is not offered";
  service.Stop();
  EXPECT_FALSE(provider->GetBonus(record));
}

}  // namespace
}  // namespace dashboardtest
