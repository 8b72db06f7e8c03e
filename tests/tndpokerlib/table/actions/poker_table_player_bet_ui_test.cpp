#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/display/tree_lock.h"
#include "libvint/widgets/edit_box.h"
#include "tests/tndpokerlib/table/actions/action_panel_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_table_player_bet_ui_with_calc.h"
#include "tndpokerlib/table/actions/poker_table_player_enter_bet_calculator_view.h"

namespace actionstest {
namespace {

using tndpokerlib::CTndPokerTablePlayerBetUI;
using tndpokerlib::CTndPokerTablePlayerEnterBetCalculatorView;

constexpr uint32_t kReturn = 2307;

class CBetEntryTest : public CActionPanelTest {
 protected:
  CTndPokerTablePlayerBetUI& Entry() { return *m_panel->GetCurrentBetUI(); }
  libvint::CEditBox& EditBox() { return *Entry().GetEditBox(); }
  // The player types the text: the box has the focus and says its text changed.
  void Type(const std::string& text) {
    EditBox().SetFocused(true);
    EditBox().SetText(text);
    Entry().OnEditTextChanged(nullptr);
  }
  // The table as a case wants it; the range of the turn.
  void Prepare(bool tournament, bool inBigBlinds, int64_t bigBlind, bool cents) {
    m_table.parameters->cashGameId = tournament ? 0 : 101;
    m_table.parameters->mttTournamentId = tournament ? 9 : 0;
    m_table.inBigBlinds = inBigBlinds;
    m_table.bigBlindForDisplay = bigBlind;
    m_table.SetSetting("playInCents", cents);
  }
};

struct STypedCase {
  const char* what;
  bool tournament;
  bool inBigBlinds;
  int64_t bigBlind;
  bool cents;
  int64_t minimum;
  int64_t maximum;
  int64_t roundBet;
  const char* text;
  int64_t value;
  // The typed amount lay within the range: Return bets it.
  bool applied;
};

const std::vector<STypedCase>& TypedCases() {
  static const std::vector<STypedCase> cases = {
      {"a decimal comma at a cash table", false, false, 0, false, 100, 100000, 0, "12,5", 1250, true},
      {"the round bet counts in the text", false, false, 0, false, 100, 100000, 200, "12,5", 1050, true},
      {"1.000 BB in big-blind display", false, true, 10, false, 20, 100000, 0, "1.000 BB", 10000, true},
      {"2.5 big blinds at a cash table with big blind 10", false, true, 10, false, 20, 1000, 0, "2.5", 25, true},
      {"2.5 big blinds at a tournament with display big blind 200", true, true, 200, false, 20000, 10000000, 0, "2.5",
       50000, true},
      {"whole cents with playInCents", false, false, 0, true, 100, 5000, 50, "250", 200, true},
      {"above the maximum: clamped, not sent", false, false, 0, false, 100, 2000, 0, "50", 2000, false},
      {"below the minimum: clamped, not sent", false, false, 0, false, 100, 2000, 0, "0.5", 100, false},
      {"below the minimum in big-blind display counts as the minimum", false, true, 10, false, 20, 1000, 0, "1", 20,
       true},
      {"an empty text", false, false, 0, false, 100, 2000, 0, "", 100, false},
      {"no number", false, false, 0, false, 100, 2000, 0, "many", 100, false},
      {"a tournament amount in whole chips", true, false, 0, false, 10000, 500000, 0, "123.45", 12300, true},
  };
  return cases;
}

TEST_F(CBetEntryTest, TypedAmountsAndReturnSendOnlyInRangeAmounts) {
  Build();
  for (const STypedCase& c : TypedCases()) {
    SCOPED_TRACE(c.what);
    Prepare(c.tournament, c.inBigBlinds, c.bigBlind, c.cents);
    Entry().Show(true);
    Entry().SetRange(c.minimum, c.maximum, c.roundBet, 1);
    Posted();
    Type(c.text);
    EXPECT_TRUE(Entry().WasEdited());
    EXPECT_EQ(Entry().GetValue(), c.value);
    EXPECT_EQ(m_panel->OnMessage(&EditBox(), kReturn, CTndVariant()), 0);
    const auto bets = PostedWith(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_BET);
    ASSERT_EQ(bets.size(), c.applied ? 1u : 0u);
    if (c.applied) {
      EXPECT_EQ(bets[0].data.ToInt64(), c.value);
    } else {
      EXPECT_EQ(EditBox().GetText(), m_table.FormatAmount(c.value + c.roundBet, 6, 1)) << "the box shows the range";
    }
    EditBox().SetFocused(false);
    Entry().Dismiss();
  }
}

TEST_F(CBetEntryTest, TypedAmountsIgnoreAGermanNumericLocale) {
  CTempDir folder;
  if (!SetCommaLocale(folder)) {
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "the system has no de_DE locale and cannot make one";
  }
  Build();
  for (const STypedCase& c : TypedCases()) {
    SCOPED_TRACE(c.what);
    Prepare(c.tournament, c.inBigBlinds, c.bigBlind, c.cents);
    Entry().Show(true);
    Entry().SetRange(c.minimum, c.maximum, c.roundBet, 1);
    Type(c.text);
    EXPECT_EQ(Entry().GetValue(), c.value);
    EXPECT_EQ(Entry().ApplyTypedAmount(), c.applied);
    EditBox().SetFocused(false);
    Entry().Dismiss();
  }
  std::setlocale(LC_NUMERIC, "C");
}

TEST_F(CBetEntryTest, ButtonsWheelAndQuickBetsMoveTheValueWithinTheRange) {
  Build();
  Entry().Show(true);
  Entry().SetRange(100, 1000, 0, 50);
  const auto press = [&](const char* name) { return m_panel->OnMessage(FindUnder(name, "tableBetGroup"), 513, {}); };
  EXPECT_EQ(press("betButtonPlus"), 0);
  EXPECT_EQ(Entry().GetValue(), 150);
  EXPECT_EQ(press("betButtonMinus"), 0);
  EXPECT_EQ(press("betButtonMinus"), 0);
  EXPECT_EQ(Entry().GetValue(), 100) << "not below the minimum";
  CTndVariant wheel;
  wheel.SetKey("delta", 3);
  EXPECT_EQ(m_panel->OnMessage(m_root.get(), 522, wheel), -1) << "the wheel is passed on";
  EXPECT_EQ(Entry().GetValue(), 250) << "from anywhere while the entry shows";
  Entry().SetQuickBet(2, 777, "pot");
  EXPECT_EQ(TextOf(FindUnder("betQuickButton2", "tableBetGroup")), "pot");
  EXPECT_EQ(press("betQuickButton2"), 0);
  EXPECT_EQ(Entry().GetValue(), 777);
  EXPECT_EQ(press("betButtonReset"), 0);
  EXPECT_EQ(Entry().GetValue(), 100);
  m_table.MakeTournament();
  Entry().SetQuickBet(1, 777, "half");
  EXPECT_EQ(Entry().GetQuickAmounts()[1], 700) << "whole chips at a tournament";
  Entry().Show(false);
  EXPECT_EQ(press("betButtonPlus"), -1) << "a hidden entry takes nothing";
}

// The table's thread takes the button presses while the render thread lays
// the stage out under its lock: a press moves the amount texts under that
// lock too. (The fixture's stage lock is let go for the render thread.)
TEST_F(CBetEntryTest, PressesOnTheTablesThreadMoveTheAmountUnderTheStagesLock) {
  Build();
  Entry().Show(true);
  Entry().SetRange(100, 100000, 0, 50);
  libvint::CDisplayObject* const plus = FindUnder("betButtonPlus", "tableBetGroup");
  m_stage->Unlock();
  std::atomic<bool> stop = false;
  std::thread render([&] {
    while (!stop) {
      const libvint::CTreeLock lock(*m_stage);
      m_stage->UpdateLayout();
    }
  });
  for (int press = 0; press < 200; ++press) m_panel->OnMessage(plus, 513, {});
  stop = true;
  render.join();
  m_stage->Lock();
  EXPECT_EQ(Entry().GetValue(), 100 + 200 * 50);
}

// A stepped slider steps nothing itself: the buttons and the wheel still
// move the value by the step.
TEST_F(CBetEntryTest, AStepsSliderThatDoesNotMoveIsGivenTheStepByTheEntry) {
  const auto group = Place<libvint::CDisplayObject>(
      R"({type: "framelayout", name: "stepGroup", children: [
           {type: "stepsbetslider2", name: "tableBetSlider", orientation: "horizontal", layout_width: 300,
            layout_height: 40,
            back: {type: "framelayout", layout_width: "match_parent", layout_height: 8},
            fill: {type: "framelayout", layout_width: "match_parent", layout_height: 8},
            thumb: {type: "framelayout", layout_width: 20, layout_height: 20},
            button_decrease: {type: "framelayout", layout_width: 20, layout_height: 20},
            button_increase: {type: "framelayout", layout_width: 20, layout_height: 20}},
           {type: "button", name: "betButtonMinus", layout_width: 40, layout_height: 40},
           {type: "button", name: "betButtonPlus", layout_width: 40, layout_height: 40}]})",
      0, 0, 400, 60);
  CTndPokerTablePlayerBetUI entry(&m_table, nullptr);
  ASSERT_TRUE(entry.Create(group, CTndVariant()));
  ASSERT_NE(entry.GetSlider(), nullptr);
  entry.Show(true);
  entry.SetRange(100, 1000, 0, 50);
  ASSERT_EQ(entry.GetValue(), 100);
  const auto* plus =
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder("betButtonPlus", group.get()));
  EXPECT_EQ(entry.OnMessage(const_cast<libvint::CDisplayObject*>(plus), 513, CTndVariant()), 0);
  EXPECT_EQ(entry.GetValue(), 150);
  CTndVariant wheel;
  wheel.SetKey("delta", -1);
  entry.OnMessage(group.get(), 522, wheel);
  EXPECT_EQ(entry.GetValue(), 100);
}

