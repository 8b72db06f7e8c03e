#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/tndpokerlib/parse_json.h"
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

std::string TextOf(libvint::IStage* stage, const std::string& name) {
  auto* field = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return field != nullptr ? field->GetText().c_str() : "";
}

// The progress quads' yellow (0xFFFFC400) along the item's bottom row.
int32_t YellowRun(const platform::gpu::SRgbaImage& picture, const platform::SRect& item) {
  int32_t run = 0;
  const int32_t y = item.bottom - 4;
  for (int32_t x = item.left; x < item.right; ++x) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
    if (picture.pixels[at] > 200 && picture.pixels[at + 1] > 150 && picture.pixels[at + 2] < 80) ++run;
  }
  return run;
}

// The shown card of the page whose name text is `name`; null without.
libvint::CDisplayObject* CardNamed(libvint::IStage* stage, const std::string& page, const std::string& name) {
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, page + "TicketsListView"));
  for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
    libvint::CDisplayObject* row = list->GetChildObjectAt(i);
    for (int32_t j = 0; row != nullptr && row->IsVisible() && j < row->GetNumChildren(); ++j) {
      libvint::CDisplayObject* card = row->GetChildObjectAt(j);
      if (card == nullptr || !card->IsVisible()) continue;
      auto text = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(card, "4/0"));
      if (text && name == text->GetText().c_str()) return card;
    }
  }
  return nullptr;
}

