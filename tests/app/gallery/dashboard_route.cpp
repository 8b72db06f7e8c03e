#include "tests/app/gallery/dashboard_route.h"

#include "tests/app/gallery/gallery_scene.h"

namespace {

constexpr const char* kView = "dashboardView";

// The page with its tiles, the last of them the tournaments' and the sports
// predictor's, which come a little after the login.
bool Tiles(CGalleryScene& scene) {
  if (!scene.Shown(scene.Main(), kView)) {
    if (scene.Every(60)) scene.Click(scene.Main(), "lobbyOpenDashboardViewButton");
    return false;
  }
  return scene.Shown(scene.Main(), "dashboardWidget3TextName") &&
         scene.Shown(scene.Main(), "dashboardWidget2RecordContainer0") &&
         scene.Shown(scene.Main(), "dashboardWidget24");
}

}  // namespace

SGalleryRoute DashboardRoute() {
  return {"dashboard",
          {"--promotions", "--dashboard-data"},
          {Closing({"lobby-dashboard", EGalleryWindow::kLobby, Tiles, kView}, {kView, "dashboardViewButtonClose"})},
          nullptr};
}
