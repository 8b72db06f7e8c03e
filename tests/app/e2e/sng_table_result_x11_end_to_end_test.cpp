#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

namespace {

// The table's active stage on which the named object shows, or null.
libvint::IStage* StageShowing(tndpokerlib::CSngPokerTableLibBase& table, const char* name) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->IsActive() && CX11ClientRun::FindShownObject(stage, name) != nullptr) return stage;
  }
  return nullptr;
}

// The player plays a sit-and-go from the lobby (real clicks on the menu, the
// page's play and the buy-in) and wins the double's short tournament: the
// result dialog shows its win text, with nothing over it, and the table's
// exit menu opens over it.
TEST(SngTableResultX11EndToEndTest, TheWinShowsItsResultDialogUncoveredAndTheExitMenuOpensOverIt) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 3600;
  enum { kMenu, kPlay, kBuyIn, kResult, kExit, kExitMenu, kDone } phase = kMenu;
  int32_t since = 0;
  int32_t textPixels = 0;
  bool coveredByBuyIn = true;
  bool exitMenuShown = false;
  int32_t menuTextPixels = 0;
  platform::gpu::SRgbaImage result;
  platform::gpu::SRgbaImage withMenu;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    if (frames - since < 30) return false;
    if (frames - since > 1200) return true;
    const auto next = [&](auto to) {
      phase = to;
      since = frames;
      return false;
    };
    const auto tables = e2etest::ListedModulesOf<tndpokerlib::CSngPokerTableLibBase>();
    switch (phase) {
      case kMenu:
        // "Sit & Go" is the main menu's second entry.
        return run.ClickShown(lobby->GetMainStage(), "lobbyMainSDIContainerMainMenu", 1) ? next(kPlay) : false;
      case kPlay:
        return run.ClickShown(lobby->GetMainStage(), "sngPlayPageButtonPlay") ? next(kBuyIn) : false;
      case kBuyIn:
        return run.ClickShown(lobby->GetModalStage(), "sngBuyInPopupButtonPlay") ? next(kResult) : false;
      case kResult: {
        libvint::IStage* stage = tables.empty() ? nullptr : StageShowing(*tables.front(), "tridoraPlayAgainPopup");
        platform::SRect text{};
        if (stage == nullptr || !run.ClientRectOf(stage, "tridoraPlayAgainPopupPlacePlayAgainText", text)) return false;
        // The dialog slides in and the table settles: a moment before it is read.
        if (frames - since < 120) return false;
        result = run.ReadWindow(stage->GetWindow());
        textPixels = CountNear(result, 255, 255, 255, 60, text);
        coveredByBuyIn = StageShowing(*tables.front(), "sngBuyInPopup") != nullptr;
        return next(kExit);
      }
      case kExit: {
        libvint::IStage* stage = tables.empty() ? nullptr : StageShowing(*tables.front(), "tndPokerTableExitButton");
        return stage != nullptr && run.ClickShown(stage, "tndPokerTableExitButton") ? next(kExitMenu) : false;
      }
      case kExitMenu: {
        libvint::IStage* stage = tables.empty() ? nullptr : StageShowing(*tables.front(), "tableLeaveSitOutPopup");
        platform::SRect menu{};
        if (stage == nullptr || !run.ClientRectOf(stage, "tableLeaveSitOutPopup", menu) || frames - since < 60)
          return false;
        withMenu = run.ReadWindow(stage->GetWindow());
        menuTextPixels = CountNear(withMenu, 255, 255, 255, 60, menu);
        exitMenuShown = true;
        phase = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(result.pixels.empty()) << "no result dialog\n" << run.Client().Log();
  std::cout << "the sit-and-go result: " << CX11ClientRun::SavePng("sng_table_result.png", result) << "\n";
  EXPECT_FALSE(coveredByBuyIn) << "the table's buy-in popup shows unasked";
  EXPECT_GT(textPixels, 400) << "the win text shows";
  ASSERT_TRUE(exitMenuShown) << run.Client().Log();
  EXPECT_GT(menuTextPixels, 400) << "the exit menu's entries show over the dialog";
  std::cout << "the exit menu over it: " << CX11ClientRun::SavePng("sng_table_result_exit_menu.png", withMenu) << "\n";
}

}  // namespace
