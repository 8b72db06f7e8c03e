#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/dashboard/talmir_lobby_dashboard_view.h"
#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

std::shared_ptr<CTalmirLobbyDashboardView> Dashboard(CTalmirLobby& lobby) {
  const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(lobby.GetView("CLobbySDIContainer"));
  return container != nullptr ? std::dynamic_pointer_cast<CTalmirLobbyDashboardView>(
                                    container->GetCachedView(CTalmirLobbyDashboardView::kViewType))
                              : nullptr;
}

// The bottom bar's dashboard button opens the dashboard over the double's
// promotions, its tiles drawn with their widgets (tools/lobbyart/
// draw_dashboard.py's tile face), and a second press closes it. Real
// clicks, read back from the X server.
TEST(DashboardX11EndToEndTest, TheBottomBarButtonOpensAndClosesTheDashboard) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 2400;
  enum EPhase { kLogin, kOpened, kClosed, kDone } phase = kLogin;
  int32_t since = 0;
  platform::gpu::SRgbaImage picture;
  platform::SRect tiles[3]{};
  size_t filled = 0;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    libvint::IStage* main = lobby->GetMainStage();
    const auto view = Dashboard(*lobby);
    switch (phase) {
      case kLogin:
        if (frames < 120) return false;
        if (!run.ClickShown(main, "lobbyOpenDashboardViewButton")) return frames > 1200;
        phase = kOpened;
        since = frames;
        return false;
      case kOpened: {
        const bool laidOut = run.ClientRectOf(main, "dashboardViewTileAreaContainer1", tiles[0]) &&
                             run.ClientRectOf(main, "dashboardViewTileAreaContainer2", tiles[1]) &&
                             run.ClientRectOf(main, "dashboardViewTileAreaContainer3", tiles[2]);
        if (view == nullptr || !view->IsShown() || view->IsLoadingTextures() || !laidOut || frames - since < 60)
          return frames - since > 900;
        if (!run.ServerShowsTheChange(main->GetWindow())) return frames - since > 900;
        picture = run.ReadWindow(main->GetWindow());
        for (size_t n = 1; n <= view->GetTileCount(); ++n) filled += view->GetTileControl(n) != nullptr ? 1 : 0;
        if (!run.ClickShown(main, "lobbyOpenDashboardViewButton")) return true;
        phase = kClosed;
        since = frames;
        return false;
      }
      case kClosed:
        if (view->IsShown()) return frames - since > 600;
        phase = kDone;
        return true;
      default:
        return !view->IsShown() || frames - since > 600;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(phase, kClosed) << "the dashboard did not open\n" << run.Client().Log();
  ASSERT_GT(picture.width, 0);
  std::cout << CX11ClientRun::SavePng("lobby_dashboard.png", picture) << "\n";
  EXPECT_GE(filled, 3u) << "the double's widgets fill tiles";
  for (const platform::SRect& tile : tiles) {
    // The tile face's band and body, under whatever the widget draws.
    EXPECT_GT(CountNear(picture, 38, 52, 82, 6, tile), 300) << "a tile's face";
  }
  EXPECT_EQ(phase, kDone) << "a second press did not close it\n" << run.Client().Log();
}

}  // namespace
