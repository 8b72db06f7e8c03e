#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "minigames/ragstoriches/rags_to_riches_game_round_result_view.h"
#include "minigames/ragstoriches/rags_to_riches_promotion_game.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/data/itokens_tiers_promo_game_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace {

using tandu_ragstoriches::CTndRagsToRichesPromotionGame;

// The pictures' colours (tools/ragsart/draw_ragstoriches_pictures.py): the
// winning mark's green disc, the losing mark's red one, the panel's blue.
constexpr uint8_t kWinDisc[] = {46, 160, 67};
constexpr uint8_t kLossDisc[] = {210, 48, 48};
constexpr uint8_t kPanel[] = {20, 32, 72};
// The header's info button's disc (tools/penaltyart).
constexpr uint8_t kInfoBlue[] = {30, 110, 200};

std::shared_ptr<CTndRagsToRichesPromotionGame> RunningRags() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTndRagsToRichesPromotionGame>(module)) return game;
  }
  return nullptr;
}

// The promo-games container's count of the game's tier; -1 without its record.
int32_t ContainerTokens(int32_t tier) {
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  auto* container = services ? tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPromoGamesContainerTable>(
                                   services->GetDataStore(), tndpokerlib::kPromoGamesContainerTableGuid)
                             : nullptr;
  tndpokerlib::ITndTokensTiersPromoGameTable* record = nullptr;
  if (!container || !container->GetGameTable(CTndRagsToRichesPromotionGame::kGameId, &record)) return -1;
  return record->GetTokensAvailable(tier);
}

