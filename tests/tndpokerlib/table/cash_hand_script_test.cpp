#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/server_clock.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/table/table_test_support.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace tndpokerlib {
namespace {

using testing::CEventCounter;
using testing::CTableMessageSource;
using testing::FirstTag;
using testing::ReadTableScript;
using testing::STableScriptLine;

using TCards = std::vector<TTndString<char>>;

// The scripted six-max cash hand, applied in order as the table applies it.
class CCashHandScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs; });
    platform::clock::UseWallSourceForTests([this] { return m_wallSeconds; });
    TndSetServerClockOffset(-30);
    for (const char* event : {CTndPokerDataTableState::kPlayerTurnEvent, CTndPokerDataTableState::kHandChangedEvent,
                              CTndPokerDataTableState::kCardsChangeEvent}) {
      m_events.Listen(m_model, event);
    }
    m_script = ReadTableScript("cash_hand.jsonl");
    ASSERT_FALSE(m_script.empty());
  }
  void TearDown() override {
    platform::clock::UseSystemSource();
    platform::clock::UseSystemWallSource();
    TndSetServerClockOffset(0);
  }

  // Applies the hand messages of the script up to the one with action id `lastActionId` (all without).
  void Play(int lastActionId = -1) {
    for (; m_next < m_script.size(); ++m_next) {
      const STableScriptLine& line = m_script[m_next];
      if (line.from != "hand") continue;
      const CTndObject message = m_source.Classify(line.body, testing::kHandJid);
      const TTndString<char> tag = FirstTag(message);
      CTndVariant* hjid = nullptr;
      ASSERT_TRUE(message.GetPtr("hjid", &hjid)) << line.body;
      EXPECT_EQ(hjid->GetStringRef(), testing::kHandJid);
      const int turnsBefore = m_events.Count(CTndPokerDataTableState::kPlayerTurnEvent);
      ASSERT_TRUE(m_model.ParseMessage(message, tag)) << line.body;
      EXPECT_EQ(m_events.Count(CTndPokerDataTableState::kPlayerTurnEvent), turnsBefore + 1) << line.body;
      ++m_parsed;
      m_model.RaiseChangeEvents();
      if (m_model.GetActionId() == lastActionId) {
        ++m_next;
        return;
      }
    }
  }
  CTndPokerTableDataPlayerState& Seat(uint32_t index) { return *m_model.GetPlayerState(index); }

  int64_t m_nowNs = 1'000'000'000'000;
  int64_t m_wallSeconds = 1'800'000'000;
  std::vector<STableScriptLine> m_script;
  size_t m_next = 0;
  int m_parsed = 0;
  CTableMessageSource m_source;
  CTndPokerDataTableState m_model;
  CEventCounter m_events;
};

TEST_F(CCashHandScriptTest, ScriptHoldsTheClientsCommands) {
  std::vector<std::string> expected;
  for (const STableScriptLine& line : m_script) {
    if (line.expect.GetType() != CTndVariant::TYPE_MAP) continue;
    CTndVariant* action = nullptr;
    CTndVariant* params = nullptr;
    ASSERT_TRUE(line.expect.TryGet("action", &action));
    ASSERT_TRUE(line.expect.TryGet("params", &params));
    CTndVariant* aid = nullptr;
    expected.push_back(action->GetStringRef() + (params->TryGet("aid", &aid) ? ":" + aid->ToString() : ""));
  }
  EXPECT_EQ(expected, std::vector<std::string>({"jointables", "hello", "check:8", "bet:13", "check:22", "check:27"}));
}

