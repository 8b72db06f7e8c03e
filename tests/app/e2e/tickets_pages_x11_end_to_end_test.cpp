#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

namespace {

int32_t MenuRowOf(libvint::CListView& list, int32_t wanted) {
  auto provider = std::dynamic_pointer_cast<tndpokerlib::CTndGenericSlideMenuDataProvider>(list.GetDataProvider());
  for (int32_t i = 0; provider != nullptr && i < provider->GetCount(); ++i) {
    int32_t action = -1;
    bool broadcast = false;
    TTndString<char> link;
    if (provider->GetItemAction(i, action, broadcast, link) && action == wanted) return i;
  }
  return -1;
}

// The shown stack cards of a page's list: each card with its name text and
// whether its ticket counter shows.
struct SCard {
  libvint::CDisplayObject* card = nullptr;
  std::string name;
  bool counter = false;
};

std::vector<SCard> ShownCards(libvint::IStage* stage, const std::string& page) {
  std::vector<SCard> cards;
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, page + "TicketsListView"));
  for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
    libvint::CDisplayObject* row = list->GetChildObjectAt(i);
    for (int32_t j = 0; row != nullptr && row->IsVisible() && j < row->GetNumChildren(); ++j) {
      libvint::CDisplayObject* card = row->GetChildObjectAt(j);
      if (card == nullptr || !card->IsVisible()) continue;
      auto name = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(card, "4/0"));
      auto counter = libvint::TndGetChildByIndexPath(card, "6");
      cards.push_back({card, name ? name->GetText().c_str() : "", counter && counter->IsVisible()});
    }
  }
  return cards;
}

int32_t CountColour(const platform::gpu::SRgbaImage& picture, const platform::SRect& area, uint32_t rgb) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(picture.height, area.bottom); ++y)
    for (int32_t x = std::max(0, area.left); x < std::min(picture.width, area.right); ++x) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
      bool near = true;
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t wanted = static_cast<int32_t>((rgb >> (16 - 8 * c)) & 0xFF);
        near = near && picture.pixels[at + c] + 8 >= wanted && picture.pixels[at + c] <= wanted + 8;
      }
      count += near ? 1 : 0;
    }
  return count;
}

// Demo mode with the double's tickets: real clicks open the lobby's tickets
// view from the slide menu, pick each category in its selector and see the
// page's stacks; on the cash page a click on the one-ticket stack of the
// Hold'em 1/2 game opens that table (the ticket rides in the open request's
// "specific" record to the buy-in), and the double receives its "jointables". The X server's picture of the cash page
// shows the green cards and the red counter of the stack of two.
TEST(TicketsPagesX11EndToEndTest, EveryCategoryShowsItsStacksAndACashStackOpensItsTable) {
  CX11ClientRun run({"--tickets"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kMenu, kEntry, kOpenSelector, kPick, kPage, kCashShown, kJoin, kDone } phase = kMenu;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  // The selector's buttons: 1 jackpot, 2 sit-and-go, 3 tournaments, then 0 cash.
  const std::vector<std::pair<int32_t, std::string>> categories = {
      {1, "ticketsJackpotPage"}, {2, "ticketsSngPage"}, {3, "ticketsMttPage"}, {0, "ticketsCashPage"}};
  size_t category = 0;
  std::vector<size_t> shownPerPage;
  platform::gpu::SRgbaImage picture;
  int32_t pairRed = 0;
  int32_t singleGreen = 0;
  std::string joins;
  std::string expiry;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&](auto following) {
      phase = following;
      deadline.Restart();
      return false;
    };
    switch (phase) {
      case kMenu:
        if (!run.ClickShown(stage, "lobbyMainMenuButton")) return deadline.Passed();
        return next(kEntry);
      case kEntry: {
        auto* list = dynamic_cast<libvint::CListView*>(
            CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuList"));
        const int32_t row = list == nullptr ? -1 : MenuRowOf(*list, GM_TNDPOKER_LOBBY_MY_TICKETS_MENU_CLICKED);
        // A click on a row of the menu while it slides in meets another row.
        libvint::IStage* modal = lobby->GetModalStage();
        if (row < 0 ||
            !e2etest::CObjectRest::SlidIn(modal,
                                          CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuContainer")) ||
            !run.ClickShown(modal, "lobbyMainSlideMenuList", row - list->GetFirstShownPosition()))
          return deadline.Passed();
        return next(kPick);
      }
      case kOpenSelector:
        if (!run.ClickShown(stage, "ticketsViewButtonFilterCategorySelector")) return deadline.Passed();
        return next(kPick);
      case kPick:
        // The selector opens at the view's show and on its bar button.
        if (!run.ClickShown(stage, "ticketsViewFilterSelectorPopupButton" + std::to_string(categories[category].first)))
          return deadline.Passed();
        return next(kPage);
      case kPage: {
        const std::vector<SCard> cards = ShownCards(stage, categories[category].second);
        if (cards.empty() || !run.ServerShowsTheChange(stage->GetWindow())) return deadline.Passed();
        shownPerPage.push_back(cards.size());
        if (++category < categories.size()) return next(kOpenSelector);
        return next(kCashShown);
      }
      case kCashShown: {
        const std::vector<SCard> cards = ShownCards(stage, "ticketsCashPage");
        picture = run.ReadWindow(stage->GetWindow());
        const auto pair = std::find_if(cards.begin(), cards.end(), [](const SCard& c) { return c.counter; });
        const auto single = std::find_if(cards.begin(), cards.end(),
                                         [](const SCard& c) { return !c.counter && c.name == "Hold'em NL 1/2"; });
        if (pair == cards.end() || single == cards.end()) return deadline.Passed();
        platform::SRect rect{};
        if (run.ClientRectOfObject(stage, libvint::TndGetChildByIndexPath(pair->card, "6").get(), rect))
          pairRed = CountColour(picture, rect, 0xC62828);
        if (run.ClientRectOfObject(stage, single->card, rect)) singleGreen = CountColour(picture, rect, 0x1A5C3B);
        for (const char* path : {"4/3", "4/4"})
          if (auto text =
                  std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(single->card, path)))
            expiry += (expiry.empty() ? "" : " ") + std::string(text->GetText().c_str());
        platform::SPoint point{};
        if (!run.ScreenPointOfObject(stage, single->card, 0.3f, 0.5f, point)) return deadline.Passed();
        run.Click(point);
        return next(kJoin);
      }
      case kJoin:
        joins = run.Client().Double().Received("kind=xmpp&action=jointables", 1, 0);
        if (joins.find("\"games\": [102]") == std::string::npos) return deadline.Passed();
        next(kDone);
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone) << "phase " << phase << " category " << category << " joins " << joins << "\n"
                          << run.Client().Log();
  std::cout << "the cash tickets page: " << CX11ClientRun::SavePng("tickets_pages.png", picture) << "\n";
  // Jackpot 1.00 and 5.00; sit-and-go 2.00, 5.00 and the turbo; Sunday 10.00,
  // the freeroll pass and the expired freeroll; the Hold'em pair, 1/2 and Omaha.
  EXPECT_EQ(shownPerPage, (std::vector<size_t>{2, 3, 3, 3})) << "jackpot, sit-and-go, tournaments, cash";
  // The ticket helper's texts in the running client: a far expiry by its UTC date.
  EXPECT_EQ(expiry, "Expires Jan 1");
  EXPECT_GT(pairRed, 100) << "the counter of the stack of two";
  EXPECT_GT(singleGreen, 5000) << "the one-ticket card, not dimmed";
}

}  // namespace
