#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iedit_box.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/bet_amount_entry.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/poker_hand_history_serialized_json_parser.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using e2etest::StackDifferences;
using jsontest::Member;
using jsontest::ParseJson;

// What differs between the end of the stored hand, as the replayer's parser
// turns it into table messages, and the dealer's end of that hand.
std::string ReplayDifferences(COperatorDouble& operatorDouble, const CTndVariant& hand) {
  const int64_t hid = Member(hand, "hid").ToInt64();
  const CTndVariant reply =
      ParseJson(operatorDouble.Control("POST", "dealer", "{\"hand\": " + std::to_string(hid) + "}"));
  tndpokerlib::CTndPokerHandHistorySerializedJsonParser parser;
  if (!parser.Parse(reply) || !parser.GetHistory() || parser.GetHistory()->messages.empty()) {
    return "the stored hand does not parse";
  }
  CTndVariant last;
  parser.GetHistory()->messages.back()->Get("payLoad", last);
  const CTndVariant& state = Member(last, "c");
  if (state.Count() < 8) return "the replay's last message has no state";
  std::string why;
  const CTndVariant& board = *state.GetVector()[7];
  if (board.ToString() != Member(hand, "board").ToString())
    why += "board " + std::string(board.ToString().c_str()) + "; ";
  const CTndVariant& stacks = *state.GetVector()[2];
  const CTndVariant& end = Member(hand, "end");
  const CTndVariant& start = Member(hand, "start");
  for (size_t s = 0; s < end.Count() && s < stacks.Count(); ++s) {
    // Seats the hand dealt in: the dealer's stacks at its start were theirs.
    if (start.GetVector()[s]->GetType() == CTndVariant::TYPE_EMPTY || start.GetVector()[s]->ToInt64() == 0) continue;
    if (stacks.GetVector()[s]->ToInt64() != end.GetVector()[s]->ToInt64()) {
      why += "seat " + std::to_string(s) + " ends on " + std::to_string(stacks.GetVector()[s]->ToInt64()) +
             " in the replay, " + std::to_string(end.GetVector()[s]->ToInt64()) + " at the table; ";
    }
  }
  return why;
}

// The amount an entry shows, in currency units; -1 without one.
double ShownAmount(std::recursive_mutex& mutex, libvint::IDisplayObject* object) {
  const std::lock_guard lock(mutex);
  auto* box = dynamic_cast<libvint::IEditBox*>(object);
  if (box == nullptr) return -1;
  std::string digits;
  for (char c : std::string(box->GetText().c_str())) {
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  }
  return digits.empty() ? -1 : std::atof(digits.c_str());
}

using EWay = CBetAmountEntry::EWay;

// The amount of a text such as "Raise to 3.40", in cents; -1 without digits.
int64_t CentsOfText(std::recursive_mutex& mutex, libvint::IDisplayObject* object) {
  const std::lock_guard lock(mutex);
  auto* display = dynamic_cast<libvint::CDisplayObject*>(object);
  auto* field = display == nullptr
                    ? nullptr
                    : static_cast<libvint::ITextField*>(display->QueryKind(libvint::kQueryKindTextField));
  if (field == nullptr) return -1;
  std::string digits;
  for (char c : std::string(field->GetText().c_str())) {
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  }
  return digits.empty() ? -1 : std::llround(std::atof(digits.c_str()) * 100);
}

// The hero's turn as the dealer's control route shows it.
CBetAmountEntry::STurn TurnOf(const CTndVariant& turn) {
  CBetAmountEntry::STurn out;
  const CTndVariant& range = Member(turn, "raise");
  if (range.Count() == 2) {
    out.minimum = range.GetVector()[0]->ToInt64();
    out.maximum = range.GetVector()[1]->ToInt64();
  }
  out.roundBet = Member(turn, "bet").ToInt64();
  out.bigBlind = Member(turn, "bigBlind").ToInt64();
  const CTndVariant& presets = Member(turn, "presets");
  for (size_t i = 0; i < presets.Count(); ++i) out.presets.push_back(presets.GetVector()[i]->ToInt64());
  return out;
}

// One turn of the hero's among all hands (a hand counts its actions from 1).
int64_t TurnKey(const CTndVariant& turn) {
  return Member(turn, "hid").ToInt64() * 1000000 + Member(turn, "aid").ToInt64();
}

// A bet whose amount the player set, to be checked against what the dealer got.
struct SSetBet {
  int64_t key = -1;
  int64_t hid = -1;
  int64_t aid = -1;
  EWay way = EWay::kDefault;
  CBetAmountEntry::STurn turn;
  int64_t shown = -1;
  // The amount the Bet or Raise button named when clicked, unless Return sent the bet.
  int64_t button = -1;
  bool byReturn = false;
};

