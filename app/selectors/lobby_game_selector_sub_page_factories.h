#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/selectors/lobby_game_selector_sub_page.h"
#include "app/selectors/lobby_selector_services.h"

// The sub-pages that the selector pages embed from other subsystems, by
// class name: the tickets view ("CTalmirLobbySDITicketsView") and the
// hand-history page ("CLobbyHistoryViewPageBase"). Each subsystem adds its
// class in its Register... function at start-up; a class without a factory,
// or whose factory gives nothing, leaves its page empty. Filled before the
// lobby starts, read on the lobby's thread.
//   TalmirGetSelectorSubPageFactories().Set("CTalmirLobbySDITicketsView", [](const auto& s) { ... });
class CLobbyGameSelectorSubPageFactories {
 public:
  static constexpr const char* kTicketsView = "CTalmirLobbySDITicketsView";
  static constexpr const char* kHistoryPage = "CLobbyHistoryViewPageBase";

  using TFactory = std::function<std::unique_ptr<ILobbyGameSelectorSubPage>(const STalmirSelectorServices& services)>;

  // Replaces the class's factory; an empty one removes it.
  void Set(const std::string& className, TFactory factory);
  // Null for an unknown class or a factory that gave nothing.
  std::unique_ptr<ILobbyGameSelectorSubPage> Make(const std::string& className,
                                                  const STalmirSelectorServices& services) const;

 private:
  std::map<std::string, TFactory> m_factories;
};

// The process-wide table the selector pages read.
CLobbyGameSelectorSubPageFactories& TalmirGetSelectorSubPageFactories();
