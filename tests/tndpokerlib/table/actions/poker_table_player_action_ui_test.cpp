#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/actions/action_panel_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/controls/ibet_slider.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"
#include "tndpokerlib/poker_message_ids.h"

namespace actionstest {
namespace {

using tndpokerlib::testing::Compact;

// The panel over a table whose amounts the formatter writes (for the
// big-blind labels of the presets).
class CActionTurnsTest : public CActionPanelTest {
 protected:
  void SetUp() override {
    CActionPanelTest::SetUp();
    if (HasFatalFailure()) return;
    m_formatter.ConfigureForLanguage("en_US");
    m_container->formatter = &m_formatter;
  }

  std::string QuickBets() {
    std::string text;
    const auto* entry = m_panel->GetCurrentBetUI();
    for (int i = 0; i < 4; ++i) {
      const std::string name = "betQuickButton" + std::to_string(i);
      text += (i > 0 ? " " : "") + std::to_string(entry->GetQuickAmounts()[static_cast<size_t>(i)]) + ":" +
              TextOf(FindUnder(name, "tableBetGroup"));
    }
    return text;
  }

  tndpokerlib::CTndPokerCurrencyFormatter m_formatter{CTndVariant(), nullptr};
};

// One scripted hero turn: the hand's state (the hero is server seat 0 of
// six), the allowed actions, the table and the setup; what the panel shows.
struct STurnCase {
  const char* what;
  std::map<int, std::string> compact;
  const char* allowed;
  bool tournament;
  bool potLimit;
  const char* setup;
  const char* buttons;
  // The call label, the label of the bet or raise amount.
  const char* callLabel;
  const char* betLabel;
  int64_t minimum;
  int64_t maximum;
  const char* quickBets;
};

// Blinds 50/100 (tournament: 5000/10000 in hundredths of a chip); the hero's
// bet sits in position 3.
const std::vector<STurnCase>& TurnCases() {
  static const std::vector<STurnCase> cases = {
      {"pre-flop unraised, the big blind may check or raise",
       {{3, "[100,50,100,100,0,0]"}},
       "[[0],[1],[3,100,9900,[]]]",
       false,
       false,
       "",
       "Check Raise",
       "",
       "$2.00",
       100,
       9900,
       "100:2x 200:3x 300:4x 9900:allIn"},
      {"pre-flop raised: call or re-raise, the fraction presets of the server",
       {{3, "[0,50,100,400,0,0]"}},
       "[[0],[2,400],[3,700,10000,[400,600,800,1000]]]",
       false,
       false,
       "",
       "Fold Call Raise",
       "$4.00",
       "$7.00",
       700,
       10000,
       "600:half 800:threeQuarters 1000:pot 10000:allIn"},
      {"the flop, check or bet: the server's empty presets stand for min, min, min, max",
       {{13, "1"}, {4, "[[600,0]]"}},
       "[[0],[1],[3,100,9900,[]]]",
       false,
       false,
       "",
       "Check Bet",
       "",
       "$1.00",
       100,
       9900,
       "100:half 100:threeQuarters 9900:pot 9900:allIn"},
      {"pot limit: quarter, half, three quarters and the pot",
       {{13, "1"}, {4, "[[600,0]]"}},
       "[[0],[1],[3,100,600,[150,300,450,600]]]",
       false,
       true,
       "",
       "Check Bet",
       "",
       "$1.00",
       100,
       600,
       "150:quarter 300:half 450:threeQuarters 600:pot"},
      {"call or raise after the flop",
       {{13, "2"}, {3, "[0,300,0,0,0,0]"}, {4, "[[700,0]]"}},
       "[[0],[2,300],[3,600,9700,[]]]",
       false,
       false,
       "",
       "Fold Call Raise",
       "$3.00",
       "$6.00",
       600,
       9700,
       "600:half 600:threeQuarters 9700:pot 9700:allIn"},
      {"all in short stack: the raise is the whole stack",
       {{13, "1"}, {2, "[800,1000,1000,1000,1000,1000]"}, {3, "[0,500,0,0,0,0]"}},
       "[[0],[2,500],[3,800,800,[]]]",
       false,
       false,
       "",
       "Fold Call Raise",
       "$5.00",
       "$8.00",
       800,
       800,
       "800:half 800:threeQuarters 800:pot 800:allIn"},
      {"the player's setup, pre-flop unraised at a cash no-limit table",
       {{3, "[0,50,100,0,0,0]"}},
       "[[0],[2,100],[3,200,5000,[]]]",
       false,
       false,
       R"({"cgNL": [[2.5, 3, -2, -3], [0.5, 0.75, 1, -3]]})",
       "Fold Call Raise",
       "$1.00",
       "$2.00",
       200,
       5000,
       "250:2.5BB 300:3BB 350:pot 5000:allIn"},
      {"the setup's fractions once the pot is raised",
       {{3, "[0,50,100,300,0,0]"}},
       "[[0],[2,300],[3,500,5000,[]]]",
       false,
       false,
       R"({"cgNL": [[2.5, 3, -2, -3], [0.5, 0.75, 1, -1]]})",
       "Fold Call Raise",
       "$3.00",
       "$5.00",
       500,
       5000,
       "675:50% 863:75% 1050:100% 500:common.text.minShort"},
      {"a setup list of three values leaves the fallbacks",
       {{3, "[0,50,100,0,0,0]"}},
       "[[0],[2,100],[3,200,5000,[]]]",
       false,
       false,
       R"({"cgNL": [[2.5, 3, -2], [0.5, 0.75, 1, -3]]})",
       "Fold Call Raise",
       "$1.00",
       "$2.00",
       200,
       5000,
       "200:2x 300:3x 400:4x 5000:allIn"},
      {"a tournament's setup is under tour, its presets in whole chips",
       {{3, "[0,5000,10000,0,0,0]"}, {15, "10000"}, {17, "5000"}, {2, "[1000000,1000000,1000000,1000000,0,0]"}},
       "[[0],[2,10000],[3,20000,1000000,[]]]",
       true,
       false,
       R"({"tourNL": [[2.555, 3, -2, -3], [0.5, 0.75, 1, -3]], "cgNL": [[9, 9, 9, 9], [1, 1, 1, 1]]})",
       "Fold Call Raise",
       "$100.00",
       "$200.00",
       20000,
       1000000,
       "25500:2.6BB 30000:3BB 35000:pot 1000000:allIn"},
  };
  return cases;
}

TEST_F(CActionTurnsTest, ScriptedHeroTurnsShowButtonsAmountsRangeAndQuickBets) {
  for (const STurnCase& c : TurnCases()) {
    SCOPED_TRACE(c.what);
    if (c.tournament) m_table.MakeTournament();
    m_table.potLimit = c.potLimit;
    Build(c.setup[0] != 0 ? std::string(R"({"betButtonsSetup": )") + c.setup + "}" : "{}");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Turn(Compact(6, c.compact), c.allowed));
    EXPECT_EQ(Buttons(), c.buttons);
    if (c.callLabel[0] != 0) {
      EXPECT_EQ(TextOf(Find("textButtonTablePlayerActionCallAmount")), c.callLabel);
    }
    const char* label = Shown("buttonTablePlayerActionBet") ? "textButtonTablePlayerActionBetAmount"
                                                            : "textButtonTablePlayerActionRaiseAmount";
    EXPECT_EQ(TextOf(Find(label)), c.betLabel);
    const auto* slider = m_panel->GetCurrentBetUI()->GetSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMin(), c.minimum);
    EXPECT_EQ(slider->GetMax(), c.maximum);
    EXPECT_EQ(slider->GetValue(), c.minimum);
    EXPECT_TRUE(Shown("tableBetGroup"));
    EXPECT_EQ(QuickBets(), c.quickBets);
    EXPECT_EQ(PostedWith(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED).size(), 1u)
        << "the hero's turn is announced";
    // The next case starts on a fresh panel and a fresh table.
    m_stage->RemoveChild(m_root.get());
    m_panel.reset();
    tndpokerlib::CTndPokerTablePlayerActionUIStateBase::ResetSharedSetupForTests();
    m_store.settings.RemoveValue("betButtonsSetup");
    m_table.parameters->cashGameId = 101;
    m_table.parameters->mttTournamentId = 0;
  }
}

