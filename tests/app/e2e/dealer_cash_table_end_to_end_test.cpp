#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/iedit_box.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/poker_hand_history_serialized_json_parser.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using e2etest::StackDifferences;
using jsontest::Member;
using jsontest::ParseJson;

constexpr int32_t kHands = 30;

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

// The player opens the double's second cash game from the lobby, buys in and
// plays thirty hands against the dealer's bots by XTest clicks on the action
// buttons, a different choice at each of his turns (fold, check, call, bet and
// raise all come up). The dealer holds every next hand until the seats show
// the stacks it has, and every hand keeps the chips: what the seats held
// before equals what they hold after plus the rake.
TEST(DealerCashTableEndToEndTest, ThePlayerPlaysThirtyHandsAndTheSeatsShowTheDealersStacks) {
  CX11ClientRun run({"--tournaments", "0", "--dealer", "--fast", "--seed", "7", "--cash-seat-delay", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  run.Client().m_maxFrames = 12 * CLobbyClientRun::kMaxFrames;
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "dealer", R"({"hold": true})").find("\"hold\": true"), std::string::npos);

  enum EPhase { kOpening, kBuyIn, kPlaying, kConfirmLeave, kTablesGone, kDone };
  EPhase phase = kOpening;
  e2etest::CCashTableOpener opener(run);
  int32_t since = 0;
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  int32_t handsChecked = 0;
  int64_t lastHand = -1;
  int64_t clickedAid = -1;
  int32_t clickedAt = 0;
  int32_t turns = 0;
  int32_t settling = 0;
  std::map<std::string, int32_t> clicks;
  std::string lastDifference;
  int64_t timeouts = -1;
  int64_t heroBuyIn = 0;
  platform::gpu::SRgbaImage picture;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "dealer table: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    if (const auto table = tableModule.lock()) {
      const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
      if (board.stage != nullptr) {
        std::cerr << CX11ClientRun::SavePng("dealer_cash_table_failed.png", run.ReadWindow(board.stage->GetWindow()))
                  << "\n";
      }
    }
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    return false;
  };
  const auto press = [&](libvint::IGameModule& module, const std::string& name) {
    return run.ClickShownOn(module, name, 0.2f);
  };
  // One turn's choice, in turn: call, bet, check, raise, fold, each falling back to what the turn offers.
  const auto playTurn = [&](tndpokerlib::CCashGameTableLibBase& table) {
    static const std::vector<std::vector<std::string>> kChoices = {{"Call", "Check"}, {"Bet", "Raise", "Check", "Call"},
                                                                   {"Check", "Fold"}, {"Raise", "Bet", "Call", "Check"},
                                                                   {"Fold", "Check"}, {"Check", "Call"}};
    for (const std::string& choice : kChoices[static_cast<size_t>(turns) % kChoices.size()]) {
      if (press(table, "buttonTablePlayerAction" + choice)) {
        ++clicks[choice];
        return true;
      }
    }
    return false;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = tableModule.lock();
    if (phase > kOpening && phase < kConfirmLeave && !table) return fail("the table went");
    const int32_t waited = phase == kOpening ? opener.Waited() : run.Client().Frames() - since;
    if (waited > 900) return fail("phase " + std::to_string(phase) + " timed out: " + lastDifference);
    switch (phase) {
      case kOpening:
        if (!opener.Step(lobby)) return false;
        tableModule = opener.Table();
        return next(kBuyIn);
      case kBuyIn: {
        const CTndVariant dealer = DealerTable(operatorDouble);
        const CTndVariant& seat = Member(dealer, "heroSeat");
        if (seat.GetType() != CTndVariant::TYPE_EMPTY && seat.ToInt64() >= 0) {
          heroBuyIn = Member(dealer, "stacks").GetVector()[static_cast<size_t>(seat.ToInt64())]->ToInt64();
          operatorDouble.Control("POST", "dealer", R"({"deal": true})");
          return next(kPlaying);
        }
        // The most the game allows (100.00), so that the player lasts the thirty hands.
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
        if (waited % 2 != 0) return false;
        const CTndVariant dealer = DealerTable(operatorDouble);
        const CTndVariant& turn = Member(dealer, "turn");
        if (turn.GetType() == CTndVariant::TYPE_MAP) {
          // The hero's turn: one click per turn, again a second later should the first come too early.
          const int64_t aid = Member(turn, "aid").ToInt64();
          const bool again = aid == clickedAid && run.Client().Frames() - clickedAt > 60;
          if ((aid != clickedAid || again) && playTurn(*table)) {
            if (aid != clickedAid) ++turns;
            clickedAid = aid;
            clickedAt = run.Client().Frames();
            since = run.Client().Frames();
          }
          return false;
        }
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
        ++handsChecked;
        since = run.Client().Frames();
        timeouts = Member(dealer, "timeouts").ToInt64();
        if (handsChecked < kHands) {
          operatorDouble.Control("POST", "dealer", R"({"deal": true})");
          return false;
        }
        // The table closed as the player closes it: it asks, and leaves once confirmed.
        const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
        if (board.stage == nullptr) return fail("the table is not shown");
        picture = run.ReadWindow(board.stage->GetWindow());
        platform::Windows().Post(board.stage->GetWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        return next(kConfirmLeave);
      }
      case kConfirmLeave:
        if (ParseJson(operatorDouble.Received("kind=xmpp&action=leave")).Count() > 0) return next(kTablesGone);
        if (table && waited % 30 == 29) press(*table, "tableMsgBoxButton0");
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
  ASSERT_EQ(failure, "");
  EXPECT_EQ(handsChecked, kHands);
  EXPECT_EQ(exitCode, 0);
  std::cout << "bought in " << heroBuyIn << ", hero turns " << turns << ":";
  for (const auto& [choice, count] : clicks) std::cout << " " << choice << " " << count;
  std::cout << "\n";
  // Every kind of action was clicked and reached the dealer as its command.
  for (const char* choice : {"Fold", "Check", "Call", "Bet", "Raise"}) EXPECT_GT(clicks[choice], 0) << choice;
  for (const char* action : {"fold", "check", "call", "bet"}) {
    EXPECT_GT(ParseJson(operatorDouble.Received(std::string("kind=xmpp&action=") + action)).Count(), 0u) << action;
  }
  EXPECT_EQ(timeouts, 0) << "every turn was the player's own";
  ASSERT_GT(picture.width, 0);
  std::cout << "table after the last hand: " << CX11ClientRun::SavePng("dealer_cash_table_after.png", picture) << "\n";
}

}  // namespace
