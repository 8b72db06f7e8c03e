#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "minigames/ragstoriches/rags_to_riches_promotion_game.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

using tandu_ragstoriches::CTndRagsToRichesPromotionGame;

// The marks' discs (tools/ragsart/draw_ragstoriches_pictures.py): the
// winner's green, a loser's red.
constexpr uint8_t kWinDisc[] = {46, 160, 67};
constexpr uint8_t kLossDisc[] = {210, 48, 48};

std::shared_ptr<CTndRagsToRichesPromotionGame> RunningRags() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTndRagsToRichesPromotionGame>(module)) return game;
  }
  return nullptr;
}

bool AnimationEnded(libvint::IDisplayObject* object) {
  auto* display = dynamic_cast<libvint::CDisplayObject*>(object);
  auto* animation =
      display ? static_cast<libvint::IAnimation*>(display->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
  return animation != nullptr && !animation->IsPlaying();
}

// The first tier's play button of the shown game page, while the page is
// rags to riches's: the game pages' rows share their names, the title is
// the item's own.
libvint::IDisplayObject* RagsPlayButton(libvint::IStage* stage, std::set<std::string>& titles) {
  auto* title = dynamic_cast<libvint::CTextField*>(
      CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewPromotionTitleText"));
  if (title == nullptr) return nullptr;
  titles.insert(title->GetText().c_str());
  if (title->GetText() != "Rags to riches") return nullptr;
  auto* row = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, "promoGamesPageItem0"));
  auto* play = row != nullptr && row->GetNumChildren() > 1 ? row->GetChildObjectAt(1) : nullptr;
  return play != nullptr && play->IsVisible() ? play : nullptr;
}

// In demo mode with the double's promotion games, from the lobby as the
// player goes: the bottom bar's promotions button, the menu's entry and the
// promotions view's tabs by XTest until the rags-to-riches page shows its
// first tier's play button, that button, then in the game's own window the
// first-time popup closed and an item picked on each of the first two
// levels; the double wins the first pick and loses the second, and the
// reveal read back from the X server shows the pick's losing mark and the
// winner's winning one.
TEST(RagsToRichesLobbyRoadX11EndToEndTest, ThePromotionsViewsRagsRowOpensTheGameAndARoundIsPlayed) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  CPromotionsViewWalk walk("ragstoriches");
  std::set<std::string> titles;
  libvint::IDisplayObject* playButton = nullptr;
  std::shared_ptr<CTndRagsToRichesPromotionGame> game;
  int32_t openedTier = -1;
  platform::SRect picked{};
  platform::SRect won{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    if (step < 3) {
      const CPromotionsViewWalk::EStep walked =
          walk.Step(run, stage, [&](libvint::IStage* shown) { return RagsPlayButton(shown, titles); });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      playButton = walk.Found();
      step = 3;
      deadline.Restart();
      return false;
    }
    switch (step) {
      case 3: {
        platform::SPoint point{};
        if (!run.ScreenPointOfObject(stage, playButton, 0.5f, 0.5f, point)) return late;
        run.Click(point);
        return next();
      }
      case 4:
        game = RunningRags();
        if (!game || game->IsLoading() || game->GetState() != CTndRagsToRichesPromotionGame::kStateReady) return late;
        openedTier = game->GetSelectedTier();
        // The first-time popup goes first; closing it starts the row's tier.
        if (CX11ClientRun::FindShownOn(*game, "ragstorichesGameInfoPopupPanel").object != nullptr &&
            !e2etest::CObjectRest::ClickAtRest(run, *game, "ragstorichesGameInfoPopupButtonClose")) {
          return late;
        }
        return next();
      case 5:
        // A level's items come in with it: each click once they are at rest.
        if (game->GetState() != CTndRagsToRichesPromotionGame::kStatePicking ||
            !e2etest::CObjectRest::ClickAtRest(run, *game, "gameLevel0ItemButton1")) {
          return late;
        }
        return next();
      case 6:
        if (game->GetState() != CTndRagsToRichesPromotionGame::kStatePicking || game->GetCurrentLevel() != 1 ||
            !e2etest::CObjectRest::ClickAtRest(run, *game, "gameLevel1ItemButton1")) {
          return late;
        }
        return next();
      default:
        break;
    }
    const auto wonShown = CX11ClientRun::FindShownOn(*game, "gameLevel1ItemResult2");
    const auto pickShown = CX11ClientRun::FindShownOn(*game, "gameLevel1ItemResult1");
    if (game->GetState() != CTndRagsToRichesPromotionGame::kStateAfterPlay || wonShown.stage == nullptr ||
        pickShown.stage == nullptr || !AnimationEnded(wonShown.object) ||
        !run.ClientRectOf(pickShown.stage, "gameLevel1ItemResultIndicator1", picked) ||
        !run.ClientRectOf(wonShown.stage, "gameLevel1ItemResultIndicator2", won) ||
        !run.ServerShowsTheChange(pickShown.stage->GetWindow())) {
      return late;
    }
    picture = run.ReadWindow(pickShown.stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  std::string seen;
  for (const std::string& title : titles) seen += " [" + title + "]";
  ASSERT_NE(playButton, nullptr) << "no rags-to-riches row (" << walk.Where() << ", titles" << seen << ")\n"
                                 << run.Client().Log().substr(0, 4000);
  EXPECT_EQ(openedTier, 0) << "the first row's tier";
  ASSERT_GT(picture.width, 0) << "no reveal (step " << step << ", state " << (game ? game->GetState() : -1) << ")\n"
                              << run.Client().Log().substr(0, 4000);
  std::cout << "rags to riches from the lobby: " << CX11ClientRun::SavePng("ragstoriches_from_lobby.png", picture)
            << "\n";
  EXPECT_GT(CountNear(picture, kLossDisc[0], kLossDisc[1], kLossDisc[2], 12, picked), 100) << "the pick lost";
  EXPECT_GT(CountNear(picture, kWinDisc[0], kWinDisc[1], kWinDisc[2], 12, won), 100) << "the winner revealed";
}

}  // namespace
