#pragma once

#include "app/dashboard/dashboard_context.h"

class CLobbySDIContainerChildViews;

namespace tndpokerlib {
class CTndPokerServiceFactories;
}

// Adds the dashboard helper service to the registry for the start-up
// language step; called after the promotions framework is registered, so the
// hub exists when the helper looks it up.
void RegisterDashboard(tndpokerlib::CTndPokerServiceFactories& services,
                       STndDashboardContext context = TndDefaultDashboardContext());

// Gives the lobby's container its dashboard view (view type 15).
void RegisterDashboardViews(CLobbySDIContainerChildViews& views);
