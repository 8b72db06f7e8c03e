#include "tests/app/gallery/token_wheel_route.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/promotion_tabs.h"

namespace {

// The promotions window's tabs one after the other (past the strip's last
// one, its next-page arrow), until the wheel's page offers its first tier's
// play button, which is clicked.
bool OpenWheelPage(CGalleryScene& scene) {
  static int32_t tab = 0;
  static int32_t pages = 0;
  libvint::IStage* stage = scene.Main();
  if (!scene.Shown(stage, "lobbyCombinedPromotionsViewTabCtrl")) {
    tab = pages = 0;
    return OpenPromotionTab(scene, "tridora21");
  }
  auto* row =
      dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, "tridora21PromoViewPageItem0"));
  libvint::IDisplayObject* play = row != nullptr && row->GetNumChildren() > 1 ? row->GetChildObjectAt(1) : nullptr;
  platform::SPoint point{};
  if (play != nullptr && play->IsVisible() && scene.Run().ScreenPointOfObject(stage, play, 0.5f, 0.5f, point)) {
    scene.Run().Click(point);
    return true;
  }
  if (scene.Click(stage, "lobbyCombinedPromotionsViewTabCtrl", tab)) {
    ++tab;
  } else if (pages < 2 && tab > 0 &&
             scene.Run().ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", 1.5f, 0.5f, point, tab - 1)) {
    scene.Run().Click(point);
    ++pages;
    tab = 1;
  }
  return false;
}

// The game's window with its first-time popup, as the first login shows it.
bool WheelInfoPopup(CGalleryScene& scene) {
  if (scene.TableShown("tridora21GameInfoPopup") != nullptr) return true;
  if (scene.TableShown("tz21WheelGroup") == nullptr && scene.Every(60)) OpenWheelPage(scene);
  return false;
}

// The game's window with its first-time popup closed and the spin offered.
bool WheelReady(CGalleryScene& scene) {
  if (scene.TableShown("tridora21GameInfoPopup") != nullptr) {
    if (scene.Every(30)) scene.ClickTable("tridora21GameInfoPopupButtonClose");
    return false;
  }
  if (scene.TableShown("tridora21ButtonSpin") != nullptr) return true;
  if (scene.TableShown("tz21WheelGroup") == nullptr && scene.Every(60)) OpenWheelPage(scene);
  return false;
}

}  // namespace

SGalleryRoute TokenWheelRoute() {
  return {"token-wheel",
          {"--tournaments", "0", "--promo-games"},
          {{"token-wheel-info-popup", EGalleryWindow::kTable, WheelInfoPopup, "tridora21GameInfoPopup"},
           {"token-wheel-ready", EGalleryWindow::kTable, WheelReady}},
          nullptr};
}
