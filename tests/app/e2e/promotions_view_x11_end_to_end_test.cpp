#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// The asset set's tab colours (assets/promotions/combined_promotions_view_records.rdfi).
constexpr uint8_t kSelectedTab[] = {0x00, 0x9A, 0xA3};
constexpr uint8_t kNormalTab[] = {0x26, 0x26, 0x34};

// In demo mode with the double's promotions: the bottom bar's promotions
// button, then the menu's promotions entry, by XTest; the promotions view
// opens with the double's tabs, the first one selected, read back from the
// X server.
TEST(PromotionsViewX11EndToEndTest, TheMenusPromotionsEntryOpensTheViewWithItsTabs) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 3000;
  int32_t step = 0;
  int32_t stepAt = 0;
  bool opened = false;
  int32_t selected = 0;
  int32_t normal = 0;
  std::string picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      return false;
    };
    switch (step) {
      case 0:
        // A moment after the login, so that the hub has started its promotions.
        if (frames < 120 || !run.ClickShown(stage, "lobbyOpenPromotionsButton")) return frames > 2000;
        return next();
      case 1:
        if (CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer") == nullptr ||
            frames - stepAt < 30 || !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return frames - stepAt > 900;
        }
        return next();
      default:
        break;
    }
    if (CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr ||
        frames - stepAt < 30 || !run.ServerShowsTheChange(stage->GetWindow())) {
      return frames - stepAt > 900;
    }
    platform::SRect tabs{};
    if (!run.ClientRectOf(stage, "lobbyCombinedPromotionsViewTabCtrl", tabs)) return frames - stepAt > 900;
    const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
    opened = true;
    selected = CountNear(image, kSelectedTab[0], kSelectedTab[1], kSelectedTab[2], 6, tabs);
    normal = CountNear(image, kNormalTab[0], kNormalTab[1], kNormalTab[2], 6, tabs);
    picture = CX11ClientRun::SavePng("promotions_view.png", image);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(opened) << "the promotions view never showed (step " << step << ")\n" << run.Client().Log();
  std::cout << "promotions view: " << picture << "\n";
  EXPECT_GT(selected, 500) << "the selected tab";
  EXPECT_GT(normal, 500) << "the other tabs";
}

}  // namespace
