#include "tndpokerlib/media/poker_card_deck.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/display/3d_scene_display_object.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"

namespace {

using tndpokerlib::CTndPokerCardDeck;

constexpr uint32_t kFlopDealt = 50003;
constexpr uint32_t kTurnDealt = 50004;
constexpr uint32_t kRiverDealt = 50005;

// The board's deck in a 3D scene over the stage, its pile at the left and
// five board places in a row at y 300; the deal tweens run on a juggler the
// test advances (the test window runs no frames).
class CPokerCardDeckTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    m_scene = Place<libvint::C3DSceneDisplayObject>("{type: \"scene3d\"}", 0, 0, 800, 600);
    m_deck->SetJuggler(&m_juggler);
    ASSERT_TRUE(m_deck->Create(m_scene, controlstest::Def("{pile_position: [100, 300, 0], board_positions: [[250, "
                                                          "300], [330, 300], [410, 300], [490, 300], [570, 300]]}")));
    m_deck->SetStepMessage(CTndPokerCardDeck::kStepFlop, kFlopDealt);
    m_deck->SetStepMessage(CTndPokerCardDeck::kStepTurn, kTurnDealt);
    m_deck->SetStepMessage(CTndPokerCardDeck::kStepRiver, kRiverDealt);
  }
  void TearDown() override {
    m_deck.reset();
    controlstest::CControlsTest::TearDown();
  }
  std::vector<uint32_t> Steps() {
    std::vector<uint32_t> steps;
    for (uint32_t id : PostedIds()) {
      if (id == kFlopDealt || id == kTurnDealt || id == kRiverDealt) steps.push_back(id);
    }
    return steps;
  }

  std::shared_ptr<libvint::C3DSceneDisplayObject> m_scene;
  std::shared_ptr<CTndPokerCardDeck> m_deck = std::make_shared<CTndPokerCardDeck>();
  libvint::CJuggler m_juggler;
};

TEST_F(CPokerCardDeckTest, DealsFlopTurnAndRiverInOrderQueueingTheLaterDeals) {
  ASSERT_EQ(m_deck->GetCards().size(), 5u);
  m_deck->DealFlop({"as", "kd", "7c"}, "", true, 300);
  m_deck->DealTurn("2h", "", true, 300);
  m_deck->DealRiver("qs", "", false, 0);
  EXPECT_TRUE(m_deck->IsDealing());
  m_juggler.AdvanceTime(150);
  EXPECT_FALSE(m_deck->IsFlopOnTable()) << "still moving";
  EXPECT_EQ(m_deck->GetBoardCardCount(), 0);
  m_juggler.AdvanceTime(200);
  EXPECT_TRUE(m_deck->IsFlopOnTable());
  EXPECT_FALSE(m_deck->IsTurnOnTable()) << "the turn waited for the flop and moves now";
  m_juggler.AdvanceTime(400);
  EXPECT_TRUE(m_deck->IsTurnOnTable());
  EXPECT_TRUE(m_deck->IsRiverOnTable()) << "the river, queued behind, dealt at once";
  EXPECT_FALSE(m_deck->IsDealing());
  EXPECT_EQ(m_deck->GetBoardCardCount(), 5);
  EXPECT_EQ(Steps(), (std::vector<uint32_t>{kFlopDealt, kTurnDealt, kRiverDealt}));

  const auto frame = Frame();
  Keep(frame, "card_deck_board.png");
  for (int32_t x : {250, 330, 410, 490, 570}) {
    const SPixel corner = PixelAt(frame, x + 25, 300 - 38);
    EXPECT_TRUE(corner.r > 240 && corner.g > 240) << "a face up at " << x;
  }
  const SPixel pile = PixelAt(frame, 100, 300);
  EXPECT_TRUE(IsBlack(pile)) << "the pile is dealt out";

  m_deck->HighlightCards("as7c");
  EXPECT_TRUE(m_deck->GetCards()[0]->IsHighlighted());
  EXPECT_FALSE(m_deck->GetCards()[1]->IsHighlighted());
  EXPECT_TRUE(m_deck->GetCards()[2]->IsHighlighted());
  m_deck->ClearHighlights();
  EXPECT_FALSE(m_deck->GetCards()[0]->IsHighlighted());
  m_deck->TakeBackRiver();
  EXPECT_EQ(m_deck->GetBoardCardCount(), 4);
  m_deck->ResetDeal();
  EXPECT_EQ(m_deck->GetBoardCardCount(), 0);
  EXPECT_TRUE(m_deck->GetCards()[0]->GetFaceId().empty());
  const SPixel back = PixelAt(Frame(), 100, 300);
  EXPECT_GT(back.r, back.g + 40) << "the cards are back on the face-down pile";
}

TEST_F(CPokerCardDeckTest, DealsAtOnceWithoutAnimationsAndRefusesAShortFlop) {
  m_deck->SetAnimationsEnabled(false);
  m_deck->DealFlop({"as", "kd"}, "", true, 300);
  EXPECT_EQ(m_deck->GetBoardCardCount(), 0) << "a flop is three cards";
  m_deck->DealFlop({"as", "kd", "7c"}, "", true, 300);
  EXPECT_TRUE(m_deck->IsFlopOnTable());
  EXPECT_EQ(m_deck->GetCards()[1]->GetX(), 330);
  EXPECT_EQ(Steps(), (std::vector<uint32_t>{kFlopDealt}));
}

}  // namespace
