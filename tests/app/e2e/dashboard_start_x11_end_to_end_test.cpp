#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/common/app_message_ids.h"
#include "app/dashboard/dashboard_view_helper_service.h"
#include "app/dashboard/talmir_lobby_dashboard_view.h"
#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/dashboard_provider_states.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

CTndPokerDashboardViewHelperService* Helper() {
  tndpokerlib::ITndPokerLibService* found = nullptr;
  tndpokerlib::TndQueryPokerService(kDashboardViewHelperServiceGuid, &found);
  return dynamic_cast<CTndPokerDashboardViewHelperService*>(found);
}

std::shared_ptr<CTalmirLobbyDashboardView> Dashboard(CTalmirLobby& lobby) {
  const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(lobby.GetView("CLobbySDIContainer"));
  return container != nullptr ? std::dynamic_pointer_cast<CTalmirLobbyDashboardView>(
                                    container->GetCachedView(CTalmirLobbyDashboardView::kViewType))
                              : nullptr;
}

// The codes of 209195 that reach the lobby's window.
class CStartConditionCodes : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id == GM_TNDPOKER_DASHBOARD_START_CONDITION_MET) {
      const std::lock_guard lock(m_mutex);
      m_codes += std::to_string(data.ToInt32()) + " ";
    }
    return -1;
  }
  std::string Codes() {
    const std::lock_guard lock(m_mutex);
    return m_codes;
  }

 private:
  std::mutex m_mutex;
  std::string m_codes;
};

// The real client three times on one home over the double's dashboard data:
// the first two logins leave the lobby as it is; at the third the start
// condition is met, its 209195 reaches the lobby window and the container
// entry that lists it opens the dashboard, its tiles filled from the running
// helper service. Read back from the X server.
TEST(DashboardStartX11EndToEndTest, TheThirdLoginOpensTheDashboard) {
  CX11ClientRun run({"--promotions", "--dashboard-data"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  platform::gpu::SRgbaImage picture;
  platform::SRect close{};
  platform::SRect ticketTile{};
  std::map<int32_t, std::string> states;
  for (int login = 1; login <= 3; ++login) {
    SCOPED_TRACE("login " + std::to_string(login));
    auto codes = std::make_shared<CStartConditionCodes>();
    bool listening = false;
    bool opened = false;
    // The guard of the wait against a hang.
    const e2etest::CStepDeadline deadline;
    const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
      if (!listening && CLobbyClientRun::MainWindow() != nullptr) {
        CLobbyClientRun::MainWindow()->AddMessageCallback(codes);
        listening = true;
      }
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed() || Helper() == nullptr)
        return false;
      // The banner is ready at once: once it fills its area the helper has started.
      if (Helper()->GetWidgetProviderForTileArea(1) == nullptr || run.Client().Frames() < 90) return false;
      const auto view = Dashboard(*lobby);
      opened = view != nullptr && view->IsShown();
      if (login < 3) return true;
      libvint::IStage* main = lobby->GetMainStage();
      // The cash-game ticket comes a little after the login.
      if (!opened || view->IsLoadingTextures() || view->GetTileControl(3) == nullptr ||
          !run.ClientRectOf(main, "dashboardViewButtonClose", close) ||
          !run.ClientRectOf(main, "dashboardViewTileAreaContainer3", ticketTile) ||
          !run.ServerShowsTheChange(main->GetWindow()))
        return deadline.Passed();
      picture = run.ReadWindow(main->GetWindow());
      states = DashboardProviderStates(*Helper());
      return true;
    });
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(login == 3 ? "1 " : "", codes->Codes());
    EXPECT_EQ(login == 3, opened) << run.Client().Log();
  }
  ASSERT_GT(picture.width, 0);
  std::cout << CX11ClientRun::SavePng("lobby_dashboard_third_login.png", picture) << "\n";
  EXPECT_GT(CountNear(picture, 90, 40, 50, 6, close), 100) << "the close button";
  EXPECT_GT(CountNear(picture, 38, 52, 82, 6, ticketTile), 300) << "the ticket tile's face";
  EXPECT_GT(CountNear(picture, 255, 255, 255, 60, ticketTile), 40) << "the ticket's texts";
  // What the running helper's providers hand their widgets.
  const struct {
    int32_t type;
    const char* state;
  } rows[] = {
      {3, "rv5 ticket 9301 flops 4/20"},
      {4, "rv6 ticket 7301"},
      {7, "rv2147483647 bonus 4401 step 1 of 3"},
      {15, "rv7 level 2 next 3 points 1050"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.state, states[row.type]) << "type " << row.type;
}

}  // namespace
