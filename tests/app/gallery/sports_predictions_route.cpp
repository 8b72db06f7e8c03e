#include "tests/app/gallery/sports_predictions_route.h"

#include "libvint/core/istage.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/promotion_tabs.h"

namespace {

constexpr const char* kItems = "sportsPredictorPromoPredictionsViewContainerEventItems";

// The sports predictor's tab, then its Predict button; shown once the
// double's first leg fills the rows.
bool Predictions(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, kItems)) return CX11ClientRun::LayoutSettled(stage, kItems);
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "sportsPredictorPromoView")) return OpenPromotionTab(scene, "sportspredictor");
  scene.Click(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage");
  return false;
}

}  // namespace

SGalleryRoute SportsPredictionsRoute() {
  return {"sports-predictions",
          {"--promotions", "--sports-predictions"},
          {{"sports-predictions", EGalleryWindow::kLobby, Predictions}},
          nullptr};
}
