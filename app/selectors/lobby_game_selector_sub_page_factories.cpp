#include "app/selectors/lobby_game_selector_sub_page_factories.h"

#include <utility>

void CLobbyGameSelectorSubPageFactories::Set(const std::string& className, TFactory factory) {
  if (factory) {
    m_factories[className] = std::move(factory);
  } else {
    m_factories.erase(className);
  }
}

std::unique_ptr<ILobbyGameSelectorSubPage> CLobbyGameSelectorSubPageFactories::Make(
    const std::string& className, const STalmirSelectorServices& services) const {
  auto found = m_factories.find(className);
  return found == m_factories.end() ? nullptr : found->second(services);
}

CLobbyGameSelectorSubPageFactories& TalmirGetSelectorSubPageFactories() {
  static CLobbyGameSelectorSubPageFactories factories;
  return factories;
}
