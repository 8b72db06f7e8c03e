#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

constexpr int64_t kTicketsNow = 5000;

class TournamentTicketsTableTest : public ::testing::Test {
 protected:
  void SetUp() override { m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED); }

  // A ticket array: id, name, expires, amount, {trnids, tags}, status, created.
  static std::string Ticket(int id, int64_t expires, int amount, const char* trnids, const char* tags,
                            const char* status = "active") {
    return "[" + std::to_string(id) + R"(, "T)" + std::to_string(id) + R"(", )" + std::to_string(expires) + ", " +
           std::to_string(amount) + R"(, {"trnids": )" + trnids + R"(, "tags": )" + tags + R"(}, ")" + status +
           R"(", 77])";
  }

  void Apply(const std::vector<std::string>& tickets, bool update) {
    std::string list;
    for (const std::string& ticket : tickets) list += (list.empty() ? "" : ",") + ticket;
    m_table.ApplyTickets(ParseJson(R"({"tourtickets": [)" + list + "]}"), update);
  }

  std::string Ids(uint64_t tournament, int64_t amount, const char* tags, bool activeOnly, bool excludeMarked) {
    std::string ids;
    for (const auto& ticket : m_table.GetTickets(tournament, amount, ParseJson(tags), activeOnly, excludeMarked))
      ids += std::to_string(ticket.id) + " ";
    return ids;
  }

  CRecordingPoster m_poster;
  CTndPokerDBTournamentTicketsTable m_table{&m_poster, [] { return kTicketsNow; }};
};

TEST_F(TournamentTicketsTableTest, ListsReplaceAndPushesAnnounceOnlyNewTickets) {
  Apply({}, false);
  EXPECT_TRUE(m_table.IsLoaded());
  EXPECT_FALSE(m_table.HasTickets());
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED).size());
  EXPECT_TRUE(m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_CHANGED).empty());

  Apply({Ticket(1, 9000, 50, "[]", R"(["b", "a"])"), "[2, \"short\"]", "\"not an array\""}, false);
  __STournamentTicketDBTableRecord__ ticket;
  ASSERT_TRUE(m_table.GetTicket(1, ticket));
  EXPECT_EQ((std::vector<TTndString<char>>{"a", "b"}), ticket.tags) << "tags are sorted";
  EXPECT_EQ(0, ticket.statusCode);
  EXPECT_TRUE(ticket.active);
  EXPECT_FALSE(m_table.GetTicket(2, ticket)) << "a short array is no ticket";

  Apply({Ticket(1, 9000, 60, "[]", R"(["a"])"), Ticket(4, 9000, 10, "[]", R"(["a"])", "used"),
         Ticket(3, 9000, 10, "[]", R"(["a"])")},
        true);
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_CHANGED).size());
  EXPECT_EQ(ToJson(ParseJson(R"([{"id": 4, "name": "T4", "amount": 10, "created": 77, "expires": 9000},
                                 {"id": 3, "name": "T3", "amount": 10, "created": 77, "expires": 9000}])")),
            ToJson(m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_CHANGED)[0].data))
      << "the new tickets in the push's order";
  ASSERT_TRUE(m_table.GetTicket(1, ticket));
  EXPECT_EQ(60, ticket.amount);
  EXPECT_EQ(4, m_table.GetTicket(4, ticket) ? ticket.statusCode : -1);

  m_table.ApplyTickets(ParseJson(R"({"other": []})"), false);
  EXPECT_EQ(3u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED).size());
  m_table.Clear();
  EXPECT_FALSE(m_table.IsLoaded());
  EXPECT_FALSE(m_table.HasTickets());
}

