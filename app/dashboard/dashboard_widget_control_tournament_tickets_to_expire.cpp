#include "app/dashboard/dashboard_widget_control_tournament_tickets_to_expire.h"

#include "app/dashboard/dashboard_widget_provider_tickets_to_expire.h"
#include "libvint/display/display_object.h"

int32_t CDashboardWidgetControlTournamentTicketsToExpire::ReadTicket(STicket& out) {
  tndpokerlib::__STournamentTicketDBTableRecord__ record;
  const int32_t result = Tickets()->GetTournamentTicket(record);
  if (result != 0) return result;
  out.id = record.id;
  out.name = record.name;
  out.amount = record.amount;
  out.expires = record.expires;
  return 0;
}

void CDashboardWidgetControlTournamentTicketsToExpire::RefreshContent() {
  CDashboardWidgetControlTicketsToExpire::RefreshContent();
  libvint::CDisplayObject* root = CurrentRoot();
  if (root != nullptr) root->SetTouchable(root->IsTouchable() && HasTicket());
}

int32_t CDashboardWidgetControlTournamentTicketsToExpire::OnClick() {
  if (GetClickMessageId() != 0) PostClickMessage(GetClickMessageId(), ClickPayload());
  return 0;
}