bool AnimationEnded(libvint::IDisplayObject* object) {
  auto* display = dynamic_cast<libvint::CDisplayObject*>(object);
  auto* animation =
      display ? static_cast<libvint::IAnimation*>(display->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
  return animation != nullptr && !animation->IsPlaying();
}

// In demo mode with the double's promotion games: the game opened on its
// first tier as a mini-games row's play button opens it, then in the game's
// own window the first-time popup (its picture read back from the X server)
// closed by an XTest click, which starts the row's tier, and XTest clicks on
// an item of each of the first two levels; the double wins the first pick
// and loses the second, and the reveal read back from the X server while the
// lost round's result waits shows the pick's losing mark and the winner's
// winning one; the round's result (read back once its entrance has ended)
// shows the consolation prize, and an XTest click on its first tier starts
// the next round.
TEST(RagsToRichesX11EndToEndTest, TwoPicksClimbALevelRevealTheLossAndTheResultStartsTheNextRound) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::SRect panel{};
  platform::SRect picked{};
  platform::SRect won{};
  platform::SRect info{};
  platform::gpu::SRgbaImage popupPicture;
  platform::gpu::SRgbaImage picture;
  platform::gpu::SRgbaImage resultPicture;
  platform::SRect resultPanel{};
  platform::SRect prizeText{};
  bool nextRound = false;
  std::shared_ptr<CTndRagsToRichesPromotionGame> game;
  int32_t tokensAtLogin = -1;
  int32_t tokensAfterPlay = -1;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    switch (step) {
      case 0: {
        if (frames < 120 || ContainerTokens(0) < 1) return deadline.Passed();
        tokensAtLogin = ContainerTokens(0);
        CTndVariant data;
        data.SetKey("promoGameId", CTndRagsToRichesPromotionGame::kGameId);
        CTndVariant tier;
        tier.SetKey("tier", 0);
        data.SetKey("promoGameData", tier);
        tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, data);
        return next();
      }
      case 1: {
        game = RunningRags();
        if (!game || game->IsLoading() || game->GetState() != CTndRagsToRichesPromotionGame::kStateReady ||
            frames - stepAt < 30) {
          return late;
        }
        const auto shown = CX11ClientRun::FindShownOn(*game, "ragstorichesGameInfoPopupPanel");
        if (shown.stage == nullptr || !run.ClientRectOf(shown.stage, "ragstorichesGameInfoPopupPanel", panel) ||
            !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return late;
        }
        popupPicture = run.ReadWindow(shown.stage->GetWindow());
        if (!run.ClickShownOn(*game, "ragstorichesGameInfoPopupButtonClose")) return late;
        return next();
      }
      case 2:
        if (game->GetState() != CTndRagsToRichesPromotionGame::kStatePicking || frames - stepAt < 30) return late;
        if (!run.ClickShownOn(*game, "gameLevel0ItemButton1")) return late;
        return next();
      case 3:
        // The first level's pick wins: the second level comes up.
        if (game->GetState() != CTndRagsToRichesPromotionGame::kStatePicking || game->GetCurrentLevel() != 1 ||
            frames - stepAt < 30) {
          return late;
        }
        if (!run.ClickShownOn(*game, "gameLevel1ItemButton1")) return late;
        return next();
      case 4:
        break;
      case 5: {
        // The round's result, its entrance ended: the consolation prize and the tiers of the next round.
        auto* view = game->GetRoundResultView();
        const auto shown = CX11ClientRun::FindShownOn(*game, "gameRoundResultViewConsolidationPrize");
        if (game->GetState() != CTndRagsToRichesPromotionGame::kStateRoundResult || view == nullptr ||
            !view->IsEntranceFinished() || shown.stage == nullptr ||
            !run.ClientRectOf(shown.stage, "gameRoundResultViewPanel", resultPanel) ||
            !run.ClientRectOf(shown.stage, "gameRoundResultViewConsolidationPrize", prizeText) ||
            !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return late;
        }
        resultPicture = run.ReadWindow(shown.stage->GetWindow());
        if (!run.ClickShownOn(*game, "gameRoundResultViewTierSelectorButton0Plate")) return late;
        return next();
      }
      default:
        // The result's tier opens the next round, at the first level.
        if (game->GetState() != CTndRagsToRichesPromotionGame::kStatePicking || game->GetCurrentLevel() != 0) {
          return late;
        }
        nextRound = true;
        return true;
    }
    // The second pick loses: its mark and the other loser's are red, the winner's green, while the
    // lost round's result waits.
    const auto wonShown = CX11ClientRun::FindShownOn(*game, "gameLevel1ItemResult2");
    const auto pickShown = CX11ClientRun::FindShownOn(*game, "gameLevel1ItemResult1");
    const auto header = CX11ClientRun::FindShownOn(*game, "promoGameButtonInfo");
    if (game->GetState() != CTndRagsToRichesPromotionGame::kStateAfterPlay || wonShown.stage == nullptr ||
        pickShown.stage == nullptr || header.stage == nullptr || !AnimationEnded(wonShown.object) ||
        !AnimationEnded(CX11ClientRun::FindShownOn(*game, "gameLevel1ItemResult0").object) ||
        !run.ClientRectOf(pickShown.stage, "gameLevel1ItemResultIndicator1", picked) ||
        !run.ClientRectOf(wonShown.stage, "gameLevel1ItemResultIndicator2", won) ||
        !run.ClientRectOf(header.stage, "promoGameButtonInfo", info) ||
        !run.ServerShowsTheChange(pickShown.stage->GetWindow())) {
      return late;
    }
    picture = run.ReadWindow(pickShown.stage->GetWindow());
    tokensAfterPlay = ContainerTokens(0);
    return next();
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(popupPicture.width, 0) << "no first-time popup (step " << step << ")\n"
                                   << run.Client().Log().substr(0, 4000);
  std::cout << "rags to riches popup: " << CX11ClientRun::SavePng("ragstoriches_info_popup.png", popupPicture) << "\n";
  EXPECT_GT(CountNear(popupPicture, kPanel[0], kPanel[1], kPanel[2], 12, panel), 1000) << "the popup's panel";
  ASSERT_GT(picture.width, 0) << "no reveal (step " << step << ", state " << (game ? game->GetState() : -1) << ")\n"
                              << run.Client().Log().substr(0, 4000);
  // The double's tokens came before the game; the round's token went from the game to the container.
  EXPECT_EQ(tokensAtLogin, 3);
  EXPECT_EQ(tokensAfterPlay, 2);
  std::cout << "rags to riches game: " << CX11ClientRun::SavePng("ragstoriches_game.png", picture) << "\n";
  EXPECT_GT(CountNear(picture, kLossDisc[0], kLossDisc[1], kLossDisc[2], 12, picked), 100) << "the pick lost";
  EXPECT_LT(CountNear(picture, kWinDisc[0], kWinDisc[1], kWinDisc[2], 12, picked), 10);
  EXPECT_GT(CountNear(picture, kWinDisc[0], kWinDisc[1], kWinDisc[2], 12, won), 100) << "the winner revealed";
  EXPECT_GT(CountNear(picture, kInfoBlue[0], kInfoBlue[1], kInfoBlue[2], 16, info), info.Width() * info.Height() / 3)
      << "the header's info button's picture";
  ASSERT_GT(resultPicture.width, 0) << "no round result (step " << step << ", state " << game->GetState() << ")";
  std::cout << "rags to riches result: " << CX11ClientRun::SavePng("ragstoriches_result.png", resultPicture) << "\n";
  EXPECT_GT(CountNear(resultPicture, kPanel[0], kPanel[1], kPanel[2], 12, resultPanel), 1000) << "the result's panel";
  EXPECT_GT(CountNear(resultPicture, 0xFF, 0xFF, 0xFF, 40, prizeText), 50) << "the consolation prize's text";
  EXPECT_TRUE(nextRound) << "the result's tier started no round (step " << step << ")";
}

}  // namespace
