#include "tndpokerlib/promotions/providers/daily_specials_game_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using SEvent = CDailySpecialsGameMatcher::SEvent;

constexpr int64_t kMatchNow = 1000000;

std::string CashRow(int id, const char* variant, const char* game, const char* type) {
  return "[" + std::to_string(id) + R"(, "T", ")" + variant + R"(", ")" + game + R"(", ")" + type +
         R"(", 1, 2, 10, 100, 2, "x", 0])";
}

std::string Queue(int id, const char* type, const char* tags) {
  return R"({"sngid": )" + std::to_string(id) + R"(, "rules": {"tournamentType": ")" + type +
         R"(", "buyIn": 100, "game": "HoldEm", "tournamentTags": )" + tags + R"(, "minimumPlayers": 2}})";
}

SEvent Event(int32_t tableType, std::vector<int32_t> games, std::vector<TTndString<char>> tags = {}) {
  SEvent event;
  event.id = 5;
  event.tableType = tableType;
  event.start = kMatchNow;
  event.end = kMatchNow + 7200;
  event.games = std::move(games);
  event.gameTags = std::move(tags);
  return event;
}

// Real lobby tables filled with the server's payloads: cash games 101
// (Hold'em NL), 102 (same kind), 103 (Omaha); queues 7 ("SNG" a, b) and 8
// ("JPSNG" j); tournaments as each test adds them.
class DailySpecialsGameMatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_cash.ApplyCashGames(ParseJson(R"({"cashgames": [)" + CashRow(101, "H", "HoldEm", "NL") + "," +
                                    CashRow(102, "H", "HoldEm", "NL") + "," + CashRow(103, "O", "Omaha", "PL") + "]}"));
    m_queues.ApplySngList(
        ParseJson(R"({"games": [)" + Queue(7, "SNG", R"(["a", "b"])") + "," + Queue(8, "JPSNG", R"(["j"])") + "]}"));
  }

  void AddTournament(uint64_t id, int64_t time, const std::string& members = "") {
    m_tournaments.ApplyTournamentsUpdate(
        ParseJson(R"({"trid": )" + std::to_string(id) +
                  R"(, "tname": "Daily Major", "tournamentType": "MTT", "time": )" + std::to_string(time) +
                  R"(, "tournamentTags": ["ds", "major"])" + (members.empty() ? "" : ", " + members) + "}"),
        "");
  }

  CDailySpecialsGameMatcher Matcher() {
    return CDailySpecialsGameMatcher(
        &m_cash, &m_queues, &m_tournaments, [this] { return m_now; },
        [](const CTndVariant& t) { return TndIsTournamentInProgress(t); });
  }

  CRecordingPoster m_poster;
  int64_t m_now = kMatchNow;
  CTndPokerDBCashGamesTable m_cash{&m_poster};
  CTndPokerDBSNGQueuesTable m_queues{&m_poster};
  CTndPokerDBTournamentsDataTable m_tournaments{&m_poster, nullptr, "", [this] { return m_now; }};
};

TEST_F(DailySpecialsGameMatcherTest, EventGamesAreAvailableOnlyOnceTheLobbyListsThem) {
  AddTournament(1, kMatchNow - 10);
  AddTournament(2, kMatchNow + 7201);
  struct SCase {
    const char* what;
    SEvent event;
    bool available;
  } cases[] = {
      {"cash game listed second", Event(0, {999, 102}), true},
      {"cash games not listed yet", Event(0, {998, 999}), false},
      {"cash event without games", Event(0, {}), false},
      {"tournaments all outside the window", Event(1, {}, {"ds"}), false},
      {"sit-and-go listed by id", Event(2, {7}), true},
      {"sit-and-go without listed id or tags", Event(2, {99}), false},
      {"sit-and-go tags on an SNG queue", Event(2, {99}, {"a", "b"}), true},
      {"sit-and-go tag missing", Event(2, {99}, {"a", "c"}), false},
      {"jackpot tags ask the JPSNG kind", Event(3, {}, {"j"}), true},
      {"SNG tags do not make a jackpot event", Event(3, {}, {"a"}), false},
      {"unknown table type", Event(9, {}), true},
  };
  const CDailySpecialsGameMatcher matcher = Matcher();
  for (const SCase& each : cases) EXPECT_EQ(each.available, matcher.AreEventGamesAvailable(&each.event)) << each.what;

  AddTournament(3, kMatchNow + 7200);
  const SEvent tournament = Event(1, {}, {"ds"});
  EXPECT_TRUE(matcher.AreEventGamesAvailable(&tournament)) << "a start at the event's end counts";
  SEvent none = Event(0, {998});
  none.id = 0;
  EXPECT_TRUE(matcher.AreEventGamesAvailable(&none)) << "no event waits for nothing";
  const SEvent cash = Event(0, {998});
  EXPECT_TRUE(CDailySpecialsGameMatcher(nullptr, nullptr, nullptr, {}, {}).AreEventGamesAvailable(&cash))
      << "data that cannot be had is not waited for";
}

