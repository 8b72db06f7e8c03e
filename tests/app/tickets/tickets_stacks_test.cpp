#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/tickets/cash_games_tickets_stacks.h"
#include "app/tickets/tournament_tickets_stacks.h"
#include "tests/app/tickets/tickets_stacks_data.h"
#include "tests/app/tickets/tickets_store_fixture.h"

namespace ticketstest {
namespace {

using TCashStack = CCashGamesTicketsStacks::STicketsStack;
using TTourStack = CTournamentTicketsStacks::STicketsStack;

template <class TList>
std::string Join(const TList& values) {
  std::string joined;
  for (const auto& value : values) joined += (joined.empty() ? "" : " ") + std::to_string(value);
  return joined;
}

// "state stake flags [games] name | [tickets] buy-in flops expiry shown-name".
std::string DescribeStack(const TCashStack& stack) {
  return std::to_string(stack.state) + " " + std::to_string(stack.stake) + " " + std::to_string(stack.gameTypeFlags) +
         " [" + Join(stack.cashGameIds) + "] " + stack.gameName.c_str() + " | [" + Join(stack.ticketIds) + "] " +
         std::to_string(stack.buyInAmount) + " " + std::to_string(stack.flopsLeft) + " " +
         std::to_string(stack.expiry) + " " + stack.ticketName.c_str();
}

// "state buy-in flags name | count [tickets] shown-id expiry".
std::string DescribeStack(const TTourStack& stack) {
  return std::to_string(stack.state) + " " + std::to_string(stack.buyInAmount) + " " +
         std::to_string(stack.gameTypeFlags) + " " + stack.name.c_str() + " | " + std::to_string(stack.ticketCount) +
         " [" + Join(stack.ticketIds) + "] " + std::to_string(stack.ticketId) + " " + std::to_string(stack.expiry);
}

template <class TStack>
std::vector<std::string> DescribeAll(const std::vector<TStack>& stacks) {
  std::vector<std::string> lines;
  for (const TStack& stack : stacks) lines.push_back(DescribeStack(stack));
  return lines;
}

// The stacks' tables filled from the server's texts; ticket lists in the
// order the view would hand them.
class TicketsStacksTest : public CTicketsStoreTest {
 protected:
  void SetUp() override {
    CTicketsStoreTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Feed(kStackCashGames));
    ASSERT_NO_FATAL_FAILURE(Feed(kStackCashTickets));
    ASSERT_NO_FATAL_FAILURE(Feed(kStackTournamentTickets));
    const auto sources = Sources();
    cashTickets = sources.cashTickets;
    tournamentTickets = sources.tournamentTickets;
    cashGames = sources.cashGames;
  }

  std::vector<const CCashGamesTicketsStacks::TTicket*> CashList(const std::vector<uint32_t>& ids) {
    std::vector<const CCashGamesTicketsStacks::TTicket*> list;
    for (const uint32_t id : ids) {
      auto& record = m_cash.emplace_back(std::make_unique<CCashGamesTicketsStacks::TTicket>());
      EXPECT_TRUE(cashTickets->GetTicket(static_cast<int32_t>(id), *record)) << id;
      list.push_back(record.get());
    }
    return list;
  }
  std::vector<const CTournamentTicketsStacks::TTicket*> TournamentList(const std::vector<uint32_t>& ids) {
    std::vector<const CTournamentTicketsStacks::TTicket*> list;
    for (const uint32_t id : ids) {
      auto& record = m_tournament.emplace_back(std::make_unique<CTournamentTicketsStacks::TTicket>());
      EXPECT_TRUE(tournamentTickets->GetTicket(id, *record)) << id;
      list.push_back(record.get());
    }
    return list;
  }
  static TndVariantVector Items(const char* json) { return ParseJson(json).GetVector(); }

