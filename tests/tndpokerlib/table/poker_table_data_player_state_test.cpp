#include "tndpokerlib/tablecore/poker_table_data_player_state.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tests/tndpokerlib/table/table_test_support.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace tndpokerlib {
namespace {

using testing::Body;
using testing::Compact;
using testing::CTableMessageSource;
using testing::FirstTag;
using testing::GameState;

class CPlayerStateTest : public ::testing::Test {
 protected:
  void Parse(const std::string& body) {
    const CTndObject message = m_source.Classify(body);
    ASSERT_TRUE(m_model.ParseMessage(message, FirstTag(message))) << body;
  }
  CTndPokerTableDataPlayerState& Seat(uint32_t index) { return *m_model.GetPlayerState(index); }

  CTableMessageSource m_source;
  CTndPokerDataTableState m_model;
};

TEST_F(CPlayerStateTest, PotWinsPerPot) {
  Parse(GameState("finished", Compact(3, {{13, "4"}}),
                  "\"d\":[[900,0],[],[[[1,300],[2,100]],[[2,500]]],[[0,0,0]],[0,0,0]]"));
  EXPECT_EQ(Seat(1).GetPotWins(), std::vector<int64_t>({300, 0}));
  EXPECT_EQ(Seat(2).GetPotWins(), std::vector<int64_t>({100, 500}));
  EXPECT_EQ(Seat(0).GetPotWins(), std::vector<int64_t>({0, 0}));
}

TEST_F(CPlayerStateTest, HoleCardPlaceholders) {
  const struct {
    const char* tag;
    const char* status;
    const char* type;
    const char* expected;
  } cases[] = {
      {"deal", "1", "0", "unknown"}, {"blinds", "1", "0", "none"},  {"deal", "2", "0", "unknown"},
      {"deal", "3", "0", "none"},    {"deal", "4", "0", "none"},    {"deal", "4", "1", "unknown"},
      {"blinds", "4", "1", "none"},  {"tupdate", "1", "0", "none"},
  };
  for (const auto& c : cases) {
    CTndPokerDataTableState model;
    const std::string compact = Compact(2, {{1, std::string("[1,") + c.status + "]"}, {10, c.type}});
    const CTndObject message = m_source.Classify(GameState(c.tag, compact));
    ASSERT_TRUE(model.ParseMessage(message, c.tag));
    EXPECT_EQ(model.GetPlayerState(1)->GetHoleCard(0), c.expected) << c.tag << " " << c.status << " " << c.type;
  }
  Parse(GameState("deal", Compact(2, {{5, "\"|qcqd\""}})));
  EXPECT_EQ(Seat(1).GetHoleCard(1), "qd");
  EXPECT_EQ(Seat(1).GetHoleCard(2), "unknown");
}

TEST_F(CPlayerStateTest, LastActionKind) {
  const struct {
    const char* status;
    const char* bet;
    const char* stack;
    const char* act;
    int32_t expected;
  } cases[] = {
      {"3", "50", "100", nullptr, 0},  {"3", "0", "100", nullptr, 999}, {"2", "0", "0", nullptr, 4},
      {"1", "100", "0", nullptr, 4},   {"1", "100", "5", nullptr, 999}, {"1", "500", "5", "[1,3,500]", 5},
      {"1", "0", "5", "[1,3,300]", 3}, {"1", "0", "5", "[1,1,0]", 1},   {"1", "300", "0", "[1,4,300]", 4},
  };
  for (const auto& c : cases) {
    CTndPokerDataTableState model;
    // Seat 0 holds 300 in front of it, so the table's bets exceed a 500 bet only with it.
    const std::string compact = Compact(2, {{1, std::string("[1,") + c.status + "]"},
                                            {2, std::string("[1000,") + c.stack + "]"},
                                            {3, std::string("[300,") + c.bet + "]"}});
    const std::string extra = c.act != nullptr ? std::string("\"d\":") + c.act : "";
    const CTndObject message = m_source.Classify(GameState(c.act != nullptr ? "act" : "deal", compact, extra));
    ASSERT_TRUE(model.ParseMessage(message, FirstTag(message)));
    EXPECT_EQ(model.GetPlayerState(1)->GetLastActionKind(), c.expected) << c.status << " " << c.bet << " " << c.act;
  }
}

TEST_F(CPlayerStateTest, ActionsAreFiledOnlyOnceAStreetStarted) {
  // No street in "c": the action is the seat's last record but lands in no list.
  Parse(GameState("act", Compact(2, {{13, "-"}}), "\"d\":[1,1,0]"));
  EXPECT_EQ(Seat(1).GetLastRecord(), m_model.GetTagData());
  EXPECT_TRUE(Seat(1).GetStreetLists().empty());
  // The previous hand's last action answers until this hand files one.
  Parse(GameState("act", Compact(2), "\"d\":[1,2,100]"));
  Parse(Body("init", "\"hid\":78,\"p\":[\"inst\",0,0],\"c\":" + Compact(2, {{13, "-"}})));
  EXPECT_EQ(Seat(1).GetLastActionKind(), 2);
}

TEST_F(CPlayerStateTest, TurnInformationFollowsTheDeadline) {
  int64_t nowNs = 100'000'000'000;
  platform::clock::UseSourceForTests([&] { return nowNs; });
  Parse(GameState("pturn", Compact(3), "\"d\":[1,15,1]"));
  STndPokerSeatTurnInfo info;
  ASSERT_TRUE(Seat(1).GetTurnInfo(info));
  EXPECT_EQ(info.secondsLeft, 15);
  EXPECT_EQ(info.mode, 1);
  EXPECT_EQ(info.record, m_model.GetTagData());
  EXPECT_FALSE(Seat(2).GetTurnInfo(info));
  nowNs += 4'500'000'000;
  ASSERT_TRUE(Seat(1).GetTurnInfo(info));
  EXPECT_EQ(info.secondsLeft, 11);
  nowNs += 60'000'000'000;
  ASSERT_TRUE(Seat(1).GetTurnInfo(info));
  EXPECT_EQ(info.secondsLeft, 0);
  // The turn ends with the next message that is not it.
  Parse(GameState("act", Compact(3), "\"d\":[1,1,0]"));
  EXPECT_FALSE(Seat(1).GetTurnInfo(info));
  platform::clock::UseSystemSource();
}

TEST_F(CPlayerStateTest, GameVariantReachesEverySeat) {
  Parse(GameState("init", Compact(3, {{12, "-"}})));
  EXPECT_EQ(m_model.GetHoleCardCount(), 0);
  m_model.SetGameVariant(1);
  EXPECT_EQ(m_model.GetHoleCardCount(), 4);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Seat(i).GetGameKind(), 1);
  Parse(GameState("deal", Compact(3)));
  EXPECT_EQ(m_model.GetHoleCardCount(), 2);
  EXPECT_EQ(Seat(2).GetGameVariant(), 0);
}

}  // namespace
}  // namespace tndpokerlib
