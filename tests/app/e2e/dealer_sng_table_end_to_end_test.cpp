#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/turn_action_clicker.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using e2etest::StackDifferences;
using e2etest::SumOfStacks;
using e2etest::WholeChipDifferences;
using jsontest::Member;

// The text the shown text field of that name holds; empty while none shows.
std::string ShownText(tndpokerlib::CSngPokerTableLibBase& table, const std::string& name) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto* field = dynamic_cast<const libvint::CTextField*>(CX11ClientRun::FindShownOn(table, name).object);
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

// The player registers for the sit-and-go page's game by clicks on the
// lobby, and plays it at the dealer against its bots to his end: every turn
// of his a click on check, else call. The dealer holds every next hand until
// the seats show its stacks, and no hand makes or loses a chip. The seed
// deals him a finish in the second, paid place: the result dialog shows that
// place and its prize, as the dealer's "leave" gave them.
TEST(DealerSngTableEndToEndTest, ThePlayerPlaysTheSitAndGoToItsEndAndTheResultShowsHisPlaceAndPrize) {
  CX11ClientRun run(
      {"--tournaments", "0", "--dealer", "--fast", "--seed", "43", "--sng-start-delay", "0", "--turn-seconds", "60"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "dealer", R"({"hold": true})").find("\"hold\": true"), std::string::npos);

  enum EPhase { kLogin, kMenu, kPlay, kBuyIn, kTableOpens, kPlaying, kResult, kDone };
  EPhase phase = kLogin;
  e2etest::CStepDeadline deadline;
  std::weak_ptr<tndpokerlib::CSngPokerTableLibBase> tableModule;
  int64_t lastHand = -1;
  int32_t handsChecked = 0;
  // The seats' stacks settle on the dealer's after each hand, from its first sight on.
  e2etest::CStepDeadline settling;
  int64_t settlingHand = -1;
  CTndVariant firstStart;
  int64_t level = 0;
  std::map<std::string, int32_t> clicks;
  std::string lastDifference;
  CTndVariant result;
  std::string dialogText;
  int32_t textPixels = 0;
  platform::gpu::SRgbaImage picture;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "dealer sit-and-go: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    if (const auto table = tableModule.lock()) {
      const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
      if (shown.stage != nullptr) {
        std::cerr << CX11ClientRun::SavePng("dealer_sng_table_failed.png", run.ReadWindow(shown.stage->GetWindow()))
                  << "\n";
      }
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
  const auto checkHand = [&](tndpokerlib::CSngPokerTableLibBase& table, const CTndVariant& dealer) {
    const CTndVariant& hands = Member(dealer, "hands");
    const CTndVariant& hand = *hands.GetVector().back();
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
    const std::shared_ptr<tndpokerlib::CSngPokerTableLibBase> table = tableModule.lock();
    if (phase > kTableOpens && phase < kDone && !table) return fail("the table went");
    if (deadline.Passed()) return fail("phase " + std::to_string(phase) + " timed out: " + lastDifference);
    switch (phase) {
      case kLogin:
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        return next(kMenu);
      case kMenu:
        // "Sit & Go" is the main menu's second entry.
        return e2etest::CObjectRest::ClickAtRest(run, lobby->GetMainStage(), "lobbyMainSDIContainerMainMenu", 1)
                   ? next(kPlay)
                   : false;
      case kPlay:
        return e2etest::CObjectRest::ClickAtRest(run, lobby->GetMainStage(), "sngPlayPageButtonPlay") ? next(kBuyIn)
                                                                                                      : false;
      case kBuyIn:
        return e2etest::CObjectRest::ClickAtRest(run, lobby->GetModalStage(), "sngBuyInPopupButtonPlay")
                   ? next(kTableOpens)
                   : false;
      case kTableOpens: {
        const auto tables = e2etest::ListedModulesOf<tndpokerlib::CSngPokerTableLibBase>();
        if (tables.empty() || tables.front()->IsLoading()) return false;
        const CTndVariant dealer = DealerTable(operatorDouble);
        if (Member(dealer, "heroSeat").GetType() == CTndVariant::TYPE_EMPTY) return false;
        tableModule = tables.front();
        operatorDouble.Control("POST", "dealer", R"({"deal": true})");
        return next(kPlaying);
      }
      case kPlaying: {
        const CTndVariant dealer = DealerTable(operatorDouble);
        if (Member(dealer, "result").GetType() == CTndVariant::TYPE_MAP) {
          result = Member(dealer, "result");
          level = Member(dealer, "level").ToInt64();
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
        const CX11ClientRun::SShown text =
            CX11ClientRun::FindShownOn(*table, "tridoraPlayAgainPopupPlacePlayAgainText");
        platform::SRect rect{};
        // The dialog comes in: read once it is at rest and the server shows it.
        if (text.stage == nullptr || !run.ClientRectOfObject(text.stage, text.object, rect) ||
            !e2etest::CObjectRest::AtRest(text.stage, text.object) ||
            !run.ServerShowsTheChange(text.stage->GetWindow()))
          return false;
        dialogText = ShownText(*table, "tridoraPlayAgainPopupPlacePlayAgainText");
        picture = run.ReadWindow(text.stage->GetWindow());
        textPixels = CountNear(picture, 255, 255, 255, 60, rect);
        return next(kDone);
      }
      case kDone:
        return true;
    }
    return true;
  });
  ASSERT_EQ(failure, "");
  EXPECT_EQ(exitCode, 0);
  std::cout << "hands checked " << handsChecked << ", last level " << level << ", clicks:";
  for (const auto& [choice, count] : clicks) std::cout << " " << choice << " " << count;
  std::cout << "\n";
  ASSERT_EQ(result.GetType(), CTndVariant::TYPE_MAP) << "the sit-and-go did not end";
  ASSERT_FALSE(picture.pixels.empty()) << "no result dialog\n" << run.Client().Log();
  std::cout << "the result: " << CX11ClientRun::SavePng("dealer_sng_table_result.png", picture) << "\n";
  EXPECT_GE(handsChecked, 6);
  // Every seat began with the lobby's 1,500 chips, which its seat showed as such.
  ASSERT_GT(firstStart.Count(), 0u);
  for (const auto& stack : firstStart.GetVector()) {
    if (stack->GetType() != CTndVariant::TYPE_EMPTY) {
      EXPECT_EQ(stack->ToInt64(), 1500 * 100);
    }
  }
  EXPECT_GT(level, 0) << "the blinds rose";
  EXPECT_GT(clicks["Check"] + clicks["Call"], 0);
  const std::string place = std::to_string(Member(result, "place").ToInt64());
  const std::string prize = Member(result, "prize").ToString().c_str();
  EXPECT_EQ(place, "2") << "the seed's finish";
  EXPECT_NE(dialogText.find("place " + place), std::string::npos) << dialogText;
  EXPECT_NE(dialogText.find(prize), std::string::npos) << "the prize shows: " << dialogText;
  EXPECT_GT(textPixels, 400) << "the result text is drawn";
}

}  // namespace
