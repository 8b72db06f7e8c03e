#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby.h"
#include "tndpokerlib/lobby/poker_lobby_identity_quick_selector.h"

namespace {

std::shared_ptr<CLobbySDIContainer> ShownContainer(const CTalmirLobby& lobby) {
  auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(lobby.GetView("CLobbySDIContainer"));
  return container && container->IsShown() ? container : nullptr;
}

std::shared_ptr<tndpokerlib::CTndPokerLobbyIdentityQuickSelector> IdentityPanel(const CTalmirLobby& lobby) {
  return std::dynamic_pointer_cast<tndpokerlib::CTndPokerLobbyIdentityQuickSelector>(
      lobby.GetView("CTndPokerLobbyIdentityQuickSelector"));
}

}  // namespace

void CTalmirLobby::ApplyIdentityPanelAnswer() {
  const auto container = ShownContainer(*this);
  const auto panel = IdentityPanel(*this);
  if (!container || !panel) return;
  panel->Show(container->IsAvatarVisible());
  panel->SetAvatarPlacement(container->GetAvatarPlacementSet());
}

void CTalmirLobby::ApplyBannerAnswer() {
  const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(GetView("CLobbySDIContainer"));
  if (!container || !m_carousel) return;
  m_carousel->Show(container->IsShown() && container->IsBannerVisible());
}

void CTalmirLobby::HideIdentityPanelWhereUnwanted() {
  // A panel shown by its own rules goes again where the view does not want it.
  const auto container = ShownContainer(*this);
  const auto panel = IdentityPanel(*this);
  if (container && panel && !container->IsAvatarVisible()) panel->Show(false);
}

void CTalmirLobby::ShowIdentityPanelOnProfile() {
  const auto panel = IdentityPanel(*this);
  if (!m_loggedIn || !panel || panel->IsShown()) return;
  if (ShownContainer(*this)) {
    ApplyIdentityPanelAnswer();
  } else {
    panel->Show(true);
  }
}
