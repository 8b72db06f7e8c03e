#include "tests/app/gallery/loyalty_view_route.h"

#include "app/common/app_message_ids.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr const char* kView = "loyaltyView";
constexpr const char* kLastBadge = "loyaltyViewLevelItemContainer3";

libvint::CDisplayObject* Shown(CGalleryScene& scene, const char* name) {
  return dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(scene.Main(), name));
}

// The levels with the player's position, once the double's reply came.
bool Levels(CGalleryScene& scene) {
  if (!scene.Shown(scene.Main(), kView)) {
    SlideMenuAction(scene, GM_TNDPOKER_LOBBY_LOYALTY_MENU_CLICKED, kView);
    return false;
  }
  return Shown(scene, "loyaltyViewCurrentPosIndicator") != nullptr && Shown(scene, kLastBadge) != nullptr;
}

// The top level after its badge's click, its details faded in.
bool TopLevel(CGalleryScene& scene) {
  bool faded = false;
  {
    // The render thread fades the details in meanwhile.
    const tndpokerlib::CTndStageLock lock(scene.Main());
    libvint::CDisplayObject* details = Shown(scene, "loyaltyViewExpandedLevelDataContainer");
    faded = details != nullptr && details->GetAlpha() >= 1.0f;
  }
  if (faded && Shown(scene, "loyaltyViewCurrentPosIndicator") == nullptr) return true;
  if (scene.Every(60)) scene.Click(scene.Main(), kLastBadge);
  return false;
}

}  // namespace

SGalleryRoute LoyaltyViewRoute() {
  return {"loyalty-view",
          {"--promotions", "--loyalty-view"},
          {
              {"loyalty-view-levels", EGalleryWindow::kLobby, Levels, kView},
              Closing({"loyalty-view-top-level", EGalleryWindow::kLobby, TopLevel, kView},
                      {kView, "loyaltyViewButtonClose"}),
          },
          nullptr};
}
