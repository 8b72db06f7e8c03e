#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/game_modules_manager.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/promotions/ipoker_promotion_games_manager.h"

namespace libvint {
class CEventListener;
class IEvent;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

class ITndNetMessagePoster;
class ITndPokerAppOneWindowModeManager;

// What the games manager reaches through the service container.
struct STndPromoGamesManagerContext {
  ITndNetMessagePoster* poster = nullptr;
  std::function<libvint::CGameModulesManager*()> gameModules;
  // Null outside one-window mode.
  std::function<ITndPokerAppOneWindowModeManager*()> oneWindowModeManager;
  std::function<libvint::IWindow*()> mainWindow;
  // The user setting "language" into `out`; false when the setting is absent.
  std::function<bool(TTndString<char>& out)> readLanguage;
  // The hub's server messages: the promotion-game ones come through it.
  std::function<CTndServerMessageRegistry*()> serverMessages;
};

// The service that knows the promotion games: a registry from game id to the
// game module that runs it, the running games by game id, and their start
// and close. Owned by the service container; OnMessage runs on the main
// window's message thread, StartGame on the lobby's, the module events on
// whichever thread destroys a module. The mutex guards the two maps only and
// is never held while a module is created, loaded, called or destroyed, so a
// module destroying itself cannot deadlock against a start. Made with
// make_shared: the module events reach it through a weak reference.
class CTndPokerPromotionGamesManager : public ITndPokerPromotionGamesManager,
                                       public std::enable_shared_from_this<CTndPokerPromotionGamesManager> {
 public:
  // Results of StartGame.
  static constexpr int32_t kStarted = 0;
  static constexpr int32_t kWindowLimit = 1;
  static constexpr int32_t kCreateFailed = 2;
  static constexpr int32_t kAlreadyRunning = 3;
  static constexpr int32_t kNotRegistered = -1;
  static constexpr int32_t kNotStarted = -2;

  explicit CTndPokerPromotionGamesManager(STndPromoGamesManagerContext context);
  ~CTndPokerPromotionGamesManager() override;

  // 108993 starts, 108992 stops (closing every game); 108197 closes every
  // game and is answered 0. Everything else -1. The server messages marked
  // "promogameMsg" come through the hub's registry and are routed.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // False without a game-modules manager; the configuration is not read.
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  // Connected: false unless initialised, and when connected already.
  bool Start() override;
  bool Stop() override;

  bool IsGameRunning(const TTndString<char>& gameId) override;
  bool IsGameRegistered(const TTndString<char>& gameId) override;
  size_t GetRunningGameCount();
  // 0 registered, 1 the game id is known already (its module name stays),
  // -1 for an empty id, name or factory or a factory the engine refused. A
  // module name registered before keeps its first factory.
  int32_t RegisterGame(const TTndString<char>& gameId, const TTndString<char>& moduleName,
                       const libvint::CGameModulesManager::TFactory& factory);
  // The codes above. The module's Initialize gets the start arguments
  // {"gameId", "gameModuleId"}; its Load the launch parameters, with
  // "pokerAppParams" replaced by the player's language setting.
  int32_t StartGame(const TTndString<char>& gameId, const CTndVariant& launchParams);
  // Destroys every running game's module; no 109099 for them. A start on
  // another thread that ends after the last of them was taken keeps its game
  // listed, so that a later close still finds its module.
  void CloseAllGames();
  // A promotion-game server message body to the running game its
  // "payLoad"."gameId" names, while started and connected. False (dropped)
  // for a body without "tags" or that id, and for a game that does not run.
  // The game is called through a strong reference, without the mutex.
  bool RouteServerMessage(const CTndVariant& body);

 private:
  void OnGameModuleDestroyed(libvint::IEvent* event);
  bool IsOverWindowLimit(libvint::CGameModulesManager& modules);
  CTndVariant LaunchParamsWithLanguage(const CTndVariant& launchParams);
  void PostGame(uint32_t id, const TTndString<char>& gameId, int64_t moduleId);

  STndPromoGamesManagerContext m_context;
  bool m_started = false;
  bool m_connected = false;
  std::map<TTndString<char>, TTndString<char>> m_registry;
  std::map<TTndString<char>, int64_t> m_running;
  std::shared_ptr<libvint::CEventListener> m_destroyListener;
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  bool m_closingAll = false;
  libvint::CGameModulesManager* m_modules = nullptr;
  std::recursive_mutex m_mutex;
};

}  // namespace tndpokerlib