  tndpokerlib::ITndPokerDBCashGamesTicketsTable* cashTickets = nullptr;
  tndpokerlib::ITndPokerDBTournamentTicketsTable* tournamentTickets = nullptr;
  tndpokerlib::ITndPokerDBCashGamesTable* cashGames = nullptr;
  std::vector<std::unique_ptr<CCashGamesTicketsStacks::TTicket>> m_cash;
  std::vector<std::unique_ptr<CTournamentTicketsStacks::TTicket>> m_tournament;
};

const std::vector<uint32_t> kAllCash = {9101, 9102, 9103, 9104, 9105, 9106, 9107,
                                        9108, 9109, 9110, 9111, 9112, 9113, 9114};

TEST_F(TicketsStacksTest, CashTicketsStackByGameInThePagesOrder) {
  CCashGamesTicketsStacks stacks;
  stacks.SetFilterItems(Items(kStackCashFilterItems));
  const std::vector<std::string> expected = {
      // Two tickets without a game: the stake is twice the first one's
      // minimum stake, the shown ticket the one expiring first.
      "0 2 14 []  | [9107 9108] 5000 10 1790000010 Zed no game",
      // Three games of one stake with three labels; the ticket good for all
      // five Hold'em games joins both Hold'em stacks once and is shown in both.
      "0 10000 13 [201 202 203] €100 NL/PL/FL | [9104 9106] 3000 0 1790000050 Hold'em wide",
      // Two games of one label: the label once.
      "0 20000 13 [204 205] €200 NL | [9105 9106] 3000 0 1790000050 Hold'em wide",
      // A ticket good for two games of different stakes makes a stack per game;
      // at equal stakes the lower flags come first.
      "0 40000 10 [206] Omaha PL 2/4 | [9103] 900 5 4102444800 Omaha both",
      "0 40000 14 [206] Omaha PL 2/4 | [9101 9102] 700 1 1790000100 Omaha one early",
      "0 50000 10 [207] Omaha PL 5/10 | [9103] 900 5 4102444800 Omaha both",
      // No stake sorts after every stake. An expiry equal to now stays active;
      // a game filter that is no text matches no item's game.
      "0 0 12 []  | [9109 9114] 300 10 1790000000 Stud now",
      "1 40000 14 [206] Omaha PL 2/4 | [9111] 800 7 4102444800 Omaha in play",
      // A second before now: expired.
      "3 0 12 []  | [9110] 300 10 1789999999 Stud past",
  };
  const auto built = stacks.Build(CashList(kAllCash), *cashGames, formatter.get(), kNow);
  EXPECT_EQ(DescribeAll(built), expected);
}

TEST_F(TicketsStacksTest, CashStacksNeverListATicketTwice) {
  CCashGamesTicketsStacks stacks;
  for (const auto& stack : stacks.Build(CashList(kAllCash), *cashGames, formatter.get(), kNow)) {
    const std::set<uint64_t> distinct(stack.ticketIds.begin(), stack.ticketIds.end());
    EXPECT_EQ(distinct.size(), stack.ticketIds.size()) << DescribeStack(stack);
    EXPECT_FALSE(stack.ticketIds.empty());
  }
}

TEST_F(TicketsStacksTest, CashFilterMaskCoversByGameAndVariant) {
  CCashGamesTicketsStacks stacks;
  stacks.SetFilterItems(Items(kStackCashFilterItems));
  struct SCase {
    uint32_t ticket;
    int32_t mask;
  };
  // HoldEm without variant; Omaha without and with "trad"; Stud; a game that is no text.
  for (const SCase& c : {SCase{9104, 13}, SCase{9101, 14}, SCase{9103, 10}, SCase{9109, 12}, SCase{9114, 12}})
    EXPECT_EQ(stacks.GetTicketFilterMask(*CashList({c.ticket})[0]), c.mask) << c.ticket;
  // No items: no bits.
  EXPECT_EQ(CCashGamesTicketsStacks().GetTicketFilterMask(*CashList({9104})[0]), 0);
}

TEST_F(TicketsStacksTest, CashExpansionKeepsJoinOrderAndRefreshesFromTheTable) {
  CCashGamesTicketsStacks stacks;
  stacks.SetFilterItems(Items(kStackCashFilterItems));
  const auto built = stacks.Build(CashList({9102, 9101}), *cashGames, formatter.get(), kNow);
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(DescribeAll(CCashGamesTicketsStacks::Expand(built[0], cashTickets)),
            (std::vector<std::string>{"0 40000 14 [206] Omaha PL 2/4 | [9102] 700 1 1790000100 Omaha one early",
                                      "0 40000 14 [206] Omaha PL 2/4 | [9101] 800 8 4102444800 Omaha one"}));
  // A ticket the table no longer holds keeps its card with empty values; an
  // id beyond 32 bits never finds the ticket of its lower bits.
  TCashStack gone = built[0];
  gone.ticketIds = {9101, 99999, (uint64_t{1} << 32) + 9101};
  const auto cards = CCashGamesTicketsStacks::Expand(gone, cashTickets);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(DescribeStack(cards[1]), "0 40000 14 [206] Omaha PL 2/4 | [99999] 0 0 0 ");
  EXPECT_EQ(DescribeStack(cards[2]), "0 40000 14 [206] Omaha PL 2/4 | [4294976397] 0 0 0 ");
  // One ticket: nothing to expand.
  TCashStack single = built[0];
  single.ticketIds = {9101};
  EXPECT_TRUE(CCashGamesTicketsStacks::Expand(single, cashTickets).empty());
}

TEST_F(TicketsStacksTest, TournamentFlagsFromClaimedTags) {
  struct SCase {
    const char* items;
    std::vector<TTndString<char>> tags;
    int32_t jackpot;
    int32_t tournament;
  };
  const char* zeroAndText = R"([{"internalValue": 1, "ticketsInclusiveTags": ["A"]},
    {"internalValue": 0, "ticketsInclusiveTags": ["D"]}, {"internalValue": "4", "ticketsInclusiveTags": ["E"]},
    {"internalValue": -16, "ticketsInclusiveTags": ["F"]}, {"internalValue": 32}])";
  const SCase cases[] = {
      {kStackTournamentFilterItems, {"A", "B"}, 3, 3},
      // An unclaimed tag: every item's bits, or the end of the scan (tags in sorted order).
      {kStackTournamentFilterItems, {"X", "A"}, 7, 1},
      {kStackTournamentFilterItems, {"X", "Z"}, 7, 0},
      {kStackTournamentFilterItems, {}, 0, 0},
      {"[]", {"A"}, 0, 0},
      // A zero or negative value that claims a tag adds no bit of its own, yet
      // counts in the fallback; an item without tags claims none.
      {zeroAndText, {"D"}, 0, 0},
      {zeroAndText, {"F", "E"}, 4, 4},
      {zeroAndText, {"A", "Q"}, 1 | 4 | -16 | 32, 1},
  };
  for (const SCase& c : cases) {
    CTournamentTicketsStacks jackpot(CTournamentTicketsStacks::EKind::JackpotOrSitAndGo);
    CTournamentTicketsStacks tournament(CTournamentTicketsStacks::EKind::Tournament);
    jackpot.SetFilterItems(Items(c.items));
    tournament.SetFilterItems(Items(c.items));
    EXPECT_EQ(jackpot.GetTicketFlags(c.tags), c.jackpot) << c.items << " " << c.tags.size();
    EXPECT_EQ(tournament.GetTicketFlags(c.tags), c.tournament) << c.items << " " << c.tags.size();
  }
}

