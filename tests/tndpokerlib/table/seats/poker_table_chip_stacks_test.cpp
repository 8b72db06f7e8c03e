#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/closing_window_stage.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_main_pot.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_player.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_side_pot.h"

namespace {

using tndpokerlib::CTndPokerTableChipStackMainPot;
using tndpokerlib::CTndPokerTableChipStackPlayer;
using tndpokerlib::CTndPokerTableChipStackRenderer;
using tndpokerlib::CTndPokerTableChipStackSidePot;

// A chip stack's tree as the table definition holds it: the plate (a frame
// layout whose first child holds the label) and the tower renderer.
std::string StackTree(const char* name, const char* holderTag = "{resizeFactor: 1}") {
  return std::string("{type: \"framelayout\", name: \"") + name +
         "\", children: [{type: \"framelayout\", layout_marginLeft: 24, layout_width: 60, layout_height: 20, children: "
         "[{type: "
         "\"text\", font_size: 16, tag: " +
         holderTag + "}]}, {type: \"chipstackrenderer\"}]}";
}

class CChipStacksTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    CTndPokerTableChipStackPlayer::ResetActionColorsForTests();
    tndpokerlib::TndReadChipStackAnimationsConfig(
        seatstest::Def("{chip_stack_move_animation: [{time: 0, x: 0, y: 0}, {time: 100, x: \"target_x\", y: "
                       "\"target_y\"}]}"));
  }
  template <class T>
  std::shared_ptr<T> Stack(const char* name, int32_t x, int32_t y, const char* holderTag = "{resizeFactor: 1}") {
    const auto root = Place<libvint::CDisplayObject>(StackTree(name, holderTag), x, y, 80, 40);
    auto stack = std::make_shared<T>(&m_table);
    EXPECT_TRUE(stack->Create(root, CTndVariant()));
    stack->SetJuggler(&m_juggler);
    if (stack->GetRenderer()) stack->GetRenderer()->SetRandomSeed(3);
    return stack;
  }
  // The stage's layout pass over a stack's tree in its 80 x 40 box.
  static void LayOut(libvint::CDisplayObject& root) {
    root.Measure(widgettest::Exactly(80), widgettest::Exactly(40));
    root.Layout(0, 0, 80, 40);
  }
  // What the table does with a 109214: the pot of its index adds the value.
  void Deliver(const std::vector<std::shared_ptr<tndpokerlib::CTndPokerTableChipStackPotBase>>& pots) {
    for (const SPosted& message : Posted()) {
      if (message.id != tndpokerlib::VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED) continue;
      CTndVariant* index = nullptr;
      CTndVariant* value = nullptr;
      ASSERT_TRUE(message.data.TryGet("potIndex", &index));
      ASSERT_TRUE(message.data.TryGet("addedValue", &value));
      m_added.push_back({index->ToInt32(), value->ToInt64()});
      pots.at(static_cast<size_t>(index->ToInt32()))->AddAmount(value->ToInt64());
    }
  }

  std::vector<std::pair<int32_t, int64_t>> m_added;
};

TEST_F(CChipStacksTest, RealMoversFillAPotToItsTargetAndNoFurther) {
  const auto main = Stack<CTndPokerTableChipStackMainPot>("tablePot0", 400, 200);
  const auto side = Stack<CTndPokerTableChipStackSidePot>("tablePot1", 500, 200);
  const auto bet = Stack<CTndPokerTableChipStackPlayer>("tablePlayerPos0PotStack", 400, 450);
  bet->SetPotPositions(2,
                       std::make_shared<const std::vector<libvint::SPoint>>(std::vector<libvint::SPoint>{{400, 200}}));
  main->SetTargetAmount(1500);
  side->SetTargetAmount(700);
  bet->SetAmount(1000);
  Posted();
  // Pot 1 has no position: its 700 arrive at once, without a mover.
  EXPECT_EQ(bet->MoveToPots({1000, 700}, {}), 1700);
  Deliver({main, side});
  EXPECT_EQ(m_added, (std::vector<std::pair<int32_t, int64_t>>{{1, 700}}));
  EXPECT_EQ(side->GetAmount(), 700);
  CTndPokerTableChipStackRenderer* mover = bet->GetMover(0);
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->IsPlaying());
  mover->AdvanceTime(150);
  Deliver({main, side});
  EXPECT_EQ(m_added.back(), (std::pair<int32_t, int64_t>{0, 1000}));
  EXPECT_EQ(main->GetAmount(), 1000);
  // A second bet of 1000 passes the target: the pot stops at 1500.
  bet->SetAmount(1000);
  bet->MoveToPots({1000}, {});
  bet->GetMover(0)->AdvanceTime(150);
  Deliver({main, side});
  EXPECT_EQ(main->GetAmount(), 1500);
  EXPECT_EQ(main->GetLabel()->GetText(), "$15.00");
  EXPECT_TRUE(main->GetRenderer()->IsVisible());
  // Saturating, never wrapping.
  main->SetTargetAmount(std::numeric_limits<int64_t>::max());
  main->AddAmount(std::numeric_limits<int64_t>::max());
  main->AddAmount(std::numeric_limits<int64_t>::max());
  main->AddAmount(-5);
  EXPECT_EQ(main->GetAmount(), std::numeric_limits<int64_t>::max());
  main->SetAmount(0);
  EXPECT_FALSE(main->GetPlate()->IsVisible()) << "an empty pot has no label";
}

