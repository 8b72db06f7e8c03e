#include "tndpokerlib/table/seats/poker_card_deck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/tree_lock.h"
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

// A game lets its deck go on its own thread while the window's render thread
// lays the scene out under the tree's lock: the deck takes its cards out of
// the scene under that lock, never from under the layout's walk. (The
// fixture's stage stays locked by the test thread: this scene has none.)
TEST_F(CPokerCardDeckTest, ADeckLetGoWhileAnotherThreadLaysTheSceneOutLeavesItWhole) {
  auto scene = std::dynamic_pointer_cast<libvint::C3DSceneDisplayObject>(
      Creator().CreateFromDefinition(controlstest::Def("{type: \"scene3d\"}")));
  ASSERT_TRUE(scene);
  std::atomic<bool> stop = false;
  std::atomic<int> layouts = 0;
  std::thread render([&] {
    while (!stop) {
      {
        const libvint::CTreeLock lock(*scene);
        scene->Layout(0, 0, 800, 600);
      }
      ++layouts;
      std::this_thread::yield();
    }
  });
  for (int deck = 0; deck < 2000; ++deck) {
    auto dealt = std::make_shared<CTndPokerCardDeck>();
    dealt->SetPileDepth(64);
    ASSERT_TRUE(dealt->Create(scene, controlstest::Def("{pile_position: [100, 300, 0]}")));
  }
  stop = true;
  render.join();
  EXPECT_GT(layouts, 0);
  EXPECT_EQ(scene->GetNumChildren(), 0) << "every deck took its cards back";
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

namespace {

constexpr uint32_t kHoleCard = 50001;
constexpr uint32_t kHoleCardsDealt = 50002;

// The promotion game's deck: nine cards, two seats of two hole cards first,
// the board after them; board variants by situation name.
class CHoleCardDeckTest : public CPokerCardDeckTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    m_scene = Place<libvint::C3DSceneDisplayObject>("{type: \"scene3d\", tag: {configurationId: \"promoDeck\"}}", 0, 0,
                                                    800, 600);
    m_deck->SetJuggler(&m_juggler);
    m_deck->SetCardCount(9);
    m_deck->SetSeatCount(2);
    m_deck->SetCardsPerSeat(2);
    ASSERT_TRUE(m_deck->Create(
        m_scene, controlstest::Def("{promoDeck: {pile_position: [100, 300, 0], preflop_card_delay: 50, deal_time: 100, "
                                   "seat_positions: {\"0\": [300, 500, 0], \"1\": [300, 100, 0]}, "
                                   "seat_card_offset: [60, 0, 0], board_positions: [[250, 300], [330, 300], [410, "
                                   "300], [490, 300], [570, 300]], board_animations: {rabbitHuntAppear: {appear: "
                                   "true, rabbit: true, transition: \"linear\"}, situation2: {card_delay: 40}}}}")));
    m_deck->SetStepMessage(CTndPokerCardDeck::kStepHoleCard, kHoleCard);
    m_deck->SetStepMessage(CTndPokerCardDeck::kStepHoleCardsDealt, kHoleCardsDealt);
    m_deck->SetStepMessage(CTndPokerCardDeck::kStepFlop, kFlopDealt);
    m_deck->SetStepMessage(CTndPokerCardDeck::kStepRiver, kRiverDealt);
  }
  // The seats of the hole-card steps posted since the last call, then -1 for step 2.
  std::vector<int32_t> HoleSteps() {
    constexpr uint32_t kEnd = 60000;
    m_stage->PostMessage(kEnd, CTndVariant());
    std::vector<int32_t> seats;
    for (const auto& message : Window(0).TakeUntil(kEnd, m_baseline)) {
      CTndVariant* seat = nullptr;
      if (message.id == kHoleCard) seats.push_back(message.data.TryGet("idxPlayer", &seat) ? seat->ToInt32() : -99);
      if (message.id == kHoleCardsDealt) seats.push_back(-1);
    }
    return seats;
  }
};

