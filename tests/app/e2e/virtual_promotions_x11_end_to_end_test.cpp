#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";
constexpr const char* kPhased = "phasedMTTVirtualPromoPage";
constexpr const char* kSeries = "seriesMTTVirtualPromoPage";
// The digit cells' lit sticks (assets/promotions/virtual_promo_pages_records.rdfi).
constexpr uint8_t kLitStick[] = {0xFF, 0xC1, 0x07};

std::string TextOf(libvint::IStage* stage, const std::string& name, int32_t child = -1) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name.c_str()));
  if (object != nullptr && child >= 0) {
    object = child < object->GetNumChildren() ? object->GetChildObjectAt(child) : nullptr;
  }
  auto* field = dynamic_cast<libvint::CTextField*>(object);
  return field != nullptr ? field->GetText().c_str() : "<none>";
}

// The shown digits of the phased page's prize pool, the highest first.
std::string PrizeDigits(libvint::IStage* stage) {
  const tndpokerlib::CTndStageLock lock(stage);
  std::string digits;
  for (int32_t cell = 7; cell >= 0; --cell) {
    const std::string name = std::string(kPhased) + "PrizepoolValueDigit" + std::to_string(cell);
    auto* digit = dynamic_cast<tndpokerlib::CDigitalDigitCell*>(stage->FindObjectByName(name.c_str()));
    digits += digit != nullptr ? digit->GetChar() : '?';
  }
  return digits;
}

// In demo mode with the double's virtual tournament promotions: the
// promotions view opened from the bottom bar by XTest, the two-phase
// promotion's tab (its qualifiers listed, the final's prize pool above 2^31
// cents filling every digit cell with 9) and the series' tab (its events),
// each read back from the X server; the series' button opens the
// tournament schedule.
TEST(VirtualPromotionsX11EndToEndTest, TheVirtualTabsShowTheDoublesTournamentsAndOpenTheSchedule) {
  CX11ClientRun run({"--tournaments", "10", "--promotions", "--virtual-promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t clickedAt = 0;
  platform::gpu::SRgbaImage pictures[2];
  platform::SRect digitsArea{};
  platform::SRect pages[2]{};
  std::string saved[2];
  std::string digits;
  std::string qualifier;
  std::string seriesEvent;
  bool scheduleShown = false;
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
    // The item's tab when its page of the strip shows, else the strip's arrow towards it.
    const auto clickTab = [&](const char* itemId) {
      if (CX11ClientRun::FindShownObject(stage, kTabs) == nullptr || frames - clickedAt < 45) return;
      std::shared_ptr<libvint::CDisplayObject> target;
      {
        const tndpokerlib::CTndStageLock lock(stage);
        auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName(kTabs));
        const auto items = tabs != nullptr
                               ? std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(
                                     tabs->GetDataProvider())
                               : nullptr;
        const int32_t index = items ? items->IndexOf(itemId) : -1;
        if (index < 0) return;
        const int32_t slot = index - tabs->GetFirstVisibleIndex();
        if (slot >= 0 && slot < tabs->GetNumChildren() && tabs->GetChildObjectAt(slot)->IsVisible()) {
          target = tabs->GetChildObjectAt(slot)->shared_from_this();
        } else {
          target = slot < 0 ? tabs->GetPreviousArrow() : tabs->GetNextArrow();
        }
      }
      clickedAt = frames;
      platform::SPoint point{};
      if (target != nullptr && run.ScreenPointOfObject(stage, target.get(), 0.5f, 0.5f, point)) run.Click(point);
    };
    const auto capture = [&](int index, const char* page, const char* name) {
      if (!CX11ClientRun::LayoutSettled(stage, page) || frames - stepAt < 60 ||
          !run.ClientRectOf(stage, page, pages[index]) || !run.ServerShowsTheChange(stage->GetWindow()))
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
        if (CX11ClientRun::FindShownObject(stage, kPhased) != nullptr) return next();
        clickTab("_virtualPhasedMTT");
        return waited();
      case 3:
        digits = PrizeDigits(stage);
        qualifier = TextOf(stage, std::string(kPhased) + "ContainerTourItems", 0);
        if (digits != "99999999" || qualifier.find("Qualifier 1") == std::string::npos) return waited();
        if (!run.ClientRectOf(stage, std::string(kPhased) + "PrizepoolValueDigit7", digitsArea)) return waited();
        return capture(0, kPhased, "promotions_virtual.png") ? next() : waited();
      case 4:
        if (CX11ClientRun::FindShownObject(stage, kSeries) != nullptr) return next();
        clickTab("_virtualSeriesMTT");
        return waited();
      case 5:
        seriesEvent = TextOf(stage, std::string(kSeries) + "ContainerTourItems", 0);
        if (seriesEvent.find("Winter series") == std::string::npos) return waited();
        return capture(1, kSeries, "promotions_virtual_series.png") ? next() : waited();
      case 6:
        if (!e2etest::CObjectRest::ClickAtRest(run, stage, std::string(kSeries) + "ButtonOpenTournaments"))
          return waited();
        return next();
      default:
        scheduleShown = CX11ClientRun::FindShownObject(stage, "mttScheduleListView") != nullptr;
        return scheduleShown || waited();
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(step, 6) << "stopped at step " << step << " (digits " << digits << ", qualifier " << qualifier
                     << ", series " << seriesEvent << ")\n"
                     << run.Client().Log().substr(0, 4000);
  std::cout << "two-phase page: " << saved[0] << "\nseries page: " << saved[1] << "\n";
  // Eight lit nines: six sticks of seven per cell.
  digitsArea.right = digitsArea.left + 8 * 30;
  EXPECT_GT(CountNear(pictures[0], kLitStick[0], kLitStick[1], kLitStick[2], 40, digitsArea), 8 * 6 * 20)
      << "the prize pool's digits";
  EXPECT_GT(CountNear(pictures[0], 0xE6, 0xE6, 0xE6, 30, pages[0]), 400) << "the qualifiers' lines";
  EXPECT_GT(CountNear(pictures[1], 0xE6, 0xE6, 0xE6, 30, pages[1]), 400) << "the series' events";
  EXPECT_TRUE(scheduleShown) << "the series' button opens the tournament schedule";
}

}  // namespace
