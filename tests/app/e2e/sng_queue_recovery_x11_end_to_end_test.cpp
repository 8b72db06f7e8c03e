#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

namespace {

using tndpokerlib::CSngPokerTableLibBase;

// The table's active stage on which the named object shows, or null.
libvint::IStage* StageShowing(CSngPokerTableLibBase& table, const char* name) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->IsActive() && CX11ClientRun::FindShownObject(stage, name) != nullptr) return stage;
  }
  return nullptr;
}

// How the player's place in the queue ends.
struct SCase {
  const char* name;
  // The double drops the player from the queue with this error; empty: the
  // player leaves it himself, closing the table's window.
  const char* errorcode;
  // The box the table shows once the queue is left.
  const char* shot;
};

// The double never confirms a leave of the queue. Queued from the lobby
// (real clicks on the sit-and-go page and its buy-in), the player meets a
// queue error, whose box he answers with a click, or closes the table's
// window and confirms the leave with a click: either way the table closes
// by itself, and after the error no leave of a queue the player is no
// longer in goes to the server.
TEST(SngQueueRecoveryX11EndToEndTest, ATableLeftByAQueueErrorOrByAnUnconfirmedLeaveCloses) {
  const SCase cases[] = {{"a queue error", "TABLE_PAUSED", "sng-queue-error"},
                         {"a leave the server never confirms", "", "sng-queue-unconfirmed-leave"}};
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "sng-table", R"({"hold": true, "confirmLeave": false})").find("true"),
            std::string::npos);
  enum { kMenu, kPlay, kBuyIn, kQueued, kClose, kConfirm, kBox, kGone, kDone } phase = kMenu;
  size_t round = 0;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::string failure;
  std::vector<platform::gpu::SRgbaImage> shots(std::size(cases));
  std::vector<bool> closed(std::size(cases), false);
  // The leaves of a queue (empty "sngids") at the double before each round's end.
  std::vector<size_t> leaves(std::size(cases), 0);
  std::weak_ptr<CSngPokerTableLibBase> tableModule;
  const auto queueLeaves = [&] {
    size_t count = 0;
    const CTndVariant joins = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=joinSNGQueues", 0, 0));
    for (const auto& join : joins.GetVector()) {
      const auto& params = join->GetMap().at("params")->GetMap();
      const auto ids = params.find("sngids");
      count += ids != params.end() && ids->second->Count() == 0;
    }
    return count;
  };
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    const int32_t waited = frames - since;
    // A table stuck on its box is what the run looks for: well past the
    // notice's ten seconds.
    if (deadline.Passed()) {
      failure = std::string(cases[round].name) + ": phase " + std::to_string(phase) + " timed out";
      // What the table was left showing.
      if (const std::shared_ptr<CSngPokerTableLibBase> stuck = tableModule.lock()) {
        if (libvint::IStage* stage = StageShowing(*stuck, "tableFullScreenMsgBox"))
          std::cout << "stuck: " << CX11ClientRun::SavePng("sng-queue-stuck.png", run.ReadWindow(stage->GetWindow()))
                    << "\n";
      }
      return true;
    }
    const auto next = [&](auto to) {
      phase = to;
      since = frames;
      deadline.Restart();
      return false;
    };
    const SCase& c = cases[round];
    const std::shared_ptr<CSngPokerTableLibBase> table = tableModule.lock();
    const auto shownOn = [&](const char* name) { return table ? StageShowing(*table, name) : nullptr; };
    switch (phase) {
      case kMenu:
        // "Sit & Go" is the main menu's second entry.
        return run.ClickShown(lobby->GetMainStage(), "lobbyMainSDIContainerMainMenu", 1) ? next(kPlay) : false;
      case kPlay:
        if (waited < 30) return false;
        return run.ClickShown(lobby->GetMainStage(), "sngPlayPageButtonPlay") ? next(kBuyIn) : false;
      case kBuyIn:
        if (waited < 30) return false;
        return run.ClickShown(lobby->GetModalStage(), "sngBuyInPopupButtonPlay") ? next(kQueued) : false;
      case kQueued: {
        const auto tables = e2etest::ListedModulesOf<CSngPokerTableLibBase>();
        if (tables.empty() || StageShowing(*tables.front(), "tablePlayersWaitingScreen") == nullptr) return false;
        tableModule = tables.front();
        if (waited < 30) return false;
        if (*c.errorcode == '\0') return next(kClose);
        operatorDouble.Control("POST", "sng-table", std::string(R"({"errorcode": ")") + c.errorcode + "\"}");
        return next(kBox);
      }
      case kClose: {
        libvint::IStage* stage = shownOn("tablePlayersWaitingScreen");
        if (stage == nullptr) return false;
        run.AskToClose(stage->GetWindow());
        return next(kConfirm);
      }
      case kConfirm: {
        // "Leave the table?": yes.
        libvint::IStage* stage = shownOn("tableFullScreenMsgBox");
        if (stage == nullptr || waited < 30) return false;
        return run.ClickShown(stage, "tableMsgBoxButton0") ? next(kBox) : false;
      }
      case kBox: {
        libvint::IStage* stage = shownOn("tableFullScreenMsgBox");
        if (stage == nullptr || waited < 60) return false;
        shots[round] = run.ReadWindow(stage->GetWindow());
        // The error's box is answered; the leave's notice has no button.
        if (*c.errorcode != '\0' && !run.ClickShown(stage, "tableMsgBoxButton0")) return false;
        return next(kGone);
      }
      case kGone:
        if (!e2etest::ListedModulesOf<CSngPokerTableLibBase>().empty()) return false;
        closed[round] = true;
        leaves[round] = queueLeaves();
        if (++round == std::size(cases)) return next(kDone);
        return next(kPlay);
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(failure, "") << run.Client().Log();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    if (shots[i].width > 0)
      std::cout << cases[i].name << ": " << CX11ClientRun::SavePng(std::string(cases[i].shot) + ".png", shots[i])
                << "\n";
    EXPECT_TRUE(closed[i]) << "the table closed by itself";
  }
  EXPECT_EQ(leaves[0], 0u) << "after the error the player is in no queue to leave";
  EXPECT_EQ(leaves[1], 1u) << "the player's own leave went out once";
}

}  // namespace