TEST_F(CHoleCardDeckTest, HoleCardsGoToTheSeatsInTurnOneAfterAnother) {
  ASSERT_EQ(m_deck->GetCards().size(), 9u);
  EXPECT_EQ(m_deck->GetHoleCardCount(), 4);
  EXPECT_FALSE(m_deck->DealHoleCards({"as", "kd"}, {}, true)) << "no seat ids";
  EXPECT_FALSE(m_deck->DealHoleCards({"as", "kd", "qh", "js", "2c"}, {"0", "1"}, true)) << "more than the hole cards";
  ASSERT_TRUE(m_deck->DealHoleCards({"as", "unknown", "kd", "unknown"}, {"0", "1"}, true));
  EXPECT_FALSE(m_deck->DealHoleCards({"as", "kd"}, {"0"}, true)) << "refused while a deal runs";
  // The flop asked now waits for the hole cards.
  m_deck->DealFlop({"7c", "8d", "9h"}, "", false, 0);
  m_juggler.AdvanceTime(110);
  EXPECT_EQ(HoleSteps(), (std::vector<int32_t>{0})) << "the first card landed; the second starts 50 ms later";
  m_juggler.AdvanceTime(100);
  EXPECT_EQ(HoleSteps(), (std::vector<int32_t>{1, 0}));
  EXPECT_FALSE(m_deck->IsFlopOnTable());
  m_juggler.AdvanceTime(100);
  EXPECT_EQ(HoleSteps(), (std::vector<int32_t>{1, -1}));
  EXPECT_TRUE(m_deck->IsFlopOnTable()) << "the queued flop, at once";
  const auto& cards = m_deck->GetCards();
  EXPECT_EQ(cards[0]->GetPosition(), (libvint::SPoint{300, 500}));
  EXPECT_EQ(cards[2]->GetPosition(), (libvint::SPoint{360, 500})) << "the seat's second card";
  EXPECT_EQ(cards[3]->GetPosition(), (libvint::SPoint{360, 100}));
  EXPECT_EQ(cards[2]->GetFaceId(), "kd");
  EXPECT_FLOAT_EQ(cards[2]->GetRotationX(), 180.0f);
  EXPECT_TRUE(cards[1]->GetFaceId().empty()) << "an unknown card stays face down";
  EXPECT_FLOAT_EQ(cards[1]->GetRotationX(), 0.0f);
  EXPECT_EQ(cards[4]->GetFaceId(), "7c") << "the board follows the hole cards in the pile";
  EXPECT_EQ(m_deck->GetBoardCard(0), cards[4].get());

  // Not animated: every card lands at once, each step still posted.
  m_deck->ResetDeal();
  m_deck->SetAnimatedDeal(false);
  ASSERT_TRUE(m_deck->DealHoleCards({"2c", "3c"}, {"1"}, true));
  EXPECT_EQ(HoleSteps(), (std::vector<int32_t>{1, 1, -1}));
  EXPECT_FALSE(m_deck->IsDealing());
}

TEST_F(CHoleCardDeckTest, TheTableDealMessageResetsTheDeckWhileHandled) {
  m_deck->SetAnimationsEnabled(false);
  m_deck->DealFlop({"7c", "8d", "9h"}, "", true, 0);
  EXPECT_EQ(m_deck->OnMessage(nullptr, 4096, CTndVariant()), 1);
  EXPECT_EQ(m_deck->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_DEAL, CTndVariant()), 0);
  EXPECT_EQ(m_deck->GetBoardCardCount(), 0);
  m_deck->DealFlop({"7c", "8d", "9h"}, "", true, 0);
  m_deck->SetHandleTableDealMessage(false);
  EXPECT_EQ(m_deck->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_DEAL, CTndVariant()), 1);
  EXPECT_EQ(m_deck->GetBoardCardCount(), 3);
}

TEST_F(CHoleCardDeckTest, TheSituationNameSelectsTheBoardVariant) {
  // The rabbit-hunt variant turns the card over in its place, marked.
  m_deck->DealRiver("2c", "rabbitHuntAppear", true, 100);
  CTndPokerPlayingCard3D* river = m_deck->GetBoardCard(4);
  EXPECT_EQ(river->GetPosition(), (libvint::SPoint{570, 300})) << "in place from the start";
  m_juggler.AdvanceTime(50);
  EXPECT_GT(river->GetRotationX(), 10.0f);
  EXPECT_LT(river->GetRotationX(), 170.0f);
  m_juggler.AdvanceTime(60);
  EXPECT_TRUE(m_deck->IsRiverOnTable());
  EXPECT_TRUE(river->IsRabbitShown()) << "the deck's rabbit mark";
  // "situation2": the flop's cards leave 40 ms apart; an unknown name takes the default.
  m_deck->DealFlop({"7c", "8d", "9h"}, "situation2", true, 100);
  m_juggler.AdvanceTime(100);
  EXPECT_EQ(m_deck->GetBoardCard(0)->GetPosition(), (libvint::SPoint{250, 300}));
  EXPECT_NE(m_deck->GetBoardCard(2)->GetPosition(), (libvint::SPoint{410, 300})) << "the third starts 80 ms late";
  m_juggler.AdvanceTime(90);
  EXPECT_TRUE(m_deck->IsFlopOnTable());
  EXPECT_EQ(Steps(), (std::vector<uint32_t>{kRiverDealt, kFlopDealt}));
  // Clearing with an animation configured takes the cards home, then the pile is full again.
  m_deck->ClearTableCards(true);
  EXPECT_EQ(m_deck->GetBoardCardCount(), 0) << "no clear animation configured: at once";
  EXPECT_FALSE(m_deck->IsDealing());
}

}  // namespace
