#include "tests/app/gallery/tickets_route.h"

#include <array>
#include <memory>
#include <string>

#include "app/common/app_message_ids.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"
#include "tests/app/gallery/shown_figures.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr const char* kView = "ticketsView";
constexpr const char* kSelector = "ticketsViewFilterSelectorPopup";

// A shown card in the page's list: the page has drawn its stacks.
bool ShowsCards(CGalleryScene& scene, const std::string& page) {
  // The render thread lays the list's rows out meanwhile.
  const tndpokerlib::CTndStageLock lock(scene.Main());
  auto* list =
      dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(scene.Main(), page + "TicketsListView"));
  for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
    libvint::CDisplayObject* row = list->GetChildObjectAt(i);
    if (row != nullptr && row->IsVisible() && row->GetNumChildren() > 0 && row->GetChildObjectAt(0)->IsVisible())
      return true;
  }
  return false;
}

// The view opened from the slide menu, then the selector's choice of the
// category clicked (the selector opens at the view's show and on its bar
// button) until the bar names the category and the page shows its cards.
// The view shows the cash category first: its choice is clicked too, so the
// selector that opens at the show is gone from the picture.
bool Category(CGalleryScene& scene, int32_t button, const std::string& title, const std::string& page, bool& clicked) {
  if (!scene.Shown(scene.Main(), kView)) {
    SlideMenuAction(scene, GM_TNDPOKER_LOBBY_MY_TICKETS_MENU_CLICKED, kView);
    return false;
  }
  bool picked = false;
  {
    // The view names the category on its own thread meanwhile.
    const tndpokerlib::CTndStageLock lock(scene.Main());
    auto* bar = dynamic_cast<libvint::CTextField*>(
        CX11ClientRun::FindShownObject(scene.Main(), "ticketsViewTextFilterCategorySelector"));
    picked = bar != nullptr && std::string(bar->GetText().c_str()).rfind(title, 0) == 0;
  }
  if (clicked && picked && !scene.Shown(scene.Main(), kSelector) && ShowsCards(scene, page)) return true;
  if (!scene.Every(30)) return false;
  if (scene.Shown(scene.Main(), kSelector))
    clicked = scene.Click(scene.Main(), std::string(kSelector) + "Button" + std::to_string(button)) || clicked;
  else
    scene.Click(scene.Main(), "ticketsViewButtonFilterCategorySelector");
  return false;
}

// The sit-and-go card of buy-in 2.00 ("Sit-and-go 2.00") clicked until its details panel,
// listing the two queues its ticket fits, shows over the page.
bool SitAndGoDetails(CGalleryScene& scene) {
  if (scene.Shown(scene.Main(), "lobbySngTicketDetailsView")) return true;
  if (!scene.Every(30)) return false;
  auto* list =
      dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(scene.Main(), "ticketsSngPageTicketsListView"));
  for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
    libvint::CDisplayObject* row = list->GetChildObjectAt(i);
    for (int32_t j = 0; row != nullptr && row->IsVisible() && j < row->GetNumChildren(); ++j) {
      libvint::CDisplayObject* card = row->GetChildObjectAt(j);
      auto buyIn = card != nullptr && card->IsVisible()
                       ? std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(card, "4/1"))
                       : nullptr;
      const std::string text = buyIn ? buyIn->GetText().c_str() : "";
      platform::SPoint point{};
      if ((text != "€2" && text != "€2.00") || !scene.Run().ScreenPointOfObject(scene.Main(), card, 0.3f, 0.5f, point))
        continue;
      scene.Run().Click(point);
      return false;
    }
  }
  return false;
}

// The playthrough bonus page from the slide menu, once the double's bonus
// fills it.
bool BonusPage(CGalleryScene& scene) {
  if (!scene.Shown(scene.Main(), "playthroughBonusPage")) {
    SlideMenuAction(scene, GM_TNDPOKER_LOBBY_PLAYTHROUGH_BONUS_MENU_CLICKED, "playthroughBonusPage");
    return false;
  }
  auto* name = dynamic_cast<libvint::CTextField*>(
      CX11ClientRun::FindShownObject(scene.Main(), "playthroughBonusPageTextBonusName"));
  return name != nullptr && !name->GetText().empty() &&
         CX11ClientRun::LayoutSettled(scene.Main(), "playthroughBonusPageContainerActiveBonus");
}

}  // namespace

SGalleryRoute TicketsRoute() {
  // Per category, whether its choice was clicked.
  auto clicked = std::make_shared<std::array<bool, 4>>();
  return {"tickets",
          {"--tickets"},
          {
              {"tickets-cash-page", EGalleryWindow::kLobby,
               [clicked](CGalleryScene& scene) {
                 return Category(scene, 0, "Cash games", "ticketsCashPage", (*clicked)[0]);
               },
               "ticketsCashPage", false, ExpectTicketCounts},
              {"tickets-jackpot-page", EGalleryWindow::kLobby,
               [clicked](CGalleryScene& scene) {
                 return Category(scene, 1, "Jackpot sit-and-go", "ticketsJackpotPage", (*clicked)[1]);
               },
               "ticketsJackpotPage", false, ExpectTicketCounts},
              {"tickets-sng-page", EGalleryWindow::kLobby,
               [clicked](CGalleryScene& scene) {
                 return Category(scene, 2, "Sit-and-go", "ticketsSngPage", (*clicked)[2]);
               },
               "ticketsSngPage", false, ExpectTicketCounts},
              Closing({"tickets-sng-details", EGalleryWindow::kLobby, SitAndGoDetails, "lobbySngTicketDetailsView"},
                      {"lobbySngTicketDetailsView", "lobbySngTicketDetailsViewButtonClose"}),
              Closing({"tickets-mtt-page", EGalleryWindow::kLobby,
                       [clicked](CGalleryScene& scene) {
                         return Category(scene, 3, "Tournaments", "ticketsMttPage", (*clicked)[3]);
                       },
                       "ticketsMttPage", false, ExpectTicketCounts},
                      {kView, "ticketsViewButtonClose"}),
              Closing({"bonus-page", EGalleryWindow::kLobby, BonusPage, "playthroughBonusPage"},
                      {"playthroughBonusPage", "playthroughBonusPageButtonClose"}),
          },
          nullptr};
}
