#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby.h"
#include "app/lobby/talmir_lobby_promo_package_overlay_view.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/fixed_day.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/promotions/packages/ipromotions_package_service.h"

namespace {

// The package overlay with the double's package around now: the package
// service finds it in the served configuration at login, the bottom bar's
// package button shows in the package's colour, and the overlay, opened by
// an XTest click on it, shows the package's two promotions on their tiles
// (tools/lobbyart/draw_promo_package.py's banners) and today's marker on the
// timeline.
TEST(PromoPackageOverlayX11EndToEndTest, TheDoublesPackageShowsOnTheOverlay) {
  const CFixedDay day;
  CX11ClientRun run(day.DoubleArguments({"--promotions"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum EPhase { kLogin, kOpen, kShown, kDone } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  uint32_t items = 0;
  platform::gpu::SRgbaImage picture;
  platform::SRect firstTile{};
  platform::SRect secondTile{};
  platform::SRect today{};
  platform::SRect firstBar{};
  platform::SRect button{};
  platform::gpu::SRgbaImage buttonPicture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    libvint::IStage* main = lobby->GetMainStage();
    switch (phase) {
      case kLogin: {
        tndpokerlib::IPromotionsPackageService* packages = nullptr;
        tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsPackageServiceGuid, &packages);
        if (packages == nullptr || !packages->IsPackageActive()) return deadline.Passed();
        items = packages->GetItemCount();
        phase = kOpen;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kOpen: {
        if (frames - since < 30) return false;
        // The bottom bar's package button, shown while the package runs, opens the overlay.
        if (!CX11ClientRun::LayoutSettled(main, "lobbyOpenPromotionPackageOverlayButton") ||
            !run.ClientRectOf(main, "lobbyOpenPromotionPackageOverlayButton", button) ||
            !run.ServerShowsTheChange(main->GetWindow())) {
          return deadline.Passed();
        }
        buttonPicture = run.ReadWindow(main->GetWindow());
        if (!run.ClickShown(main, "lobbyOpenPromotionPackageOverlayButton")) return deadline.Passed();
        phase = kShown;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kShown: {
        const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(lobby->GetView("CLobbySDIContainer"));
        const auto view =
            container != nullptr ? container->GetCachedView(CTalmirLobbyPromoPackageOverlayView::kViewType) : nullptr;
        const bool laidOut = run.ClientRectOf(main, "promoPackageOverlayIndicatorToday", today) &&
                             run.ClientRectOf(main, "promoPackageOverlayPromoItem0", firstTile) &&
                             run.ClientRectOf(main, "promoPackageOverlayPromoItem1", secondTile) &&
                             run.ClientRectOf(main, "promoPackageOverlayPromoItemTimeline0", firstBar);
        const auto overlay = std::dynamic_pointer_cast<CTalmirLobbyPromoPackageOverlayView>(view);
        // Its pictures load on the loader's thread after it shows.
        if (overlay == nullptr || !overlay->IsShown() || overlay->IsLoadingAssets() || !laidOut || frames - since < 60)
          return deadline.Passed();
        if (!run.ServerShowsTheChange(main->GetWindow())) return deadline.Passed();
        picture = run.ReadWindow(main->GetWindow());
        phase = kDone;
        return true;
      }
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(phase, kOpen) << "no package ran after login\n" << run.Client().Log();
  EXPECT_EQ(items, 2u) << "the double's two promotions";
  ASSERT_EQ(phase, kDone) << "the overlay did not show\n" << run.Client().Log();
  ASSERT_GT(picture.width, 0);
  std::cout << CX11ClientRun::SavePng("lobby_package_overlay.png", picture) << "\n";
  std::cout << CX11ClientRun::SavePng("lobby_package_button.png", buttonPicture) << "\n";
  // The button's icon in the package's gold (its "colorNormalState").
  EXPECT_GT(CountNear(buttonPicture, 0xFF, 0xCC, 0x33, 40, button), 100) << "the package button";
  // The bounty banner's blue and the freeroll banner's orange fill their tiles' banners.
  EXPECT_GT(CountNear(picture, 30, 110, 200, 6, firstTile), 2000) << "the first tile";
  EXPECT_GT(CountNear(picture, 200, 110, 20, 6, secondTile), 2000) << "the second tile";
  EXPECT_EQ(CountNear(picture, 200, 110, 20, 6, firstTile), 0) << "each tile its own promotion";
  // The first promotion's bar in its decoration colour, from a day before now to four days after.
  EXPECT_GT(CountNear(picture, 0x22, 0x88, 0xff, 6, firstBar), (firstBar.right - firstBar.left) * 4) << "its bar";
  // Today's red marker, three of ten days into the package.
  EXPECT_GT(CountNear(picture, 0xE5, 0x42, 0x34, 6, today), today.bottom - today.top) << "the today marker";
}

}  // namespace