const std::vector<uint32_t> kAllTournament = {7101, 7102, 7103, 7104, 7105, 7106, 7107, 7108, 7201, 7202, 7204, 7203};

TEST_F(TicketsStacksTest, JackpotAndSitAndGoStacksByValueFlagsAndState) {
  CTournamentTicketsStacks stacks(CTournamentTicketsStacks::EKind::JackpotOrSitAndGo);
  stacks.SetFilterItems(Items(kStackTournamentFilterItems));
  EXPECT_EQ(DescribeAll(stacks.Build(TournamentList(kAllTournament), kNow)),
            (std::vector<std::string>{
                "0 50 7  | 1 [7105] 7105 4102444800",
                // The shown ticket is the one expiring first.
                "0 100 1  | 2 [7101 7102] 7102 1790000005",
                "0 100 3  | 1 [7104] 7104 4102444800",
                "1 100 1  | 1 [7106] 7106 4102444800",
                "2 100 1  | 1 [7108] 7108 4102444800",
                // Expiring exactly now: expired on these pages.
                "3 100 1  | 1 [7103] 7103 1790000000",
                "3 500 4  | 4 [7201 7202 7204 7203] 7202 100",
            }));
}

TEST_F(TicketsStacksTest, TournamentStacksAlsoGroupByName) {
  CTournamentTicketsStacks stacks(CTournamentTicketsStacks::EKind::Tournament);
  stacks.SetFilterItems(Items(kStackTournamentFilterItems));
  const auto built = stacks.Build(TournamentList(kAllTournament), kNow);
  EXPECT_TRUE(std::is_sorted(built.begin(), built.end(), CTournamentTicketsStacks::Before));
  // Stacks equal under the order may come either way round.
  std::vector<std::string> lines = DescribeAll(built);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "0 100 1 Jackpot 1 early | 1 [7102] 7102 1790000005",
                       "0 100 1 Jackpot 1 | 1 [7101] 7101 4102444800",
                       "0 100 3 Jackpot B | 1 [7104] 7104 4102444800",
                       "0 50 1 Jackpot X | 1 [7105] 7105 4102444800",
                       "1 100 1 Jackpot in play | 1 [7106] 7106 4102444800",
                       "2 100 1 Jackpot cleared | 1 [7108] 7108 4102444800",
                       "3 100 1 Jackpot now | 1 [7103] 7103 1790000000",
                       "3 500 4 Old | 4 [7201 7202 7204 7203] 7202 100",
                   }));
}

TEST_F(TicketsStacksTest, TournamentExpansionSortsByExpiryThenId) {
  for (const auto kind :
       {CTournamentTicketsStacks::EKind::JackpotOrSitAndGo, CTournamentTicketsStacks::EKind::Tournament}) {
    CTournamentTicketsStacks stacks(kind);
    stacks.SetFilterItems(Items(kStackTournamentFilterItems));
    const auto built = stacks.Build(TournamentList({7201, 7202, 7204, 7203}), kNow);
    ASSERT_EQ(built.size(), 1u);
    const char* name = kind == CTournamentTicketsStacks::EKind::Tournament ? "Old" : "";
    std::vector<std::string> expected;
    for (const auto& [id, expiry] :
         std::vector<std::pair<int, int>>{{7202, 100}, {7203, 200}, {7204, 200}, {7201, 300}})
      expected.push_back("3 500 4 " + std::string(name) + " | 1 [" + std::to_string(id) + "] " + std::to_string(id) +
                         " " + std::to_string(expiry));
    EXPECT_EQ(DescribeAll(stacks.Expand(built[0], tournamentTickets)), expected);
    // Without the table the cards have no expiry; one ticket does not expand.
    EXPECT_EQ(stacks.Expand(built[0], nullptr).front().expiry, 0);
    TTourStack single = built[0];
    single.ticketIds = {7201};
    EXPECT_TRUE(stacks.Expand(single, tournamentTickets).empty());
  }
}

}  // namespace
}  // namespace ticketstest
