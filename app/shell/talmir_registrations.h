#pragma once

namespace libvint {
class CDisplayObjectsCreator;
class CGameModulesManager;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerPromotionGamesManager;
class CTndPokerServiceFactories;
}  // namespace tndpokerlib

// Every registration the client makes once at start-up, in this order: the
// game-module factories by name, the display-object creators of the types
// above the display list, then the service factories by creation trigger.
// Later subsystems add their Register... calls here, in their place.
void TalmirRegisterApplicationParts(libvint::CGameModulesManager& modules, libvint::CDisplayObjectsCreator& creator,
                                    tndpokerlib::CTndPokerServiceFactories& services);
void TalmirRegisterGameModules(libvint::CGameModulesManager& modules);
void TalmirRegisterDisplayObjectTypes(libvint::CDisplayObjectsCreator& creator);
void TalmirRegisterServices(tndpokerlib::CTndPokerServiceFactories& services);
// The shell's own small services, kept from the container's initialisation:
// the mode flags and the credential store.
void TalmirRegisterShellServices(tndpokerlib::CTndPokerServiceFactories& services);
// The tiling manager's factory (the lobby's start), alone for tests.
void TalmirRegisterTilingManager(tndpokerlib::CTndPokerServiceFactories& services);
// The "zuzoredeve:" link handler, on 208194 right after the client services.
void TalmirRegisterUriSchemeService(tndpokerlib::CTndPokerServiceFactories& services);
// The promotion games manager, from the container's initialisation.
void TalmirRegisterPromotionGamesManager(tndpokerlib::CTndPokerServiceFactories& services);
// Each promotion game's id and module, in the games manager's order; run
// when the manager announces its start (108204).
void RegisterPromotionGames(tndpokerlib::CTndPokerPromotionGamesManager& manager);
// The client's own GPU programs, registered after the engine's built-in ones
// (the poker controls add theirs here).
void TalmirRegisterGpuPrograms();