class CKeypadTest : public CActionPanelTest {
 protected:
  void SetUp() override {
    CActionPanelTest::SetUp();
    if (HasFatalFailure()) return;
    Build("{}", true);
  }
  CTndPokerTablePlayerEnterBetCalculatorView& Keypad() {
    auto* entry = dynamic_cast<tndpokerlib::CTndPokerTablePlayerBetUIWithCalc*>(m_panel->GetCurrentBetUI());
    EXPECT_NE(entry, nullptr) << "the keypad layout is the current one";
    return *entry->GetKeypad();
  }
  // Opens the keypad from the entry with the range.
  void Open(int64_t minimum, int64_t maximum, int64_t step, int64_t roundBet = 0) {
    auto* entry = m_panel->GetCurrentBetUI();
    entry->Show(true);
    entry->SetRange(minimum, maximum, roundBet, step);
    ASSERT_EQ(m_panel->OnMessage(FindUnder("betButtonOpenCalculator", "tableBetGroupCalc"), 514, {}), 0);
    ASSERT_TRUE(Keypad().IsShown());
    // The entry hears the keypad's announcement through the window.
    for (const SPosted& message : Posted()) m_panel->OnMessage(m_root.get(), message.id, message.data);
  }
  int32_t Press(const std::string& key) {
    return m_panel->OnMessage(Find("tabelBetUICalculatorView" + key), 514, CTndVariant());
  }
  std::string State() {
    std::string enabled;
    for (const auto& [key, mark] : {std::pair{"Submit", 'S'}, std::pair{"Delete", 'X'}, std::pair{"BetDecrease", '-'},
                                    std::pair{"BetIncrease", '+'}, std::pair{"Decimal", '.'}}) {
      if (Find(std::string("tabelBetUICalculatorViewButton") + key)->IsEnabled()) enabled += mark;
    }
    return std::string(Keypad().GetEntry().c_str()) + "|" + std::to_string(Keypad().GetAmount()) + "|" + enabled + "|" +
           std::string(
               dynamic_cast<libvint::CTextField*>(Find("tabelBetUICalculatorViewTextBetValue"))->GetText().c_str());
  }
};

