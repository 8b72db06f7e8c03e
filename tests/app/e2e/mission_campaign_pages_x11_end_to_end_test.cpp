#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/fixed_day.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";

// A tab of the promotions view and what its page shows.
struct STab {
  const char* itemId;
  const char* pageRoot;
  const char* picture;
};
constexpr STab kPages[] = {
    {"teamcollector", "teamCollectorPromoView", "promotions_team_collector.png"},
    {"daysOfChristmas", "daysOfChristmasPromoView", "promotions_calendar.png"},
};

// In demo mode with the double's promotions: the promotions view opened from
// the bottom bar by XTest, then the team collector's and the calendar's tabs
// clicked, each page read back
// from the X server: the collected team's badge at full strength and an open
// team's faded, today's day symbol and its tile in the open day's colour.
// At noon of a fixed day: the double's today is the client's all the run.
TEST(MissionCampaignPagesX11EndToEndTest, TheTeamCollectorAndTheCalendarShowTheDoublesCampaigns) {
  const CFixedDay day;
  CX11ClientRun run(day.DoubleArguments({"--promotions"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  size_t page = 0;
  platform::gpu::SRgbaImage pictures[2];
  platform::SRect areas[2]{};
  std::string saved[2];
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    };
    switch (step) {
      case 0:
        // The login's ticket banner may come at any step: it covers none of the view's controls.
        if (!run.ClickShown(stage, "lobbyOpenPromotionsButton")) return deadline.Passed();
        return next();
      case 1:
        // The view may open from the button itself; the menu's entry would close it again.
        if (CX11ClientRun::FindShownObject(stage, kTabs) != nullptr) return next();
        if (!e2etest::CObjectRest::SlidIn(
                stage, CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer")) ||
            !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return deadline.Passed();
        }
        return next();
      default:
        break;
    }
    auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName(kTabs));
    if (tabs == nullptr || !e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, kTabs)))
      return deadline.Passed();
    const auto items =
        std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
    if (!items) return deadline.Passed();
    const STab& tab = kPages[page];
    const int32_t index = items->IndexOf(tab.itemId);
    if (step == 2) {
      // The double puts both campaigns at the head of the strip.
      const int32_t slot = index - tabs->GetFirstVisibleIndex();
      if (slot < 0 || slot >= tabs->GetNumChildren() || !run.ClickShown(stage, kTabs, slot)) return deadline.Passed();
      return next();
    }
    platform::SRect area{};
    if (!e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, tab.pageRoot)) ||
        !run.ClientRectOf(stage, tab.pageRoot, area) || !run.ServerShowsTheChange(stage->GetWindow())) {
      return deadline.Passed();
    }
    pictures[page] = run.ReadWindow(stage->GetWindow());
    areas[page] = area;
    saved[page] = CX11ClientRun::SavePng(tab.picture, pictures[page]);
    ++page;
    step = 2;
    stepAt = frames;
    deadline.Restart();
    return page == 2;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(page, 2u) << "page " << page << " never showed (step " << step << ")\n" << run.Client().Log();
  std::cout << "team collector: " << saved[0] << "\ncalendar: " << saved[1] << "\n";
  // The lions' red badge, collected, at full strength; the bears' blue one,
  // open, at 0.4 over the item's ground.
  EXPECT_GT(CountNear(pictures[0], 0xC6, 0x28, 0x28, 6, areas[0]), 800) << "the collected team";
  EXPECT_GT(CountNear(pictures[0], 29, 67, 113, 8, areas[0]), 800) << "an open team, faded";
  // Today's (the fifth day's) olive symbol tile and its day in the open day's red.
  EXPECT_GT(CountNear(pictures[1], 173, 173, 31, 8, areas[1]), 1000) << "today's symbol";
  EXPECT_GT(CountNear(pictures[1], 0xC6, 0x28, 0x28, 12, areas[1]), 40) << "today's day number";
}

}  // namespace