// What differs between the set bet and the dealer's record of the bet of its turn.
std::string SentDifference(COperatorDouble& operatorDouble, const SSetBet& bet) {
  const CTndVariant sent = ParseJson(operatorDouble.Received("kind=xmpp&action=bet"));
  const std::string way = CBetAmountEntry::NameOf(bet.way);
  for (size_t i = 0; i < sent.Count(); ++i) {
    const CTndVariant& params = Member(*sent.GetVector()[i], "params");
    if (Member(params, "hid").ToInt64() != bet.hid || Member(params, "aid").ToInt64() != bet.aid) continue;
    const int64_t cost = Member(params, "cost").ToInt64();
    std::string why;
    if (cost + bet.turn.roundBet != bet.shown) {
      why += "sent " + std::to_string(cost) + " over a bet of " + std::to_string(bet.turn.roundBet) +
             ", the entry showed " + std::to_string(bet.shown) + "; ";
    }
    if (!bet.byReturn && bet.button != bet.shown) {
      why +=
          "the button named " + std::to_string(bet.button) + ", the entry showed " + std::to_string(bet.shown) + "; ";
    }
    if (cost < bet.turn.minimum || cost > bet.turn.maximum) {
      why += "sent " + std::to_string(cost) + " outside " + std::to_string(bet.turn.minimum) + " to " +
             std::to_string(bet.turn.maximum) + "; ";
    }
    return why.empty() ? ""
                       : way + " (" + std::to_string(bet.turn.minimum) + " to " + std::to_string(bet.turn.maximum) +
                             "): " + why;
  }
  return way + ": the dealer got no bet for action " + std::to_string(bet.aid);
}

// How the player plays a run: the hands, a choice for each of his turns in
// turn (each falling back to what the turn offers), and for his bets and
// raises the ways he sets their amounts, in turn.
struct SPlan {
  int32_t hands = 0;
  std::vector<std::vector<std::string>> choices;
  std::vector<EWay> ways;
  // The way of the first bet or raise over a bet of the player's own in that round.
  std::optional<EWay> overOwnBet;
  std::string picture;
};

struct SOutcome {
  std::string failure;
  int32_t exitCode = -1;
  int32_t handsChecked = 0;
  int32_t turns = 0;
  int64_t heroBuyIn = 0;
  int64_t timeouts = -1;
  std::map<std::string, int32_t> clicks;
  // The bets and raises whose set amount reached the dealer, by way.
  std::map<EWay, int32_t> amountsChecked;
  platform::gpu::SRgbaImage picture;
};