// With prosody and the operator double (demo mode, --tickets): real clicks
// open the slide menu's bonus entry, whose page shows the double's active
// bonus (three of eight steps done, 60 % of the fourth) and the one that
// follows; a click on the cancel button and on the box's accept posts the
// cancel to the double's endpoint, whose bonusupdate push shows the next
// bonus as the active one. Then the tickets view's tournament page: a click
// on the "Sunday 10.00" ticket opens its details, listing the double's
// tournament that ticket names as open for registration. Both are read back
// from the X server.
TEST(PlaythroughBonusPageX11EndToEndTest, TheBonusPageAndATournamentTicketsDetailsShowTheDoublesData) {
  CX11ClientRun run({"--tickets"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kMenu, kEntry, kPage, kBox, kNext, kTicketsMenu, kTickets, kPick, kCard, kDetails, kDone } phase = kMenu;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage picture;
  platform::SRect done{};
  platform::SRect current{};
  platform::SRect later{};
  platform::gpu::SRgbaImage detailsPicture;
  platform::SRect tournamentRow{};
  std::string tournamentName;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&](auto following) {
      phase = following;
      deadline.Restart();
      return false;
    };
    // Every click meets its button at rest: a click on a button still fading
    // in meets nothing.
    const auto click = [&](libvint::IStage* on, const std::string& name) {
      return e2etest::CObjectRest::ClickAtRest(run, on, name);
    };
    // The slide menu slides out after the click on its row, over the page
    // the row opens, and hides once out.
    const auto menuShown = [&] {
      return CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuContainer") != nullptr;
    };
    // A click on a row of the slide menu while it slides in meets another row.
    const auto clickMenuRow = [&](int32_t action) {
      libvint::IStage* modal = lobby->GetModalStage();
      auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuList"));
      const int32_t row = list == nullptr ? -1 : MenuRowOf(*list, action);
      return row >= 0 &&
             e2etest::CObjectRest::SlidIn(modal,
                                          CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuContainer")) &&
             run.ClickShown(modal, "lobbyMainSlideMenuList", row - list->GetFirstShownPosition());
    };
    switch (phase) {
      case kMenu:
        if (!click(stage, "lobbyMainMenuButton")) return deadline.Passed();
        return next(kEntry);
      case kEntry:
        if (!clickMenuRow(GM_TNDPOKER_LOBBY_PLAYTHROUGH_BONUS_MENU_CLICKED)) return deadline.Passed();
        return next(kPage);
      case kPage:
        if (TextOf(stage, "playthroughBonusPageTextBonusName") != "Welcome bonus 100.00" ||
            TextOf(stage, "playthroughBonusPageTextUpcomingBonus0") != "Reload bonus 50.00" ||
            !CX11ClientRun::LayoutSettled(stage, "playthroughBonusPageContainerActiveBonus") || menuShown() ||
            !run.ServerShowsTheChange(stage->GetWindow()))
          return deadline.Passed();
        picture = run.ReadWindow(stage->GetWindow());
        CX11ClientRun::ClientRectAsLaidOut(stage, "playthroughBonusPageProgressItem0", done);
        CX11ClientRun::ClientRectAsLaidOut(stage, "playthroughBonusPageProgressItem1", current);
        CX11ClientRun::ClientRectAsLaidOut(stage, "playthroughBonusPageProgressItem2", later);
        if (!click(stage, "playthroughBonusPageButtonCancelBonus")) return deadline.Passed();
        return next(kBox);
      case kBox:
        if (!click(lobby->GetModalStage(), "appFullScreenMsgBoxAccept")) return deadline.Passed();
        return next(kNext);
      case kNext:
        // The double's push after the cancel: the next bonus is the active one.
        if (TextOf(stage, "playthroughBonusPageTextBonusName") != "Reload bonus 50.00") return deadline.Passed();
        return next(kTicketsMenu);
      case kTicketsMenu:
        if (!click(stage, "lobbyMainMenuButton")) return deadline.Passed();
        return next(kTickets);
      case kTickets:
        if (!clickMenuRow(GM_TNDPOKER_LOBBY_MY_TICKETS_MENU_CLICKED)) return deadline.Passed();
        return next(kPick);
      case kPick:
        if (!click(stage, "ticketsViewFilterSelectorPopupButton3")) return deadline.Passed();
        return next(kCard);
      case kCard: {
        libvint::CDisplayObject* card = CardNamed(stage, "ticketsMttPage", "Sunday 10.00");
        platform::SPoint point{};
        if (card == nullptr || !e2etest::CObjectRest::AtRest(stage, card) ||
            !run.ServerShowsTheChange(stage->GetWindow()) || !run.ScreenPointOfObject(stage, card, 0.3f, 0.5f, point))
          return deadline.Passed();
        run.Click(point);
        return next(kDetails);
      }
      case kDetails: {
        auto* list = dynamic_cast<libvint::CListView*>(
            CX11ClientRun::FindShownObject(stage, "lobbyMttTicketDetailsViewGamesListView"));
        libvint::CDisplayObject* first = nullptr;
        for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i)
          if (libvint::CDisplayObject* row = list->GetChildObjectAt(i); row != nullptr && row->IsVisible())
            if (first == nullptr || row->GetY() < first->GetY()) first = row;
        auto name = first != nullptr
                        ? std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(first, "2"))
                        : nullptr;
        if (!name || name->GetText().empty() || !run.ServerShowsTheChange(stage->GetWindow()) ||
            !run.ClientRectOfObject(stage, first, tournamentRow))
          return deadline.Passed();
        tournamentName = name->GetText().c_str();
        detailsPicture = run.ReadWindow(stage->GetWindow());
        next(kDone);
        return true;
      }
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone) << "phase " << phase << "\n" << run.Client().Log();
  std::cout << "the bonus page: " << CX11ClientRun::SavePng("bonus_page.png", picture) << "\n";
  std::cout << "the ticket's details: " << CX11ClientRun::SavePng("ticket_details.png", detailsPicture) << "\n";

  // Step 3 (item 0, done) is full, step 4 (item 1) 60 % filled, step 5 empty.
  EXPECT_EQ(YellowRun(picture, done), done.right - done.left);
  EXPECT_NEAR(YellowRun(picture, current), 0.6 * (current.right - current.left), 1.0);
  EXPECT_EQ(YellowRun(picture, later), 0);

  const CTndVariant cancels =
      tndpokerlib::testing::ParseJson(run.Client().Double().Received("kind=http&path=/poker/bonus/cancel", 1, 0));
  ASSERT_EQ(cancels.Count(), 1u);
  const CTndVariant body =
      tndpokerlib::testing::ParseJson(TndRecord::TextMember(TndRecord::Element(cancels, 0), "body").c_str());
  EXPECT_EQ(TndRecord::UInt32Member(body, "bonusid"), 8101u);
  EXPECT_EQ(std::string(TndRecord::TextMember(body, "playerid").c_str()), "u1");
  const CTndVariant asked =
      tndpokerlib::testing::ParseJson(run.Client().Double().Received("kind=xmpp&action=getbonuses", 2, 0));
  EXPECT_GE(asked.Count(), 2u) << "the show and the ok each ask for the bonuses";

  // The ticket's tournament, its register button in its green (0xFF2E7D32).
  EXPECT_EQ(tournamentName, "Sunday Special 10.00");
  int32_t green = 0;
  for (int32_t y = std::max(0, tournamentRow.top); y < std::min(detailsPicture.height, tournamentRow.bottom); ++y)
    for (int32_t x = std::max(0, tournamentRow.right - 130); x < std::min(detailsPicture.width, tournamentRow.right);
         ++x) {
      const size_t at =
          (static_cast<size_t>(y) * static_cast<size_t>(detailsPicture.width) + static_cast<size_t>(x)) * 4;
      const uint8_t* p = &detailsPicture.pixels[at];
      green += std::abs(p[0] - 0x2E) <= 8 && std::abs(p[1] - 0x7D) <= 8 && std::abs(p[2] - 0x32) <= 8 ? 1 : 0;
    }
  EXPECT_GT(green, 96 * 20) << "the row's register button";
}

}  // namespace
