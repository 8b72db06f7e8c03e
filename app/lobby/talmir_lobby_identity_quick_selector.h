#pragma once

#include <memory>

#include "tndpokerlib/lobby/poker_lobby_identity_quick_selector.h"

// The lobby's identity panel: fills the lobby's empty "identityQuickSelector"
// object with the panel's parts from the definition record of that name,
// then works as the poker library's panel. Made by the lobby's view factory.
class CTalmirLobbyIdentityQuickSelector : public tndpokerlib::CTndPokerLobbyIdentityQuickSelector {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
};

class CTalmirLobbyViewFactories;

// Adds the identity views' factories to the lobby's table, where none is set
// yet: "CTndPokerLobbyFirstLoginView" and "CTndPokerLobbyIdentityQuickSelector".
void TalmirRegisterIdentityViews(CTalmirLobbyViewFactories& factories);
