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
#include "tndpokerlib/poker_message_ids.h"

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

// Demo mode with the double's tickets: real clicks open the tickets view
// from the slide menu and its sit-and-go page; a click on the "Sit-and-go
// 2.00" ticket's card (its buy-in 2.00), whose ticket fits two of the double's queues, opens its details
// panel listing both queues (the X server's picture shows the rows' green
// play buttons), and a click on the first row's play closes the panel.
TEST(TicketDetailsX11EndToEndTest, ATicketsDetailsListTheDoublesQueuesAndPlayClosesThePanel) {
  CX11ClientRun run({"--tickets"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kMenu, kEntry, kPick, kCard, kDetails, kClosed, kDone } phase = kMenu;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  const std::string view = "lobbySngTicketDetailsView";
  platform::gpu::SRgbaImage picture;
  std::vector<std::string> seats;
  int32_t green = 0;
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
      case kPick:
        if (!run.ClickShown(stage, "ticketsViewFilterSelectorPopupButton2")) return deadline.Passed();
        return next(kCard);
      case kCard: {
        // Sit-and-go cards show their buy-in, not the ticket's name.
        const std::vector<SCard> cards = ShownCards(stage, "ticketsSngPage");
        const auto card = std::find_if(cards.begin(), cards.end(), [](const SCard& c) {
          auto buyIn = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(c.card, "4/1"));
          const std::string text = buyIn ? buyIn->GetText().c_str() : "";
          return text == "€2" || text == "€2.00";
        });
        platform::SPoint point{};
        if (card == cards.end() || !run.ServerShowsTheChange(stage->GetWindow()) ||
            !run.ScreenPointOfObject(stage, card->card, 0.3f, 0.5f, point))
          return deadline.Passed();
        run.Click(point);
        return next(kDetails);
      }
      case kDetails: {
        auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, view + "GamesListView"));
        std::vector<libvint::CDisplayObject*> rows;
        for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i)
          if (libvint::CDisplayObject* row = list->GetChildObjectAt(i); row != nullptr && row->IsVisible())
            rows.push_back(row);
        if (rows.size() < 2 || !run.ServerShowsTheChange(stage->GetWindow())) return deadline.Passed();
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->GetY() < b->GetY(); });
        picture = run.ReadWindow(stage->GetWindow());
        seats.clear();
        green = 0;
        for (libvint::CDisplayObject* row : rows) {
          auto text = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(row, "1"));
          seats.push_back(text ? text->GetText().c_str() : "");
          platform::SRect rect{};
          if (run.ClientRectOfObject(stage, libvint::TndGetChildByIndexPath(row, "2").get(), rect))
            green += CountColour(picture, rect, 0x2E7D32);
        }
        platform::SPoint point{};
        if (!run.ScreenPointOfObject(stage, libvint::TndGetChildByIndexPath(rows[0], "2").get(), 0.5f, 0.5f, point))
          return deadline.Passed();
        run.Click(point);
        return next(kClosed);
      }
      case kClosed:
        if (CX11ClientRun::FindShownObject(stage, view) != nullptr) return deadline.Passed();
        next(kDone);
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone) << "phase " << phase << "\n" << run.Client().Log();
  std::cout << "the sit-and-go ticket's details: " << CX11ClientRun::SavePng("ticket_details.png", picture) << "\n";
  // The double's 2.00 queues of 6 and 9 seats, in queue id order.
  EXPECT_EQ(seats, (std::vector<std::string>{"5 seats", "5 seats"}));
  EXPECT_GT(green, 2 * 1500) << "two play buttons in the picture";
}

}  // namespace
