#include "app/tickets/ticket_details_view_factories.h"

#include <utility>

#include "app/tickets/tickets_category.h"

bool CTicketDetailsViewFactories::Set(int32_t kind, TFactory factory) {
  if (!STicketsCategory::IsSupportedType(kind)) return false;
  if (factory) {
    m_factories[kind] = std::move(factory);
  } else {
    m_factories.erase(kind);
  }
  return true;
}

std::unique_ptr<ITicketDetailsView> CTicketDetailsViewFactories::Make(int32_t kind,
                                                                      const STalmirSelectorServices& services) const {
  const auto found = m_factories.find(kind);
  return found != m_factories.end() && found->second ? found->second(services) : nullptr;
}

CTicketDetailsViewFactories& TalmirGetTicketDetailsViewFactories() {
  static CTicketDetailsViewFactories factories;
  return factories;
}
