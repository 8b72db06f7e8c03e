#pragma once

#include <cstdint>
#include <memory>

#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "foundation/string.h"

class IDashboardWidgetProviderTicketsToExpire;

namespace libvint {
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
}

// The ticket that expires first, of the kind its subclass reads: its name,
// value and expiry, and for cash-game tickets the flops left. A click opens
// the ticket's details. Owned by the dashboard view; runs on the lobby
// window's message thread.
class CDashboardWidgetControlTicketsToExpire : public CDashboardViewWidgetControlBase {
 public:
  CDashboardWidgetControlTicketsToExpire();

 protected:
  // One ticket as the widget shows it.
  struct STicket {
    uint32_t id = 0;
    TTndString<char> name;
    int64_t amount = 0;
    uint64_t expires = 0;
    // Flops left; none for a tournament ticket.
    int64_t flopsLeft = -1;
  };
  struct STicketLayout : SLayout {
    libvint::CDisplayObject* container = nullptr;
    libvint::CTextField* name = nullptr;
    libvint::CTextField* amount = nullptr;
    libvint::CTextField* expiresLabel = nullptr;
    libvint::CTextField* expires = nullptr;
    libvint::CTextField* flopsLeft = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<STicketLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;

  // The provider's answer: 0 with a ticket, 1 without one, -1 when it does
  // not watch this kind.
  virtual int32_t ReadTicket(STicket& out) = 0;
  IDashboardWidgetProviderTicketsToExpire* Tickets() const { return m_tickets; }
  // {"showTicketDetails": id} for the ticket there is, else empty.
  CTndVariant ClickPayload();
  // Whether the last refresh found a ticket.
  bool HasTicket() const { return m_hasTicket; }

 private:
  IDashboardWidgetProviderTicketsToExpire* m_tickets = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* m_formatter = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
  bool m_hasTicket = false;
};
