#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// A demo login as a player meets it: beside the avatar of the lobby's
// identity panel the player's alias is drawn, the one the double's profile
// gives the demo player, in white letters the window shows.
TEST(PlayerNameX11EndToEndTest, TheDemoLobbyShowsThePlayersAliasBesideTheAvatar) {
  CX11ClientRun run({"--dealer", "--new-feature-balloon"}, CX11ClientRun::SDesktop{1920, 1080, true});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t since = -1;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::string alias;
  platform::SRect aliasRect{};
  platform::SRect avatarRect{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    const int32_t frames = run.Client().Frames();
    if (since < 0) {
      since = frames;
      deadline.Restart();
    }
    // The profile's reply comes a moment after the login.
    if (frames - since < 60) return false;
    if (!run.ServerShowsTheChange(window) && frames - since < 600) return false;
    libvint::IStage* stage = lobby->GetModalStage();
    if (!run.ClientRectOf(stage, "identityQuickSelectorCurrentAvatar", avatarRect)) return deadline.Passed();
    auto* text = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName("identityQuickSelectorCurrentAlias"));
    if (text == nullptr || !run.ClientRectOf(stage, "identityQuickSelectorCurrentAlias", aliasRect))
      return deadline.Passed();
    alias = text->GetText();
    picture = run.ReadWindow(window);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << run.Client().Log();
  std::cout << "demo lobby: " << CX11ClientRun::SavePng("player_name_lobby.png", picture) << "\n";
  EXPECT_EQ(alias, "RiverMara");
  EXPECT_GT(aliasRect.left, avatarRect.left) << "the alias lies right of the avatar";
  EXPECT_GT(CountNear(picture, 255, 255, 255, 60, aliasRect), 60) << "the alias's letters are drawn";
}

}  // namespace
