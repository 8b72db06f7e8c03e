#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/schedule_registration.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/turn_action_clicker.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using e2etest::StackDifferences;
using e2etest::SumOfStacks;
using e2etest::WholeChipDifferences;
using jsontest::Member;

constexpr uint64_t kDealerTournament = 990001;
constexpr const char* kBreakPopup = "mttTableBreakAdvancedPopup";

// The text the shown text field of that name holds; empty while none shows.
std::string ShownText(tndpokerlib::CMttPokerTableLibBase& table, const std::string& name) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto* field = dynamic_cast<const libvint::CTextField*>(CX11ClientRun::FindShownOn(table, name).object);
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

// The player registers for the dealer's tournament from the schedule by
// clicks (its row, register, the buy-in's confirm) and plays it at its
// tables: every turn of his a click on check, else fold. The dealer holds
// each next hand until the seats show the stacks its hand ended with; the
// tournament's other tables play on, bust, are broken up and send him on to
// other tables, which the one table window follows. At a break, and only
// then, the break popup counts down to play with his standing on its first
// page. The seed brings him to the second place: the result shows it with
// its prize.
TEST(DealerTournamentEndToEndTest, ThePlayerRegistersMovesBetweenTablesAndFinishesInThePrizes) {
  CX11ClientRun run({"--tournaments", "20", "--dealer", "--fast", "--seed", "5", "--mtt-start-delay", "0",
                     "--turn-seconds", "60", "--mtt-break-seconds", "16"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "dealer", R"({"hold": true})").find("\"hold\": true"), std::string::npos);

  enum EPhase { kRegister, kTableOpens, kPlaying, kResult, kDone };
  EPhase phase = kRegister;
  CScheduleRegistration registration(run, kDealerTournament);
  e2etest::CStepDeadline deadline;
  std::weak_ptr<tndpokerlib::CMttPokerTableLibBase> tableModule;
  int64_t lastHand = -1;
  int32_t handsChecked = 0;
  // The seats' stacks settle on the dealer's after each hand, from its first sight on.
  e2etest::CStepDeadline settling;
  int64_t settlingHand = -1;
  bool breakSeen = false;
  std::string breakCounter;
  std::string breakPlayersLeft;
  std::string breakLeader;
  std::string breakShown;
  // His own standing at the break: stack against the average, share of the field, stack in big blinds.
  std::string breakOwnAverage;
  std::string breakOwnShare;
  std::string breakOwnBigBlinds;
  platform::SRect breakOwnAverageRect{};
  platform::SRect breakGameTypeRect{};
  std::string breakStake;
  platform::SRect breakCounterRect{};
  platform::gpu::SRgbaImage breakPicture;
  CTndVariant firstStart;
  std::map<std::string, int32_t> clicks;
  std::set<uint64_t> tableIds;
  size_t tableWindows = 0;
  std::string lastDifference;
  CTndVariant finalTable;
  std::string dialogText;
  int32_t textPixels = 0;
  platform::gpu::SRgbaImage picture;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "dealer tournament: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    const auto table = tableModule.lock();
    const CX11ClientRun::SShown shown =
        table ? CX11ClientRun::FindShownOn(*table, "tableCardsScene") : CX11ClientRun::SShown();
    libvint::IWindow* window = shown.stage != nullptr ? shown.stage->GetWindow() : CLobbyClientRun::MainWindow();
    if (window != nullptr) {
      std::cerr << CX11ClientRun::SavePng("dealer_tournament_failed.png", run.ReadWindow(window)) << "\n";
    }
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  CTurnActionClicker clicker(run);
  // After each hand the dealer holds: the chips are kept and the seats settle on the hand's end.
  const auto checkHand = [&](tndpokerlib::CMttPokerTableLibBase& table, const CTndVariant& dealer) {
    const CTndVariant& hand = *Member(dealer, "hands").GetVector().back();
    const int64_t hid = Member(hand, "hid").ToInt64();
    if (hid == lastHand) return false;
    if (hid != settlingHand) settling.Restart();
    settlingHand = hid;
    if (SumOfStacks(Member(hand, "start")) != SumOfStacks(Member(hand, "end")))
      return fail("hand " + std::to_string(hid) + " made or lost chips");
    // A hand after which the player moved on ends at a table the client has left.
    if (Member(hand, "movedTo").GetType() == CTndVariant::TYPE_EMPTY) {
      lastDifference = StackDifferences(table, Member(hand, "end"));
      if (!lastDifference.empty()) {
        if (settling.Passed()) return fail("after hand " + std::to_string(hid) + ": " + lastDifference);
        return false;
      }
      // Tournament chips come in hundredths: the seats count whole chips.
      const std::string chips = WholeChipDifferences(table, Member(hand, "end"));
      if (!chips.empty()) return fail("after hand " + std::to_string(hid) + ": " + chips);
    }
    if (handsChecked == 0) firstStart = Member(hand, "start");
    lastHand = hid;
    ++handsChecked;
    {
      const std::lock_guard lock(table.GetModuleMutex());
      tableIds.insert(table.GetParameters()->tableId);
    }
    operatorDouble.Control("POST", "dealer", R"({"deal": true})");
    return false;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CMttPokerTableLibBase> table = tableModule.lock();
    if (phase > kTableOpens && phase < kDone && !table) return fail("the table went");
    if (phase != kRegister && deadline.Passed())
      return fail("phase " + std::to_string(phase) + " timed out: " + lastDifference);
    switch (phase) {
      case kRegister:
        if (registration.Late()) return fail("the registration's " + registration.Phase() + " timed out");
        return registration.Step(lobby) ? next(kTableOpens) : false;
      case kTableOpens: {
        const auto tables = e2etest::ListedModulesOf<tndpokerlib::CMttPokerTableLibBase>();
        if (tables.empty() || tables.front()->IsLoading()) return false;
        if (Member(DealerTable(operatorDouble), "heroSeat").GetType() == CTndVariant::TYPE_EMPTY) return false;
        tableModule = tables.front();
        operatorDouble.Control("POST", "dealer", R"({"deal": true})");
        return next(kPlaying);
      }
      case kPlaying: {
        {
          const std::lock_guard lock(table->GetModuleMutex());
          breakSeen = breakSeen || table->IsOnBreak();
        }
        // The popup is looked at before the dealer is asked: a break that starts while the dealer's state is
        // on its way shows its popup before that state counts it.
        const bool breakShows = CX11ClientRun::FindShownOn(*table, kBreakPopup).object != nullptr;
        const CTndVariant dealer = DealerTable(operatorDouble);
        if (breakShows) {
          // Shown only while a break of the dealer's runs, the end's last tick given a second.
          const CTndVariant& clock = Member(dealer, "tournament");
          if (Member(clock, "breaks").ToInt64() == 0) return fail("the break popup shows before any break");
          if (static_cast<int64_t>(std::time(nullptr)) > Member(clock, "breakEnds").ToInt64() + 1)
            return fail("the break popup stays after its break");
          const std::string counter = ShownText(*table, kBreakPopup + std::string("TextCounter"));
          const std::string left = ShownText(*table, "mttStatsNumOfPlayersLeftValue");
          const std::string leader = ShownText(*table, "mttStatsCurrentLeaderAlias");
          breakShown = "\"" + counter + "\", \"" + left + "\", \"" + leader + "\"";
          if (breakPicture.pixels.empty() && !counter.empty() && !left.empty() && !leader.empty()) {
            // The picture once the server shows the filled popup.
            const CX11ClientRun::SShown shown =
                CX11ClientRun::FindShownOn(*table, kBreakPopup + std::string("TextCounter"));
            if (shown.stage != nullptr && run.ClientRectOfObject(shown.stage, shown.object, breakCounterRect) &&
                run.ServerShowsTheChange(shown.stage->GetWindow())) {
              breakCounter = counter;
              breakPlayersLeft = left;
              breakLeader = leader;
              breakOwnAverage = ShownText(*table, "mttStatsYourStackComparedToAverageValue");
              breakOwnShare = ShownText(*table, "mttStatsTopPercentOfFieldValue");
              breakOwnBigBlinds = ShownText(*table, "mttStatsYourStackInBBValue");
              const CX11ClientRun::SShown average =
                  CX11ClientRun::FindShownOn(*table, "mttStatsYourStackComparedToAverageValue");
              if (average.stage != nullptr) run.ClientRectOfObject(average.stage, average.object, breakOwnAverageRect);
              const CX11ClientRun::SShown gameType =
                  CX11ClientRun::FindShownOn(*table, kBreakPopup + std::string("TextGameTypeInfo"));
              if (gameType.stage != nullptr) run.ClientRectOfObject(gameType.stage, gameType.object, breakGameTypeRect);
              breakStake = ShownText(*table, kBreakPopup + std::string("TextGameStakeInfo"));
              breakPicture = run.ReadWindow(shown.stage->GetWindow());
            }
          }
        }
        tableWindows = std::max(tableWindows, e2etest::ListedModulesOf<tndpokerlib::CMttPokerTableLibBase>().size());
        const CTndVariant& tournament = Member(dealer, "tournament");
        if (Member(tournament, "result").GetType() == CTndVariant::TYPE_VECTOR) {
          finalTable = dealer;
          return next(kResult);
        }
        const CTndVariant& turn = Member(dealer, "turn");
        if (turn.GetType() == CTndVariant::TYPE_MAP) {
          const std::string clicked =
              clicker.Click(*table, {"Check", "Fold"}, Member(turn, "hid").ToInt64(), Member(turn, "aid").ToInt64());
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
  std::cout << "hands checked " << handsChecked << ", clicks:";
  for (const auto& [choice, count] : clicks) std::cout << " " << choice << " " << count;
  std::cout << "\n";
  ASSERT_EQ(finalTable.GetType(), CTndVariant::TYPE_MAP) << "the tournament did not end";
  const CTndVariant& tournament = Member(finalTable, "tournament");
  std::cout << "the tournament: " << Member(tournament, "result").Count() << " places, "
            << Member(tournament, "merges").ToInt64() << " tables broken up, " << Member(tournament, "breaks").ToInt64()
            << " breaks\n";
  ASSERT_FALSE(picture.pixels.empty()) << "no result dialog\n" << run.Client().Log();
  std::cout << "the result: " << CX11ClientRun::SavePng("dealer_tournament_result.png", picture) << "\n";
  // The player sat at every table the dealer moved him to, in the one window.
  EXPECT_EQ(tableWindows, 1u);
  EXPECT_EQ(tableIds.size(), Member(finalTable, "tids").Count());
  EXPECT_GT(Member(finalTable, "tids").Count(), 1u) << "the seed's moves";
  EXPECT_GT(Member(tournament, "breaks").ToInt64(), 0);
  EXPECT_TRUE(breakSeen) << "the table went on its break";
  // The break popup opened during a break with its countdown and the player's standing.
  ASSERT_FALSE(breakPicture.pixels.empty())
      << "no break popup with its countdown and statistics; it last showed " << breakShown;
  std::cout << "a break: " << CX11ClientRun::SavePng("dealer_tournament_break.png", breakPicture) << "\n";
  EXPECT_NE(breakCounter.find(':'), std::string::npos) << breakCounter;
  EXPECT_GT(std::atoi(breakPlayersLeft.c_str()), 1) << breakPlayersLeft;
  EXPECT_FALSE(breakLeader.empty());
  // A break this short counts down in the colour of its last minute.
  EXPECT_GT(CountNear(breakPicture, 0xFF, 0x6E, 0x40, 60, breakCounterRect), 60) << "the countdown is drawn";
  // His own lines: the popup finds him among the standings by his profile's alias.
  EXPECT_GT(std::atof(breakOwnAverage.c_str()), 0.0) << "his stack against the average: \"" << breakOwnAverage << "\"";
  EXPECT_GT(std::atoi(breakOwnShare.c_str()), 0) << "his share of the field: \"" << breakOwnShare << "\"";
  EXPECT_GT(std::atoi(breakOwnBigBlinds.c_str()), 0) << "his stack in big blinds: \"" << breakOwnBigBlinds << "\"";
  EXPECT_GT(CountNear(breakPicture, 0x81, 0xC7, 0x84, 60, breakOwnAverageRect), 20)
      << "his stack against the average is drawn";
  // The game type sits on the panel's dark inside, off its light edge, away from the table's information line.
  ASSERT_GT(breakGameTypeRect.Width(), 0) << "no game type on the break popup";
  EXPECT_GT(CountNear(breakPicture, 0xB0, 0xBE, 0xC5, 40, breakGameTypeRect), 10) << "the game type is drawn";
  EXPECT_EQ(CountNear(breakPicture, 90, 130, 190, 30, breakGameTypeRect), 0)
      << "the game type lies on the panel's edge";
  // Under it, the tournament's name.
  EXPECT_EQ(breakStake, "Dealer Turbo");
  // Every seat began with the lobby's 3,000 chips, which its seat showed as such.
  ASSERT_GT(firstStart.Count(), 0u);
  for (const auto& stack : firstStart.GetVector()) {
    if (stack->GetType() != CTndVariant::TYPE_EMPTY) {
      EXPECT_EQ(stack->ToInt64(), 3000 * 100);
    }
  }
  const CTndVariant& result = Member(tournament, "heroResult");
  const std::string place = std::to_string(Member(result, "place").ToInt64());
  const std::string prize = Member(result, "prize").ToString().c_str();
  EXPECT_EQ(place, "2") << "the seed's finish";
  EXPECT_NE(dialogText.find("place " + place), std::string::npos) << dialogText;
  EXPECT_NE(dialogText.find(prize), std::string::npos) << "the prize shows: " << dialogText;
  EXPECT_GT(textPixels, 400) << "the result text is drawn";
}

}  // namespace