TEST_F(CCashHandScriptTest, WholeHandEventsAndFinalSeats) {
  Play(8);
  // The hero's turn at action 8: fifteen seconds on both clocks.
  STndPokerSeatTurnInfo turn;
  ASSERT_TRUE(Seat(0).GetTurnInfo(turn));
  EXPECT_EQ(turn.secondsLeft, 15);
  const CTndPokerTableTagPturn* pturn = turn.record->GetPturn();
  EXPECT_EQ(pturn->GetServerDeadline(), 1'800'000'000 + 15 - 30);
  EXPECT_EQ(pturn->GetLocalDeadline(), 1'000'000'000'000 + 15'000'000'000);
  EXPECT_EQ(pturn->GetAllowedActions().size(), 3u);
  m_nowNs += 6'200'000'000;
  m_wallSeconds += 3600;  // a wall-clock step changes nothing of the turn
  ASSERT_TRUE(Seat(0).GetTurnInfo(turn));
  EXPECT_EQ(turn.secondsLeft, 9);
  EXPECT_FALSE(Seat(5).GetTurnInfo(turn));
  EXPECT_EQ(m_model.GetActionId(), 8);
  EXPECT_EQ(m_model.GetTotalBets(), 300);

  Play();
  EXPECT_EQ(m_parsed, 30);
  EXPECT_EQ(m_events.Count(CTndPokerDataTableState::kPlayerTurnEvent), 30);
  EXPECT_EQ(m_events.Count(CTndPokerDataTableState::kHandChangedEvent), 1);
  // The new hand (with its first, empty board), flop, turn and river.
  EXPECT_EQ(m_events.Count(CTndPokerDataTableState::kCardsChangeEvent), 4);

  EXPECT_EQ(m_model.GetSeatCount(), 6u);
  EXPECT_EQ(m_model.GetHandId(), 9001u);
  EXPECT_EQ(m_model.GetTableId(), 4711u);
  EXPECT_EQ(m_model.GetDealerIndex(), 4);
  EXPECT_EQ(m_model.GetStreet(), 4);
  EXPECT_EQ(m_model.GetBigBlind(), 100);
  EXPECT_EQ(m_model.GetSmallBlind(), 50);
  EXPECT_EQ(m_model.GetBoardCards(), TCards({"7c", "8d", "9h", "2s", "3c"}));
  EXPECT_TRUE(m_model.HasShownCards());
  const struct {
    uint32_t local;
    const char* name;
    int32_t status;
    int64_t stack;
    int32_t lastAction;
    TCards lastKnown;
  } seats[] = {
      {0, "hero", 1, 9700, 999, {"ah", "kd"}},
      {4, "alice", 3, 9900, 999, {}},
      {5, "bob", 1, 10400, 999, {"qc", "qd"}},
  };
  for (const auto& s : seats) {
    CTndPokerTableDataPlayerState& seat = Seat(s.local);
    EXPECT_EQ(seat.GetName(), s.name);
    EXPECT_EQ(seat.GetStatus(), s.status) << s.name;
    EXPECT_EQ(seat.GetStack(), s.stack) << s.name;
    // The showdown's list is still empty: the kind comes from the status.
    EXPECT_EQ(seat.GetLastActionKind(), s.lastAction) << s.name;
    EXPECT_EQ(seat.GetLastKnownCards(), s.lastKnown) << s.name;
    // Pre-flop, flop, turn, river and the showdown each opened a list.
    EXPECT_EQ(seat.GetStreetLists().size(), 5u) << s.name;
  }
  EXPECT_TRUE(Seat(0).IsHero());
  EXPECT_TRUE(Seat(4).IsDealer());
  EXPECT_EQ(Seat(5).GetPotWins(), std::vector<int64_t>({700}));
  EXPECT_EQ(Seat(5).GetFinishedText(), "Pair of queens");
  EXPECT_EQ(Seat(5).GetWinningCards(), "qcqd");
  EXPECT_EQ(Seat(0).GetPotWins(), std::vector<int64_t>({0}));
  EXPECT_EQ(Seat(0).GetDescriptions().at(0), "High card");
  // bob's blind and his two actions of the first street, in order.
  const auto preflop = Seat(5).GetStreetLists()[0];
  ASSERT_EQ(preflop.size(), 2u);
  EXPECT_NE(preflop[0]->GetBlinds(), nullptr);
  EXPECT_EQ(preflop[0]->GetBlinds()->GetSmallBlind(), 50);
  EXPECT_EQ(preflop[1]->GetAct()->GetKind(), 2);
  // The hero's flop bet was a bet, not a raise: nothing was in front of the others.
  const auto flop = Seat(0).GetStreetLists()[1];
  ASSERT_EQ(flop.size(), 1u);
  EXPECT_EQ(flop[0]->GetAct()->GetKind(), 3);
  EXPECT_FALSE(flop[0]->GetAct()->IsRaise());
  EXPECT_TRUE(flop[0]->GetAct()->IsHero());
}

}  // namespace
}  // namespace tndpokerlib