TEST_F(DailySpecialsGameMatcherTest, CustomFiltersTestTheNextTournamentOfTheEvent) {
  // 18:00 and 20:00 of the event's window, the second one registered.
  AddTournament(1, kMatchNow + 1800);
  AddTournament(2, kMatchNow + 3600, R"("__registered": true)");
  struct SCase {
    const char* what;
    int32_t filter;
    const char* params;
    int32_t result;
  } cases[] = {
      {"filter 1, the earliest is open", 1, "{}", 0},
      {"filter 1, the latest is registered", 1, R"({"__dsInternal_GamesListSortDesc": true})", -1},
      {"filter 2 ignores the registration", 2, R"({"__dsInternal_GamesListSortDesc": true})", 0},
      {"params' tag joins the event's", 1, R"({"tags": ["nowhere"]})", -2},
      {"no tournament, none counts as passed", 1, R"({"tags": ["nowhere"], "__dsInternal_NoRecordsAsPassed": true})",
       0},
      {"params' text tags are replaced", 1, R"({"tags": "nowhere"})", 0},
      {"other filter numbers pass", 3, R"({"tags": ["nowhere"]})", 0},
  };
  const CDailySpecialsGameMatcher matcher = Matcher();
  const SEvent event = Event(1, {}, {"ds"});
  for (const SCase& each : cases) {
    const CTndVariant params = ParseJson(each.params);
    EXPECT_EQ(each.result, matcher.EvaluateCustomFilter(each.filter, &params, event)) << each.what;
  }
  EXPECT_EQ(0, matcher.EvaluateCustomFilter(1, nullptr, Event(0, {101}))) << "not a tournament event";
  EXPECT_EQ(0, matcher.EvaluateCustomFilter(1, nullptr, event));
}

TEST_F(DailySpecialsGameMatcherTest, ARunningTournamentPassesOnlyWhileItsRegistrationIsOpen) {
  struct SCase {
    const char* what;
    std::string members;
    int32_t result;
  } cases[] = {
      {"registration closes now", R"("running": true, "registrationCloses": )" + std::to_string(kMatchNow), -1},
      {"late registration open", R"("running": true, "registrationCloses": )" + std::to_string(kMatchNow + 60), 0},
      {"entry not allowed",
       R"("running": true, "entryAllowed": false, "registrationCloses": )" + std::to_string(kMatchNow + 60), -1},
      {"no close time", R"("running": true)", -1},
  };
  uint64_t id = 10;
  const SEvent event = Event(1, {}, {"ds"});
  for (const SCase& each : cases) {
    m_tournaments.Clear();
    AddTournament(++id, kMatchNow + 1, each.members);
    const CTndVariant params = ParseJson("{}");
    // Every tournament counts as running: the lobby's own rule is its tests'.
    CDailySpecialsGameMatcher matcher(
        &m_cash, &m_queues, &m_tournaments, [this] { return m_now; }, [](const CTndVariant&) { return true; });
    EXPECT_EQ(each.result, matcher.EvaluateCustomFilter(2, &params, event)) << each.what;
  }
}

TEST_F(DailySpecialsGameMatcherTest, TodaysTablesAndTheirBackgroundsFollowTheEvent) {
  SEvent cash = Event(0, {101});
  cash.backgrounds = {{0, 4}, {103, 9}};
  SEvent tournament = Event(1, {}, {"ds", "major"});
  tournament.backgrounds = {{0, 6}};
  SEvent sng = Event(2, {7});
  sng.backgrounds = {{7, 3}};
  SEvent jackpot = Event(3, {8});
  jackpot.backgrounds = {{8, 3}};
  const CDailySpecialsGameMatcher matcher = Matcher();

  EXPECT_TRUE(matcher.IsTodayGame(&cash, 101, 0));
  EXPECT_FALSE(matcher.IsTodayGame(&cash, 101, 2)) << "another table type";
  EXPECT_FALSE(matcher.IsTodayGame(&cash, 102, 0));
  EXPECT_FALSE(matcher.IsTodayGame(nullptr, 101, 0));
  EXPECT_TRUE(matcher.MatchesCashGameKind(&cash, "HoldEm", "NL", "H"));
  EXPECT_FALSE(matcher.MatchesCashGameKind(&cash, "HoldEm", "NL", "O"));
  EXPECT_FALSE(matcher.MatchesCashGameKind(&tournament, "HoldEm", "NL", "H"));

  EXPECT_TRUE(matcher.HasGameTags(&tournament, {"x", "major", "ds"}, -1));
  EXPECT_TRUE(matcher.HasGameTags(&tournament, {"major", "ds"}, 1));
  EXPECT_FALSE(matcher.HasGameTags(&tournament, {"major", "ds"}, 2));
  EXPECT_FALSE(matcher.HasGameTags(&tournament, {"major"}, -1));

  struct SCase {
    const char* what;
    int32_t background;
    int32_t expected;
  } cases[] = {
      {"listed table of another kind", matcher.GetCashGameBackground(&cash, 103), 9},
      {"unlisted table of the first game's kind", matcher.GetCashGameBackground(&cash, 102), 4},
      {"the first game itself", matcher.GetCashGameBackground(&cash, 101), 4},
      {"unknown table", matcher.GetCashGameBackground(&cash, 555), 0},
      {"cash asked of a tournament event", matcher.GetCashGameBackground(&tournament, 101), 0},
      {"tournament with every event tag", matcher.GetTournamentBackground(&tournament, {"major", "x", "ds"}, 0), 6},
      {"tournament missing an event tag", matcher.GetTournamentBackground(&tournament, {"major"}, 0), 0},
      {"tournament without tags", matcher.GetTournamentBackground(&tournament, {}, 0), 0},
      {"listed sit-and-go", matcher.GetTournamentBackground(&sng, {}, 7), 3},
      {"unlisted sit-and-go", matcher.GetTournamentBackground(&sng, {}, 70), 0},
      {"jackpot sit-and-go events have none", matcher.GetTournamentBackground(&jackpot, {}, 8), 0},
  };
  for (const SCase& each : cases) EXPECT_EQ(each.expected, each.background) << each.what;
}

}  // namespace
}  // namespace tndpokerlib
