#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/lobby/generic_slide_menu.h"

namespace libvint {
class CDisplayObjectsCreator;
class CLangLocalizer;
}  // namespace libvint

namespace tndpokerlib {
class ITndModeFlagsService;
class ITndPokerTokenData;
}  // namespace tndpokerlib

// What the lobby's slide menu reads outside itself; each member may be empty
// or answer null. TalmirMakeLobbySlideMenuContext fills it from the running
// client.
struct STalmirLobbySlideMenuContext {
  std::function<tndpokerlib::ITndPokerTokenData*()> session;
  std::function<tndpokerlib::ITndModeFlagsService*()> modeFlags;
  std::function<TTndString<char>()> appVersion;
  std::function<libvint::CLangLocalizer*()> texts;
  // The creator of the rows; null means the engine's.
  libvint::CDisplayObjectsCreator* creator = nullptr;
};

STalmirLobbySlideMenuContext TalmirMakeLobbySlideMenuContext();

// The lobby's main slide-out menu: the generic slide menu with entries that
// depend on the player's jurisdiction and a mode flag, a highlight on
// entries while unread messages exist, a version line that may post a
// message when clicked, and the date and time of the last login. Made shared
// by the lobby on "lobbyMainSlideMenuContainer" and registered as a message
// receiver of its window; runs on that window's message thread, its rows
// rebuilt with the menu's root object locked.
class CTalmirLobbySlideMenu : public tndpokerlib::CTndGenericSlideMenu {
 public:
  explicit CTalmirLobbySlideMenu(STalmirLobbySlideMenuContext context);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& menuObject, const CTndVariant& definitions) override;
  // 0 when it consumed a click on the version line; -1 otherwise.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  std::shared_ptr<tndpokerlib::CTndGenericSlideMenuDataProvider> CreateDataProvider() override;
  // The session's jurisdiction goes to the rows' filter before each opening.
  void RefreshItems() override;

  bool HasUnreadMessages() const { return m_hasUnread; }
  // The name of a clickable version line: the items prefix + "MenuItemAction".
  TTndString<char> GetVersionActionName() const { return m_itemsPrefix + "MenuItemAction"; }
  const STalmirLobbySlideMenuContext& GetContext() const { return m_context; }

 private:
  void SetHasUnread(bool hasUnread);

  STalmirLobbySlideMenuContext m_context;
  bool m_hasUnread = false;
  TTndString<char> m_itemsPrefix;
};
