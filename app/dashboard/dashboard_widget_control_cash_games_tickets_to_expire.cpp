#include "app/dashboard/dashboard_widget_control_cash_games_tickets_to_expire.h"

#include "app/dashboard/dashboard_widget_provider_tickets_to_expire.h"

int32_t CDashboardWidgetControlCashGamesTicketsToExpire::ReadTicket(STicket& out) {
  tndpokerlib::__SCashGamesTicketDBTableRecord__ record;
  const int32_t result = Tickets()->GetCashGamesTicket(record);
  if (result != 0) return result;
  out.id = record.id;
  out.name = record.name;
  out.amount = record.amount;
  out.expires = record.expires;
  const int64_t left = static_cast<int64_t>(record.flopsAllowed) - static_cast<int64_t>(record.flopsPlayed);
  out.flopsLeft = left < 0 ? 0 : left;
  return 0;
}

int32_t CDashboardWidgetControlCashGamesTicketsToExpire::OnClick() {
  if (GetClickMessageId() == 0) return -1;
  PostClickMessage(GetClickMessageId(), ClickPayload());
  return 0;
}
