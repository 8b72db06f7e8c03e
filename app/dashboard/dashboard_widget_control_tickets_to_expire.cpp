#include "app/dashboard/dashboard_widget_control_tickets_to_expire.h"

#include "app/dashboard/dashboard_widget_provider_tickets_to_expire.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

CDashboardWidgetControlTicketsToExpire::CDashboardWidgetControlTicketsToExpire()
    : m_formatter(tndpokerlib::TndLobbyCurrencyFormatter()) {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) m_localizer = boss->GetLocalizer(nullptr);
}

bool CDashboardWidgetControlTicketsToExpire::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  void* found = nullptr;
  if (Provider() == nullptr || !Provider()->QueryInterface(kDashboardWidgetProviderTicketsToExpireInterfaceId, &found))
    return false;
  m_tickets = static_cast<IDashboardWidgetProviderTicketsToExpire*>(found);
  return true;
}

void CDashboardWidgetControlTicketsToExpire::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  auto& ticket = static_cast<STicketLayout&>(layout);
  const auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(FindUnder(layout, suffix)); };
  ticket.container = FindUnder(layout, "ContainerTicketLayout");
  ticket.name = text("TextName");
  ticket.amount = text("TextAmount");
  ticket.expiresLabel = text("TextExpiresLabel");
  ticket.expires = text("TextExpires");
  ticket.flopsLeft = text("TextFlopsLeft");
}

void CDashboardWidgetControlTicketsToExpire::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<STicketLayout*>(CurrentLayout());
  if (layout == nullptr) return;
  STicket ticket;
  m_hasTicket = m_tickets != nullptr && ReadTicket(ticket) == 0;
  if (m_hasTicket) {
    tndpokerlib::CTndPokerTicketHelper& helper = tndpokerlib::CTndPokerTicketHelper::GetInstance();
    if (layout->name != nullptr) layout->name->SetText(ticket.name);
    if (layout->amount != nullptr && m_formatter != nullptr)
      layout->amount->SetText(m_formatter->FormatAmount(ticket.amount, 0));
    if (layout->expiresLabel != nullptr) layout->expiresLabel->SetText(helper.GetExpirationLabel(ticket.expires));
    if (layout->expires != nullptr) layout->expires->SetText(helper.GetExpirationValue(ticket.expires));
    if (layout->flopsLeft != nullptr) {
      if (ticket.flopsLeft >= 1) {
        const TTndString<char> count = TTndString<char>::Format("%lld", static_cast<long long>(ticket.flopsLeft));
        const TTndString<char> pattern =
            m_localizer != nullptr ? m_localizer->GetText("myProfile.ticketOverlay.flopsLeftWithNumber", true) : "";
        layout->flopsLeft->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), count.c_str()));
        layout->flopsLeft->SetVisible(true);
      } else {
        layout->flopsLeft->SetVisible(false);
      }
    }
  }
  if (layout->container != nullptr) layout->container->SetVisible(m_hasTicket);
}

CTndVariant CDashboardWidgetControlTicketsToExpire::ClickPayload() {
  STicket ticket;
  CTndVariant payload;
  if (m_tickets != nullptr && ReadTicket(ticket) == 0)
    payload.SetKey("showTicketDetails", CTndVariant().SetUInt64(ticket.id));
  return payload;
}
