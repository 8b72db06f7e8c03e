#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/jackpot_table_opener.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/schedule_registration.h"
#include "tests/app/e2e/sit_in_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using jsontest::Member;

constexpr uint64_t kDealerTurbo = 990001;
constexpr const char* kTurnSeconds = "8";

// The double's arguments for a dealer table of short turns.
std::vector<std::string> DealerArguments(std::vector<std::string> own) {
  std::vector<std::string> arguments{"--dealer", "--fast", "--turn-seconds", kTurnSeconds};
  arguments.insert(arguments.end(), own.begin(), own.end());
  return arguments;
}

// Runs the client until the opening step gives the table, then walks the
// sit-in there; the walk's failure, or the run's.
template <typename TTable, typename TOpen>
std::string WalkTheSitIn(CX11ClientRun& run, TOpen open) {
  COperatorDouble& operatorDouble = run.Client().Double();
  if (operatorDouble.Control("POST", "dealer", R"({"hold": true})").find("\"hold\": true") == std::string::npos)
    return "the dealer does not hold";
  e2etest::CSitInWalk walk(run, operatorDouble);
  e2etest::CStepDeadline opening;
  std::weak_ptr<TTable> tableModule;
  bool opened = false;
  std::string failure;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (opened) {
      const std::shared_ptr<TTable> table = tableModule.lock();
      if (!table) {
        failure = "the table went";
        return true;
      }
      if (!walk.Step(*table)) return false;
      failure = walk.Failure();
      return true;
    }
    if (opening.Passed()) {
      failure = "the table did not open";
      return true;
    }
    const std::shared_ptr<TTable> table = open(lobby);
    // Seated: the dealer knows his seat.
    if (!table || Member(DealerTable(operatorDouble), "heroSeat").GetType() == CTndVariant::TYPE_EMPTY) return false;
    tableModule = table;
    opened = true;
    return false;
  });
  if (failure.empty() && exitCode != 0) return "the client ended with " + std::to_string(exitCode);
  return failure;
}

// The first listed table of that kind once it has loaded.
template <typename TTable>
std::shared_ptr<TTable> LoadedTable() {
  const auto tables = e2etest::ListedModulesOf<TTable>();
  return tables.empty() || tables.front()->IsLoading() ? nullptr : tables.front();
}

// At each kind of tournament table the player leaves his first turn alone:
// the dealer acts for him and sits him out, dealing him in with his blinds
// posted. The table shows its sit-in button; a click on it sends "sitin" to
// the table's own address, the button goes once the dealer has sat him in,
// and his next turn comes, which a click answers before it runs out.
TEST(DealerTournamentSitInEndToEndTest, AtASitAndGoTheSitInButtonBringsThePlayerBackAfterATimedOutTurn) {
  CX11ClientRun run(DealerArguments({"--tournaments", "0", "--seed", "43", "--sng-start-delay", "0"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  enum EStep { kLogin, kMenu, kPlay, kBuyIn, kTable };
  EStep step = kLogin;
  const auto open = [&](CTalmirLobby* lobby) -> std::shared_ptr<tndpokerlib::CSngPokerTableLibBase> {
    switch (step) {
      case kLogin:
        if (lobby != nullptr && lobby->IsLoggedIn() && run.Client().StartupDestroyed()) step = kMenu;
        return nullptr;
      case kMenu:
        // "Sit & Go" is the main menu's second entry.
        if (e2etest::CObjectRest::ClickAtRest(run, lobby->GetMainStage(), "lobbyMainSDIContainerMainMenu", 1))
          step = kPlay;
        return nullptr;
      case kPlay:
        if (e2etest::CObjectRest::ClickAtRest(run, lobby->GetMainStage(), "sngPlayPageButtonPlay")) step = kBuyIn;
        return nullptr;
      case kBuyIn:
        if (e2etest::CObjectRest::ClickAtRest(run, lobby->GetModalStage(), "sngBuyInPopupButtonPlay")) step = kTable;
        return nullptr;
      case kTable:
        return LoadedTable<tndpokerlib::CSngPokerTableLibBase>();
    }
    return nullptr;
  };
  EXPECT_EQ(WalkTheSitIn<tndpokerlib::CSngPokerTableLibBase>(run, open), "");
}

TEST(DealerTournamentSitInEndToEndTest, AtAJackpotSitAndGoTheSitInButtonBringsThePlayerBackAfterATimedOutTurn) {
  CX11ClientRun run(DealerArguments(
      {"--tournaments", "0", "--seed", "22", "--jackpot-start-delay", "0", "--jackpot-extra-seconds", "0"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  e2etest::CJackpotTableOpener opener(run);
  const auto open = [&](CTalmirLobby* lobby) -> std::shared_ptr<tndpokerlib::CTridoraTableLibBase> {
    return opener.Step(lobby) ? opener.Table() : nullptr;
  };
  EXPECT_EQ(WalkTheSitIn<tndpokerlib::CTridoraTableLibBase>(run, open), "");
}

TEST(DealerTournamentSitInEndToEndTest, AtATournamentTheSitInButtonBringsThePlayerBackAfterATimedOutTurn) {
  CX11ClientRun run(DealerArguments({"--tournaments", "20", "--seed", "5", "--mtt-start-delay", "0"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  CScheduleRegistration registration(run, kDealerTurbo);
  bool registered = false;
  const auto open = [&](CTalmirLobby* lobby) -> std::shared_ptr<tndpokerlib::CMttPokerTableLibBase> {
    if (!registered) {
      registered = registration.Step(lobby);
      return nullptr;
    }
    return LoadedTable<tndpokerlib::CMttPokerTableLibBase>();
  };
  EXPECT_EQ(WalkTheSitIn<tndpokerlib::CMttPokerTableLibBase>(run, open), "");
}

}  // namespace
