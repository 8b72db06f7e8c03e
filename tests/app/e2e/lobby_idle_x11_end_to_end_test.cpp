#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/render/video_driver_stub.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

uint64_t PresentedFrames(libvint::IWindow* window) {
  const auto* driver = dynamic_cast<const libvint::CVideoDriverStub*>(window->GetVideoDriver());
  return driver != nullptr && driver->GetDevice() != nullptr ? driver->GetDevice()->GetPresentedFrameCount() : 0;
}

// The logged-in lobby left alone draws what the window shows already: over
// a hundred main-loop frames it presents few, and the X server still shows
// the lobby as its last frame has it.
TEST(LobbyIdleX11EndToEndTest, TheIdleLobbyPresentsFewFramesAndStillShowsItself) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t since = -1;
  int32_t idleFrom = -1;
  uint64_t presentedBefore = 0;
  uint64_t presentedIdle = 0;
  int32_t idleFrames = 0;
  bool shown = false;
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    const int32_t frames = run.Client().Frames();
    if (since < 0) since = frames;
    // Past the login's banner and balloon animations.
    if (frames - since < 240) return false;
    if (idleFrom < 0) {
      idleFrom = frames;
      presentedBefore = PresentedFrames(window);
      return false;
    }
    if (frames - idleFrom < 120) return false;
    if (idleFrames == 0) {
      idleFrames = frames - idleFrom;
      presentedIdle = PresentedFrames(window) - presentedBefore;
    }
    if (!run.ServerShowsTheChange(window)) return frames - idleFrom > 600;
    shown = true;
    picture = run.ReadWindow(window);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(idleFrames, 0) << run.Client().Log();
  std::cout << "idle lobby: " << presentedIdle << " frames presented over " << idleFrames << " main-loop frames\n";
  EXPECT_LT(presentedIdle * 4, static_cast<uint64_t>(idleFrames)) << "an unchanged frame is not presented";
  EXPECT_TRUE(shown) << "the server shows the lobby as its last frame has it";
  ASSERT_GT(picture.width, 0);
  std::cout << "idle lobby: " << CX11ClientRun::SavePng("lobby_idle.png", picture) << "\n";
  size_t lit = 0;
  for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
    if (picture.pixels[i] + picture.pixels[i + 1] + picture.pixels[i + 2] > 60) ++lit;
  }
  EXPECT_GT(lit * 4, picture.pixels.size() / 4) << "a quarter of the window or more is drawn";
}

}  // namespace
