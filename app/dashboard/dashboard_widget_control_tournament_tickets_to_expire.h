#pragma once

#include "app/dashboard/dashboard_widget_control_tickets_to_expire.h"

// The tournament ticket that expires first; without a ticket the tile
// ignores clicks. Owned by the dashboard view; runs on the lobby window's
// message thread.
class CDashboardWidgetControlTournamentTicketsToExpire : public CDashboardWidgetControlTicketsToExpire {
 protected:
  int32_t ReadTicket(STicket& out) override;
  void RefreshContent() override;
  int32_t OnClick() override;
};
