#include "tests/app/gallery/bonus_shop_route.h"

#include <array>
#include <memory>
#include <string>

#include "app/common/app_message_ids.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"
#include "tests/app/gallery/shown_figures.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr const char* kView = "bonusShopView";
constexpr const char* kSelector = "bonusShopFilterSelectorPopup";

// A shown tile in the page's list: the page has drawn its bundles.
bool ShowsTiles(CGalleryScene& scene, const std::string& page) {
  // The render thread lays the list's rows out meanwhile.
  const tndpokerlib::CTndStageLock lock(scene.Main());
  auto* list =
      dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(scene.Main(), page + "BundlesListView"));
  if (list == nullptr || list->GetNumChildren() == 0) return false;
  libvint::CDisplayObject* row = list->GetChildObjectAt(0);
  return row != nullptr && row->IsVisible() && row->GetNumChildren() > 0 && row->GetChildObjectAt(0)->IsVisible();
}

// The shop opened from the slide menu, then the selector's choice of the
// category clicked (the selector opens at the shop's show and on its bar
// button) until the bar names the category and its page shows its tiles.
bool Category(CGalleryScene& scene, int32_t button, const std::string& title, const std::string& page, bool& clicked) {
  if (!scene.Shown(scene.Main(), kView)) {
    SlideMenuAction(scene, GM_TNDPOKER_LOBBY_BONUS_SHOP_MENU_CLICKED, kView);
    return false;
  }
  bool picked = false;
  {
    // The shop names the category on its own thread meanwhile.
    const tndpokerlib::CTndStageLock lock(scene.Main());
    auto* bar = dynamic_cast<libvint::CTextField*>(
        CX11ClientRun::FindShownObject(scene.Main(), "bonusShopViewTextFilterCategorySelector"));
    picked = bar != nullptr && std::string(bar->GetText().c_str()).rfind(title, 0) == 0;
  }
  if (clicked && picked && !scene.Shown(scene.Main(), kSelector) && ShowsTiles(scene, page)) return true;
  if (!scene.Every(30)) return false;
  if (scene.Shown(scene.Main(), kSelector))
    clicked = scene.Click(scene.Main(), std::string(kSelector) + "Button" + std::to_string(button)) || clicked;
  else
    scene.Click(scene.Main(), "bonusShopViewButtonFilterCategorySelector");
  return false;
}

}  // namespace

SGalleryRoute BonusShopRoute() {
  // Per category, whether its choice was clicked.
  auto clicked = std::make_shared<std::array<bool, 2>>();
  return {"bonus-shop",
          {"--bonus-shop"},
          {
              {"bonus-shop-cash-page", EGalleryWindow::kLobby,
               [clicked](CGalleryScene& scene) {
                 return Category(scene, 0, "Cash game tickets", "bonusShopCashGamesPage", (*clicked)[0]);
               },
               "bonusShopCashGamesPage", false, ExpectBonusPoints},
              Closing({"bonus-shop-jackpot-page", EGalleryWindow::kLobby,
                       [clicked](CGalleryScene& scene) {
                         return Category(scene, 1, "Jackpot tickets", "bonusShopTridoraPage", (*clicked)[1]);
                       },
                       "bonusShopTridoraPage", false, ExpectBonusPoints},
                      {"bonusShopView", "bonusShopViewButtonClose"}),
          },
          nullptr};
}
