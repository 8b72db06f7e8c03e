#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "platform/system.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/fixed_day.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";
constexpr const char* kFullView = "daysOfChristmasFullViewPopup";

// In demo mode with the double's promotions: the promotions view opened from
// the bottom bar by XTest; the days-of tab clicked and its strip read back
// from the X server (today's check mark on the done day), its read-more
// link opening the configured address in the system's browser; then the
// Christmas calendar's tab and its header button, which opens the
// calendar's full view (covers over the days not done, a done day's
// symbol), read back too, and its close button closes it.
TEST(DaysOfPagesX11EndToEndTest, TheDaysOfStripAndTheCalendarsFullViewShowTheDoublesCampaigns) {
  const CFixedDay day;
  CX11ClientRun run(day.DoubleArguments({"--promotions"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage pictures[2];
  platform::SRect areas[2]{};
  std::string saved[2];
  bool closed = false;
  std::mutex openedMutex;
  std::vector<std::string> opened;
  platform::system::UseUrlOpenerForTests([&](const std::string& url) {
    const std::lock_guard lock(openedMutex);
    opened.push_back(url);
    return true;
  });
  const auto openedCount = [&] {
    const std::lock_guard lock(openedMutex);
    return opened.size();
  };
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
    const auto waited = [&] { return deadline.Passed(); };
    const auto clickTab = [&](const char* itemId) {
      auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName(kTabs));
      if (tabs == nullptr || !e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, kTabs)))
        return false;
      const auto items =
          std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
      const int32_t slot = items ? items->IndexOf(itemId) - tabs->GetFirstVisibleIndex() : -1;
      return slot >= 0 && slot < tabs->GetNumChildren() && run.ClickShown(stage, kTabs, slot);
    };
    const auto capture = [&](int index, const char* root, const char* name) {
      if (!e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, root)) ||
          !run.ClientRectOf(stage, root, areas[index]) || !run.ServerShowsTheChange(stage->GetWindow()))
        return false;
      pictures[index] = run.ReadWindow(stage->GetWindow());
      saved[index] = CX11ClientRun::SavePng(name, pictures[index]);
      return true;
    };
    switch (step) {
      case 0:
        // After the login's notifications, which close the lobby's popups as they come.
        if (!e2etest::CPromotionsViewOpener::HubHasPromotions() || !run.ClickShown(stage, "lobbyOpenPromotionsButton"))
          return deadline.Passed();
        return next();
      case 1:
        // The view may open from the button itself; the menu's entry would close it again.
        if (CX11ClientRun::FindShownObject(stage, kTabs) != nullptr) return next();
        if (!e2etest::CObjectRest::SlidIn(
                stage, CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer")) ||
            !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return waited();
        }
        return next();
      case 2:
        return clickTab("daysofpromo") ? next() : waited();
      case 3:
        return capture(0, "daysOfPromoView", "promotions_days_of.png") ? next() : waited();
      case 4:
        // The read-more link: the configured address, in the system's browser.
        if (!e2etest::CObjectRest::ClickAtRest(run, stage, "daysOfPromoViewReadMoreLayout")) return waited();
        return next();
      case 5:
        return openedCount() > 0 ? next() : waited();
      case 6:
        return clickTab("daysOfChristmas") ? next() : waited();
      case 7:
        if (CX11ClientRun::FindShownObject(stage, "daysOfChristmasPromoView") == nullptr || frames - stepAt < 30 ||
            !run.ClickShown(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage"))
          return waited();
        return next();
      case 8:
        return capture(1, kFullView, "promotions_calendar_full_view.png") ? next() : waited();
      case 9:
        if (!e2etest::CObjectRest::ClickAtRest(run, stage, "daysOfChristmasFullViewPopupButtonClose")) return waited();
        return next();
      default:
        closed = CX11ClientRun::FindShownObject(stage, kFullView) == nullptr;
        return closed || waited();
    }
  });
  platform::system::UseUrlOpenerForTests({});
  EXPECT_EQ(exitCode, 0);
  {
    const std::lock_guard lock(openedMutex);
    EXPECT_EQ(opened, std::vector<std::string>{"https://promotions.example.test/days-of"});
  }
  ASSERT_GE(step, 9) << "stopped at step " << step << "\n" << run.Client().Log();
  std::cout << "days-of strip: " << saved[0] << "\ncalendar full view: " << saved[1] << "\n";
  // Today's check mark: the teal disc of the done day.
  EXPECT_GT(CountNear(pictures[0], 0x00, 0xBF, 0xA5, 8, areas[0]), 150) << "today's check mark";
  // The day symbols' stars, which the texture services load after the page
  // first shows.
  EXPECT_GT(CountNear(pictures[0], 0xFF, 0xE0, 0x82, 12, areas[0]), 5 * 150) << "the days' symbols";
  // The full view: covers over the days not done, the done days' symbols.
  EXPECT_GT(CountNear(pictures[1], 0x2C, 0x44, 0x70, 6, areas[1]), 20 * 3000) << "the covers";
  EXPECT_GT(CountNear(pictures[1], 0xFF, 0xE0, 0x82, 12, areas[1]), 300) << "a done day's star";
  EXPECT_TRUE(closed) << "the close button closes the full view";
}

}  // namespace
