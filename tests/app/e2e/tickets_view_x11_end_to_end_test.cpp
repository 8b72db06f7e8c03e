#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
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
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Whether a text field under the object holds `part` (in any case).
bool HoldsText(libvint::CDisplayObject& object, const std::string& part) {
  if (auto* text = dynamic_cast<libvint::CTextField*>(&object))
    if (Lower(text->GetText().c_str()).find(part) != std::string::npos) return true;
  for (int32_t i = 0; i < object.GetNumChildren(); ++i)
    if (HoldsText(*object.GetChildObjectAt(i), part)) return true;
  return false;
}

// The index of the pager strip's tab whose label names the tickets; -1 while none does.
int32_t TicketsTab(libvint::IStage* stage, const char* strip) {
  auto* tabs = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, strip));
  for (int32_t i = 0; tabs != nullptr && i < tabs->GetNumChildren(); ++i)
    if (HoldsText(*tabs->GetChildObjectAt(i), "tickets")) return i;
  return -1;
}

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
  auto* text = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return text != nullptr ? std::string(text->GetText().c_str()) : std::string();
}

int32_t CountNear(const platform::gpu::SRgbaImage& picture, const platform::SRect& area, uint8_t grey) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(picture.height, area.bottom); ++y)
    for (int32_t x = std::max(0, area.left); x < std::min(picture.width, area.right); ++x) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
      bool near = true;
      for (int32_t c = 0; c < 3; ++c)
        near = near && picture.pixels[at + c] + 6 >= grey && picture.pixels[at + c] <= grey + 6;
      count += near ? 1 : 0;
    }
  return count;
}

// The filter list's row labels as the X server shows them: each label's
// text, and whether its letters are white (the selected colour) or grey.
struct SRowLook {
  std::string label;
  int32_t white = 0;
  int32_t grey = 0;
};

std::vector<SRowLook> RowLooks(CX11ClientRun& run, libvint::IStage* stage, const platform::gpu::SRgbaImage& picture) {
  std::vector<SRowLook> looks;
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, "ticketsViewFilterList"));
  for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
    libvint::CDisplayObject* row = list->GetChildObjectAt(i);
    auto text = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(row, "0/1"));
    platform::SRect rect{};
    if (!text || !row->IsVisible() || !run.ClientRectOfObject(stage, text.get(), rect)) continue;
    looks.push_back({text->GetText().c_str(), CountNear(picture, rect, 0xFF), CountNear(picture, rect, 0x99)});
  }
  return looks;
}

