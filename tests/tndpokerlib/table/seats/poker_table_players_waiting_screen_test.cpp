#include "tndpokerlib/table/seats/poker_table_players_waiting_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"

namespace {

using tndpokerlib::CTndPokerTablePlayersWaitingScreen;

constexpr const char* kJoined = "ui/check";
constexpr const char* kWaiting = "ui/circle";

// The screen with nine seat images, fed from real queue and cash-game tables.
class CWaitingScreenTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    std::string children =
        "{type: \"text\", name: \"tablePlayersWaitingScreenQueueText\"}, {type: \"text\", name: "
        "\"tablePlayersWaitingScreenGameTypeText\"}, {type: \"text\", name: "
        "\"tablePlayersWaitingScreenGameStakeText\"}, "
        "{type: \"quad\", name: \"tablePlayersWaitingScreenButtonClose\"}";
    for (int i = 0; i < 9; ++i) {
      children += ", {type: \"image\", name: \"tablePlayersWaitingScreenPlayerSit" + std::to_string(i) + "\"}";
    }
    m_root = Place<libvint::CDisplayObject>(
        "{type: \"framelayout\", name: \"tablePlayersWaitingScreen\", tag: "
        "{confVarName: \"waitingConf\"}, children: [" +
            children + "]}",
        0, 0, 800, 600);
    m_queues.ApplySngList(tndpokerlib::testing::ParseJson(
        R"({"games": [{"sngid": 41, "rules": {"minimumPlayers": 6, "game": "HoldEm", "buyIn": 500}},
                      {"sngid": 42, "rules": {"minimumPlayers": 6, "game": "holdem", "buyIn": 500}}]})"));
    m_cashGames.ApplyCashGames(tndpokerlib::testing::ParseJson(
        R"({"cashgames": [[7, "Table 7", "trad", "HoldEm", "NL", 5, 10, 100, 1000, 9, "x", 0]]})"));
    m_screen.SetDataTables(&m_queues, &m_cashGames, nullptr);
    ASSERT_TRUE(
        m_screen.Create(m_root, seatstest::Def(std::string("{waitingConf: {textures: {waitingPlayer: \"") + kWaiting +
                                               "\", joinedPlayer: \"" + kJoined +
                                               "\"}, playerSeatsConf: {\"5\": [0, 2, 3, 5, 7]}, waitingText: {\"0\": "
                                               "\"table.waiting.cash\", \"2\": \"table.waiting.sng\"}}}")));
  }
  // What each seat image shows: "j" joined, "w" waiting, "-" hidden.
  std::string Row() const {
    std::string row;
    for (int32_t i = 0; i < 9; ++i) {
      const libvint::CImage* seat = m_screen.GetSeatImage(i);
      if (!seat->IsVisible()) {
        row += "-";
      } else {
        row += seat->GetTextureName() == kJoined ? "j" : seat->GetTextureName() == kWaiting ? "w" : "?";
      }
    }
    return row;
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  tndpokerlib::CRecordingPoster m_poster;
  tndpokerlib::CTndPokerDBSNGQueuesTable m_queues{&m_poster};
  tndpokerlib::CTndPokerDBCashGamesTable m_cashGames{&m_poster};
  CTndPokerTablePlayersWaitingScreen m_screen;
};

TEST_F(CWaitingScreenTest, SeatWalks) {
  struct SCase {
    const char* name;
    int32_t id;
    int32_t kind;
    int32_t limit;
    int32_t first;
    int32_t missing;
    const char* row;
  };
  const SCase cases[] = {
      {"a 6-seat queue missing 2", 41, 2, 0, 0, 2, "jjjww----"},
      {"a 9-seat cash game with seat limit 3 missing 1", 7, 0, 3, 2, 1, "jwwwwwww-"},
      {"no count yet: every position waiting", 41, 2, 0, 0, -1, "wwwww----"},
      {"a game not in the store: no seats", 99, 2, 0, 0, 2, "---------"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTndPokerTablePlayersWaitingScreen screen;
    screen.SetDataTables(&m_queues, &m_cashGames, nullptr);
    m_stage->RemoveChild(m_root.get());
    m_stage->AddChild(m_root);
    ASSERT_TRUE(screen.Create(m_root, seatstest::Def(std::string("{waitingConf: {textures: {waitingPlayer: \"") +
                                                     kWaiting + "\", joinedPlayer: \"" + kJoined + "\"}}}")));
    EXPECT_FALSE(m_root->IsVisible()) << "hidden by Create";
    screen.SetSeatLimit(c.limit);
    screen.SetTable(c.id, c.kind);
    screen.SetPlayerCounts(c.first, c.missing);
    ASSERT_TRUE(screen.Show(true));
    std::string row;
    for (int32_t i = 0; i < 9; ++i) {
      const libvint::CImage* seat = screen.GetSeatImage(i);
      row += !seat->IsVisible() ? "-" : seat->GetTextureName() == kJoined ? "j" : "w";
    }
    EXPECT_EQ(row, c.row);
    EXPECT_FALSE(m_stage->FindObjectByName("tablePlayersWaitingScreenButtonClose")->IsVisible());
  }
}

TEST_F(CWaitingScreenTest, ASeatListPlacesThePositionsOnItsImages) {
  m_queues.ApplySngList(tndpokerlib::testing::ParseJson(
      R"({"games": [{"sngid": 43, "rules": {"minimumPlayers": 5, "game": "Omaha", "buyIn": 500}}]})"));
  m_screen.SetTable(43, 2);
  m_screen.SetPlayerCounts(0, 1);
  ASSERT_TRUE(m_screen.Show(true));
  // Seat list [0, 2, 3, 5, 7]: four positions (the last of five seats is the hero's), 3 joined.
  EXPECT_EQ(Row(), "j-jj-w---");
  EXPECT_EQ(m_screen.GetGameTypeText()->GetText(), "common.gameType.omaha");
  EXPECT_EQ(m_screen.GetQueueText()->GetText(), "table.waiting.sng");
}

TEST_F(CWaitingScreenTest, UnchangedInputsChangeNothing) {
  m_screen.SetTable(41, 2);
  m_screen.SetPlayerCounts(0, 2);
  ASSERT_TRUE(m_screen.Show(true));
  EXPECT_EQ(Row(), "jjjww----");
  EXPECT_EQ(m_screen.GetGameTypeText()->GetText(), "common.gameType.texas");
  m_screen.GetSeatImage(0)->SetVisible(false);
  m_screen.SetPlayerCounts(0, 2);
  EXPECT_EQ(Row(), "-jjww----") << "the same counts do not refresh";
  m_screen.SetTable(41, 0);
  EXPECT_EQ(m_screen.GetSeatCount(), 6) << "the same id with another kind changes nothing";
  m_screen.SetPlayerCounts(0, 4);
  EXPECT_EQ(Row(), "jwwww----");
  m_screen.SetTable(42, 2);
  EXPECT_TRUE(m_screen.GetGameTypeText()->GetText().empty()) << "\"holdem\" is not \"HoldEm\"";
  m_screen.SetTable(7, 0);
  EXPECT_EQ(m_screen.GetGameTypeText()->GetText(), "handHistory.tradHoldEm");
  EXPECT_EQ(m_screen.GetGameStakeText()->GetText(), "Table 7");
  EXPECT_TRUE(m_screen.Show(false));
  EXPECT_FALSE(m_root->IsVisible());
}

}  // namespace