struct SKeypadCase {
  const char* what;
  bool inBigBlinds;
  std::vector<std::string> keys;
  // entry|amount|enabled buttons (S submit, X delete, - and +, . the decimal point)|shown text
  const char* state;
};

TEST_F(CKeypadTest, KeysBuildTheEntryAndTheAmount) {
  const std::vector<SKeypadCase> cases = {
      {"1, 2, point, 5 gives 12.5 and 1250",
       false,
       {"ButtonDigit1", "ButtonDigit2", "ButtonDecimal", "ButtonDigit5"},
       "12.5|1250|SX-+|12.5"},
      {"a second point changes nothing", false, {"ButtonDigit1", "ButtonDecimal", "ButtonDecimal"}, "1.|100|SX+|1."},
      {"delete after 12.5 leaves 12.",
       false,
       {"ButtonDigit1", "ButtonDigit2", "ButtonDecimal", "ButtonDigit5", "ButtonDelete"},
       "12.|1200|SX-+|12."},
      {"delete on an empty entry does nothing", false, {"ButtonDelete"}, "|0|+.|"},
      {"decrease from 0 gives the minimum, formatted", false, {"ButtonBetDecrease"}, "$1.00|100|SX+|$1.00"},
      {"increase steps by the step", false, {"ButtonBetDecrease", "ButtonBetIncrease"}, "$1.50|150|SX-+|$1.50"},
      {"big-blind display: the suffix shows and the minimum holds", true, {"ButtonDigit0"}, "0|100|SX+.|0 BB"},
      {"the entry stops at fifteen characters", false, std::vector<std::string>(20, "ButtonDigit9"),
       "999999999999999|99999999999999904|SX-.|999999999999999"},
  };
  for (const SKeypadCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_table.inBigBlinds = c.inBigBlinds;
    Open(100, 100000, 50);
    for (const std::string& key : c.keys) EXPECT_EQ(Press(key), 0) << key;
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(Press("ButtonClose"), 0);
    EXPECT_FALSE(Keypad().IsShown());
    for (const SPosted& message : Posted()) m_panel->OnMessage(m_root.get(), message.id, message.data);
    m_table.inBigBlinds = false;
  }
}

