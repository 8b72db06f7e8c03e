#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/dashboard/dashboard_view_helper_service.h"
#include "app/dashboard/dashboard_widget_provider_base.h"
#include "app/dashboard/idashboard_view_widget_control.h"
#include "app/dashboard/talmir_lobby_dashboard_view.h"
#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

std::shared_ptr<CTalmirLobbyDashboardView> Dashboard(CTalmirLobby& lobby) {
  const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(lobby.GetView("CLobbySDIContainer"));
  return container != nullptr ? std::dynamic_pointer_cast<CTalmirLobbyDashboardView>(
                                    container->GetCachedView(CTalmirLobbyDashboardView::kViewType))
                              : nullptr;
}

// The widget type of the control in tile area n, 0 for none.
int32_t TileWidgetType(const CTalmirLobbyDashboardView& view, size_t n) {
  IDashboardViewWidgetControl* control = view.GetTileControl(n);
  tndpokerlib::ITndPokerLibService* found = nullptr;
  tndpokerlib::TndQueryPokerService(kDashboardViewHelperServiceGuid, &found);
  auto* helper = dynamic_cast<CTndPokerDashboardViewHelperService*>(found);
  if (control == nullptr || helper == nullptr) return 0;
  const auto provider = helper->GetProviders().find(control->GetProviderId());
  return provider != helper->GetProviders().end() ? provider->second->GetWidgetType() : 0;
}

// The tile's face (tools/lobbyart/draw_dashboard.py) and the white of its widget's texts.
void ExpectTileDrawn(const platform::gpu::SRgbaImage& picture, const platform::SRect& tile, const char* what) {
  EXPECT_GT(CountNear(picture, 38, 52, 82, 6, tile), 300) << what << ": the tile's face";
  EXPECT_GT(CountNear(picture, 255, 255, 255, 60, tile), 40) << what << ": its texts";
}

// The bottom bar's dashboard button opens the dashboard over the double's
// dashboard data, its tiles drawn with their widgets. The cash-game ticket
// holds tile area 3 until the double pushes it with a later expiry: the
// tournament ticket takes the area, and the cash ticket's control comes back
// when its ticket expires soon again. The close button closes the page; the
// button opens it again and a second press closes it. Real clicks, read
// back from the X server.
TEST(DashboardX11EndToEndTest, TheBottomBarButtonOpensAndClosesTheDashboard) {
  CX11ClientRun run({"--promotions", "--dashboard-data"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum EPhase {
    kLogin,
    kOpened,
    kSwitched,
    kSwitchedBack,
    kClosedByButton,
    kReopened,
    kClosedByPress,
    kDone
  } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage opened;
  platform::gpu::SRgbaImage switched;
  platform::SRect tiles[3]{};
  size_t filled = 0;
  IDashboardViewWidgetControl* cashTicketControl = nullptr;
  std::string boBannerTitle;
  const auto push = [&](const char* which) {
    return run.Client().Double().Control("POST", "dashboard", std::string(R"({"push": ")") + which + "\"}");
  };
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    libvint::IStage* main = lobby->GetMainStage();
    const auto view = Dashboard(*lobby);
    const auto next = [&](EPhase to) {
      phase = to;
      since = frames;
      deadline.Restart();
      return false;
    };
    switch (phase) {
      case kLogin:
        if (frames < 120) return false;
        if (!run.ClickShown(main, "lobbyOpenDashboardViewButton")) return deadline.Passed();
        return next(kOpened);
      case kOpened: {
        const bool laidOut = run.ClientRectOf(main, "dashboardViewTileAreaContainer1", tiles[0]) &&
                             run.ClientRectOf(main, "dashboardViewTileAreaContainer2", tiles[1]) &&
                             run.ClientRectOf(main, "dashboardViewTileAreaContainer3", tiles[2]);
        // The demo login's flash banner lies over the first row of tiles for a few seconds.
        const bool banner =
            CX11ClientRun::FindShownObject(lobby->GetModalStage(), "genericServerNotificationsPopup") != nullptr;
        // The banner tile's carousel shows the back office's banners (the
        // fixed banner is for when there are none).
        auto* boTitle =
            dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(main, "dashboardBoBannerTextTitle"));
        if (boTitle != nullptr && !boTitle->GetText().empty()) boBannerTitle = boTitle->GetText().c_str();
        if (view == nullptr || !view->IsShown() || view->IsLoadingTextures() || !laidOut || banner ||
            boBannerTitle.empty() || TileWidgetType(*view, 3) != 3 || frames - since < 60)
          return deadline.Passed();
        if (!run.ServerShowsTheChange(main->GetWindow())) return deadline.Passed();
        opened = run.ReadWindow(main->GetWindow());
        for (size_t n = 1; n <= view->GetTileCount(); ++n) filled += view->GetTileControl(n) != nullptr ? 1 : 0;
        cashTicketControl = view->GetTileControl(3);
        EXPECT_NE(push("ticketLater").find("ok"), std::string::npos);
        return next(kSwitched);
      }
      case kSwitched:
        if (TileWidgetType(*view, 3) != 4 || frames - since < 30) return deadline.Passed();
        if (!run.ServerShowsTheChange(main->GetWindow())) return deadline.Passed();
        switched = run.ReadWindow(main->GetWindow());
        EXPECT_NE(push("ticketSoon").find("ok"), std::string::npos);
        return next(kSwitchedBack);
      case kSwitchedBack:
        if (view->GetTileControl(3) != cashTicketControl) return deadline.Passed();
        if (!run.ClickShown(main, "dashboardViewButtonClose")) return deadline.Passed();
        return next(kClosedByButton);
      case kClosedByButton:
        if (view->IsShown()) return deadline.Passed();
        if (!run.ClickShown(main, "lobbyOpenDashboardViewButton")) return deadline.Passed();
        return next(kReopened);
      case kReopened:
        if (!view->IsShown()) return deadline.Passed();
        if (!run.ClickShown(main, "lobbyOpenDashboardViewButton")) return deadline.Passed();
        return next(kClosedByPress);
      case kClosedByPress:
        if (view->IsShown()) return deadline.Passed();
        phase = kDone;
        return true;
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(boBannerTitle.empty()) << "the banner tile shows no back-office banner";
  ASSERT_GE(phase, kSwitched) << "the dashboard did not open\n" << run.Client().Log();
  ASSERT_GT(opened.width, 0);
  std::cout << CX11ClientRun::SavePng("lobby_dashboard.png", opened) << "\n";
  EXPECT_GE(filled, 3u) << "the double's widgets fill tiles";
  ExpectTileDrawn(opened, tiles[0], "the banner tile");
  ExpectTileDrawn(opened, tiles[1], "the tournaments tile");
  ExpectTileDrawn(opened, tiles[2], "the cash-game ticket tile");
  ASSERT_GE(phase, kSwitchedBack) << "the tournament ticket did not take tile area 3\n" << run.Client().Log();
  std::cout << CX11ClientRun::SavePng("lobby_dashboard_switched.png", switched) << "\n";
  ExpectTileDrawn(switched, tiles[2], "the tournament ticket tile");
  EXPECT_GE(phase, kClosedByButton) << "the cash ticket's control did not come back\n" << run.Client().Log();
  EXPECT_GE(phase, kReopened) << "the close button did not close it\n" << run.Client().Log();
  EXPECT_EQ(phase, kDone) << "a second press did not close it\n" << run.Client().Log();
}

}  // namespace
