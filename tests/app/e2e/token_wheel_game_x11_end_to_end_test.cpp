#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promo_game_data_storage.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promotion_game.h"

namespace {

using tandu_tridora21::CTridora21PromotionGame;

// The first and the second tier's lit sectors, the second's centre cover and
// the won prize's text on a lit sector
// (assets/games/tridora21/tridora21-Desktop.rdf).
constexpr uint8_t kLitSector[] = {250, 196, 30};
constexpr uint8_t kSecondTier[] = {30, 210, 230};
constexpr uint8_t kWinText[] = {0x10, 0x20, 0x30};
// The ticket and its two lines.
constexpr uint8_t kTicket[] = {250, 238, 200};
constexpr uint8_t kTicketText[] = {120, 20, 20};
constexpr uint8_t kTicketSmallText[] = {40, 40, 90};
// The header's info button's disc (tools/penaltyart).
constexpr uint8_t kInfoBlue[] = {30, 110, 200};

std::shared_ptr<CTridora21PromotionGame> RunningWheel() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTridora21PromotionGame>(module)) return game;
  }
  return nullptr;
}

// In demo mode with the double's promotion games: the promotions view by
// XTest clicks, its tabs until the token wheel's page offers its first
// tier's play button, that button, then in the game's own window the info
// popup closed and the spin button. The double's scripted result [3, 6]
// lands the light on the third sector, levels the wheel up to the second
// tier and lands on the sixth; read back from the X server, the landing
// shows that sector lit with its prize in the win colour, the level-up the
// second tier's cover, and the ticket both lines of the prize beside the
// sixth sector lit in the second tier's colour. The double gets the round's
// steps and its finish.
TEST(TokenWheelGameX11EndToEndTest, ASpinFromTheWheelsPageLandsOnTheServersSector) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 6000;
  int32_t step = 0;
  int32_t stepAt = 0;
  CPromotionsViewWalk walk;
  platform::SRect sector{};
  platform::SRect info{};
  platform::SRect lastSector{};
  platform::SRect cover{};
  platform::SRect ticketRect{};
  int32_t landedOn = -1;
  int32_t wheelTier = -1;
  std::string scripted;
  platform::gpu::SRgbaImage landing;
  platform::gpu::SRgbaImage levelUp;
  platform::gpu::SRgbaImage ticket;
  std::shared_ptr<CTridora21PromotionGame> game;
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
    // Until the promotions view's page shows the control to press.
    if (step < 3) {
      const CPromotionsViewWalk::EStep walked =
          walk.Step(run, stage, frames, [](libvint::IStage* shown) -> libvint::IDisplayObject* {
            auto* row = dynamic_cast<libvint::CDisplayObject*>(
                CX11ClientRun::FindShownObject(shown, "tridora21PromoViewPageItem0"));
            auto* play = row != nullptr && row->GetNumChildren() > 1 ? row->GetChildObjectAt(1) : nullptr;
            return play != nullptr && play->IsVisible() ? play : nullptr;
          });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      playButton = walk.Found();
      step = 3;
      stepAt = frames;
      return false;
    }
    switch (step) {
      case 3: {
        platform::SPoint point{};
        if (frames - stepAt < 30 || !run.ScreenPointOfObject(stage, playButton, 0.5f, 0.5f, point)) return late;
        run.Click(point);
        return next();
      }
      case 4:
        game = RunningWheel();
        if (!game || game->IsLoading() || game->GetState() != CTridora21PromotionGame::kStateReady ||
            frames - stepAt < 30) {
          return late;
        }
        if (scripted.empty()) {
          scripted = run.Client().Double().Control("POST", "promo-games", R"({"tridora21": {"results": [[3, 6]]}})");
        }
        // The first-time popup goes first.
        if (CX11ClientRun::FindShownOn(*game, "tridora21GameInfoPopup").object != nullptr) {
          if (!run.ClickShownOn(*game, "tridora21GameInfoPopupButtonClose")) return late;
        }
        return next();
      case 5:
        if (frames - stepAt < 30) return false;
        if (game->GetState() == CTridora21PromotionGame::kStateReady) {
          if (!run.ClickShownOn(*game, "tridora21ButtonSpin")) return late;
          stepAt = frames;
          return false;
        }
        return next();
      default:
        break;
    }
    if (landing.width == 0) {
      if (game->GetState() != CTridora21PromotionGame::kStateLanding) return late;
      const auto shown = CX11ClientRun::FindShownOn(*game, "tz21WheelSector2");
      const auto header = CX11ClientRun::FindShownOn(*game, "promoGameButtonInfo");
      if (shown.stage == nullptr || !run.ClientRectOf(shown.stage, "tz21WheelSector2", sector) ||
          header.stage == nullptr || !run.ClientRectOf(header.stage, "promoGameButtonInfo", info) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      const platform::gpu::SRgbaImage picture = run.ReadWindow(shown.stage->GetWindow());
      // Under load the first landing frame may still show the highlight on its way.
      if (CountNear(picture, kLitSector[0], kLitSector[1], kLitSector[2], 16, sector) <= sector.Width() * 10)
        return late;
      landing = picture;
      landedOn = game->GetWheelStorage()->PeekResult();
      stepAt = frames;
      return false;
    }
    if (levelUp.width == 0) {
      // The second spin runs on the next tier.
      const auto shown = CX11ClientRun::FindShownOn(*game, "tz21WheelCenterCoverChangeAni");
      if (game->GetSpinCounter() != 1 || game->GetState() != CTridora21PromotionGame::kStateAfterPlay ||
          shown.stage == nullptr || !run.ClientRectOf(shown.stage, "tz21WheelCenterCoverChangeAni", cover) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      levelUp = run.ReadWindow(shown.stage->GetWindow());
      wheelTier = game->GetWheelTier();
      stepAt = frames;
      return false;
    }
    if (ticket.width == 0) {
      // The last position's prize: its ticket, once its text is in.
      const auto shown = CX11ClientRun::FindShownOn(*game, "tz21TextTicketBig");
      if (game->GetState() != CTridora21PromotionGame::kStateTicketShow || shown.stage == nullptr ||
          frames - stepAt < 30 || !run.ClientRectOf(shown.stage, "tz21TicketAppearing5", ticketRect) ||
          !run.ClientRectOf(shown.stage, "tz21WheelSector5", lastSector) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      ticket = run.ReadWindow(shown.stage->GetWindow());
      stepAt = frames;
      return false;
    }
    // Ready again once the round is finished.
    return game->GetState() == CTridora21PromotionGame::kStateReady || late;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(landing.width, 0) << "no landing (step " << step << ", tab " << walk.Tab() << ", strip page "
                              << walk.Pages() << ", state " << (game ? game->GetState() : -1) << ")\n"
                              << run.Client().Log().substr(0, 4000);
  EXPECT_EQ(landedOn, 2) << "the double's third sector";
  std::cout << "token wheel game: " << CX11ClientRun::SavePng("token_wheel_game.png", landing) << "\n";
  EXPECT_GT(CountNear(landing, kLitSector[0], kLitSector[1], kLitSector[2], 16, sector), sector.Width() * 10)
      << "the lit sector";
  EXPECT_GT(CountNear(landing, kWinText[0], kWinText[1], kWinText[2], 24, sector), 30) << "its prize's text";
  EXPECT_GT(CountNear(landing, kInfoBlue[0], kInfoBlue[1], kInfoBlue[2], 16, info), info.Width() * info.Height() / 3)
      << "the header's info button's picture";
  EXPECT_NE(scripted.find("\"ok\": true"), std::string::npos) << scripted;
  ASSERT_GT(levelUp.width, 0) << "no level-up (state " << game->GetState() << ")";
  std::cout << "token wheel level-up: " << CX11ClientRun::SavePng("token_wheel_level_up.png", levelUp) << "\n";
  EXPECT_EQ(wheelTier, 1);
  EXPECT_GT(CountNear(levelUp, kSecondTier[0], kSecondTier[1], kSecondTier[2], 16, cover), cover.Width() * 10)
      << "the second tier's cover";
  ASSERT_GT(ticket.width, 0) << "no ticket (state " << game->GetState() << ")";
  std::cout << "token wheel ticket: " << CX11ClientRun::SavePng("token_wheel_ticket.png", ticket) << "\n";
  EXPECT_GT(CountNear(ticket, kSecondTier[0], kSecondTier[1], kSecondTier[2], 16, lastSector), lastSector.Width() * 10)
      << "the sixth sector lit in the second tier's colour";
  EXPECT_GT(CountNear(ticket, kTicket[0], kTicket[1], kTicket[2], 12, ticketRect), ticketRect.Width() * 20)
      << "the ticket";
  EXPECT_GT(CountNear(ticket, kTicketText[0], kTicketText[1], kTicketText[2], 30, ticketRect), 50) << "its first line";
  EXPECT_GT(CountNear(ticket, kTicketSmallText[0], kTicketSmallText[1], kTicketSmallText[2], 30, ticketRect), 50)
      << "the rest of the prize";
  // The round's steps and its finish, as the double received them.
  const std::string received = run.Client().Double().Control("POST", "promo-games", "{}");
  size_t at = received.find(R"("action": "play")");
  for (const char* step : {"highlight0", "winshow0", "spin1", "highlight1", "winshow1"}) {
    at = received.find(std::string("\"") + step + "\"", at == std::string::npos ? at : at + 1);
    EXPECT_NE(at, std::string::npos) << step << " in " << received;
  }
  EXPECT_NE(received.find(R"("action": "finishGame")", at == std::string::npos ? 0 : at), std::string::npos)
      << received;
}

}  // namespace
