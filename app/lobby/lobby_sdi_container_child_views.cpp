#include "app/lobby/lobby_sdi_container_child_views.h"

#include <utility>

bool CLobbySDIContainerChildViews::Set(int32_t viewType, TFactory factory) {
  if (!IsValidViewType(viewType)) return false;
  m_factories[viewType - kFirstViewType] = std::move(factory);
  return true;
}

bool CLobbySDIContainerChildViews::Has(int32_t viewType) const {
  return IsValidViewType(viewType) && static_cast<bool>(m_factories[viewType - kFirstViewType]);
}

CLobbySDIContainerChildViews::TView CLobbySDIContainerChildViews::Make(int32_t viewType) const {
  if (!Has(viewType)) return nullptr;
  return m_factories[viewType - kFirstViewType]();
}

CLobbySDIContainerChildViews& TalmirGetLobbySDIContainerChildViews() {
  static CLobbySDIContainerChildViews views;
  return views;
}
