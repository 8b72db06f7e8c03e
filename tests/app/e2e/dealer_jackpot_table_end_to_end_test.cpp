#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/jackpot_table_opener.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/turn_action_clicker.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using e2etest::StackDifferences;
using e2etest::SumOfStacks;
using e2etest::WholeChipDifferences;
using jsontest::Member;

// The text of the named text field of the stage; empty without one.
std::string TextOf(tndpokerlib::CTridoraTableLibBase& table, libvint::IStage* stage, const std::string& name) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto* field = dynamic_cast<const libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

// The player buys into the jackpot page's first game by clicks on the lobby;
// the dealer's table greets with its draw, which the table stages before the
// first hand, then deals the three-player game with rising blinds: every
// turn of his a click on check, else call. The dealer holds every next hand
// until the seats show its stacks, and no hand makes or loses a chip. The
// seed draws three times the buy-in and lets him win: the result dialog
// shows the drawn prize.
TEST(DealerJackpotTableEndToEndTest, TheDrawShowsBeforeTheFirstHandAndTheWinnerIsPaidTheDrawnPrize) {
  CX11ClientRun run({"--tournaments", "0", "--dealer", "--fast", "--seed", "22", "--jackpot-start-delay", "0",
                     "--turn-seconds", "60"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "dealer", R"({"hold": true})").find("\"hold\": true"), std::string::npos);

  enum EPhase { kTableOpens, kDraw, kPlaying, kResult, kDone };
  EPhase phase = kTableOpens;
  e2etest::CJackpotTableOpener opener(run);
  e2etest::CStepDeadline deadline;
  // The seats' stacks settle on the dealer's after each hand, from its first sight on.
  e2etest::CStepDeadline settling;
  int64_t settlingHand = -1;
  std::weak_ptr<tndpokerlib::CTridoraTableLibBase> tableModule;
  int64_t lastHand = -1;
  int32_t handsChecked = 0;
  CTndVariant firstStart;
  bool drawPlayed = false;
  std::map<std::string, int32_t> clicks;
  std::string lastDifference;
  CTndVariant finalTable;
  std::string resultText;
  int32_t textPixels = 0;
  platform::gpu::SRgbaImage picture;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "dealer jackpot: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    const auto table = tableModule.lock();
    libvint::IStage* stage = table ? table->GetUILayoutStage() : nullptr;
    if (stage != nullptr && stage->GetWindow() != nullptr) {
      std::cerr << CX11ClientRun::SavePng("dealer_jackpot_table_failed.png", run.ReadWindow(stage->GetWindow()))
                << "\n";
    }
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  CTurnActionClicker clicker(run);
  // After a hand the dealer holds: the chips must be kept and the seats settle on its stacks.
  const auto checkHand = [&](tndpokerlib::CTridoraTableLibBase& table, const CTndVariant& dealer) {
    const CTndVariant& hand = *Member(dealer, "hands").GetVector().back();
    const int64_t hid = Member(hand, "hid").ToInt64();
    if (hid == lastHand) return false;
    if (hid != settlingHand) settling.Restart();
    settlingHand = hid;
    if (SumOfStacks(Member(hand, "start")) != SumOfStacks(Member(hand, "end")) || Member(hand, "rake").ToInt64() != 0)
      return fail("hand " + std::to_string(hid) + " made or lost chips");
    lastDifference = StackDifferences(table, Member(dealer, "stacks"));
    if (!lastDifference.empty()) {
      if (settling.Passed()) return fail("after hand " + std::to_string(hid) + ": " + lastDifference);
      return false;
    }
    // Tournament chips come in hundredths: the seats count whole chips.
    const std::string chips = WholeChipDifferences(table, Member(dealer, "stacks"));
    if (!chips.empty()) return fail("after hand " + std::to_string(hid) + ": " + chips);
    if (handsChecked == 0) firstStart = Member(hand, "start");
    lastHand = hid;
    ++handsChecked;
    operatorDouble.Control("POST", "dealer", R"({"deal": true})");
    return false;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CTridoraTableLibBase> table = tableModule.lock();
    if (phase > kTableOpens && phase < kDone && !table) return fail("the table went");
    const bool late = phase == kTableOpens ? opener.Late() : deadline.Passed();
    if (late) return fail("phase " + std::to_string(phase) + " timed out: " + lastDifference);
    switch (phase) {
      case kTableOpens: {
        if (!opener.Step(lobby)) return false;
        if (Member(DealerTable(operatorDouble), "heroSeat").GetType() == CTndVariant::TYPE_EMPTY) return false;
        tableModule = opener.Table();
        return next(kDraw);
      }
      case kDraw: {
        // The dealer's draw plays on the table before the first hand is dealt.
        {
          const std::lock_guard lock(table->GetModuleMutex());
          drawPlayed = table->GetLottery() && table->GetLottery()->IsPlaying();
        }
        if (!drawPlayed) return false;
        if (Member(DealerTable(operatorDouble), "handsPlayed").ToInt64() != 0) return fail("a hand came first");
        operatorDouble.Control("POST", "dealer", R"({"deal": true})");
        return next(kPlaying);
      }
      case kPlaying: {
        const CTndVariant dealer = DealerTable(operatorDouble);
        if (Member(dealer, "result").GetType() == CTndVariant::TYPE_MAP) {
          finalTable = dealer;
          return next(kResult);
        }
        const CTndVariant& turn = Member(dealer, "turn");
        if (turn.GetType() == CTndVariant::TYPE_MAP) {
          // One click per turn, once the table shows it.
          const std::string clicked = clicker.Click(*table, {"Check", "Call", "Fold"}, Member(turn, "hid").ToInt64(),
                                                    Member(turn, "aid").ToInt64());
          if (clicked.empty()) return false;
          ++clicks[clicked];
          deadline.Restart();
          return false;
        }
        if (!Member(dealer, "held").ToBool() || Member(dealer, "hands").Count() == 0) return false;
        const bool failed = checkHand(*table, dealer);
        if (!failed) deadline.Restart();
        return failed;
      }
      case kResult: {
        bool shown = false;
        {
          const std::lock_guard lock(table->GetModuleMutex());
          const auto popup = table->GetPlayAgainPopup();
          shown = popup && popup->IsShown();
        }
        libvint::IStage* ui = table->GetUILayoutStage();
        platform::SRect text{};
        // The popup comes in: read once it is at rest and the server shows it.
        if (!shown || !run.ClientRectOf(ui, "tridoraPlayAgainPopupPlacePlayAgainText", text) ||
            !e2etest::CObjectRest::AtRest(
                ui, CX11ClientRun::FindShownObject(ui, "tridoraPlayAgainPopupPlacePlayAgainText")) ||
            !run.ServerShowsTheChange(ui->GetWindow()))
          return false;
        resultText = TextOf(*table, ui, "tridoraPlayAgainPopupPlacePlayAgainText");
        picture = run.ReadWindow(ui->GetWindow());
        textPixels = CountNear(picture, 255, 255, 255, 60, text);
        return next(kDone);
      }
      case kDone:
        return true;
    }
    return true;
  });
  ASSERT_EQ(failure, "");
  EXPECT_EQ(exitCode, 0);
  std::cout << "hands checked " << handsChecked << ", clicks:";
  for (const auto& [choice, count] : clicks) std::cout << " " << choice << " " << count;
  std::cout << "\n";
  EXPECT_TRUE(drawPlayed);
  ASSERT_EQ(finalTable.GetType(), CTndVariant::TYPE_MAP) << "the game did not end";
  ASSERT_FALSE(picture.pixels.empty()) << "no result dialog\n" << run.Client().Log();
  std::cout << "the result: " << CX11ClientRun::SavePng("dealer_jackpot_table_result.png", picture) << "\n";
  EXPECT_GT(Member(finalTable, "level").ToInt64(), 0) << "the blinds rose";
  // Every seat began with the lobby's 1,500 chips, which its seat showed as such.
  ASSERT_GT(firstStart.Count(), 0u);
  for (const auto& stack : firstStart.GetVector()) {
    if (stack->GetType() != CTndVariant::TYPE_EMPTY) {
      EXPECT_EQ(stack->ToInt64(), 1500 * 100);
    }
  }
  const CTndVariant& result = Member(finalTable, "result");
  EXPECT_EQ(std::string(Member(result, "code").ToString().c_str()), "TOURWIN") << "the seed's finish";
  EXPECT_EQ(Member(finalTable, "multiplier").ToInt64(), 3) << "the seed's draw";
  // The drawn prize: three times the buy-in of 1.00.
  EXPECT_EQ(std::string(Member(result, "prize").ToString().c_str()),
            "\xE2\x82\xAC"
            "3.00");
  EXPECT_NE(resultText.find("Place 1, prize \xE2\x82\xAC"
                            "3.00"),
            std::string::npos)
      << resultText;
  EXPECT_GT(textPixels, 400) << "the result text is drawn";
}

}  // namespace
