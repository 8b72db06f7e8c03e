#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/tickets/ticket_activity.h"
#include "tests/app/tickets/tickets_store_fixture.h"

namespace {

using ticketstest::CTicketsStoreTest;
using ticketstest::DescribeRows;
using ticketstest::DescribeTree;

TEST(TicketActivityTest, ActiveMeansStateZeroAndExpiryNotPassed) {
  struct SCase {
    int32_t state;
    uint64_t expiry;
    int64_t now;
    bool expiredWhenEqual;
    bool active;
  };
  constexpr uint64_t kHuge = std::numeric_limits<uint64_t>::max();
  const SCase cases[] = {
      {0, 100, 99, false, true},
      {0, 100, 100, false, true},
      {0, 100, 100, true, false},
      {0, 100, 101, false, false},
      {1, 100, 50, false, false},
      {3, 100, 50, false, false},
      // An expiry beyond the signed range stays in the future instead of wrapping.
      {0, kHuge, 1790000000, true, true},
      {0, 0, -1, false, true},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.active, TndIsTicketActive(c.state, c.expiry, c.now, c.expiredWhenEqual))
        << c.state << " " << c.expiry << " " << c.now << " " << c.expiredWhenEqual;
}

TEST(TicketActivityTest, NarrowingAWideIdFindsNoOtherTicket) {
  uint32_t id = 77;
  EXPECT_TRUE(TndNarrowTicketId(9001, id));
  EXPECT_EQ(9001u, id);
  EXPECT_TRUE(TndNarrowTicketId(0xFFFFFFFFull, id));
  EXPECT_EQ(0xFFFFFFFFu, id);
  id = 77;
  EXPECT_FALSE(TndNarrowTicketId(0x100000000ull + 9001, id));
  EXPECT_FALSE(TndNarrowTicketId(0, id));
  EXPECT_EQ(77u, id);
}

class TicketsFilterModelTest : public CTicketsStoreTest {
 protected:
  std::string Money(int64_t amount) { return formatter->FormatEuro(amount, 0).c_str(); }
};

TEST_F(TicketsFilterModelTest, BuildsSectionsItemsAndBuyInGroupsFromTheTables) {
  CTalmirLobbySDITicketsViewFilterModel model(Sources());
  model.Rebuild(Categories());
  // "id level label tickets/active [ids]": used and unknown-status cash
  // tickets never enter; every tournament state does; the unavailable item
  // takes no id; groups ascend by amount; a ticket without a valid game
  // groups by twice its minimum stake, one without stakes in no group.
  const std::vector<std::string> expected = {
      "1 0 tickets.category.cash 5/3 [9001 9002 9003 9006 9007]",
      "2 1 tickets.filter.holdem 4/2 [9001 9002 9006 9007]",
      "3 2 " + Money(10000) + " 2/1 [9001 9002]",
      "4 2 " + Money(20000) + " 1/0 [9006]",
      "5 1 Omaha 2/2 [9003 9007]",
      "6 2 " + Money(1000) + " 1/1 [9003]",
      "7 1 Plain 0/0 []",
      "8 0 tickets.category.sng 3/1 [7001 7002 7003]",
      "9 1 Regular 1/1 [7001]",
      "10 1 Upper 1/0 [7003]",
      "11 1 Untagged 0/0 []",
      // Its tag finds nothing: no items although it has one.
      "12 0 tickets.category.mtt 0/0 []",
      // Both tag lists empty: tag-based, and no tickets at all.
      "13 0 tickets.category.jackpot 0/0 []",
  };
  EXPECT_EQ(expected, DescribeTree(model));
  EXPECT_EQ("1o 2 5 7l 8 12 13", DescribeRows(model));
  EXPECT_EQ(1, model.GetSelectedId());
  EXPECT_EQ(2, model.GetCurrentCategoryType());
  EXPECT_TRUE(model.FindEntry(12)->tagBased);
  EXPECT_TRUE(model.FindEntry(13)->tagBased);
  EXPECT_FALSE(model.FindEntry(3)->tagBased);
}

TEST_F(TicketsFilterModelTest, DisplayedCountsFollowTheActiveSetting) {
  CTalmirLobbySDITicketsViewFilterModel model(Sources());
  model.Rebuild(Categories());
  struct SCase {
    int64_t id;
    int32_t all;
    int32_t active;
  };
  for (const SCase& c : {SCase{1, 5, 3}, SCase{4, 1, 0}, SCase{8, 3, 1}, SCase{10, 1, 0}, SCase{12, 0, 0}}) {
    EXPECT_EQ(c.all, model.FindEntry(c.id)->DisplayedCount(false)) << c.id;
    EXPECT_EQ(c.active, model.FindEntry(c.id)->DisplayedCount(true)) << c.id;
  }
}

TEST_F(TicketsFilterModelTest, TapSequencesSetTheFlagsAndRows) {
  struct SCase {
    const char* name;
    std::vector<int64_t> taps;
    const char* rows;
    int64_t selected;
  };
  const SCase cases[] = {
      {"open section again", {1}, "1c 8 12 13", 1},
      {"closed section again", {1, 1}, "1oc 2 5 7l 8 12 13", 1},
      {"item", {2}, "1o 2o 3 4l 5 7l 8 12 13", 2},
      {"open item again", {2, 2}, "1o 2c 5 7l 8 12 13", 2},
      {"item without groups", {7}, "1o 2 5 7ol 8 12 13", 7},
      {"group", {4}, "1o 2o 3 4cl 5 7l 8 12 13", 4},
      {"group then item", {4, 2}, "1o 2c 5 7l 8 12 13", 2},
      {"group then other group", {4, 3}, "1o 2o 3c 4l 5 7l 8 12 13", 3},
      {"item of another category", {9}, "1 8o 9o 10 11l 12 13", 9},
      {"section without items", {12}, "1 8 12o 13", 12},
      {"other item after a group", {4, 5}, "1o 2 5o 6l 7l 8 12 13", 5},
  };
  for (const SCase& c : cases) {
    CTalmirLobbySDITicketsViewFilterModel model(Sources());
    model.Rebuild(Categories());
    for (int64_t tap : c.taps) EXPECT_TRUE(model.UpdateFilterSelection(model.GetSelectedId(), tap, false)) << c.name;
    EXPECT_EQ(c.rows, DescribeRows(model)) << c.name;
    EXPECT_EQ(c.selected, model.GetSelectedId()) << c.name;
  }
}

TEST_F(TicketsFilterModelTest, ForcedSelectionOfTheOpenSectionKeepsItOpen) {
  CTalmirLobbySDITicketsViewFilterModel model(Sources());
  model.Rebuild(Categories());
  model.SetCurrentCategoryType(3);
  EXPECT_TRUE(model.UpdateFilterSelection(-1, -1, true));
  EXPECT_EQ("1 8o 9 10 11l 12 13", DescribeRows(model));
  EXPECT_TRUE(model.UpdateFilterSelection(model.GetSelectedId(), 8, true));
  EXPECT_EQ("1 8o 9 10 11l 12 13", DescribeRows(model));
}

TEST_F(TicketsFilterModelTest, ARebuildKeepsIdsForgetsStaleOnesAndLeavesOldListsReadable) {
  CTalmirLobbySDITicketsViewFilterModel model(Sources());
  model.Rebuild(Categories());
  ASSERT_TRUE(model.UpdateFilterSelection(model.GetSelectedId(), 4, false));
  const TCashTicketList kept = model.FindEntry(4)->cashTickets;
  ASSERT_NO_FATAL_FAILURE(Feed(ticketstest::kTournamentTicketsPush));
  model.Rebuild(Categories());
  // Same configuration, same ids; the selection is back on the section.
  EXPECT_EQ("1o 2 5 7l 8 12 13", DescribeRows(model));
  EXPECT_EQ("9 1 Regular 2/1 [7001 7006]", ticketstest::Describe(*model.FindEntry(9)));
  EXPECT_NE(kept, model.FindEntry(4)->cashTickets);
  // The page's list of the old tree still reads its tickets.
  ASSERT_EQ(1u, kept->size());
  EXPECT_EQ(9006u, kept->front()->id);
  // Only the jackpot category now: ids 2 and above name nothing.
  model.Rebuild(Categories(R"([{"categoryType": 1, "viewCreationData": {"ticketsInclusiveTags": ["jackpot"]}}])"));
  EXPECT_EQ(nullptr, model.FindEntry(4));
  EXPECT_FALSE(model.UpdateFilterSelection(model.GetSelectedId(), 4, false));
  // No section of the current (cash) category: no selection.
  EXPECT_EQ("1", DescribeRows(model));
  EXPECT_EQ(-1, model.GetSelectedId());
}

TEST(TicketsFilterSelectTest, TagsCompareExactly) {
  std::vector<tndpokerlib::__STournamentTicketDBTableRecord__> tickets(3);
  tickets[0].id = 1;
  tickets[0].tags = {"SNG"};
  tickets[1].id = 2;
  tickets[1].tags = {"regular", "sng"};
  tickets[2].id = 3;
  const std::vector<const tndpokerlib::__STournamentTicketDBTableRecord__*> all = {&tickets[0], &tickets[1],
                                                                                   &tickets[2]};
  struct SCase {
    const char* tags;
    std::vector<uint32_t> ids;
  };
  for (const SCase& c : {SCase{R"(["sng"])", {2}}, SCase{R"(["SNG", "regular"])", {1, 2}}, SCase{"[]", {}},
                         SCase{R"({"sng": 1})", {}}, SCase{R"([7, "x"])", {}}}) {
    std::vector<const tndpokerlib::__STournamentTicketDBTableRecord__*> out;
    CTalmirLobbySDITicketsViewFilterModel::SelectTicketsByTags(all, ticketstest::ParseJson(c.tags), out);
    std::vector<uint32_t> ids;
    for (const auto* ticket : out) ids.push_back(ticket->id);
    EXPECT_EQ(c.ids, ids) << c.tags;
  }
}

TEST(TicketsFilterSelectTest, CashFilterChecksOnlyKeysBothSidesHave) {
  std::vector<tndpokerlib::__SCashGamesTicketDBTableRecord__> tickets(3);
  tickets[0].id = 1;
  tickets[0].attributes["game"] = TndMakeVariant(CTndVariant("HoldEm"));
  tickets[0].attributes["variant"] = TndMakeVariant(CTndVariant("trad"));
  tickets[1].id = 2;
  tickets[1].attributes["game"] = TndMakeVariant(CTndVariant(5));
  tickets[2].id = 3;
  const std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*> all = {&tickets[0], &tickets[1],
                                                                                  &tickets[2]};
  struct SCase {
    const char* filter;
    std::vector<uint32_t> ids;
  };
  for (const SCase& c : {SCase{R"({"game": "HoldEm"})", {1, 3}}, SCase{R"({"game": "Omaha"})", {3}},
                         SCase{R"({"game": "", "variant": "lumora"})", {2, 3}}, SCase{"[1]", {1, 2, 3}},
                         SCase{R"({"game": 7})", {1, 2, 3}}}) {
    std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*> out;
    CTalmirLobbySDITicketsViewFilterModel::SelectCashTicketsByFilter(all, ticketstest::ParseJson(c.filter), out);
    std::vector<uint32_t> ids;
    for (const auto* ticket : out) ids.push_back(ticket->id);
    EXPECT_EQ(c.ids, ids) << c.filter;
  }
}

}  // namespace
