#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/casino/cip_web_game.h"
#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

// The double's icon of "starfruit" (the home category's first game) and of
// "goldrush"; the game page's background and banner (tools/operatord/casino.py).
constexpr uint8_t kStarfruit[3] = {0xE0, 0x40, 0x40};
constexpr uint8_t kGoldrush[3] = {0xE0, 0xB0, 0x20};
constexpr uint8_t kPage[3] = {0x20, 0x50, 0xC0};
constexpr uint8_t kBanner[3] = {0xF0, 0xC0, 0x20};

bool Visible(libvint::IStage* stage, const char* name) {
  const libvint::IDisplayObject* object = stage->FindObjectByName(name);
  return object != nullptr && object->IsVisible();
}

// How many commands of the action the double received, once there are
// `atLeast` (or its wait ran out).
size_t Sent(CX11ClientRun& run, const char* action, size_t atLeast) {
  const std::string filter = std::string("kind=xmpp&action=") + action;
  const int timeoutMs = atLeast == 0 ? 0 : 10000;
  return jsontest::ParseJson(run.Client().Double().Received(filter, static_cast<int>(atLeast), timeoutMs)).Count();
}

// The casino game module, while one runs.
std::shared_ptr<CTndCIPWebGame> Game() {
  libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  for (const auto& module : modules->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTndCIPWebGame>(module)) return game;
  }
  return nullptr;
}

// Demo mode with the double's casino: a real click on the bottom bar's casino
// button opens the casino lobby with the double's icons in their cells, and a
// click on a cell opens that game's page in a window of its own; its exit
// button ends it, and the casino then asks for the balance and free spins.
TEST(CasinoLobbyX11EndToEndTest, TheButtonOpensTheCasinoLobbyAndACellOpensItsGameInItsOwnWindow) {
  CX11ClientRun run({"--casino"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  platform::gpu::SRgbaImage lobbyPicture;
  platform::gpu::SRgbaImage gamePicture;
  platform::SRect grid{};
  std::vector<size_t> before;
  enum class EStep { kButton, kLobby, kGame, kExit, kDone } step = EStep::kButton;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    switch (step) {
      case EStep::kButton:
        if (!Visible(stage, "lobbyOpenCasinoLobbyButton")) return false;
        if (run.ClickShown(stage, "lobbyOpenCasinoLobbyButton")) step = EStep::kLobby;
        return false;
      case EStep::kLobby: {
        if (!Visible(stage, "casinoLobbyView") || !run.ClientRectOf(stage, "casinoLobbyGamesPageGamesListView", grid))
          return false;
        // Reading the window back is a round trip to the X server: not every frame.
        if (frames % 10 != 0) return false;
        lobbyPicture = run.ReadWindow(stage->GetWindow());
        if (CountNear(lobbyPicture, kStarfruit[0], kStarfruit[1], kStarfruit[2], 6, grid) < 2000 ||
            CountNear(lobbyPicture, kGoldrush[0], kGoldrush[1], kGoldrush[2], 6, grid) < 2000)
          return false;
        // The first cell: the home icon of the category's first game.
        platform::SPoint cell;
        if (!run.ScreenPointOf(stage, "casinoLobbyGamesPageGamesListView", 0.0f, 0.0f, cell)) return false;
        run.Click({cell.x + 100, cell.y + 80});
        step = EStep::kGame;
        return false;
      }
      case EStep::kGame: {
        const auto game = Game();
        libvint::IStage* web = game ? game->GetWebStage() : nullptr;
        if (web == nullptr || web->GetWindow() == stage->GetWindow() || frames % 10 != 0) return false;
        gamePicture = run.ReadWindow(web->GetWindow());
        const platform::SRect whole{0, 0, gamePicture.width, gamePicture.height};
        if (CountNear(gamePicture, kPage[0], kPage[1], kPage[2], 6, whole) < 20000 ||
            CountNear(gamePicture, kBanner[0], kBanner[1], kBanner[2], 6, whole) < 5000)
          return false;
        // The page's exit button: 120 x 48, 24 pixels from the right and bottom.
        platform::SPoint corner;
        if (!run.ScreenPointOf(web, CTndCIPWebGame::kWebViewName, 1.0f, 1.0f, corner)) return false;
        for (const char* action : {"getbalance", "getcipfreespins"}) before.push_back(Sent(run, action, 0));
        run.Click({corner.x - 24 - 60, corner.y - 24 - 24});
        step = EStep::kExit;
        return false;
      }
      case EStep::kExit:
        if (Game() != nullptr) return false;
        step = EStep::kDone;
        return true;
      case EStep::kDone:
        return true;
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(lobbyPicture.pixels.empty()) << "the casino lobby never showed\n" << run.Client().Log();
  std::cout << "the casino lobby: " << CX11ClientRun::SavePng("casino_lobby.png", lobbyPicture) << "\n";
  EXPECT_GE(CountNear(lobbyPicture, kStarfruit[0], kStarfruit[1], kStarfruit[2], 6, grid), 2000)
      << "the first game's icon in its cell";
  EXPECT_EQ(run.Client().Received(GM_TNDPOKER_OPEN_CASINO_LOBBY), 1);
  ASSERT_FALSE(gamePicture.pixels.empty()) << "the game's page never showed\n" << run.Client().Log();
  std::cout << "the casino game: " << CX11ClientRun::SavePng("casino_game.png", gamePicture) << "\n";
  EXPECT_EQ(step, EStep::kDone);
  EXPECT_EQ(run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_CIP_GAME_STATE), 1) << "its first load, once";
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(Sent(run, "getbalance", before[0] + 1), before[0] + 1) << "the balance after the game";
  EXPECT_EQ(Sent(run, "getcipfreespins", before[1] + 1), before[1] + 1) << "the free spins after the game";
}

}  // namespace
