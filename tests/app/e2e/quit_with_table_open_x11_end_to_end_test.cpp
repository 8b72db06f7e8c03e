#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/window.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/jackpot_table_opener.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

namespace {

// Opens a table by real clicks; true once it has loaded.
using TOpen = std::function<bool(CTalmirLobby* lobby)>;

// The button-up a click on the question's yes gives: the table's windows
// stay raised over the lobby's, where a pointer click would land on them.
void PressQuestionsYes(CTalmirLobby& lobby) {
  if (auto button = lobby.GetModalStage()->FindObjectByNameShared("appFullScreenMsgBoxAccept"))
    CLobbyClientRun::MainWindow()->PostMessage(button, 514, CTndVariant());
}

// The lobby window is closed (as a stop signal closes it) while the table
// is still open, and the quit question is answered: the run ends by itself
// with every module torn down, which the sanitizers watch.
int32_t QuitWithTableOpen(CX11ClientRun& run, const TOpen& open, std::string& failure) {
  enum EPhase { kOpening, kQuitting };
  EPhase phase = kOpening;
  int32_t since = 0;
  return run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    if (waited > 1800) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case kOpening:
        if (!open(lobby)) return false;
        platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        phase = kQuitting;
        since = run.Client().Frames();
        return false;
      case kQuitting:
        if (lobby != nullptr && waited % 30 == 29) PressQuestionsYes(*lobby);
        return false;
    }
    return false;
  });
}

TEST(QuitWithTableOpenX11EndToEndTest, QuittingWithAJackpotTableOpenEndsCleanly) {
  CX11ClientRun run({"--tournaments", "0", "--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  e2etest::CJackpotTableOpener opener(run);
  std::string failure;
  const int32_t exitCode = QuitWithTableOpen(
      run, [&](CTalmirLobby* lobby) { return opener.Step(lobby); }, failure);
  const std::string log = run.Client().Log();
  ASSERT_EQ(failure, "") << "opener step " << opener.StepNumber();
  EXPECT_EQ(exitCode, 0);
  if (HasFailure()) std::cerr << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  EXPECT_FALSE(opener.Table()) << "the table outlived the client";
}

TEST(QuitWithTableOpenX11EndToEndTest, QuittingWithACashTableOpenEndsCleanly) {
  CX11ClientRun run({"--tournaments", "0", "--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  std::string failure;
  const int32_t exitCode = QuitWithTableOpen(
      run, [&](CTalmirLobby* lobby) { return opener.Step(lobby); }, failure);
  const std::string log = run.Client().Log();
  ASSERT_EQ(failure, "") << "opener step " << opener.StepNumber();
  EXPECT_EQ(exitCode, 0);
  if (HasFailure()) std::cerr << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  EXPECT_FALSE(opener.Table()) << "the table outlived the client";
}

// A sit-and-go tournament's table: "Sit & Go" (the main menu's second
// entry), the page's Play, the buy-in popup's Play, until the table loads.
TEST(QuitWithTableOpenX11EndToEndTest, QuittingWithATournamentTableOpenEndsCleanly) {
  CX11ClientRun run({"--tournaments", "0", "--promotions", "--sng-start-delay", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  std::weak_ptr<tndpokerlib::CSngPokerTableLibBase> table;
  int32_t step = 0;
  const auto open = [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const auto tables = e2etest::ListedModulesOf<tndpokerlib::CSngPokerTableLibBase>();
    if (!tables.empty()) {
      table = tables.front();
      return !tables.front()->IsLoading();
    }
    if (run.Client().Frames() % 30 != 29) return false;
    if (step == 0 && run.ClickShown(lobby->GetMainStage(), "lobbyMainSDIContainerMainMenu", 1)) step = 1;
    if (step == 1 && run.ClickShown(lobby->GetMainStage(), "sngPlayPageButtonPlay")) step = 2;
    if (step == 2) run.ClickShown(lobby->GetModalStage(), "sngBuyInPopupButtonPlay");
    return false;
  };
  std::string failure;
  const int32_t exitCode = QuitWithTableOpen(run, open, failure);
  const std::string log = run.Client().Log();
  ASSERT_EQ(failure, "") << "opener step " << step;
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(table.lock()) << "the table outlived the client";
  if (HasFailure()) std::cerr << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
}

}  // namespace