// The table sets every pot's amount at each refresh, 0 for the pots the
// hand has not opened: a stack that never had an amount shows no empty plate.
TEST_F(CChipStacksTest, AStackWithoutAnAmountShowsNoPlateFromTheStart) {
  const auto main = Stack<CTndPokerTableChipStackMainPot>("tablePot0", 400, 200);
  const auto side = Stack<CTndPokerTableChipStackSidePot>("tablePot1", 500, 200);
  const auto bet = Stack<CTndPokerTableChipStackPlayer>("tablePlayerPos0PotStack", 400, 450);
  for (const auto& stack : std::vector<std::shared_ptr<tndpokerlib::CTndPokerTableChipStackBase>>{main, side, bet}) {
    ASSERT_NE(stack->GetPlate(), nullptr);
    EXPECT_FALSE(stack->GetPlate()->IsVisible()) << stack->GetRootObject()->GetName().c_str() << " as made";
    stack->SetAmount(0);
    EXPECT_FALSE(stack->GetPlate()->IsVisible()) << stack->GetRootObject()->GetName().c_str() << " given 0";
    stack->SetAmount(300);
    EXPECT_TRUE(stack->GetPlate()->IsVisible()) << stack->GetRootObject()->GetName().c_str() << " given 300";
  }
}

TEST_F(CChipStacksTest, WithoutChipAnimationsNothingMovesAndWinningsLandAtOnce) {
  m_table.SetSetting("chipMovementAnimations", false);
  const auto main = Stack<CTndPokerTableChipStackMainPot>("tablePot0", 400, 200);
  const auto bet = Stack<CTndPokerTableChipStackPlayer>("tablePlayerPos0PotStack", 400, 450);
  bet->SetPotPositions(2,
                       std::make_shared<const std::vector<libvint::SPoint>>(std::vector<libvint::SPoint>{{400, 200}}));
  main->SetTargetAmount(900);
  bet->SetAmount(900);
  Posted();
  EXPECT_EQ(bet->MoveToPots({900}, {0, 0}), 900);
  EXPECT_EQ(bet->GetRootObject()->GetNumChildren(), 2) << "no mover made";
  Deliver({main});
  EXPECT_EQ(main->GetAmount(), 900) << "the contribution reached the pot at once";
  bet->SetAmount(0);
  bet->MoveToPots({}, {300, 450});
  EXPECT_EQ(bet->AwardPots(), 750);
  EXPECT_EQ(bet->GetAmount(), 750) << "the winnings at once";
  EXPECT_EQ(bet->AwardPots(), 0) << "winnings are awarded once";
  // "No animation" builds the tower at once (chips at their resting place).
  m_table.SetSetting("chipMovementAnimations", true);
  bet->SetNoAnimation(true);
  bet->SetAmount(37);
  const auto& chips = bet->GetRenderer()->GetChipImages();
  ASSERT_GE(chips.size(), 4u);
  EXPECT_EQ(chips[3]->GetY(), -21);
}

TEST_F(CChipStacksTest, SeatStackCases) {
  struct SCase {
    const char* name;
    const char* seat;
    const char* common;
    bool colored;
    int32_t action;
    float scale;
    int32_t plateX;
    float anchorX;
    uint32_t color;
    uint16_t font;
    uint32_t towerLimit;
  };
  const SCase cases[] = {
      {"right side, plain colour", "{chips_pos: [300, 350], chips_label_side: \"right\"}",
       "{chips_label_distance: 30, action_colors: {\"2\": 4278255360, \"3\": \"x\"}}", false, 2, 1.0f, 30, 0.0f,
       0xFF333333u, 16, 19},
      {"left side", "{chips_pos: [\"310\", 350], chips_label_side: \"left\", chipsTowerHeightLimit: 25}",
       "{chips_label_distance: 30}", false, 2, 1.0f, -30, 1.0f, 0xFF333333u, 16, 19},
      {"coloured by the last action", "{\"6\": {chips_pos: [300, 350], chipsTowerHeightLimit: 4}}",
       "{chips_label_distance: 30}", true, 2, 1.0f, 30, 0.0f, 0xFF00FF00u, 16, 4},
      {"a later map does not replace the first; no number reads as absent", "{chips_pos: [300, 350]}",
       "{action_colors: {\"3\": 4278190335}}", true, 3, 1.0f, 24, 0.0f, 0xFF333333u, 16, 19},
      {"an action without a colour", "{chips_pos: [300, 350], chipsTowerHeightLimit: 0}", "{}", true, 5, 1.0f, 24, 0.0f,
       0xFF333333u, 16, 19},
      {"drawn at half size the label grows by half", "{chips_pos: [300, 350]}", "{}", false, 1, 0.5f, 24, 0.0f,
       0xFF333333u, 24, 19},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_table.SetSetting("coloredBetAmountsLabels", c.colored);
    const auto bet = Stack<CTndPokerTableChipStackPlayer>("tablePlayerPos2PotStack", 0, 0);
    const CTndVariant seat = seatstest::Def(c.seat);
    const CTndVariant common = seatstest::Def(c.common);
    bet->LoadSeatConfig({&seat, &seat}, {&common, &common}, 6);
    bet->SetAmount(250);
    bet->SetActionColor(c.action);
    bet->SetScaleFactor(c.scale);
    EXPECT_EQ(bet->GetRootObject() ? bet->GetPosition().x : -1, c.seat[13] == '"' ? 310 : 300);
    EXPECT_EQ(bet->GetPlate()->GetX(), c.plateX);
    EXPECT_FLOAT_EQ(bet->GetPlate()->GetAnchor().x, c.anchorX);
    EXPECT_EQ(bet->GetPlateColor(), c.color);
    EXPECT_EQ(bet->GetLabel()->GetFontSize(), c.font);
    EXPECT_EQ(bet->GetTowerHeightLimit(), c.towerLimit);
    EXPECT_EQ(bet->GetLabel()->GetText(), "$2.50");
    bet->SetAmount(-40);
    EXPECT_FALSE(bet->GetPlate()->IsVisible()) << "no label below 1";
  }
}

