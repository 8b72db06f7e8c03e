#include "tndpokerlib/data/poker_db_cash_games_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

// id, name, variant, game, type, small blind, big blind, min buy-in, max buy-in, min players, extra, flags.
std::string Row(int id, const char* game, int smallBlind, int minBuyIn, int flags, const char* variant = "trad") {
  return "[" + std::to_string(id) + R"(, "Table )" + std::to_string(id) + R"(", ")" + variant + R"(", ")" + game +
         R"(", "NL", )" + std::to_string(smallBlind) + ", " + std::to_string(smallBlind * 2) + ", " +
         std::to_string(minBuyIn) + ", 1000, 2, \"x\", " + std::to_string(flags) + "]";
}

class CashGamesTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageIds(VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED);
  }

  void Apply(const std::vector<std::string>& rows) {
    std::string list;
    for (const std::string& row : rows) list += (list.empty() ? "" : ",") + row;
    m_table.ApplyCashGames(ParseJson(R"({"cashgames": [)" + list + "]}"));
  }

  std::string Ids(const std::vector<__SCashGameDBTableRecord__>& games) {
    std::string ids;
    for (const auto& game : games) ids += std::to_string(game.id) + " ";
    return ids;
  }

  CRecordingPoster m_poster;
  CTndPokerDBCashGamesTable m_table{&m_poster};
};

TEST_F(CashGamesTableTest, RepliesReplaceTheListAndShortRowsMakeNoGame) {
  Apply({Row(5, "HoldEm", 10, 100, 0), Row(7, "HoldEm", 5, 100, 0)});
  m_table.ApplyPoolsUpdate(ParseJson("[[7, 3, 2, 0, 0]]"));
  Apply({Row(7, "HoldEm", 5, 100, 0x10001), Row(9, "Omaha", 1, 100, 0), "[1, 2, 3]", "[]", "\"row\""});
  EXPECT_FALSE(m_table.HasCashGame(5));
  EXPECT_FALSE(m_table.HasCashGame(0)) << "a short row is no game";
  __SCashGameDBTableRecord__ game;
  ASSERT_TRUE(m_table.GetCashGame(7, game));
  EXPECT_EQ(1u, game.flags) << "only the low 16 bits of the flags";
  EXPECT_EQ(0, game.pools[0]) << "a reply resets the pool values";
  EXPECT_EQ("x", game.extraText);
  EXPECT_EQ(10u, game.bigBlind);
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED).size());
  for (const char* ignored : {R"({"other": []})", R"({"cashgames": {}})", "[]"})
    m_table.ApplyCashGames(ParseJson(ignored));
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED).size());
  m_table.Clear();
  EXPECT_FALSE(m_table.HasCashGames());
}

TEST_F(CashGamesTableTest, PoolPushesSetTheValuesOfHeldGamesAndNameThem) {
  Apply({Row(7, "HoldEm", 5, 100, 0)});
  m_table.ApplyPoolsUpdate(ParseJson(R"([[7, 3, "2", 1.9, true], [8, 1, 1, 1, 1], [7, 1], "x"])"));
  __SCashGameDBTableRecord__ game;
  ASSERT_TRUE(m_table.GetCashGame(7, game));
  EXPECT_EQ(3, game.pools[0]);
  EXPECT_EQ(2, game.pools[1]);
  EXPECT_EQ(1, game.pools[2]);
  EXPECT_EQ(1, game.pools[3]);
  m_table.ApplyPoolsUpdate(ParseJson("[[8, 1, 1, 1, 1]]"));
  m_table.ApplyPoolsUpdate(ParseJson("{}"));
  const auto posts = m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED);
  ASSERT_EQ(2u, posts.size());
  ASSERT_EQ(1u, posts[0].data.Count());
  EXPECT_EQ(7u, posts[0].data.GetVector()[0]->ToUInt32());
  EXPECT_EQ(CTndVariant::TYPE_UINT32, posts[0].data.GetVector()[0]->GetType());
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, posts[1].data.GetType()) << "no held game changed";
}

TEST_F(CashGamesTableTest, SelectionsFilterExactlyAndSortBySmallBlind) {
  Apply({Row(1, "HoldEm", 50, 100, 0), Row(2, "HoldEm", 10, 500, 4), Row(3, "HoldEm", 20, 100, 1),
         Row(4, "Omaha", 5, 100, 0), Row(5, "HoldEm", 1, 501, 0), Row(6, "", 1, 100, 0, "")});
  struct SCase {
    const char* filter;
    const char* expected;
  } cases[] = {
      {R"({"game": "HoldEm", "type": "NL", "variant": "trad"})", "5 2 1 "},
      {R"({"game": "HoldEm", "type": "NL", "variant": "trad", "includeClosed": true})", "5 2 3 1 "},
      {R"({"game": "HoldEm", "type": "NL", "variant": "trad", "flags": 5, "includeClosed": 1})", "2 3 "},
      {R"({"game": "Omaha", "type": "NL", "variant": "trad"})", "4 "},
      {"{}", ""},
      {R"({"type": "NL"})", "6 "},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.expected, Ids(m_table.GetCashGamesByFilter(ParseJson(c.filter)))) << c.filter;
  // The existence test matches as the selection does, never a closed game,
  // and skips games with any of the refused flags.
  struct SExistence {
    const char* game;
    uint32_t flags;
    uint32_t noFlags;
    bool expected;
  } existence[] = {
      {"HoldEm", 0, 0, true}, {"HoldEm", 4, 0, true}, {"HoldEm", 4, 4, false}, {"HoldEm", 1, 0, false},
      {"Omaha", 0, 4, true},  {"Omaha", 2, 0, false}, {"Stud", 0, 0, false},
  };
  for (const SExistence& c : existence) {
    EXPECT_EQ(c.expected, m_table.HasMatchingCashGame(c.game, "NL", "trad", c.flags, c.noFlags))
        << c.game << " " << c.flags << " " << c.noFlags;
  }

  __SCashGamesTicketDBTableRecord__ ticket;
  ticket.minimumStake = 100;
  ticket.maximumStake = 500;
  std::vector<__SCashGameDBTableRecord__> fitting;
  m_table.GetCashGamesForTicket(ticket, fitting);
  EXPECT_EQ("1 2 4 6 ", Ids(fitting)) << "closed games and buy-ins above the stakes never fit";
  ticket.attributes["game"] = TndMakeVariant(CTndVariant("HoldEm"));
  ticket.attributes["variant"] = TndMakeVariant(CTndVariant(7));
  fitting.clear();
  m_table.GetCashGamesForTicket(ticket, fitting);
  EXPECT_EQ("", Ids(fitting)) << "a variant that is no text matches only an empty variant of the same game";
  ticket.attributes["variant"] = TndMakeVariant(CTndVariant("trad"));
  m_table.GetCashGamesForTicket(ticket, fitting);
  EXPECT_EQ("1 2 ", Ids(fitting));
}

}  // namespace
}  // namespace tndpokerlib