// The player opens the double's second cash game from the lobby, buys in and
// plays the plan's hands against the dealer's bots by XTest input on the
// table: a click on an action button at each of his turns, his bets and
// raises first set to an amount the plan's way. The dealer holds every next
// hand until the seats show the stacks it has, and every hand keeps the
// chips: what the seats held before equals what they hold after plus the
// rake. Every set amount is what the dealer got.
SOutcome PlayHands(CX11ClientRun& run, const SPlan& plan) {
  SOutcome outcome;
  COperatorDouble& operatorDouble = run.Client().Double();
  if (!operatorDouble.IsRunning()) {
    outcome.failure = "the double is not running";
    return outcome;
  }
  if (operatorDouble.Control("POST", "dealer", R"({"hold": true})").find("\"hold\": true") == std::string::npos) {
    outcome.failure = "the dealer does not hold";
    return outcome;
  }

  enum EPhase { kOpening, kBuyIn, kPlaying, kConfirmLeave, kTablesGone, kDone };
  EPhase phase = kOpening;
  e2etest::CCashTableOpener opener(run);
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  int64_t lastHand = -1;
  int64_t clickedTurn = -1;
  int32_t clickedAt = 0;
  int32_t settling = 0;
  CBetAmountEntry entry(run);
  bool entering = false;
  // The set amount waits for its Bet or Raise button.
  bool pressing = false;
  e2etest::CStepDeadline pressDeadline;
  SSetBet setBet;
  int32_t setBets = 0;
  bool overOwnBetSet = false;
  std::string lastDifference;
  std::string& failure = outcome.failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "dealer table: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    if (const auto table = tableModule.lock()) {
      const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
      if (board.stage != nullptr) {
        std::cerr << CX11ClientRun::SavePng(plan.picture + "_failed.png", run.ReadWindow(board.stage->GetWindow()))
                  << "\n";
      }
    }
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    deadline.Restart();
    return false;
  };
  const auto press = [&](libvint::IGameModule& module, const std::string& name) {
    return run.ClickShownOn(module, name, 0.2f);
  };
  const auto choicesNow = [&]() -> const std::vector<std::string>& {
    return plan.choices[static_cast<size_t>(outcome.turns) % plan.choices.size()];
  };
  const auto playTurn = [&](tndpokerlib::CCashGameTableLibBase& table) {
    for (const std::string& choice : choicesNow()) {
      if (press(table, "buttonTablePlayerAction" + choice)) {
        ++outcome.clicks[choice];
        return true;
      }
    }
    return false;
  };
  // The Bet or Raise button the turn shows, empty when neither shows.
  const auto aggressiveButton = [&](tndpokerlib::CCashGameTableLibBase& table) -> std::string {
    for (const char* choice : {"Bet", "Raise"}) {
      if (CX11ClientRun::FindShownOn(table, std::string("buttonTablePlayerAction") + choice).object) return choice;
    }
    return "";
  };
  // A turn of the hero's: one click per turn, again a second later should
  // the first come too early; a bet or raise has its amount set first.
  const auto heroTurn = [&](tndpokerlib::CCashGameTableLibBase& table, const CTndVariant& turn) {
    const int64_t key = TurnKey(turn);
    const std::string at = "hand " + std::to_string(Member(turn, "hid").ToInt64()) + ", action " +
                           std::to_string(Member(turn, "aid").ToInt64()) + ": ";
    const int32_t now = run.Client().Frames();
    if (entering) {
      const CBetAmountEntry::EState state = entry.Step(table);
      if (state == CBetAmountEntry::EState::kBusy) return false;
      if (state == CBetAmountEntry::EState::kFailed) return fail(at + entry.Failure());
      entering = false;
      setBet.shown = entry.Shown();
      setBet.byReturn = state == CBetAmountEntry::EState::kSent;
      pressing = state == CBetAmountEntry::EState::kReady;
      pressDeadline.Restart();
      clickedAt = now;
      since = now;
      deadline.Restart();
      return false;
    }
    if (pressing) {
      // The keypad gives the action panel back as it closes: the Bet or
      // Raise button is clicked once it shows again, at rest.
      const std::string button = aggressiveButton(table);
      if (button.empty() || !e2etest::CObjectRest::ClickAtRest(run, table, "buttonTablePlayerAction" + button, 0.2f)) {
        return pressDeadline.Passed() && fail(at + "no Bet or Raise button to click");
      }
      setBet.button =
          CentsOfText(table.GetModuleMutex(),
                      CX11ClientRun::FindShownOn(table, "textButtonTablePlayerAction" + button + "Amount").object);
      pressing = false;
      clickedAt = now;
      since = now;
      deadline.Restart();
      return false;
    }
    const std::string& first = choicesNow().front();
    const std::string button = aggressiveButton(table);
    if (key != clickedTurn && !plan.ways.empty() && (first == "Bet" || first == "Raise") && !button.empty() &&
        Member(turn, "raise").Count() == 2) {
      setBet = SSetBet{};
      setBet.key = key;
      setBet.hid = Member(turn, "hid").ToInt64();
      setBet.aid = Member(turn, "aid").ToInt64();
      setBet.turn = TurnOf(turn);
      if (plan.overOwnBet && !overOwnBetSet && setBet.turn.roundBet > 0) {
        setBet.way = *plan.overOwnBet;
        overOwnBetSet = true;
      } else {
        setBet.way = plan.ways[static_cast<size_t>(setBets) % plan.ways.size()];
      }
      entry.Start(setBet.way, setBet.turn, setBets / static_cast<int32_t>(plan.ways.size()));
      ++setBets;
      ++outcome.turns;
      ++outcome.clicks[button];
      clickedTurn = key;
      entering = true;
      return false;
    }
    // A bet that Return should have sent is not sent again by a click.
    const bool again = key == clickedTurn && now - clickedAt > 60 && !(setBet.key == key && setBet.byReturn);
    if (key == clickedTurn && setBet.key == key) {
      if (again && press(table, "buttonTablePlayerAction" + aggressiveButton(table))) clickedAt = now;
      return false;
    }
    if ((key != clickedTurn || again) && playTurn(table)) {
      if (key != clickedTurn) ++outcome.turns;
      clickedTurn = key;
      clickedAt = now;
      since = now;
      deadline.Restart();
    }
    return false;
  };

  outcome.exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = tableModule.lock();
    if (phase > kOpening && phase < kConfirmLeave && !table) return fail("the table went");
    const int32_t waited = run.Client().Frames() - since;
    if (phase == kOpening ? opener.Late() : deadline.Passed())
      return fail("phase " + std::to_string(phase) + " timed out: " + lastDifference);
    switch (phase) {
      case kOpening:
        if (!opener.Step(lobby)) return false;
        tableModule = opener.Table();
        return next(kBuyIn);
      case kBuyIn: {
        const CTndVariant dealer = DealerTable(operatorDouble);
        const CTndVariant& seat = Member(dealer, "heroSeat");
        if (seat.GetType() != CTndVariant::TYPE_EMPTY && seat.ToInt64() >= 0) {
          outcome.heroBuyIn = Member(dealer, "stacks").GetVector()[static_cast<size_t>(seat.ToInt64())]->ToInt64();
          operatorDouble.Control("POST", "dealer", R"({"deal": true})");
          return next(kPlaying);
        }
        // The most the game allows (100.00), so that the player lasts the hands.
        if (waited % 15 != 14) return false;
        if (ShownAmount(table->GetModuleMutex(),
                        CX11ClientRun::FindShownOn(*table, "cashGameBuyInPopupInputValue").object) < 100) {
          press(*table, "cashGameBuyInPopupMaxBuyInContainer");
        } else {
          press(*table, "cashGameBuyInPopupButtonBuyIn");
        }
        return false;
      }
      case kPlaying: {
        if (!entering && waited % 2 != 0) return false;
        const CTndVariant dealer = DealerTable(operatorDouble);
        const CTndVariant& turn = Member(dealer, "turn");
        const bool turnOfSetBet = turn.GetType() == CTndVariant::TYPE_MAP && TurnKey(turn) == setBet.key;
        if (entering && !turnOfSetBet) return fail("the turn ended before its amount was set: " + entry.Progress());
        if (setBet.key >= 0 && !entering && !turnOfSetBet) {
          const std::string why = SentDifference(operatorDouble, setBet);
          if (!why.empty()) return fail("hand " + std::to_string(setBet.hid) + ": " + why);
          ++outcome.amountsChecked[setBet.way];
          setBet = SSetBet{};
        }
        if (turn.GetType() == CTndVariant::TYPE_MAP) return heroTurn(*table, turn);
        const CTndVariant& hands = Member(dealer, "hands");
        if (!Member(dealer, "held").ToBool() || hands.Count() == 0) return false;
        const CTndVariant& hand = *hands.GetVector().back();
        const int64_t hid = Member(hand, "hid").ToInt64();
        if (hid == lastHand) return false;
        // Every hand keeps the chips: the stacks before equal those after and the rake.
        if (e2etest::SumOfStacks(Member(hand, "start")) !=
            e2etest::SumOfStacks(Member(hand, "end")) + Member(hand, "rake").ToInt64()) {
          return fail("hand " + std::to_string(hid) + " lost chips");
        }
        if (Member(dealer, "boughtIn").ToInt64() - Member(dealer, "rake").ToInt64() !=
            e2etest::SumOfStacks(Member(dealer, "stacks"))) {
          return fail("the table's chips are not what was bought in less the rake");
        }
        // The winnings fly to the seats a moment after "finished": the stacks must settle on the dealer's.
        lastDifference = StackDifferences(*table, Member(dealer, "stacks"));
        if (!lastDifference.empty()) {
          if (++settling > 120) return fail("after hand " + std::to_string(hid) + ": " + lastDifference);
          return false;
        }
        settling = 0;
        // The replayer shows the hand as it was played.
        const std::string replayed = ReplayDifferences(operatorDouble, hand);
        if (!replayed.empty()) return fail("the replay of hand " + std::to_string(hid) + ": " + replayed);
        lastHand = hid;
        ++outcome.handsChecked;
        since = run.Client().Frames();
        deadline.Restart();
        outcome.timeouts = Member(dealer, "timeouts").ToInt64();
        if (outcome.handsChecked < plan.hands) {
          operatorDouble.Control("POST", "dealer", R"({"deal": true})");
          return false;
        }
        // The table closed as the player closes it: it asks, and leaves once confirmed.
        const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
        if (board.stage == nullptr) return fail("the table is not shown");
        outcome.picture = run.ReadWindow(board.stage->GetWindow());
        platform::Windows().Post(board.stage->GetWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        return next(kConfirmLeave);
      }
      case kConfirmLeave:
        if (ParseJson(operatorDouble.Received("kind=xmpp&action=leave")).Count() > 0) return next(kTablesGone);
        // A closing table's window frees its stages on its own thread.
        if (table && !table->IsClosing() && waited % 30 == 29) press(*table, "tableMsgBoxButton0");
        return false;
      case kTablesGone:
        if (!e2etest::ListedModulesOf<tndpokerlib::CTndPokerTableBase>().empty()) return false;
        platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        return next(kDone);
      case kDone:
        if (lobby != nullptr && waited % 30 == 29) press(*lobby, "appFullScreenMsgBoxAccept");
        return false;
    }
    return false;
  });
  std::cout << "bought in " << outcome.heroBuyIn << ", hero turns " << outcome.turns << ":";
  for (const auto& [choice, count] : outcome.clicks) std::cout << " " << choice << " " << count;
  std::cout << "; amounts set:";
  for (const auto& [way, count] : outcome.amountsChecked)
    std::cout << " " << CBetAmountEntry::NameOf(way) << " " << count;
  std::cout << "\n";
  return outcome;
}

