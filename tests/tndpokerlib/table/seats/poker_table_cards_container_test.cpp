#include "tndpokerlib/table/seats/poker_table_cards_container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/3d_scene_display_object.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/table/seats/poker_card_deck.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTableCardsContainer;
using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;

// A street message of a 6-seat hand with the board text, its situation
// number and time ("d" elements 1 and 2) when `situation` is 0 or more.
std::string Street(const char* tag, const char* board, int situation = -1, int timeMs = 0) {
  const std::string compact = Compact(6, {{7, std::string("\"") + board + "\""}});
  if (situation < 0) return GameState(tag, compact, "\"d\":[[]]");
  return GameState(tag, compact, "\"d\":[[]," + std::to_string(situation) + "," + std::to_string(timeMs) + "]");
}

// The board on a scene of the test stage: the deck's record named by the
// scene's tag, one layout per seat count in the tag, a clear animation.
class CCardsContainerTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_scene = Place<libvint::C3DSceneDisplayObject>(
        "{type: \"scene3d\", name: \"tableCardsScene\", tag: {configurationId: \"tableCardDeck\", "
        "\"6\": {padding: [6, 0, 0, 0]}, \"9\": {padding: [9, 0, 0, 0]}}}",
        0, 0, 800, 600);
    m_definitions = seatstest::Def(
        "{tableCardDeck: {pile_position: [100, 300, 0], board_positions: [[250, 300], [330, 300], [410, 300], "
        "[490, 300], [570, 300]], board_animations: {rabbitHuntAppear: {appear: true, rabbit: true}}, "
        "clear_table_cards: {time: 200}}}");
    m_board = std::make_shared<CTndPokerTableCardsContainer>(&m_table);
    ASSERT_TRUE(m_board->Create(m_scene, m_definitions));
    m_board->GetDeck()->SetJuggler(&m_juggler);
    m_stage->AddChild(m_scene);
    Posted();
  }
  void TearDown() override {
    m_board.reset();
    seatstest::CSeatViewsTest::TearDown();
  }
  std::vector<TTndString<char>> Faces() const {
    std::vector<TTndString<char>> faces;
    for (int32_t k = 0; k < 5; ++k) {
      const CTndPokerPlayingCard3D* card = m_board->GetDeck()->GetBoardCard(k);
      if (card->GetRotationX() == 180.0f) faces.push_back(card->GetFaceId());
    }
    return faces;
  }
  std::vector<uint32_t> Streets() {
    return PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT,
                     tndpokerlib::VRM_TNDPOKERLIB_TABLE_RIVER_DEALT});
  }

  std::shared_ptr<libvint::C3DSceneDisplayObject> m_scene;
  CTndVariant m_definitions;
  std::shared_ptr<CTndPokerTableCardsContainer> m_board;
};

using TFaces = std::vector<TTndString<char>>;

TEST_F(CCardsContainerTest, ScriptedStreetsDealWithTheirSituationAndAnnounceEachStreetOnce) {
  EXPECT_FALSE(m_board->Create(m_scene, m_definitions)) << "one deck only";
  ASSERT_TRUE(m_board->IsShown()) << "the scene is visible";
  // A flop with a situation number: animated over the record's time.
  ASSERT_TRUE(m_table.Apply(Street("flop", "7c8d9h", 2, 700)));
  m_juggler.AdvanceTime(350);
  EXPECT_FALSE(m_board->IsFlopDealt()) << "still moving";
  EXPECT_TRUE(Streets().empty());
  m_juggler.AdvanceTime(400);
  EXPECT_TRUE(m_board->IsFlopDealt());
  EXPECT_EQ(Faces(), (TFaces{"7c", "8d", "9h"}));
  // A turn without one: put down at once.
  ASSERT_TRUE(m_table.Apply(Street("turn", "7c8d9hqs")));
  EXPECT_TRUE(m_board->IsTurnDealt());
  // The river animated again.
  ASSERT_TRUE(m_table.Apply(Street("river", "7c8d9hqs2d", 0, 300)));
  EXPECT_FALSE(m_board->IsRiverDealt());
  m_juggler.AdvanceTime(310);
  EXPECT_TRUE(m_board->IsRiverDealt());
  EXPECT_EQ(Faces(), (TFaces{"7c", "8d", "9h", "qs", "2d"}));
  // Shown again: the same board re-applied, nothing announced twice.
  ASSERT_TRUE(m_board->Show(false));
  ASSERT_TRUE(m_board->Show(true));
  EXPECT_EQ(Faces(), (TFaces{"7c", "8d", "9h", "qs", "2d"}));
  EXPECT_EQ(Streets(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT,
                                              tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT,
                                              tndpokerlib::VRM_TNDPOKERLIB_TABLE_RIVER_DEALT}));
  // The next hand's empty board: the cards go home with the clear animation.
  ASSERT_TRUE(m_table.Apply(GameState("init", Compact(6, {{7, "\"\""}}))));
  EXPECT_EQ(m_board->GetDeck()->GetBoardCardCount(), 0);
  EXPECT_TRUE(m_board->GetDeck()->IsDealing()) << "clearing";
  m_juggler.AdvanceTime(210);
  EXPECT_FALSE(m_board->GetDeck()->IsDealing());
  EXPECT_TRUE(Faces().empty());
  EXPECT_TRUE(Streets().empty());
}

