#include "tndpokerlib/tablecore/poker_data_table_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tests/tndpokerlib/table/table_test_support.h"

namespace tndpokerlib {
namespace {

using testing::Body;
using testing::CEventCounter;
using testing::CLogCapture;
using testing::Compact;
using testing::CTableMessageSource;
using testing::FirstTag;
using testing::GameState;

using TCards = std::vector<TTndString<char>>;

class CDataTableStateTest : public ::testing::Test {
 protected:
  bool Parse(const std::string& body) {
    const CTndObject message = m_source.Classify(body);
    EXPECT_FALSE(FirstTag(message).empty()) << "the classifier dropped " << body;
    return m_model.ParseMessage(message, FirstTag(message));
  }
  CTndPokerTableDataPlayerState& Seat(uint32_t index) { return *m_model.GetPlayerState(index); }

  CTableMessageSource m_source;
  CTndPokerDataTableState m_model;
};

TEST_F(CDataTableStateTest, ActFlagsComeFromTheBetsOnTheTable) {
  const struct {
    const char* bets;
    bool raise;
    bool callAmount;
  } cases[] = {
      // The acting seat 2 bet 500 and the table holds 800: a raise.
      {"[100,200,500,0,0,0]", true, true},
      // The table holds exactly the amount: a bet, no raise.
      {"[0,0,500,0,0,0]", false, true},
      // Another seat's bet equals the amount, the acting seat's does not.
      {"[0,0,300,500,0,0]", true, false},
  };
  for (const auto& c : cases) {
    CTndPokerDataTableState model;
    const CTndObject message = m_source.Classify(GameState("act", Compact(6, {{3, c.bets}}), "\"d\":[2,3,500]", 2));
    ASSERT_TRUE(model.ParseMessage(message, "act")) << c.bets;
    const CTndPokerTableTagAct* act = model.GetTagData()->GetAct();
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->GetKind(), 3);
    EXPECT_EQ(act->GetAmount(), 500);
    EXPECT_EQ(act->IsRaise(), c.raise) << c.bets;
    EXPECT_EQ(act->IsCallAmount(), c.callAmount) << c.bets;
    // Local 0 is the hero's server seat 2: the acting seat.
    EXPECT_TRUE(act->IsHero());
    EXPECT_EQ(model.GetPlayerState(0)->GetLastRecord(), model.GetTagData());
  }
}

TEST_F(CDataTableStateTest, OnlyTheHerosTurnKeepsTheAllowedActions) {
  platform::clock::UseSourceForTests([] { return int64_t{5'000'000'000}; });
  platform::clock::UseWallSourceForTests([] { return int64_t{1'800'000'000}; });
  const std::string allowed = "[[0],[1],[3,200,9900,[]]]";
  ASSERT_TRUE(Parse(GameState("pturn", Compact(6), "\"d\":[3,15,1," + allowed + "]", 2)));
  const CTndPokerTableTagPturn* other = m_model.GetTagData()->GetPturn();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetSeat(), 3);
  EXPECT_TRUE(other->GetAllowedActions().empty());
  EXPECT_EQ(other->GetExtra(), 1);
  EXPECT_EQ(other->GetServerDeadline(), 1'800'000'015);
  EXPECT_EQ(other->GetLocalDeadline(), 20'000'000'000);

  ASSERT_TRUE(Parse(GameState("pturn", Compact(6), "\"d\":[2,15,0," + allowed + "]", 2)));
  EXPECT_EQ(m_model.GetTagData()->GetPturn()->GetAllowedActions().size(), 3u);
  // An absurd time to act is cut to a day, so that the deadlines stay sound.
  ASSERT_TRUE(Parse(GameState("pturn", Compact(6), "\"d\":[2,9000000000,0]", 2)));
  EXPECT_EQ(m_model.GetTagData()->GetPturn()->GetSeconds(), CTndPokerTableTagPturn::kMaxSeconds);
  platform::clock::UseSystemSource();
  platform::clock::UseSystemWallSource();
}

TEST_F(CDataTableStateTest, EventDataRecordsByTagAndLength) {
  // tupdate: five entries fill 0, 14, 1, 2, 16; a sixth adds 18.
  for (const bool withBackground : {false, true}) {
    const std::string d = std::string("[\"a|b\",[1,2],[1,1],[500,600],[0,0]") + (withBackground ? ",9]" : "]");
    ASSERT_TRUE(Parse(Body("tupdate", "\"instance\":\"inst\",\"d\":" + d)));
    const CTndPokerTableTagTupdate* update = m_model.GetTagData()->GetTupdate();
    ASSERT_NE(update, nullptr);
    std::vector<uint64_t> positions;
    for (const auto& [position, value] : update->GetPositions()) positions.push_back(position);
    EXPECT_EQ(positions,
              withBackground ? std::vector<uint64_t>({0, 1, 2, 14, 16, 18}) : std::vector<uint64_t>({0, 1, 2, 14, 16}));
    EXPECT_EQ(m_model.GetBackgroundId(), withBackground ? 9 : 0);
  }
  // finished: four entries move chips but make no finished record; seven fill both lists.
  ASSERT_TRUE(Parse(GameState("finished", Compact(2), "\"d\":[[700,0],[1],[[[1,700]]],[[300,400]]]")));
  EXPECT_EQ(m_model.GetTagData()->GetFinished(), nullptr);
  EXPECT_EQ(m_model.GetTagData()->GetChipMoves().size(), 1u);
  EXPECT_EQ(Seat(1).GetChipMoves(), std::vector<int64_t>({400}));
  ASSERT_TRUE(Parse(GameState("finished", Compact(2),
                              "\"d\":[[700,0],[1],[[[1,700]]],[[0,0]],[0,0],[[1,\"Pair\"]],[[1,\"qcqd\"]]],"
                              "\"rabbithunt\":{\"river\":[\"2c\"]}")));
  const CTndPokerTableTagFinishedWinner* finished = m_model.GetTagData()->GetFinished();
  ASSERT_NE(finished, nullptr);
  EXPECT_EQ(finished->GetSeatTexts().size(), 1u);
  EXPECT_EQ(finished->GetShownCards().size(), 1u);
  EXPECT_TRUE(finished->HasRabbitHunt());
  EXPECT_EQ(Seat(1).GetFinishedText(), "Pair");
  EXPECT_EQ(Seat(1).GetWinningCards(), "qcqd");
  EXPECT_TRUE(Seat(1).HasWinningCards());
  EXPECT_EQ(Seat(1).GetPotWins(), std::vector<int64_t>({700}));
  EXPECT_TRUE(Seat(0).GetFinishedText().empty());
  // Street messages carry their step and delay, with defaults when absent.
  ASSERT_TRUE(Parse(GameState("flop", Compact(2), "\"d\":[[[50,50]],2,700]")));
  EXPECT_EQ(m_model.GetTagData()->GetStreetStep(), 2);
  EXPECT_EQ(m_model.GetTagData()->GetStreetDelay(), 700);
  ASSERT_TRUE(Parse(GameState("turn", Compact(2), "\"d\":[[]]")));
  EXPECT_EQ(m_model.GetTagData()->GetStreetStep(), -1);
  EXPECT_EQ(m_model.GetTagData()->GetStreetDelay(), 1000);
  // No "d": no record, and the previous one is gone.
  ASSERT_TRUE(Parse(GameState("deal", Compact(2))));
  EXPECT_EQ(m_model.GetTagData(), nullptr);
}

TEST_F(CDataTableStateTest, CompactStateReadsOfTextsAndNumbers) {
  // An odd board keeps its last character as a piece.
  ASSERT_TRUE(Parse(GameState("flop", Compact(6, {{7, "\"7c8d9\""}}))));
  EXPECT_EQ(m_model.GetBoardCards(), TCards({"7c", "8d", "9"}));
  // A dealer sent as text is no number for the table, but the seats still compare it.
  ASSERT_TRUE(Parse(GameState("init", Compact(6, {{8, "1"}}))));
  EXPECT_EQ(m_model.GetDealerIndex(), 1);
  const CTndObject textual =
      m_source.Classify(Body("deal", "\"hid\":\"12\",\"p\":[\"inst\",0,0],\"c\":" + Compact(6, {{8, "\"3\""}})));
  ASSERT_TRUE(m_model.ParseMessage(textual, "deal"));
  EXPECT_EQ(m_model.GetDealerIndex(), 1);
  EXPECT_TRUE(Seat(3).IsDealer());
  EXPECT_FALSE(Seat(1).IsDealer());
  EXPECT_EQ(m_model.GetHandId(), 12u);
  // Position 17 missing: the small blind stays; the big blind follows.
  ASSERT_TRUE(Parse(GameState("deal", Compact(6, {{15, "400"}, {17, "-"}}))));
  EXPECT_EQ(m_model.GetSmallBlind(), 50);
  EXPECT_EQ(m_model.GetBigBlind(), 400);
  // Doubles are numbers for the table too.
  ASSERT_TRUE(Parse(GameState("deal", Compact(6, {{13, "2.0"}, {15, "300.0"}}))));
  EXPECT_EQ(m_model.GetStreet(), 2);
  EXPECT_EQ(m_model.GetBigBlind(), 300);
  // A pot's value is the amount of its [amount, rake] entry.
  ASSERT_TRUE(Parse(GameState("flop", Compact(6, {{4, "[[300,12],[80,0]]"}}))));
  EXPECT_EQ(m_model.GetPotAmount(0), 300);
  EXPECT_EQ(m_model.GetPotAmount(1), 80);
  EXPECT_EQ(m_model.GetPotAmount(2), 0);
}

TEST_F(CDataTableStateTest, SeatsRotateAroundTheHero) {
  ASSERT_TRUE(Parse(GameState("init", Compact(6, {{8, "1"}}), "", 4)));
  EXPECT_EQ(Seat(0).GetServerSeat(), 4);
  EXPECT_EQ(Seat(0).GetName(), "s4");
  EXPECT_TRUE(Seat(0).IsHero());
  EXPECT_EQ(Seat(2).GetServerSeat(), 0);
  EXPECT_FALSE(Seat(2).IsHero());
  EXPECT_EQ(m_model.GetDealerIndex(), 3);
  EXPECT_EQ(m_model.GetHeroPlayerState(), &Seat(0));
  EXPECT_EQ(m_model.GetHeroIdentity(), "inst");
}

TEST_F(CDataTableStateTest, EquityFlagsTheLeadersByRoundedValue) {
  ASSERT_TRUE(Parse(GameState("showcards", Compact(3, {{13, "1"}}), "\"aie\":[40.4,59.6,null]")));
  ASSERT_NE(Seat(1).GetStreetRecord(1), nullptr);
  EXPECT_EQ(Seat(1).GetStreetRecord(1)->flag, 1);
  EXPECT_FLOAT_EQ(Seat(1).GetStreetRecord(1)->value, 59.6f);
  EXPECT_EQ(Seat(0).GetStreetRecord(1)->flag, 2);
  EXPECT_EQ(Seat(2).GetStreetRecord(1), nullptr);
  EXPECT_FALSE(Seat(2).HasEquity());
  // 59.5 rounds to 60 like 60.4: two leaders. Street 4 is filed under 3, and 5 asks for the latest.
  ASSERT_TRUE(Parse(GameState("finished", Compact(3, {{13, "4"}}), "\"aie\":[59.5,60.4,0]")));
  EXPECT_EQ(Seat(0).GetStreetRecord(3)->flag, 1);
  EXPECT_EQ(Seat(1).GetStreetRecord(3)->flag, 1);
  EXPECT_EQ(Seat(2).GetStreetRecord(3)->flag, 2);
  EXPECT_EQ(Seat(0).GetStreetRecord(5), Seat(0).GetStreetRecord(3));
}

TEST_F(CDataTableStateTest, SeatObjectsOutliveAShrinkingTable) {
  ASSERT_TRUE(Parse(GameState("init", Compact(9))));
  ASSERT_TRUE(Parse(GameState("blinds", Compact(9), "\"d\":[[[0,0,0,0,0,0,0,5,5]],7,8]")));
  EXPECT_EQ(Seat(7).GetChipMoves(), std::vector<int64_t>({5}));
  // Nine seats to six: nine objects stay, six are parsed, and the three others
  // show nothing of this message although their old server seats are named in it.
  ASSERT_TRUE(Parse(GameState("blinds", Compact(6), "\"d\":[[[1,1,1,1,1,1,1,1,1]],7,8]")));
  EXPECT_EQ(m_model.GetPlayerStateCount(), 9u);
  EXPECT_EQ(m_model.GetSeatCount(), 6u);
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(Seat(i).GetChipMoves().size(), i < 6 ? 1u : 0u) << i;
    EXPECT_EQ(Seat(i).GetServerSeat(), static_cast<int32_t>(i)) << i;
  }
}

TEST_F(CDataTableStateTest, NewOccupantAndNewHandRotateTheSeatHistory) {
  ASSERT_TRUE(Parse(GameState("init", Compact(2, {{13, "0"}}))));
  ASSERT_TRUE(Parse(GameState("act", Compact(2, {{5, "\"ahkd|\""}}), "\"d\":[1,2,100]")));
  EXPECT_EQ(Seat(0).GetLastKnownCards(), TCards({"ah", "kd"}));
  EXPECT_EQ(Seat(1).GetStreetLists().size(), 1u);
  EXPECT_EQ(Seat(1).GetStreetLists()[0].size(), 1u);
  // Street 0 to 3 in one message: one more list, not three.
  ASSERT_TRUE(Parse(GameState("river", Compact(2, {{13, "3"}}))));
  EXPECT_EQ(Seat(1).GetStreetLists().size(), 2u);
  // A new hand moves cards and lists into the previous hand.
  ASSERT_TRUE(Parse(Body("init", "\"hid\":78,\"p\":[\"inst\",0,0],\"c\":" + Compact(2))));
  EXPECT_EQ(Seat(0).GetPreviousHandCards(), TCards({"ah", "kd"}));
  EXPECT_TRUE(Seat(0).GetLastKnownCards().empty());
  EXPECT_EQ(Seat(1).GetPreviousStreetLists().size(), 2u);
  EXPECT_EQ(Seat(1).GetStreetLists().size(), 1u);
  // Someone else sits down at server seat 1 during the hand: its history goes.
  ASSERT_TRUE(Parse(Body("act", "\"hid\":78,\"p\":[\"inst\",0,0],\"d\":[1,1,0],\"c\":" +
                                    Compact(2, {{0, "\"s0|zed\""}, {5, "\"|qcqd\""}}))));
  ASSERT_TRUE(
      Parse(Body("act", "\"hid\":78,\"p\":[\"inst\",0,0],\"d\":[0,1,0],\"c\":" + Compact(2, {{0, "\"s0|yan\""}}))));
  EXPECT_EQ(Seat(1).GetName(), "yan");
  EXPECT_TRUE(Seat(1).GetLastKnownCards().empty());
  EXPECT_TRUE(Seat(1).GetPreviousStreetLists().empty());
  EXPECT_EQ(Seat(1).GetStreetLists().size(), 1u);
  EXPECT_TRUE(Seat(1).GetStreetLists()[0].empty());
}

TEST_F(CDataTableStateTest, FirstEmptyBoardAndNewHandRaiseCardsChange) {
  CEventCounter events;
  events.Listen(m_model, CTndPokerDataTableState::kCardsChangeEvent);
  events.Listen(m_model, CTndPokerDataTableState::kBackgroundChangedEvent);
  ASSERT_TRUE(Parse(GameState("init", Compact(6))));
  m_model.RaiseChangeEvents();
  EXPECT_EQ(events.Count(CTndPokerDataTableState::kCardsChangeEvent), 1);
  ASSERT_TRUE(Parse(GameState("blinds", Compact(6))));
  m_model.RaiseChangeEvents();
  EXPECT_EQ(events.Count(CTndPokerDataTableState::kCardsChangeEvent), 1);
  // A table update empties board and pots but leaves dealer, blinds and street.
  ASSERT_TRUE(Parse(GameState("flop", Compact(6, {{4, "[[300,0]]"}, {7, "\"7c8d9h\""}, {8, "2"}, {13, "1"}}))));
  m_model.RaiseChangeEvents();
  EXPECT_EQ(events.Count(CTndPokerDataTableState::kCardsChangeEvent), 2);
  ASSERT_TRUE(Parse(Body("tupdate", R"("instance":"inst","d":["s0|s1|s2|s3|s4|s5",[1,1,1,1,1,1],[1,1,1,1,1,1],)"
                                    R"([1,2,3,4,5,6],[0,0,0,0,0,0],4])")));
  EXPECT_TRUE(m_model.GetBoardCards().empty());
  EXPECT_FALSE(m_model.HasPots());
  EXPECT_EQ(m_model.GetDealerIndex(), 2);
  EXPECT_EQ(m_model.GetStreet(), 1);
  EXPECT_EQ(m_model.GetBigBlind(), 100);
  m_model.RaiseChangeEvents();
  EXPECT_EQ(events.Count(CTndPokerDataTableState::kCardsChangeEvent), 3);
  EXPECT_EQ(events.Count(CTndPokerDataTableState::kBackgroundChangedEvent), 1);
}

TEST_F(CDataTableStateTest, TableUpdateWithoutPrivateDataKeepsTheRotation) {
  ASSERT_TRUE(Parse(GameState("init", Compact(6, {{8, "1"}}), "", 4)));
  ASSERT_TRUE(Parse(Body("tupdate",
                         "\"instance\":\"inst\",\"d\":[\"s0|s1|s2|s3|s4|s5\",[1,1,1,1,1,1],"
                         "[1,1,1,1,1,1],[9,9,9,9,9,9],[0,0,0,0,0,0]]")));
  EXPECT_EQ(Seat(0).GetServerSeat(), 4);
  EXPECT_EQ(Seat(0).GetName(), "s4");
  EXPECT_TRUE(Seat(0).IsHero());
  EXPECT_FALSE(Seat(2).IsHero());
  EXPECT_EQ(m_model.GetHeroSeat(), 4);
}

TEST_F(CDataTableStateTest, DealerAndHeroSeatsOutsideTheTable) {
  const struct {
    const char* hero;
    const char* dealer;
    int32_t heroSeat;
    int32_t dealerIndex;
    int32_t localZeroServerSeat;
  } cases[] = {
      {"5", "0", 5, 1, 5},       // offset above count + c8 stays in range
      {"2", "-1", 2, -1, 2},     // a replay without a button
      {"2", "6", 2, -1, 2},      // a button past the seats
      {"6", "3", -1, 3, 0},      // a hero past the seats is no hero
      {"-1", "3", -1, 3, 0},     // no hero: no rotation
      {"-4", "3", -1, 3, 0},     // negative: no rotation either
      {"\"2\"", "3", -1, 3, 0},  // a text is no seat
  };
  for (const auto& c : cases) {
    CTndPokerDataTableState model;
    const std::string body = Body("pturn", std::string("\"hid\":1,\"p\":[\"i\",") + c.hero +
                                               ",0],\"d\":[0,10,0,[[0]]],\"c\":" + Compact(6, {{8, c.dealer}}));
    ASSERT_TRUE(model.ParseMessage(m_source.Classify(body), "pturn")) << body;
    EXPECT_EQ(model.GetHeroSeat(), c.heroSeat) << body;
    EXPECT_EQ(model.GetDealerIndex(), c.dealerIndex) << body;
    EXPECT_EQ(model.GetPlayerState(0)->GetServerSeat(), c.localZeroServerSeat) << body;
    bool anyHero = false;
    for (uint32_t i = 0; i < 6; ++i) anyHero = anyHero || model.GetPlayerState(i)->IsHero();
    EXPECT_EQ(anyHero, c.heroSeat >= 0) << body;
    // Without a hero, nobody's turn shows the hero's allowed actions.
    if (c.heroSeat < 0) {
      EXPECT_TRUE(model.GetTagData()->GetPturn()->GetAllowedActions().empty()) << body;
      EXPECT_EQ(model.GetHeroPlayerState(), nullptr) << body;
    }
  }
}

TEST_F(CDataTableStateTest, KeptDealerNeverPointsPastTheSeats) {
  ASSERT_TRUE(Parse(GameState("init", Compact(6, {{8, "4"}}))));
  EXPECT_EQ(m_model.GetDealerIndex(), 4);
  // The table update keeps the button, unless the table shrank below it.
  ASSERT_TRUE(
      Parse(Body("tupdate", R"("instance":"inst","d":["a|b|c|d|e|f",[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[0]])")));
  EXPECT_EQ(m_model.GetDealerIndex(), 4);
  ASSERT_TRUE(Parse(Body("tupdate", R"("instance":"inst","d":["a|b|c",[1,1,1],[1,1,1],[1,1,1],[0]])")));
  EXPECT_EQ(m_model.GetDealerIndex(), -1);
}

TEST_F(CDataTableStateTest, ResetHandStateForgetsTheBoard) {
  ASSERT_TRUE(Parse(GameState("flop", Compact(6, {{7, "\"7c8d9h\""}}))));
  m_model.ResetHandState();
  EXPECT_TRUE(m_model.GetBoardText().empty());
  EXPECT_TRUE(m_model.GetBoardCards().empty());
  EXPECT_EQ(m_model.GetHandId(), 0u);
  EXPECT_EQ(m_model.GetDealerIndex(), -1);
  EXPECT_EQ(m_model.GetHeroPlayerState(), nullptr);
  // The next board without cards is no stale board.
  ASSERT_TRUE(Parse(GameState("init", Compact(6))));
  EXPECT_TRUE(m_model.GetBoardCards().empty());
}

TEST_F(CDataTableStateTest, ServerCountsAndIndexesAreBounded) {
  CLogCapture log;
  EXPECT_EQ(m_model.GetPlayerState(10), nullptr);
  EXPECT_NE(m_model.GetPlayerState(9), nullptr);
  CTndPokerDataTableState model;
  const std::string twelve = "[1,1,1,1,1,1,1,1,1,1,1,1]";
  ASSERT_TRUE(model.ParseMessage(
      m_source.Classify(GameState("init", Compact(6, {{1, twelve}, {7, "\"2c3c4c5c6c7c8c\""}}), "", 0)), "init"));
  EXPECT_EQ(model.GetSeatCount(), CTndPokerDataTableState::kMaxSeats);
  EXPECT_EQ(model.GetPlayerStateCount(), CTndPokerDataTableState::kMaxSeats);
  EXPECT_EQ(model.GetBoardCards().size(), 5u);
  EXPECT_EQ(log.CountContaining("cut to 5 cards"), 1);
  const CTndObject hero = m_source.Classify(Body(
      "deal", "\"hid\":77,\"p\":[\"inst\",0,0,\"ahkdqcjs2d\",\"High\"],\"c\":" + Compact(2, {{5, "\"ahkdqcjs2d|\""}})));
  ASSERT_TRUE(m_model.ParseMessage(hero, "deal"));
  EXPECT_EQ(Seat(0).GetCurrentCards().size(), 4u);
  EXPECT_EQ(Seat(0).GetHandDescription(), "High");
  // Seat numbers from the server that name no seat land nowhere.
  for (const char* body : {R"("d":[50,2,100])", R"("d":[-1,2,100])", R"("d":[[[1,2]],40,-3])",
                           R"("d":[[700,0],[],[[[99,700],[-1,5],[1]]],[[1,2]],[0,0],[[99,"x"]],[[99,"ahah"]]])"}) {
    const std::string tag = std::string(body).find("[[700") != std::string::npos      ? "finished"
                            : std::string(body).find("[[[1,2]]") != std::string::npos ? "blinds"
                                                                                      : "act";
    ASSERT_TRUE(Parse(GameState(tag, Compact(2), body)));
    for (uint32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(Seat(i).GetLastRecord(), nullptr) << body;
      EXPECT_TRUE(Seat(i).GetWinningCards().empty()) << body;
      for (const int64_t won : Seat(i).GetPotWins()) EXPECT_EQ(won, 0) << body;
    }
  }
}

TEST_F(CDataTableStateTest, ShortDataReadsAsAbsentAndIsLoggedOncePerTable) {
  CLogCapture log;
  ASSERT_TRUE(Parse(GameState("act", Compact(6), "\"d\":[2]")));
  const CTndPokerTableTagAct* act = m_model.GetTagData()->GetAct();
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->GetSeat(), 2);
  EXPECT_EQ(act->GetKind(), 1);
  EXPECT_EQ(act->GetAmount(), 0);
  ASSERT_TRUE(Parse(GameState("act", Compact(6), "\"d\":[]")));
  EXPECT_EQ(m_model.GetTagData()->GetAct(), nullptr);
  ASSERT_TRUE(Parse(GameState("pturn", Compact(6), "\"d\":[1]")));
  EXPECT_EQ(m_model.GetTagData()->GetPturn()->GetSeconds(), 0);
  ASSERT_TRUE(Parse(GameState("act", Compact(6, {{12, "-"}}), "\"d\":[2,2]")));
  ASSERT_TRUE(Parse(GameState("act", Compact(6, {{12, "-"}}), "\"d\":[3]")));
  EXPECT_EQ(log.CountContaining("Short \"act\""), 1);
  EXPECT_EQ(log.CountContaining("Short \"pturn\""), 1);
  EXPECT_EQ(log.CountContaining("Short \"c\""), 1);
  // A second table logs again.
  CTndPokerDataTableState other;
  ASSERT_TRUE(other.ParseMessage(m_source.Classify(GameState("act", Compact(6), "\"d\":[2]")), "act"));
  EXPECT_EQ(log.CountContaining("Short \"act\""), 2);
}

// A member of another type than the table reads counts as absent, and each
// such member is logged once per table however many messages carry it.
TEST_F(CDataTableStateTest, MembersOfTheWrongTypeReadAsAbsentAndAreLoggedOncePerTable) {
  CLogCapture log;
  ASSERT_TRUE(Parse(GameState("act", Compact(6), "\"d\":[2]")));
  const uint32_t seats = m_model.GetSeatCount();
  const struct {
    const char* member;
    std::string body;
  } cases[] = {
      {"c[13]", GameState("act", Compact(6, {{13, "\"river\""}}), "\"d\":[2]")},
      {"c[1]", GameState("act", Compact(6, {{1, "7"}}), "\"d\":[2]")},
      {"c[7]", GameState("act", Compact(6, {{7, "[1]"}}), "\"d\":[2]")},
      {"d", GameState("act", Compact(6), "\"d\":{\"seat\":2}")},
      {"c", Body("act", R"("c":"6 seats","d":[2])")},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.member);
    const std::string line = std::string("\"") + entry.member + "\" is not ";
    for (int round = 0; round < 3; ++round) Parse(entry.body);
    EXPECT_EQ(log.CountContaining(line), 1);
  }
  ASSERT_TRUE(Parse(GameState("act", Compact(6, {{8, "null"}}), "\"d\":[2]")));
  EXPECT_EQ(m_model.GetStreet(), 0) << "a street that is no number changes nothing";
  EXPECT_EQ(m_model.GetSeatCount(), seats);
  EXPECT_EQ(log.CountContaining("is not "), 5) << "a null member is absent, not wrong";
  CTndPokerDataTableState other;
  ASSERT_TRUE(other.ParseMessage(m_source.Classify(GameState("act", Compact(6, {{13, "\"x\""}}), "\"d\":[2]")), "act"));
  EXPECT_EQ(log.CountContaining("\"c[13]\" is not a number"), 2) << "a second table logs again";
}

TEST_F(CDataTableStateTest, MessagesWithoutTableStateChangeOnlyHeroAndRecord) {
  CEventCounter events;
  events.Listen(m_model, CTndPokerDataTableState::kPlayerTurnEvent);
  const CTndObject noPayLoad = m_source.Classify(R"({"tags":["act"]})");
  EXPECT_FALSE(m_model.ParseMessage(noPayLoad, "act"));
  EXPECT_FALSE(Parse(Body("act", R"("p":["inst",3,2],"d":[3,1,0])")));
  EXPECT_EQ(m_model.GetHeroSeat(), 3);
  EXPECT_TRUE(m_model.GetHeroFlag());
  ASSERT_NE(m_model.GetTagData(), nullptr);
  EXPECT_EQ(m_model.GetPlayerStateCount(), 0u);
  EXPECT_EQ(events.Count(CTndPokerDataTableState::kPlayerTurnEvent), 0);
}

}  // namespace
}  // namespace tndpokerlib
