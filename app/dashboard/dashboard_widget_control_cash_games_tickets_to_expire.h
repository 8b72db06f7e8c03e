#pragma once

#include "app/dashboard/dashboard_widget_control_tickets_to_expire.h"

// The cash-game ticket that expires first, with its flops left. The tile
// stays clickable without a ticket. Owned by the dashboard view; runs on the
// lobby window's message thread.
class CDashboardWidgetControlCashGamesTicketsToExpire : public CDashboardWidgetControlTicketsToExpire {
 protected:
  int32_t ReadTicket(STicket& out) override;
  int32_t OnClick() override;
};
