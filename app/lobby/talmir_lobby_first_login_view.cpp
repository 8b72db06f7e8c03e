#include "app/lobby/talmir_lobby_first_login_view.h"

#include "libvint/display/display_object.h"

bool CTalmirLobbyFirstLoginView::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                        const CTndVariant& definitions) {
  m_fullAreaContainer = container;
  return CTndPokerLobbyFirstLoginView::Create(container, definitions);
}

bool CTalmirLobbyFirstLoginView::Show(bool show) {
  const bool changed = CTndPokerLobbyFirstLoginView::Show(show);
  if (auto* container = dynamic_cast<libvint::CDisplayObject*>(m_fullAreaContainer.lock().get())) {
    if (changed) container->SetVisible(show);
  }
  return changed;
}
