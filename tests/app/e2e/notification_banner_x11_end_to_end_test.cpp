#include <gtest/gtest.h>

#include <iostream>
#include <atomic>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

constexpr const char* kBanner = "genericServerNotificationsPopup";
constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";

// The banner fully in view: shown, and slid down to its resting place.
bool BannerInView(libvint::IStage* modal) {
  auto* banner = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(modal, kBanner));
  return banner != nullptr && banner->GetLayoutParams() != nullptr && banner->GetLayoutParams()->m_topMargin == 0;
}

// The dismissals a banner broadcasts when the player closes it.
class CDismissals : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED) ++m_count;
    return -1;
  }
  int32_t Count() const { return m_count.load(); }

 private:
  std::atomic<int32_t> m_count{0};
};

bool Overlap(const platform::SRect& a, const platform::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The demo session's ticket banner arrives a moment after login, while the
// player may already be in the promotions view: with the banner in view, an
// XTest click on the calendar's tab opens the calendar, and the banner stays
// (the click was the tab's, not the banner's). Neither the main menu nor the
// view's tabs and close button lie under the banner; a click on its close
// button is the banner's, which dismisses it.
TEST(NotificationBannerX11EndToEndTest, TheTicketBannerLeavesThePromotionsTabsToThePlayer) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  bool bannerWithPage = false;
  platform::SRect banner{};
  platform::SRect covered[3]{};
  const char* coveredNames[] = {kTabs, "lobbyCombinedPromotionsViewButtonClose", "lobbyMainSDIContainerMainMenu"};
  platform::gpu::SRgbaImage picture;
  auto dismissals = std::make_shared<CDismissals>();
  bool listening = false;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (!listening && CLobbyClientRun::MainWindow() != nullptr) {
      CLobbyClientRun::MainWindow()->AddMessageCallback(dismissals);
      listening = true;
    }
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    libvint::IStage* modal = lobby->GetModalStage();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    switch (step) {
      case 0:
        if (!run.ClickShown(stage, "lobbyOpenPromotionsButton")) return deadline.Passed();
        return next();
      case 1:
        if (CX11ClientRun::FindShownObject(stage, kTabs) != nullptr) return next();
        if (!e2etest::CObjectRest::SlidIn(
                stage, CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer")) ||
            !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return deadline.Passed();
        }
        return next();
      case 2: {
        auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName(kTabs));
        const auto items = tabs != nullptr
                               ? std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(
                                     tabs->GetDataProvider())
                               : nullptr;
        if (!items || !BannerInView(modal) || !run.ClientRectOf(modal, kBanner, banner)) return deadline.Passed();
        for (size_t i = 0; i < 3; ++i) {
          if (!run.ClientRectOf(stage, coveredNames[i], covered[i])) return deadline.Passed();
        }
        const int32_t slot = items->IndexOf("daysOfChristmas") - tabs->GetFirstVisibleIndex();
        if (slot < 0 || slot >= tabs->GetNumChildren() || !run.ClickShown(stage, kTabs, slot)) return deadline.Passed();
        return next();
      }
      case 3:
        if (CX11ClientRun::FindShownObject(stage, "daysOfChristmasPromoView") == nullptr ||
            !run.ServerShowsTheChange(stage->GetWindow())) {
          return deadline.Passed();
        }
        bannerWithPage = BannerInView(modal);
        picture = run.ReadWindow(stage->GetWindow());
        if (bannerWithPage && !run.ClickShown(modal, "genericServerNotificationsPopupButtonClose")) return true;
        return next();
      default:
        return dismissals->Count() > 0 || deadline.Passed();
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(step, 4) << "the calendar never opened (step " << step << ")\n" << run.Client().Log();
  EXPECT_TRUE(bannerWithPage) << "the click on the tab dismissed the banner";
  EXPECT_EQ(dismissals->Count(), 1) << "the close button's click went past the banner";
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Overlap(banner, covered[i])) << coveredNames[i] << " under the banner";
  std::cout << CX11ClientRun::SavePng("notification_banner_over_promotions.png", picture) << "\n";
  EXPECT_GT(CountNear(picture, 250, 250, 250, 3, banner), banner.Width() * banner.Height() / 2) << "the banner shows";
}

}  // namespace
