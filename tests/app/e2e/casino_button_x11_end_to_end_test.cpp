#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

// The button's wheel (lobby_casino_icon.png) under the button's normal tint
// 0xD7: its red pockets and its green ring.
constexpr uint8_t kTintedRed[3] = {168, 25, 34};
constexpr uint8_t kTintedGreen[3] = {34, 101, 50};
// The free-spins indicator's badge (lobby_attention_badge.png), untinted.
constexpr uint8_t kBadgeRed[3] = {229, 57, 53};

bool Visible(libvint::IStage* stage, const char* name) {
  const libvint::IDisplayObject* object = stage->FindObjectByName(name);
  return object != nullptr && object->IsVisible();
}

// Demo mode with the double's casino: the game list shows the bottom bar's
// casino button after the login, the free-spins push lights its indicator,
// and a real click asks the lobby for the casino lobby (210360).
TEST(CasinoButtonX11EndToEndTest, TheListShowsTheButtonTheSpinsLightItsBadgeAndAClickAsksForTheCasinoLobby) {
  CX11ClientRun run({"--casino"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  platform::gpu::SRgbaImage picture;
  platform::SRect button{};
  platform::SRect badge{};
  bool clicked = false;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    if (!clicked) {
      if (!Visible(stage, "lobbyOpenCasinoLobbyButtonContainerFreeSpinsIndicator")) return false;
      if (!run.ClientRectOf(stage, "lobbyOpenCasinoLobbyButtonImage", button) ||
          !run.ClientRectOf(stage, "lobbyOpenCasinoLobbyButtonContainerFreeSpinsIndicator", badge))
        return false;
      // Reading the window back is a round trip to the X server: not every frame.
      if (frames % 10 != 0) return false;
      picture = run.ReadWindow(stage->GetWindow());
      if (CountNear(picture, kBadgeRed[0], kBadgeRed[1], kBadgeRed[2], 6, badge) == 0) return false;
      clicked = run.ClickShown(stage, "lobbyOpenCasinoLobbyButton");
      deadline.Restart();
      return false;
    }
    return run.Client().Received(GM_TNDPOKER_OPEN_CASINO_LOBBY) > 0 || deadline.Passed();
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(picture.pixels.empty()) << "the button or its badge never showed\n" << run.Client().Log();
  std::cout << "the casino button with its free spins: " << CX11ClientRun::SavePng("casino_button.png", picture)
            << "\n";
  EXPECT_GT(CountNear(picture, kTintedRed[0], kTintedRed[1], kTintedRed[2], 6, button), 40) << "the wheel's pockets";
  EXPECT_GT(CountNear(picture, kTintedGreen[0], kTintedGreen[1], kTintedGreen[2], 6, button), 20) << "its ring";
  EXPECT_GT(CountNear(picture, kBadgeRed[0], kBadgeRed[1], kBadgeRed[2], 6, badge), 40) << "the badge";
  ASSERT_TRUE(clicked);
  EXPECT_EQ(run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED), 1) << run.Client().Log();
  EXPECT_EQ(run.Client().Received(GM_TNDPOKER_OPEN_CASINO_LOBBY), 1);
}

}  // namespace