// The table closed while its model still takes messages: the window
// destroys the stage, and a flop that arrives later deals nothing on it.
TEST_F(CCardsContainerTest, AStreetAfterTheStageIsDestroyedDealsNothing) {
  auto table = std::make_shared<libvint::CStage>(Window(0).Get());
  table->SetSize(800, 600);
  auto scene = std::dynamic_pointer_cast<libvint::C3DSceneDisplayObject>(Creator().CreateFromDefinition(
      seatstest::Def("{type: \"scene3d\", name: \"tableCardsScene\", tag: {configurationId: \"tableCardDeck\"}}")));
  ASSERT_TRUE(scene);
  table->AddChild(scene);
  auto board = std::make_shared<CTndPokerTableCardsContainer>(&m_table);
  ASSERT_TRUE(board->Create(scene, m_definitions));
  board->GetDeck()->SetJuggler(&m_juggler);
  ASSERT_TRUE(board->IsShown());
  table.reset();
  ASSERT_TRUE(m_table.Apply(Street("flop", "7c8d9h")));
  board->OnRabbitHuntTimeOver();
  m_juggler.AdvanceTime(1000);
  EXPECT_TRUE(m_board->IsFlopDealt()) << "the living table's board";
  EXPECT_FALSE(board->IsFlopDealt()) << "nothing dealt on a destroyed stage";
  board.reset();
}

TEST_F(CCardsContainerTest, JoiningAtTheRiverPutsTheEarlierStreetsDownAtOnce) {
  ASSERT_TRUE(m_table.Apply(Street("river", "7c8d9hqs2d", 4, 500)));
  EXPECT_TRUE(m_board->IsFlopDealt());
  EXPECT_TRUE(m_board->IsTurnDealt());
  EXPECT_FALSE(m_board->IsRiverDealt());
  m_juggler.AdvanceTime(510);
  EXPECT_TRUE(m_board->IsRiverDealt());
  EXPECT_EQ(Streets(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT,
                                              tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT,
                                              tndpokerlib::VRM_TNDPOKERLIB_TABLE_RIVER_DEALT}));
}

TEST_F(CCardsContainerTest, AReplayGoingBackTakesTheRiverAndTurnBack) {
  m_table.replayer = true;
  ASSERT_TRUE(m_table.Apply(Street("river", "7c8d9hqs2d", 1, 200)));
  m_juggler.AdvanceTime(310);
  ASSERT_EQ(m_board->GetDeck()->GetBoardCardCount(), 5);
  Streets();
  ASSERT_TRUE(m_table.Apply(Street("flop", "7c8d9h", 1, 200)));
  EXPECT_EQ(m_board->GetDeck()->GetBoardCardCount(), 3);
  EXPECT_EQ(Faces(), (TFaces{"7c", "8d", "9h"}));
  EXPECT_FALSE(m_board->GetDeck()->IsDealing()) << "going back is never animated";
  EXPECT_TRUE(Streets().empty()) << "the flop was already there";
}

TEST_F(CCardsContainerTest, AnimationsOffAndSkippedDealAtOnce) {
  m_table.SetSetting("cardMovementAnimations", false);
  EXPECT_EQ(m_board->OnMessage(m_scene.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED, CTndVariant()), -1);
  ASSERT_TRUE(m_table.Apply(Street("flop", "7c8d9h", 2, 700)));
  EXPECT_TRUE(m_board->IsFlopDealt()) << "the setting reached the deck through 109206";
  EXPECT_EQ(Streets(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT}));
  // An empty board with an empty table resets at once.
  ASSERT_TRUE(m_table.Apply(GameState("init", Compact(6, {{7, "\"\""}}))));
  EXPECT_FALSE(m_board->GetDeck()->IsDealing());
  EXPECT_EQ(m_board->GetDeck()->GetBoardCardCount(), 0);
}

TEST_F(CCardsContainerTest, RabbitHuntCardsPerStreetLeaveWhenTheirTimeIsOver) {
  ASSERT_TRUE(m_table.Apply(Street("flop", "7c8d9h")));
  m_board->ShowRabbitHuntCards(2, {"qs"}, "rabbitHuntAppear");
  m_board->ShowRabbitHuntCards(3, {"2d"}, "rabbitHuntAppear");
  m_board->ShowRabbitHuntCards(3, {"2d", "3d"}, "rabbitHuntAppear");
  m_juggler.AdvanceTime(350);
  m_juggler.AdvanceTime(350);
  EXPECT_TRUE(m_board->IsRiverDealt());
  EXPECT_TRUE(m_board->GetDeck()->GetBoardCard(3)->IsRabbitShown());
  EXPECT_FALSE(m_board->GetDeck()->GetBoardCard(0)->IsRabbitShown()) << "the real flop";
  EXPECT_EQ(Streets(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT,
                                              tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT,
                                              tndpokerlib::VRM_TNDPOKERLIB_TABLE_RIVER_DEALT}));
  m_board->OnRabbitHuntTimeOver();
  EXPECT_EQ(Faces(), (TFaces{"7c", "8d", "9h"}));
  EXPECT_FALSE(m_board->GetDeck()->GetBoardCard(3)->IsRabbitShown());
}

TEST_F(CCardsContainerTest, TheSeatCountLoadsItsSceneLayout) {
  m_board->SetPlayerCount(6);
  EXPECT_EQ(m_scene->GetPaddingLeft(), 6);
  m_board->SetPlayerCount(9);
  EXPECT_EQ(m_scene->GetPaddingLeft(), 9);
  m_board->SetPlayerCount(2);
  EXPECT_EQ(m_scene->GetPaddingLeft(), 9) << "no layout for 2 seats";
  m_board->AttachOrientation(2);
  EXPECT_EQ(m_scene->GetPaddingLeft(), 9);
}

}  // namespace
