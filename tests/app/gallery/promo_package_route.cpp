#include "tests/app/gallery/promo_package_route.h"

#include <memory>

#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby.h"
#include "app/lobby/talmir_lobby_promo_package_overlay_view.h"
#include "libvint/core/istage.h"
#include "tests/app/gallery/gallery_scene.h"

namespace {

std::shared_ptr<CTalmirLobbyPromoPackageOverlayView> Overlay(CLobbySDIContainer& container) {
  return std::dynamic_pointer_cast<CTalmirLobbyPromoPackageOverlayView>(
      container.GetCachedView(CTalmirLobbyPromoPackageOverlayView::kViewType));
}

// Shown once its pictures have loaded.
bool PackageOverlay(CGalleryScene& scene) {
  const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(scene.Lobby()->GetView("CLobbySDIContainer"));
  if (container == nullptr) return false;
  const auto overlay = Overlay(*container);
  if (overlay != nullptr && overlay->IsShown()) return !overlay->IsLoadingAssets();
  if (!scene.Every(30)) return false;
  scene.Main()->GetStageObject().Lock();
  container->ShowView(CTalmirLobbyPromoPackageOverlayView::kViewType, CTndVariant(), true);
  scene.Main()->GetStageObject().Unlock();
  return false;
}

}  // namespace

SGalleryRoute PromoPackageRoute() {
  return {"promo-package",
          {"--tournaments", "0", "--promotions"},
          {{"promo-package-overlay", EGalleryWindow::kLobby, PackageOverlay}},
          nullptr};
}