TEST_F(CActionTurnsTest, OthersTurnsShowOnlyTheFoldToAnyBetBoxAndAPreSelectedFoldFires) {
  Build();
  ASSERT_TRUE(Turn(Compact(6), "", 3));
  EXPECT_EQ(Buttons(), "");
  EXPECT_TRUE(Shown("checkboxFoldToAnyBet"));
  EXPECT_TRUE(PostedWith(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED).empty());
  // Pre-selected: a click on the box (it toggles itself first) silences the turn alert.
  Find("checkboxFoldToAnyBet")->SetSelected(true);
  EXPECT_EQ(m_panel->OnMessage(Find("checkboxFoldToAnyBet"), 514, CTndVariant()), 0);
  EXPECT_EQ(m_table.turnAlerts.back(), false);
  EXPECT_EQ(PostedWith(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED).size(), 1u);
  // With check allowed the box stays checked (hidden) and the buttons show.
  ASSERT_TRUE(Turn(Compact(6), "[[0],[1],[3,100,900,[]]]"));
  EXPECT_EQ(Buttons(), "Check Bet");
  EXPECT_TRUE(Find("checkboxFoldToAnyBet")->IsSelected());
  EXPECT_FALSE(Shown("checkboxFoldToAnyBet"));
  EXPECT_EQ(m_table.turnAlerts.back(), true);
  // Without check: {"cost": 1} is sent, no button shows, no attention.
  Posted();
  ASSERT_TRUE(Turn(Compact(6, {{3, "[0,0,0,300,0,0]"}}), "[[0],[2,300],[3,600,900,[]]]"));
  const auto folds = PostedWith(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD);
  ASSERT_EQ(folds.size(), 1u);
  EXPECT_EQ(JsonOf(folds[0].data), R"({"cost":1})");
  EXPECT_EQ(Buttons(), "");
  EXPECT_FALSE(Find("checkboxFoldToAnyBet")->IsSelected());
}

