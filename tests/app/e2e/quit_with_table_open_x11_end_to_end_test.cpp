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
#include "libvint/display/display_object.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

namespace {

// Opens a table by real clicks; true once it has loaded.
using TOpen = std::function<bool(CTalmirLobby* lobby)>;

// Whether the lobby shows a question with its yes.
bool QuestionShown(CTalmirLobby& lobby) {
  return CX11ClientRun::FindShownObject(lobby.GetModalStage(), "appFullScreenMsgBoxAccept") != nullptr;
}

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
  e2etest::CStepDeadline deadline;
  bool pressed = false;
  return run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (deadline.Passed()) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case kOpening:
        if (!open(lobby)) return false;
        platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        phase = kQuitting;
        deadline.Restart();
        return false;
      case kQuitting:
        // Each question the quit asks answered once as it shows.
        if (lobby == nullptr) return false;
        if (!QuestionShown(*lobby)) {
          pressed = false;
        } else if (!pressed) {
          PressQuestionsYes(*lobby);
          pressed = true;
        }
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
    // Each click once what it aims at shows at rest (and enabled).
    const auto clickAtRest = [&](libvint::IStage* stage, const char* name, int32_t child = -1) {
      auto* shown = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, name));
      return shown != nullptr && shown->IsEnabled() && e2etest::CObjectRest::AtRest(stage, shown) &&
             run.ClickShown(stage, name, child);
    };
    if (step == 0 && clickAtRest(lobby->GetMainStage(), "lobbyMainSDIContainerMainMenu", 1)) step = 1;
    if (step == 1 && clickAtRest(lobby->GetMainStage(), "sngPlayPageButtonPlay")) step = 2;
    if (step == 2 && clickAtRest(lobby->GetModalStage(), "sngBuyInPopupButtonPlay")) step = 3;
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