TEST_F(CKeypadTest, SubmitHandsTheAmountToTheEntryAndTheBetButtonsComeBack) {
  Open(100, 100000, 50, 200);
  EXPECT_FALSE(FindUnder("betButtonPlus", "tableBetGroupCalc")->IsVisible()) << "hidden while the keypad shows";
  EXPECT_FALSE(FindUnder("betQuickButton0", "tableBetGroupCalc")->IsVisible());
  EXPECT_FALSE(Find("tabelBetUICalculatorViewButtonSubmit")->IsEnabled()) << "below the minimum";
  Press("ButtonDigit7");
  const auto posted = Posted();
  ASSERT_EQ(Press("ButtonSubmit"), 0);
  const auto after = Posted();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].id, tndpokerlib::VRM_TNDPOKERLIB_BET_CALCULATOR_VALUE_ENTERED);
  EXPECT_EQ(after[0].data.ToInt64(), 700);
  EXPECT_EQ(after[1].id, tndpokerlib::VRM_TNDPOKERLIB_BET_CALCULATOR_HIDDEN);
  for (const SPosted& message : after) m_panel->OnMessage(m_root.get(), message.id, message.data);
  EXPECT_EQ(m_panel->GetCurrentBetUI()->GetValue(), 500) << "the total less the round bet";
  EXPECT_TRUE(FindUnder("betButtonPlus", "tableBetGroupCalc")->IsVisible());
  // Showing again starts from an empty entry.
  Open(100, 100000, 50, 200);
  EXPECT_EQ(Keypad().GetEntry(), "");
  EXPECT_EQ(Keypad().GetAmount(), 0);
}

TEST_F(CKeypadTest, OverABetInFrontTheKeypadCountsTheRoundsTotal) {
  // 2.00 in front, 1.00 to 10.00 to add: the keypad's amounts are the totals 3.00 to 12.00.
  const std::vector<SKeypadCase> cases = {
      {"2.50 is under the least total: no OK",
       false,
       {"ButtonDigit2", "ButtonDecimal", "ButtonDigit5"},
       "2.5|250|X+|2.5"},
      {"3 is the least total", false, {"ButtonDigit3"}, "3|300|SX+.|3"},
      {"increase stops at the most total",
       false,
       {"ButtonDigit1", "ButtonDigit1", "ButtonDecimal", "ButtonDigit8", "ButtonBetIncrease", "ButtonBetIncrease"},
       "$12.00|1200|SX-|$12.00"},
      {"decrease stops at the least total",
       false,
       {"ButtonDigit3", "ButtonDecimal", "ButtonDigit5", "ButtonBetDecrease", "ButtonBetDecrease"},
       "$3.00|300|SX+|$3.00"},
  };
  for (const SKeypadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(100, 1000, 50, 200);
    for (const std::string& key : c.keys) EXPECT_EQ(Press(key), 0) << key;
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(Press("ButtonClose"), 0);
    for (const SPosted& message : Posted()) m_panel->OnMessage(m_root.get(), message.id, message.data);
  }
  // The most total is all the entry may add.
  Open(100, 1000, 50, 200);
  for (const char* key : {"ButtonDigit1", "ButtonDigit2", "ButtonSubmit"}) Press(key);
  for (const SPosted& message : Posted()) m_panel->OnMessage(m_root.get(), message.id, message.data);
  EXPECT_EQ(m_panel->GetCurrentBetUI()->GetValue(), 1000);
}

}  // namespace
}  // namespace actionstest