const std::vector<std::string> kRunArguments = {"--tournaments", "0", "--dealer",          "--fast",
                                                "--seed",        "7", "--cash-seat-delay", "0"};

// Thirty hands, a different choice at each of the player's turns (fold,
// check, call, bet and raise all come up), his bets and raises in turn at the
// entry's first amount, dragged on the slider, typed on the keypad and typed
// into the amount box.
TEST(DealerCashTableEndToEndTest, ThePlayerPlaysThirtyHandsAndTheSeatsShowTheDealersStacks) {
  CX11ClientRun run(kRunArguments);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  SPlan plan;
  plan.hands = 30;
  plan.choices = {{"Call", "Check"}, {"Bet", "Raise", "Check", "Call"},
                  {"Check", "Fold"}, {"Raise", "Bet", "Call", "Check"},
                  {"Fold", "Check"}, {"Check", "Call"}};
  plan.ways = {EWay::kDefault, EWay::kSliderDrag, EWay::kKeypadDigits, EWay::kAmountBox};
  plan.picture = "dealer_cash_table";
  SOutcome outcome = PlayHands(run, plan);
  ASSERT_EQ(outcome.failure, "");
  EXPECT_EQ(outcome.handsChecked, plan.hands);
  EXPECT_EQ(outcome.exitCode, 0);
  // Every kind of action was clicked and reached the dealer as its command.
  for (const char* choice : {"Fold", "Check", "Call", "Bet", "Raise"}) EXPECT_GT(outcome.clicks[choice], 0) << choice;
  COperatorDouble& operatorDouble = run.Client().Double();
  for (const char* action : {"fold", "check", "call", "bet"}) {
    EXPECT_GT(ParseJson(operatorDouble.Received(std::string("kind=xmpp&action=") + action)).Count(), 0u) << action;
  }
  EXPECT_EQ(outcome.timeouts, 0) << "every turn was the player's own";
  ASSERT_GT(outcome.picture.width, 0);
  std::cout << "table after the last hand: " << CX11ClientRun::SavePng("dealer_cash_table_after.png", outcome.picture)
            << "\n";
}