// With prosody and the operator double's ticket lists (demo mode with
// --tickets): after login the double answers the client's ticket lists;
// real clicks open the cash page's tickets tab, whose category selector
// opens at once and takes a pick, then the slide menu's "My tickets" entry,
// the lobby's own tickets view, and a pick in its selector; the view as the
// X server shows it has the picked section's label in the selected colour
// and the other sections' in the normal one, as the headless test draws it.
TEST(TicketsViewX11EndToEndTest, TheTicketsTabAndTheMenuEntryShowTheTicketsAndTheirSelectorsPick) {
  CX11ClientRun run({"--tickets"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kTab, kSubPage, kSubPicked, kMenu, kEntry, kView, kPicked, kDone } phase = kTab;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  // A tab pressed while the strip was still taking its pages shows nothing:
  // a tab pressed again is the same tab.
  e2etest::CStepDeadline retab(std::chrono::seconds(5));
  std::string subPageBar;
  std::string viewBar;
  platform::gpu::SRgbaImage picture;
  std::vector<SRowLook> looks;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&](auto following) {
      phase = following;
      deadline.Restart();
      return false;
    };
    // Every click meets its button at rest: a click on a selector still
    // fading in, or on a menu still sliding in, meets nothing or another row.
    const auto click = [&](libvint::IStage* on, const std::string& name, int32_t child = -1) {
      return e2etest::CObjectRest::ClickAtRest(run, on, name, child);
    };
    switch (phase) {
      case kTab: {
        const int32_t tab = TicketsTab(stage, "cashSelectorPagePagerStrip");
        if (tab < 0 || !click(stage, "cashSelectorPagePagerStrip", tab)) return deadline.Passed();
        retab.Restart();
        phase = kSubPage;
        return false;
      }
      case kSubPage:
        if (CX11ClientRun::FindShownObject(stage, "ticketsSubPage") == nullptr && retab.Passed()) phase = kTab;
        // The selector opened at the show; its third choice is the sit-and-go section.
        if (CX11ClientRun::FindShownObject(stage, "ticketsSubPage") == nullptr ||
            !click(stage, "ticketsViewFilterSelectorPopupButton2"))
          return deadline.Passed();
        return next(kSubPicked);
      case kSubPicked:
        subPageBar = TextOf(stage, "ticketsSubPageTextFilterCategorySelector");
        if (subPageBar.rfind("Sit-and-go", 0) != 0) return deadline.Passed();
        return next(kMenu);
      case kMenu:
        if (!click(stage, "lobbyMainMenuButton")) return deadline.Passed();
        return next(kEntry);
      case kEntry: {
        libvint::IStage* modal = lobby->GetModalStage();
        auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuList"));
        const int32_t row = list == nullptr ? -1 : MenuRowOf(*list, GM_TNDPOKER_LOBBY_MY_TICKETS_MENU_CLICKED);
        if (row < 0 ||
            !e2etest::CObjectRest::SlidIn(modal,
                                          CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuContainer")) ||
            !run.ClickShown(modal, "lobbyMainSlideMenuList", row - list->GetFirstShownPosition()))
          return deadline.Passed();
        return next(kView);
      }
      case kView:
        // Its fourth choice is the tournaments section.
        if (CX11ClientRun::FindShownObject(stage, "ticketsView") == nullptr ||
            !click(stage, "ticketsViewFilterSelectorPopupButton3"))
          return deadline.Passed();
        return next(kPicked);
      case kPicked:
        viewBar = TextOf(stage, "ticketsViewTextFilterCategorySelector");
        // The slide menu slides out over the view after the click on its row, and hides once out.
        if (viewBar.rfind("Tournaments", 0) != 0 ||
            CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuContainer") != nullptr ||
            !run.ServerShowsTheChange(stage->GetWindow()))
          return deadline.Passed();
        picture = run.ReadWindow(stage->GetWindow());
        looks = RowLooks(run, stage, picture);
        next(kDone);
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone) << "phase " << phase << " sub-page bar \"" << subPageBar << "\" view bar \"" << viewBar
                          << "\"\n"
                          << run.Client().Log();
  std::cout << "the lobby's tickets view: " << CX11ClientRun::SavePng("tickets_view.png", picture) << "\n";
  // The double's lists: the sit-and-go lobby's two tickets and --tickets' own,
  // cash tickets for the lobby's games, one of them used.
  COperatorDouble& operatorDouble = run.Client().Double();
  for (const char* action : {"gettourtickets", "getcgtickets", "getcashgames"})
    EXPECT_GE(tndpokerlib::testing::ParseJson(operatorDouble.Received(std::string("kind=xmpp&action=") + action, 1, 0))
                  .Count(),
              1u)
        << action;
  EXPECT_EQ("Sit-and-go (3)", subPageBar);
  // 7105 and the sit-and-go lobby's freeroll pass are active, 7106 expired.
  EXPECT_EQ("Tournaments (2)", viewBar);
  ASSERT_GE(looks.size(), 4u);
  for (const SRowLook& look : looks) {
    SCOPED_TRACE(look.label);
    const bool chosen = look.label == "Tournaments";
    EXPECT_EQ(chosen, look.white > 20) << "the selected colour";
    EXPECT_EQ(!chosen, look.grey > 20) << "the normal colour";
  }
}

}  // namespace
