#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tndpokerlib/lobby/generic_slide_menu.h"

namespace libvint {
class CDisplayObjectsCreator;
}

// The small menu that slides out over the lobby's bottom bar: the generic
// slide menu whose entries carry an icon, a text and its colour, an
// attention indicator that other parts of the lobby raise, mark as seen and
// clear with numbered messages (and one message clears them all), and an
// entry filter on whether any promotion is running. Made shared by the lobby
// on "lobbyBottomBarContextMenuContainer" and registered as a message
// receiver of its window; runs on that window's message thread, the
// attention states changed under the stage's lock.
class CTalmirLobbyBottomBarContextMenu : public tndpokerlib::CTndGenericSlideMenu {
 public:
  // Whether the promotions hub has items; false without a hub. The running
  // client's hub by default.
  using THasPromotions = std::function<bool()>;

  CTalmirLobbyBottomBarContextMenu();
  CTalmirLobbyBottomBarContextMenu(THasPromotions hasPromotions, libvint::CDisplayObjectsCreator* creator);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& menuObject, const CTndVariant& definitions) override;
  // Always -1: the attention messages stay available to others.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  std::shared_ptr<tndpokerlib::CTndGenericSlideMenuDataProvider> CreateDataProvider() override;

  bool HasPromotions() const { return m_hasPromotions && m_hasPromotions(); }

 private:
  THasPromotions m_hasPromotions;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  libvint::IStage* m_stage = nullptr;
};