// Fewer hands, the player betting or raising at every turn he may, each time
// setting the amount another way the table offers: the slider's knob dragged
// to a spot, the keypad's digits and its steps, the amount box and Return,
// the pot-fraction buttons, the entry's + and - and its Min; the keypad's
// steps also over a bet of his own in the round, where the keypad counts the
// total. The dealer got every amount the table showed.
TEST(DealerCashTableEndToEndTest, ThePlayersSetAmountsReachTheDealerAsTheTableShowedThem) {
  CX11ClientRun run(kRunArguments);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  SPlan plan;
  plan.hands = 16;
  plan.choices = {{"Raise", "Bet", "Call", "Check"}};
  plan.ways = {EWay::kSliderDrag,  EWay::kKeypadDigits, EWay::kQuickButton, EWay::kAmountBox,
               EWay::kKeypadSteps, EWay::kPlusMinus,    EWay::kMinimum};
  plan.overOwnBet = EWay::kKeypadSteps;
  plan.picture = "dealer_cash_table_amounts";
  SOutcome outcome = PlayHands(run, plan);
  ASSERT_EQ(outcome.failure, "");
  EXPECT_EQ(outcome.handsChecked, plan.hands);
  EXPECT_EQ(outcome.exitCode, 0);
  for (const EWay way : plan.ways) EXPECT_GT(outcome.amountsChecked.count(way), 0u) << CBetAmountEntry::NameOf(way);
  EXPECT_EQ(outcome.timeouts, 0) << "every turn was the player's own";
}

}  // namespace
