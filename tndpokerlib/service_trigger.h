#pragma once

namespace tndpokerlib {

// When the service container creates the services of a factory: each value
// names the moment of the container's life at which it runs the factories
// registered for it.
enum class ETndServiceTrigger {
  // The container's own initialisation during start-up.
  ContainerInit,
  // A further initialisation step of the container, after ContainerInit.
  ContainerLateInit,
  // 208194, the client configuration has been loaded (posted without sender).
  AppConfigLoaded,
  // 208200, the start-up loads its language files (posted with a sender).
  StartupLanguageFiles,
  // 108199, the lobby has started.
  LobbyStarted,
};

}  // namespace tndpokerlib
