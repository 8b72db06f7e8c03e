#include "app/tickets/tickets_category_page_factories.h"

#include <utility>

#include "app/tickets/tickets_category.h"

bool CTicketsCategoryPageFactories::Set(int32_t categoryType, TFactory factory) {
  if (!STicketsCategory::IsSupportedType(categoryType)) return false;
  if (factory) {
    m_factories[categoryType] = std::move(factory);
  } else {
    m_factories.erase(categoryType);
  }
  return true;
}

std::unique_ptr<ITicketsCategoryView> CTicketsCategoryPageFactories::Make(
    int32_t categoryType, const STalmirSelectorServices& services) const {
  const auto found = m_factories.find(categoryType);
  return found != m_factories.end() && found->second ? found->second(services) : nullptr;
}

CTicketsCategoryPageFactories& TalmirGetTicketsCategoryPageFactories() {
  static CTicketsCategoryPageFactories factories;
  return factories;
}
