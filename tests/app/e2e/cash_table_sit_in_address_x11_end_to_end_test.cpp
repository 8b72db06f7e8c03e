#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using jsontest::Member;
using jsontest::ParseJson;

constexpr const char* kSitIn = "sit_in_button";
const platform::SSize kResized{1024, 640};

libvint::IWindow* WindowOf(tndpokerlib::CCashGameTableLibBase& table) {
  libvint::IStage* game = table.GetLandscapeStage();
  return game != nullptr ? game->GetWindow() : nullptr;
}

uint64_t TableIdOf(tndpokerlib::CCashGameTableLibBase& table) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto parameters = table.GetTableParameters();
  return parameters ? parameters->tableId : 0;
}

// The player sits at a dealer cash table and lets his first turn run out:
// the dealer sits him out and the table shows its sit-in button. He drags
// the table off the lobby and opens a second cash table from the lobby, which joins its game's waiting list, and
// leaves it; then he resizes the first table's window and clicks its sit-in
// button. The "sitin" reaches the dealer at that table's own address, and the
// dealer deals him in again: a turn of his comes.
TEST(CashTableSitInAddressX11EndToEndTest, AfterASecondTableWasLeftAndTheWindowResizedSitInReachesTheTable) {
  CX11ClientRun run({"--tournaments", "0", "--dealer", "--fast", "--seed", "7", "--cash-seat-delay", "0",
                     "--turn-seconds", "8", "--time-bank-seconds", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());

  enum EPhase {
    kOpenFirst,
    kBuyIn,
    kSatOut,
    kMoveAside,
    kOpenSecond,
    kSecondGreeted,
    kLeaveSecond,
    kResize,
    kClick,
    kSent,
    kDealtIn
  };
  EPhase phase = kOpenFirst;
  e2etest::CCashTableOpener first(run);
  // The first game by stakes, beside the first table's second.
  e2etest::CCashTableOpener second(run, 0);
  e2etest::CStepDeadline deadline;
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> firstModule;
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> secondModule;
  bool clicked = false;
  bool closeAsked = false;
  std::string tableAddress;
  std::string sentTo;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "sit-in address: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    clicked = false;
    deadline.Restart();
    return false;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = firstModule.lock();
    if (phase > kOpenFirst && !table) return fail("the first table went");
    const bool late = phase == kOpenFirst ? first.Late() : phase == kOpenSecond ? second.Late() : deadline.Passed();
    if (late) return fail("phase " + std::to_string(phase) + " timed out");
    const CTndVariant dealer = DealerTable(operatorDouble);
    switch (phase) {
      case kOpenFirst:
        if (!first.Step(lobby)) return false;
        firstModule = first.Table();
        return next(kBuyIn);
      case kBuyIn: {
        const CTndVariant& seat = Member(dealer, "heroSeat");
        if (seat.GetType() != CTndVariant::TYPE_EMPTY && seat.ToInt64() >= 0) return next(kSatOut);
        if (!clicked) clicked = e2etest::CObjectRest::ClickAtRest(run, *table, "cashGameBuyInPopupButtonBuyIn");
        return false;
      }
      case kSatOut:
        // Nobody clicks at his turns: the first one that runs out sits him out.
        if (CX11ClientRun::FindShownOn(*table, kSitIn).stage == nullptr) return false;
        if (Member(dealer, "timeouts").ToInt64() < 1) return fail("a sit-in button before a time-out");
        tableAddress = "table-" + std::to_string(Member(dealer, "tid").ToInt64()) + "@poker.localhost";
        return next(kMoveAside);
      case kMoveAside: {
        // The table opened over the lobby: the player drags it off the lobby's right edge.
        libvint::IWindow* window = WindowOf(*table);
        if (window == nullptr) return fail("the first table has no window");
        const platform::SPoint aside{run.ServerOuter(CLobbyClientRun::MainWindow()).right, 0};
        if (!clicked) {
          run.MoveOnServer(window, aside);
          clicked = true;
          return false;
        }
        return run.ServerOuter(window).left == aside.x ? next(kOpenSecond) : false;
      }
      case kOpenSecond:
        if (!second.Step(lobby)) return false;
        secondModule = second.Table();
        return next(kSecondGreeted);
      case kSecondGreeted: {
        const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> other = secondModule.lock();
        if (!other) return fail("the second table went before it was left");
        // Its table greeted it: the answer to its join came before.
        if (TableIdOf(*other) == 0) return false;
        return next(kLeaveSecond);
      }
      case kLeaveSecond: {
        const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> other = secondModule.lock();
        if (!other || e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>().size() == 1) {
          if (other) return false;
          return next(kResize);
        }
        if (!closeAsked) {
          libvint::IWindow* window = WindowOf(*other);
          if (window == nullptr) return false;
          platform::Windows().Post(window->GetNativeHandle(), platform::kMsgClose, 0, 0);
          closeAsked = true;
          return false;
        }
        // A closing table's window frees its stages on its own thread.
        if (!clicked && !other->IsClosing())
          clicked = e2etest::CObjectRest::ClickAtRest(run, *other, "tableMsgBoxButton0");
        return false;
      }
      case kResize: {
        libvint::IWindow* window = WindowOf(*table);
        if (window == nullptr) return fail("the first table has no window");
        if (!clicked) {
          run.ResizeOnServer(window, kResized);
          clicked = true;
          return false;
        }
        if (!(run.ServerClientSize(window) == kResized) || window->GetClientWidth() != kResized.width ||
            window->GetClientHeight() != kResized.height)
          return false;
        return next(kClick);
      }
      case kClick:
        if (CX11ClientRun::FindShownOn(*table, kSitIn).stage == nullptr)
          return fail("the sit-in button went before the click");
        // The click waits for a frame that has drawn the button where the new size lays it.
        if (!run.ClickShownOn(*table, kSitIn)) return false;
        return next(kSent);
      case kSent: {
        const CTndVariant sent = ParseJson(operatorDouble.Received("kind=xmpp&action=sitin"));
        if (sent.Count() == 0) return false;
        sentTo = Member(*sent.GetVector()[0], "to").ToString().c_str();
        if (sentTo != tableAddress) return fail("the sitin went to " + sentTo);
        return next(kDealtIn);
      }
      case kDealtIn:
        // Dealt in again: a turn of his.
        return Member(dealer, "turn").GetType() == CTndVariant::TYPE_MAP;
    }
    return false;
  });
  ASSERT_EQ(failure, "");
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(sentTo, tableAddress) << "the sitin goes to the table it was clicked at";
}

}  // namespace
