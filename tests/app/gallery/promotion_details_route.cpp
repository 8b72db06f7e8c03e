#include "tests/app/gallery/promotion_details_route.h"

#include "libvint/core/istage.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/promotion_tabs.h"

namespace {

bool LeaderboardsList(CGalleryScene& scene) {
  if (scene.Shown(scene.Main(), "leaderboardsPromoViewContextList")) return true;
  return scene.Every(60) && OpenPromotionTab(scene, "leaderboard");
}

// The list's second row, the cash week, whose page shows the player's row.
bool LeaderboardPage(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "leaderboardsPromoViewDetailsUserPositionContainer")) return true;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "leaderboardsPromoViewContextList")) return OpenPromotionTab(scene, "leaderboard");
  scene.Click(stage, "leaderboardsPromoViewContextList", 1);
  return false;
}

// A page of the hub item, once laid out.
bool PromotionPage(CGalleryScene& scene, const char* itemId, const char* page) {
  if (scene.Shown(scene.Main(), page)) return CX11ClientRun::LayoutSettled(scene.Main(), page);
  return scene.Every(60) && OpenPromotionTab(scene, itemId);
}

bool BingoPage(CGalleryScene& scene) { return PromotionPage(scene, "bingopromo", "bingoPromoView"); }

bool TeamCollectorPage(CGalleryScene& scene) { return PromotionPage(scene, "teamcollector", "teamCollectorPromoView"); }

bool BingoHistory(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "bingoPromoViewHistoryList")) return true;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "bingoPromoView")) return OpenPromotionTab(scene, "bingopromo");
  scene.Click(stage, "bingoPromoViewHistoryButton");
  return false;
}

// The team collector's tab, then its "All phases" button.
bool TeamCollectorAlbum(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "teamCollectorFullViewPopup")) return true;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "teamCollectorPromoView")) return OpenPromotionTab(scene, "teamcollector");
  scene.Click(stage, "teamCollectorPromoViewOpenFullViewButton");
  return false;
}

}  // namespace

SGalleryRoute PromotionDetailsRoute() {
  return {"promotion-details",
          {"--promotions", "--leaderboards-showcase", "--bingo-history"},
          {{"promotions-leaderboards", EGalleryWindow::kLobby, LeaderboardsList},
           {"promotions-leaderboard-page", EGalleryWindow::kLobby, LeaderboardPage},
           {"promotions-bingo", EGalleryWindow::kLobby, BingoPage},
           {"promotions-bingo-history", EGalleryWindow::kLobby, BingoHistory},
           {"promotions-team-collector", EGalleryWindow::kLobby, TeamCollectorPage},
           {"team-collector-album", EGalleryWindow::kLobby, TeamCollectorAlbum}},
          nullptr};
}
