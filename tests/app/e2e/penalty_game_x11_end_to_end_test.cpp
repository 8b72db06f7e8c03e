#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "minigames/penalty/penalty_promotion_game.h"
#include "minigames/penalty/penalty_prize_ladder_ctrl.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

using tandu_penalty::CTndPenaltyPromotionGame;

// The ladder's won level (assets/games/penalty/penalty-Desktop.rdf).
constexpr uint8_t kWonLevel[] = {0x3A, 0xAA, 0x35};

std::shared_ptr<CTndPenaltyPromotionGame> RunningPenalty() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTndPenaltyPromotionGame>(module)) return game;
  }
  return nullptr;
}

// In demo mode with the double's promotion games: the promotions view by
// XTest clicks, its tabs until the penalty's page offers its play button,
// that button, then in the game's own window the info popup closed, a kick
// zone and the start button; the double scores the shot, and the win show
// read back from the X server shows the ladder's first level won and the
// ball in the goal.
TEST(PenaltyGameX11EndToEndTest, AShotFromTheMiniGamesPageScoresAndClimbsTheLadder) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 6000;
  int32_t step = 0;
  int32_t stepAt = 0;
  int32_t tab = 0;
  int32_t pages = 0;
  platform::SRect ladderItem{};
  platform::SRect ball{};
  platform::gpu::SRgbaImage picture;
  std::shared_ptr<CTndPenaltyPromotionGame> game;
  libvint::IDisplayObject* playButton = nullptr;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      return false;
    };
    const bool late = frames - stepAt > 900;
    switch (step) {
      case 0:
        if (frames < 120 || !run.ClickShown(stage, "lobbyOpenPromotionsButton")) return frames > 2000;
        return next();
      case 1:
        if (CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer") == nullptr ||
            frames - stepAt < 30 || !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return late;
        }
        return next();
      case 2: {
        // One tab at a time, until a mini-games page offers its play button.
        if (CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr ||
            frames - stepAt < 45) {
          return late;
        }
        // Each game's page has rows of the same names: the shown one counts.
        auto* row =
            dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, "promoGamesPageItem0"));
        auto* play = row != nullptr && row->GetNumChildren() > 1 ? row->GetChildObjectAt(1) : nullptr;
        if (play != nullptr && play->IsVisible()) {
          playButton = play;
          return next();
        }
        if (run.ClickShown(stage, "lobbyCombinedPromotionsViewTabCtrl", tab)) {
          ++tab;
        } else {
          // Past the strip page's last tab: its next-page arrow, half a tab
          // to its right, selects the next page's first tab.
          platform::SPoint arrow{};
          if (pages >= 2 || tab == 0 ||
              !run.ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", 1.5f, 0.5f, arrow, tab - 1)) {
            return true;
          }
          run.Click(arrow);
          ++pages;
          tab = 1;
        }
        stepAt = frames;
        return false;
      }
      case 3: {
        platform::SPoint point{};
        if (frames - stepAt < 30 || !run.ScreenPointOfObject(stage, playButton, 0.5f, 0.5f, point)) return late;
        run.Click(point);
        return next();
      }
      case 4:
        game = RunningPenalty();
        if (!game || game->IsLoading() || game->GetState() != CTndPenaltyPromotionGame::kStateReady ||
            frames - stepAt < 30) {
          return late;
        }
        // The first-time popup goes first.
        if (CX11ClientRun::FindShownOn(*game, "penaltyGameInfoPopup").object != nullptr) {
          if (!run.ClickShownOn(*game, "penaltyGameInfoPopupButtonClose")) return late;
        }
        return next();
      case 5:
        if (frames - stepAt < 30) return false;
        if (game->GetTarget() != 0) {
          if (!run.ClickShownOn(*game, "button_kick_zone0")) return late;
          stepAt = frames;
          return false;
        }
        return next();
      case 6:
        if (frames - stepAt < 30) return false;
        if (game->GetState() == CTndPenaltyPromotionGame::kStateReady) {
          if (!run.ClickShownOn(*game, "penaltyButtonStart")) return late;
          stepAt = frames;
          return false;
        }
        return next();
      default:
        break;
    }
    if (game->GetState() != CTndPenaltyPromotionGame::kStateWinShow) return late;
    const auto ladder = CX11ClientRun::FindShownOn(*game, "penaltyPrizeLadderViewItem0");
    const auto shown = CX11ClientRun::FindShownOn(*game, "penaltyBall");
    if (ladder.stage == nullptr || shown.stage == nullptr ||
        !run.ClientRectOf(ladder.stage, "penaltyPrizeLadderViewItem0", ladderItem) ||
        !run.ClientRectOf(shown.stage, "penaltyBall", ball) || !run.ServerShowsTheChange(ladder.stage->GetWindow())) {
      return late;
    }
    picture = run.ReadWindow(ladder.stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << "no win show (step " << step << ", tab " << tab << ", strip page " << pages << ")\n"
                              << run.Client().Log().substr(0, 4000);
  std::cout << "penalty game: " << CX11ClientRun::SavePng("penalty_game.png", picture) << "\n";
  EXPECT_GT(CountNear(picture, kWonLevel[0], kWonLevel[1], kWonLevel[2], 12, ladderItem), 100) << "the first level won";
  EXPECT_GT(CountNear(picture, 0xFF, 0xFF, 0xFF, 12, ball), 20) << "the ball in the goal";
}

}  // namespace