// The turn event shows nothing to a hero out of play; a refresh of the turn
// (an amount-display change) builds the buttons, without the attention.
TEST_F(CActionTurnsTest, ASittingOutHeroGetsButtonsOnARefreshButNoAttention) {
  Build();
  ASSERT_TRUE(Turn(Compact(6, {{1, "[4,1,1,1,1,1]"}}), "[[0],[1],[3,100,900,[]]]"));
  EXPECT_EQ(Buttons(), "");
  EXPECT_EQ(m_panel->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED, CTndVariant()),
            -1);
  EXPECT_EQ(Buttons(), "Check Bet");
  EXPECT_TRUE(PostedWith(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED).empty());
}

// A range the slider would refuse (no small blind yet, maximum under the
// minimum) still replaces the last turn's range.
TEST_F(CActionTurnsTest, ARefusableRangeStillReplacesTheLastTurnsRange) {
  Build();
  ASSERT_TRUE(Turn(Compact(6), "[[0],[1],[3,100,900,[]]]"));
  const auto* slider = m_panel->GetCurrentBetUI()->GetSlider();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetMax(), 900);
  ASSERT_TRUE(Turn(Compact(6, {{17, "0"}}), "[[0],[1],[3,500,300,[]]]"));
  EXPECT_EQ(slider->GetMin(), 500);
  EXPECT_EQ(slider->GetMax(), 500);
  EXPECT_EQ(slider->GetValue(), 500);
  EXPECT_EQ(m_panel->GetCurrentBetUI()->GetStep(), 1);
}

// A double click queues its second click before the table has handled the
// first and hidden the buttons: each offered turn is answered once, and the
// next turn may be answered again.
TEST_F(CActionTurnsTest, EachOfferedTurnIsAnsweredOnce) {
  struct SCase {
    const char* button;
    // The bets of the round and what the server allows.
    const char* bets;
    const char* allowed;
    uint32_t action;
  };
  constexpr const char* kUnopened = "[[0],[1],[3,100,900,[]]]";
  constexpr const char* kFacingABet = "[[0],[2,300],[3,600,900,[]]]";
  const SCase cases[] = {
      {"buttonTablePlayerActionCheck", "[0,0,0,0,0,0]", kUnopened, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CHECK},
      {"buttonTablePlayerActionBet", "[0,0,0,0,0,0]", kUnopened, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_BET},
      {"buttonTablePlayerActionCall", "[0,0,0,300,0,0]", kFacingABet, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CALL},
      {"buttonTablePlayerActionRaise", "[0,0,0,300,0,0]", kFacingABet, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_BET},
      {"buttonTablePlayerActionFold", "[0,0,0,300,0,0]", kFacingABet, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD},
  };
  constexpr uint32_t kClick = 514;
  Build();
  ASSERT_FALSE(HasFatalFailure());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string compact = Compact(6, {{3, c.bets}});
    ASSERT_TRUE(Turn(compact, c.allowed));
    Posted();
    ASSERT_TRUE(Shown(c.button));
    EXPECT_EQ(m_panel->OnMessage(Find(c.button), kClick, CTndVariant()), 0);
    EXPECT_EQ(m_panel->OnMessage(Find(c.button), kClick, CTndVariant()), 0);
    EXPECT_EQ(PostedWith(c.action).size(), 1u);
    // The turn offered again, as the server repeats it: answered again.
    ASSERT_TRUE(Turn(compact, c.allowed));
    EXPECT_EQ(m_panel->OnMessage(Find(c.button), kClick, CTndVariant()), 0);
    EXPECT_EQ(PostedWith(c.action).size(), 1u);
  }
}

}  // namespace
}  // namespace actionstest
