#include "app/dashboard/register_dashboard.h"

#include <memory>
#include <utility>

#include "app/dashboard/dashboard_view_helper_service.h"
#include "app/dashboard/talmir_lobby_dashboard_view.h"
#include "app/lobby/lobby_sdi_container_child_views.h"
#include "tndpokerlib/poker_service_factories.h"

void RegisterDashboard(tndpokerlib::CTndPokerServiceFactories& services, STndDashboardContext context) {
  services.Register(
      tndpokerlib::ETndServiceTrigger::StartupLanguageFiles, kDashboardViewHelperServiceGuid,
      [context = std::move(context)] { return std::make_shared<CTndPokerDashboardViewHelperService>(context); });
}

void RegisterDashboardViews(CLobbySDIContainerChildViews& views) {
  views.Set(CTalmirLobbyDashboardView::kViewType, [] { return std::make_shared<CTalmirLobbyDashboardView>(); });
}
