#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "platform/system.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";
constexpr const char* kSteps = "missionDetailsPageItemsContainer";
constexpr const char* kPhases = "missionContextPageItemsContainer";

// The rows a shown items container shows; -1 while none is shown.
int32_t ShownRows(libvint::IStage* stage, const char* container) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* items = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, container));
  if (items == nullptr) return -1;
  int32_t shown = 0;
  for (int32_t i = 0; i < items->GetNumChildren(); ++i) shown += items->GetChildAt(i)->IsVisible() ? 1 : 0;
  return shown;
}

// In demo mode with the double's promotions and its weekly mission: the
// promotions view opened from the bottom bar by XTest and the mission's tab
// clicked. Its open phase (the second) shows with its first open step
// expanded; a click on the third step moves the expansion there, read back
// from the X server (the done step's check mark, the third step's
// description, the second's closed). The header's overview button slides
// the phases' overview in, read back too (the done phase's mark, the
// current phase's title in gold); a click on the third phase's row slides
// its page in, and its read-more link opens the configured address.
TEST(MissionsPagesX11EndToEndTest, TheWeeklyMissionsPhaseStepsAndOverviewShowTheDoublesMission) {
  CX11ClientRun run({"--promotions", "--missions-view"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage pictures[2];
  platform::SRect rows[2][3]{};
  std::string saved[2];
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
    const auto settled = [&](const char* name) {
      return e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, name)) &&
             CX11ClientRun::LayoutSettled(stage, name);
    };
    // The picture of `root` once the server shows it, with the rects of the
    // first three rows of `items`.
    const auto capture = [&](int index, const char* items, const char* name) {
      if (!settled(items) || !run.ServerShowsTheChange(stage->GetWindow())) return false;
      for (int32_t row = 0; row < 3; ++row) {
        if (!run.ClientRectOf(stage, items, rows[index][row], row)) return false;
      }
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
        if (CX11ClientRun::FindShownObject(stage, kTabs) != nullptr) return next();
        if (!e2etest::CObjectRest::SlidIn(
                stage, CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer")) ||
            !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return waited();
        }
        return next();
      case 2: {
        auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName(kTabs));
        if (tabs == nullptr || !CX11ClientRun::LayoutSettled(stage, kTabs)) return waited();
        const auto items =
            std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
        const int32_t slot = items ? items->IndexOf("missions13") - tabs->GetFirstVisibleIndex() : -1;
        if (slot < 0 || slot >= tabs->GetNumChildren() || !run.ClickShown(stage, kTabs, slot)) return waited();
        return next();
      }
      case 3:
        // The open phase's page: its first open step (the second) expanded; the third clicked.
        if (ShownRows(stage, kSteps) != 3 || !settled(kSteps) || !run.ClickShown(stage, kSteps, 2)) return waited();
        return next();
      case 4:
        return capture(0, kSteps, "promotions_missions.png") ? next() : waited();
      case 5:
        if (!run.ClickShown(stage, "lobbyCombinedPromotionsViewContextViewIndicator")) return waited();
        return next();
      case 6:
        return capture(1, kPhases, "promotions_missions_overview.png") ? next() : waited();
      case 7:
        if (!run.ClickShown(stage, kPhases, 2)) return waited();
        return next();
      case 8:
        // The third phase's page, of two steps, once the overview has slid away (the
        // pool's hidden page keeps the name too: no layout check by name).
        if (CX11ClientRun::FindShownObject(stage, "missionContextPage") != nullptr || ShownRows(stage, kSteps) != 2 ||
            frames - stepAt < 60)
          return waited();
        return next();
      case 9:
        if (!run.ClickShown(stage, "missionDetailsPageReadMoreLayout")) return waited();
        return next();
      default:
        return openedCount() > 0 || waited();
    }
  });
  platform::system::UseUrlOpenerForTests({});
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(step, 9) << "stopped at step " << step << "\n" << run.Client().Log();
  std::cout << "phase page: " << saved[0] << "\noverview: " << saved[1] << "\n";
  // The phase page: the done first step's check mark, the third step's
  // description open under it and the second closed to its header.
  EXPECT_GT(CountNear(pictures[0], 0x00, 0xBF, 0xA5, 8, rows[0][0]), 150) << "the done step's check mark";
  EXPECT_EQ(CountNear(pictures[0], 0x00, 0xBF, 0xA5, 8, rows[0][1]), 0) << "the open step has no mark";
  EXPECT_GT(rows[0][2].Height(), rows[0][1].Height() + 10) << "the third step opened";
  platform::SRect description = rows[0][2];
  description.top += 32;
  EXPECT_GT(CountNear(pictures[0], 0xD7, 0xDE, 0xE8, 24, description), 40) << "the third step's description";
  // The overview: the done phase's mark, the current phase's title in gold.
  EXPECT_GT(CountNear(pictures[1], 0x00, 0xBF, 0xA5, 8, rows[1][0]), 150) << "the done phase's mark";
  EXPECT_GT(CountNear(pictures[1], 0xFF, 0xCD, 0x33, 24, rows[1][1]), 30) << "the current phase's title";
  EXPECT_EQ(CountNear(pictures[1], 0xFF, 0xCD, 0x33, 24, rows[1][2]), 0) << "only the current phase is gold";
  const std::lock_guard lock(openedMutex);
  EXPECT_EQ(opened, std::vector<std::string>{"https://promotions.example.test/missions"});
}

}  // namespace