// Tournament ids above 2^32 stay whole, so a ticket matches its 64-bit tournament and no other.
TEST_F(TournamentTicketsTableTest, TournamentIdsReadAsSixtyFourBits) {
  Apply({Ticket(1, 9000, 50, R"([4294967297, "8589934593", "x"])", R"(["a"])")}, false);
  __STournamentTicketDBTableRecord__ ticket;
  ASSERT_TRUE(m_table.GetTicket(1, ticket));
  EXPECT_EQ((std::vector<uint64_t>{4294967297u, 8589934593u, 0u}), ticket.tournamentIds)
      << "an unreadable id keeps the list, so the ticket is not good for every tournament";
  EXPECT_EQ("1 ", Ids(4294967297u, 50, R"(["a"])", true, false));
  EXPECT_EQ("", Ids(1, 50, R"(["a"])", true, false)) << "the id cut to 32 bits is another tournament";
}

TEST_F(TournamentTicketsTableTest, TicketTestTakesTournamentAmountTagsActivityAndMarksIntoAccount) {
  Apply({Ticket(1, kTicketsNow, 50, "[]", R"(["A"])"), Ticket(2, kTicketsNow + 10, 50, "[42, 43]", R"(["A", "C"])"),
         Ticket(3, kTicketsNow - 1, 50, "[42]", R"(["B"])"), Ticket(4, kTicketsNow - 5, 70, "[41]", R"(["A", "B"])"),
         Ticket(5, kTicketsNow + 5, 50, "[]", "[]"), Ticket(6, kTicketsNow + 1, 50, "[]", R"(["A"])", "inplay")},
        false);
  struct SCase {
    uint64_t tournament;
    int64_t amount;
    const char* tags;
    bool activeOnly;
    const char* expected;
  } cases[] = {
      {0, -1, R"(["A", "B"])", false, "4 3 1 6 "},
      {42, -1, R"(["A", "B"])", false, "3 1 6 "},
      {0, 70, R"(["A", "B"])", false, "4 "},
      {0, -1, R"(["A", "B", "C"])", true, "1 2 "},
      {0, -1, "[]", false, ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(c.expected, Ids(c.tournament, c.amount, c.tags, c.activeOnly, false)) << c.tags << c.tournament;
    // The tags read as texts count the same tickets.
    const std::string expected = c.expected;
    const auto fitting = static_cast<uint32_t>(std::count(expected.begin(), expected.end(), ' '));
    EXPECT_EQ(fitting, m_table.CountTickets(c.tournament, c.amount, TndRecord::Texts(ParseJson(c.tags)), c.activeOnly,
                                            false, false))
        << c.tags << c.tournament;
  }
  EXPECT_EQ(2u, m_table.CountTickets(0, -1, ParseJson(R"(["A", "C"])"), true, false, false));
  EXPECT_EQ(1u, m_table.CountTickets(0, -1, ParseJson(R"(["A", "C"])"), true, false, true));

  m_table.MarkTicket(1, "first");
  m_table.MarkTicket(1, "second");
  m_table.UnmarkTicket("second");
  EXPECT_EQ("2 ", Ids(0, -1, R"(["A", "C"])", true, true));
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED).size()) << "one list, one mark";
  m_table.UnmarkTicket("first");
  EXPECT_EQ("1 2 ", Ids(0, -1, R"(["A", "C"])", true, true));

  int32_t count = 1;
  uint64_t amount = 5;
  EXPECT_TRUE(m_table.GetActiveTicketsSummary(count, amount));
  EXPECT_EQ(4, count) << "tickets 1 (expiring now), 2 and 5, added to the given counts";
  EXPECT_EQ(155u, amount);

  std::vector<__STournamentTicketDBTableRecord__> byTags;
  m_table.GetTicketsByTags(byTags, ParseJson(R"(["A", "B"])"), ParseJson("[]"), false);
  EXPECT_EQ(4u, byTags.size());
  EXPECT_EQ(1u, m_table.CountTicketsByTags(ParseJson("[]"), ParseJson(R"(["A", "C"])"), false));
  EXPECT_EQ(1u, m_table.CountTicketsByTags(ParseJson(R"(["A"])"), ParseJson("[]"), true));
  EXPECT_EQ(0u, m_table.CountTicketsByTags(ParseJson("[]"), ParseJson("[]"), false));
}

class CashGameTicketsTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageIds(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED,
                                VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_DETAILS_UPDATED);
  }

  // id, name, min stake, max stake, expires, amount, played, allowed, attributes, status, created, number.
  static std::string Ticket(int id, const char* attributes, const char* status = "active",
                            int64_t expires = kTicketsNow) {
    return "[" + std::to_string(id) + R"(, "C", 10, 50, )" + std::to_string(expires) + ", 100, 1, 5, " + attributes +
           R"(, ")" + status + R"(", 9, 0])";
  }

  void Apply(const std::string& tickets, bool update) {
    m_table.ApplyTickets(ParseJson(R"({"cgtickets": [)" + tickets + "]}"), update);
  }

  CRecordingPoster m_poster;
  CTndPokerDBCashGamesTicketsTable m_table{&m_poster, [] { return kTicketsNow; }};
};

TEST_F(CashGameTicketsTableTest, TicketTestTakesStakeGameVariantAndActivityIntoAccount) {
  Apply(Ticket(1, R"({"game": "Omaha", "variant": "trad"})") + "," + Ticket(2, R"({"game": "HoldEm"})") + "," +
            Ticket(3, "{}", "used") + "," + Ticket(4, "{}", "active", kTicketsNow - 1) + ",[5, 1, 2]",
        false);
  struct SCase {
    int64_t stake;
    const char* filter;
    uint32_t count;
  } cases[] = {
      {10, "{}", 2},
      {50, "{}", 2},
      {51, "{}", 0},
      {0, "{}", 2},
      {-3, R"({"activeOnly": false})", 4},
      {0, R"({"game": "Omaha"})", 1},
      {0, R"({"variant": "turbo"})", 1},
      {0, R"({"game": "HoldEm", "variant": "turbo"})", 1},
      {0, R"({"activeOnly": false, "game": "Stud"})", 2},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.count, m_table.CountTicketsByFilter(c.stake, ParseJson(c.filter))) << c.filter;
  std::vector<__SCashGamesTicketDBTableRecord__> tickets;
  EXPECT_TRUE(m_table.GetTicketsByFilter(tickets, 20, ParseJson(R"({"activeOnly": 0})")));
  ASSERT_EQ(4u, tickets.size()) << "the short row is no ticket";
  EXPECT_EQ("trad", tickets[0].attributes.at("variant")->ToString());
  int32_t count = 0;
  uint64_t amount = 0;
  m_table.GetActiveTicketsSummary(count, amount);
  EXPECT_EQ(2, count);
  EXPECT_EQ(200u, amount);
}

TEST_F(CashGameTicketsTableTest, BalancePushChangesOneAmountAndListsAnnounceAsSpecified) {
  Apply(Ticket(1, "{}"), false);
  Apply(Ticket(1, "{}") + "," + Ticket(2, "{}"), true);
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_CHANGED).size());
  EXPECT_EQ(ToJson(ParseJson(R"([{"id": 2, "name": "C", "amount": 100, "created": 9, "expires": 5000}])")),
            ToJson(m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_CHANGED)[0].data));
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED).size());

  m_table.ApplyTickets(ParseJson(R"({"cgtbalance": {"ticketid": "2", "cgtbalance": 42.9}})"), true);
  m_table.ApplyTickets(ParseJson(R"({"cgtbalance": {"ticketid": 8, "cgtbalance": 1}})"), true);
  m_table.ApplyTickets(ParseJson(R"({"cgtbalance": {"ticketid": 1}})"), true);
  __SCashGamesTicketDBTableRecord__ ticket;
  ASSERT_TRUE(m_table.GetTicket(2, ticket));
  EXPECT_EQ(42, ticket.amount);
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_DETAILS_UPDATED).size());
  EXPECT_EQ(CTndVariant::TYPE_UINT32,
            m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_DETAILS_UPDATED)[0].data.GetType());
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_DETAILS_UPDATED)[0].data.ToUInt32());
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED).size());

  Apply(Ticket(3, "{}"), false);
  EXPECT_FALSE(m_table.GetTicket(1, ticket)) << "a full list replaces";
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_CHANGED).size())
      << "and never announces new tickets";
}

}  // namespace
}  // namespace tndpokerlib