// A label the plate's designed width does not hold, a long amount in a font
// grown for a small table, widens the plate so that the whole label shows in
// its box (filling the plate, as the table's definition has it) through the
// next layout pass: whether the font grows over a plate laid out with its
// amount, or the first amount comes after the font grew, while the plate,
// hidden since it was made, was never laid out.
TEST_F(CChipStacksTest, ThePlateWidensToALabelItsDesignedWidthDoesNotHold) {
  ASSERT_NO_FATAL_FAILURE(LoadFontAndPictures({}));
  const char* const label =
      "{resizeFactor: 1}, font: \"DejaVuSans\", layout_width: \"match_parent\", layout_height: \"match_parent\", "
      "layout_marginLeft: 8";
  struct SCase {
    const char* name;
    bool amountFirst;
  };
  const SCase cases[] = {{"the font grows over the amount's plate", true},
                         {"the first amount after the font grew", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(
        Creator().CreateFromDefinition(seatstest::Def(StackTree("tablePlayerPos2PotStack", label))));
    ASSERT_NE(root, nullptr);
    m_stage->AddChild(root);
    const auto bet = std::make_shared<CTndPokerTableChipStackPlayer>(&m_table);
    ASSERT_TRUE(bet->Create(root, CTndVariant()));
    bet->SetJuggler(&m_juggler);
    if (c.amountFirst) {
      bet->SetAmount(123456789);
      LayOut(*root);
      bet->SetScaleFactor(0.5f);
    } else {
      bet->SetScaleFactor(0.5f);
      bet->SetAmount(123456789);
    }
    LayOut(*root);
    libvint::CTextField* text = bet->GetLabel();
    ASSERT_NE(text, nullptr);
    libvint::STextMeasureRequest request;
    request.width = 4096;
    request.height = 4096;
    ASSERT_TRUE(text->MeasureText(text->GetText(), request));
    const int32_t needed = text->GetX() + request.bounds.right - request.bounds.left;
    ASSERT_GT(needed, 60) << "the label outgrows the designed plate";
    libvint::CDisplayObject* plate = bet->GetPlate();
    EXPECT_GE(plate->GetWidth(), needed);
    ASSERT_NE(plate->GetLayoutParams(), nullptr);
    EXPECT_GE(plate->GetLayoutParams()->m_layoutWidth, needed) << "the layout pass keeps it";
    EXPECT_FALSE(text->IsTextNotFit()) << "the label's box holds " << text->GetText().c_str();
  }
}

// A table released after its window closed: the window destroyed the stage
// and its juggler while a bet's label popped on it. What the stack does
// afterwards, and its end, touch neither (under AddressSanitizer, no use
// after free).
TEST_F(CChipStacksTest, AStackThatOutlivesItsWindowLeavesItsStageAndJugglerAlone) {
  tabletest::CClosingWindowStage window;
  libvint::CStage* table = window.Open(800, 600);
  ASSERT_NE(table, nullptr);
  table->AddChild(Creator().CreateFromDefinition(seatstest::Def(StackTree("tablePlayerPos0PotStack"))));
  auto bet = std::make_shared<CTndPokerTableChipStackPlayer>(&m_table);
  ASSERT_TRUE(bet->Create(table->FindObjectByNameShared("tablePlayerPos0PotStack"), CTndVariant()));
  // The stack uses the window's own juggler.
  bet->Show(true);
  bet->SetAmount(1000);
  window.Close();
  EXPECT_FALSE(bet->Show(false)) << "no stage to hide the stack on";
  bet->SetAmount(2000);
  EXPECT_EQ(bet->GetMover(0), nullptr);
  bet.reset();
}

}  // namespace
