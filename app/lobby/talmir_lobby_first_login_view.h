#pragma once

#include <memory>

#include "app/lobby/lobby_view_factories.h"
#include "tndpokerlib/lobby/poker_lobby_first_login_view.h"

// The lobby's first login view: takes the registration reply the lobby
// hands its views, and shows the lobby's full-area container it is built
// in along with itself. Made by the lobby's view factory on the lobby's
// message thread.
class CTalmirLobbyFirstLoginView : public tndpokerlib::CTndPokerLobbyFirstLoginView, public ITalmirLobbyDataView {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool Show(bool show) override;
  void SetViewData(const CTndVariant& data) override { SetRegistrationDetails(data); }

 private:
  std::weak_ptr<libvint::IDisplayObject> m_fullAreaContainer;
};
