#include "tests/app/gallery/promo_package_route.h"

#include <memory>

#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby.h"
#include "app/lobby/talmir_lobby_promo_package_overlay_view.h"
#include "libvint/core/istage.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"

namespace {

std::shared_ptr<CTalmirLobbyPromoPackageOverlayView> Overlay(CLobbySDIContainer& container) {
  return std::dynamic_pointer_cast<CTalmirLobbyPromoPackageOverlayView>(
      container.GetCachedView(CTalmirLobbyPromoPackageOverlayView::kViewType));
}

constexpr char kTabs[] = "lobbyCombinedPromotionsViewTabCtrl";

// The strip's next-page arrow, beside its last shown tab (half a tab wide).
bool ClickNextTabsPage(CGalleryScene& scene, int32_t lastTab) {
  platform::SPoint point{};
  if (lastTab < 0 || !scene.Run().ScreenPointOf(scene.Main(), kTabs, 1.5f, 0.5f, point, lastTab)) return false;
  scene.Run().Click(point);
  return true;
}

// The promotions view through the bottom bar's menu, then its tabs one a
// second, page by page of the strip, until the poker flips page shows.
bool MiniGamesPage(CGalleryScene& scene) {
  static int32_t tab = 0;
  libvint::IStage* main = scene.Main();
  if (scene.Shown(main, "promoGamesPage")) return CX11ClientRun::LayoutSettled(main, "promoGamesPage");
  if (scene.Shown(main, kTabs)) {
    if (!scene.Every(60)) return false;
    if (scene.Click(main, kTabs, tab)) {
      ++tab;
    } else {
      // Past the page's last shown tab: the arrow selects the next page's first.
      ClickNextTabsPage(scene, tab - 1);
      tab = 1;
    }
    return false;
  }
  tab = 0;
  if (!scene.Every(30)) return false;
  if (scene.Shown(main, "lobbyBottomBarContextMenuContainer")) {
    scene.Click(main, "lobbyBottomBarContextMenuList", 0);
  } else {
    scene.Click(main, "lobbyOpenPromotionsButton");
  }
  return false;
}

// The promotions view closed, the package button clicked; shown once the
// overlay's pictures have loaded.
bool PackageOverlay(CGalleryScene& scene) {
  const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(scene.Lobby()->GetView("CLobbySDIContainer"));
  if (container == nullptr) return false;
  const auto overlay = Overlay(*container);
  if (overlay != nullptr && overlay->IsShown()) return !overlay->IsLoadingAssets();
  if (!scene.Every(30)) return false;
  if (scene.Shown(scene.Main(), "lobbyCombinedPromotionsViewButtonClose")) {
    scene.Click(scene.Main(), "lobbyCombinedPromotionsViewButtonClose");
  } else {
    scene.Click(scene.Main(), "lobbyOpenPromotionPackageOverlayButton");
  }
  return false;
}

}  // namespace

SGalleryRoute PromoPackageRoute() {
  return {"promo-package",
          {"--tournaments", "0", "--promotions"},
          {{"promotions-minigames", EGalleryWindow::kLobby, MiniGamesPage},
           {"promo-package-overlay", EGalleryWindow::kLobby, PackageOverlay}},
          nullptr};
}
