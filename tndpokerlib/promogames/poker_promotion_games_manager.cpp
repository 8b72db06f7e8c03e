#include "tndpokerlib/promogames/poker_promotion_games_manager.h"

#include <utility>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/window.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipoker_promotion_game.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"

namespace tndpokerlib {

CTndPokerPromotionGamesManager::CTndPokerPromotionGamesManager(STndPromoGamesManagerContext context)
    : m_context(std::move(context)) {}

CTndPokerPromotionGamesManager::~CTndPokerPromotionGamesManager() { Shutdown(); }

int32_t CTndPokerPromotionGamesManager::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  switch (id) {
    case VRM_TNDPOKERLIB_XMPP_USER_CONNECTED:
      Start();
      return -1;
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      Stop();
      return -1;
    case VRM_TNDPOKERLIB_USER_LOGGED_OUT:
      CloseAllGames();
      return 0;
    default:
      return -1;
  }
}

bool CTndPokerPromotionGamesManager::Init(const CTndVariant&) {
  libvint::CGameModulesManager* modules = m_context.gameModules ? m_context.gameModules() : nullptr;
  if (modules == nullptr) return false;
  const std::weak_ptr<CTndPokerPromotionGamesManager> weak = weak_from_this();
  auto listener =
      libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameDestroy, [weak](libvint::IEvent* event) {
        if (auto self = weak.lock()) self->OnGameModuleDestroyed(event);
      });
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_modules = modules;
    m_destroyListener = listener;
    m_started = true;
  }
  modules->AddEventListener(listener);
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> routes =
      TndSubscribeServerMessages(m_context.serverMessages);
  if (routes) {
    routes->On(
        nullptr, nullptr,
        [weak](const STndRoutedServerMessage& message) {
          if (auto self = weak.lock()) self->RouteServerMessage(message.body);
        },
        0, kTndPromoGameMessage);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_serverRoutes = std::move(routes);
  }
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(VRM_TNDPOKERLIB_PROMO_GAMES_MANAGER_STARTED, {});
  return true;
}

void CTndPokerPromotionGamesManager::Shutdown() {
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> routes;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    routes = std::move(m_serverRoutes);
  }
  // Outside the mutex: a reply being routed finishes first.
  if (routes) routes->Remove();
  Stop();
  std::shared_ptr<libvint::CEventListener> listener;
  libvint::CGameModulesManager* modules = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    listener = std::move(m_destroyListener);
    modules = m_modules;
    m_modules = nullptr;
    m_started = false;
  }
  if (modules != nullptr && listener) modules->RemoveEventListener(listener);
}

bool CTndPokerPromotionGamesManager::Start() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_started || m_connected) return false;
  m_connected = true;
  return true;
}

bool CTndPokerPromotionGamesManager::Stop() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_connected) return false;
  }
  CloseAllGames();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_connected = false;
  return true;
}

bool CTndPokerPromotionGamesManager::IsGameRunning(const TTndString<char>& gameId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_started && m_connected && m_running.count(gameId) != 0;
}

bool CTndPokerPromotionGamesManager::IsGameRegistered(const TTndString<char>& gameId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_registry.count(gameId) != 0;
}

size_t CTndPokerPromotionGamesManager::GetRunningGameCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_running.size();
}

int32_t CTndPokerPromotionGamesManager::RegisterGame(const TTndString<char>& gameId, const TTndString<char>& moduleName,
                                                     const libvint::CGameModulesManager::TFactory& factory) {
  if (gameId.empty() || moduleName.empty() || !factory) return -1;
  libvint::CGameModulesManager* modules = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_registry.count(gameId) != 0) return 1;
    modules = m_modules;
  }
  if (modules != nullptr && !modules->IsGameModuleRegistered(moduleName) &&
      modules->RegisterGameModule(moduleName, factory) < 0) {
    return -1;
  }
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_registry.emplace(gameId, moduleName);
  return 0;
}

int32_t CTndPokerPromotionGamesManager::StartGame(const TTndString<char>& gameId, const CTndVariant& launchParams) {
  TTndString<char> moduleName;
  int64_t runningId = 0;
  libvint::CGameModulesManager* modules = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_started && !m_connected) return kNotStarted;
    const auto registered = m_registry.find(gameId);
    if (registered == m_registry.end()) return kNotRegistered;
    modules = m_modules;
    const auto running = m_running.find(gameId);
    if (running != m_running.end()) runningId = running->second;
    moduleName = registered->second;
  }
  if (modules == nullptr) return kCreateFailed;
  if (runningId != 0) {
    const bool oneWindow = m_context.oneWindowModeManager && m_context.oneWindowModeManager() != nullptr;
    libvint::IWindow* window = oneWindow ? nullptr : modules->GetGameModuleWindow(runningId);
    if (window != nullptr) window->BringToFront(true);
    PostGame(VRM_TNDPOKERLIB_PROMO_GAME_STARTED, gameId, runningId);
    return kAlreadyRunning;
  }
  if (IsOverWindowLimit(*modules)) return kWindowLimit;

  const bool oneWindow = m_context.oneWindowModeManager && m_context.oneWindowModeManager() != nullptr;
  libvint::IWindow* window = oneWindow && m_context.mainWindow ? m_context.mainWindow() : nullptr;
  int64_t moduleId = modules->GenerateId();
  CTndVariant startArgs;
  startArgs.SetKey("gameId", gameId);
  startArgs.SetKey("gameModuleId", CTndVariant().SetInt64(moduleId));
  if (modules->CreateGameModule(&moduleId, moduleName, &startArgs, window) != 0) {
    modules->DestroyGameModule(moduleId, true, true);
    return kCreateFailed;
  }
  CTndVariant params = LaunchParamsWithLanguage(launchParams);
  if (modules->InitializeGameModule(moduleId, {}, &params) != 0) {
    modules->DestroyGameModule(moduleId, true, true);
    return kCreateFailed;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_running[gameId] = moduleId;
  }
  PostGame(VRM_TNDPOKERLIB_PROMO_GAME_STARTED, gameId, moduleId);
  return kStarted;
}

void CTndPokerPromotionGamesManager::CloseAllGames() {
  libvint::CGameModulesManager* modules = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    modules = m_modules;
    m_closingAll = true;
  }
  while (modules != nullptr) {
    int64_t moduleId = 0;
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      if (m_running.empty()) break;
      moduleId = m_running.begin()->second;
      m_running.erase(m_running.begin());
    }
    modules->DestroyGameModule(moduleId, true, true);
  }
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_closingAll = false;
}

void CTndPokerPromotionGamesManager::OnGameModuleDestroyed(libvint::IEvent* event) {
  if (event == nullptr || event->GetData() == nullptr) return;
  const int64_t moduleId = *static_cast<const int64_t*>(event->GetData());
  TTndString<char> gameId;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_closingAll) return;
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
      if (it->second != moduleId) continue;
      gameId = it->first;
      m_running.erase(it);
      break;
    }
  }
  if (!gameId.empty()) PostGame(VRM_TNDPOKERLIB_PROMO_GAME_CLOSED, gameId, moduleId);
}

bool CTndPokerPromotionGamesManager::RouteServerMessage(const CTndVariant& body) {
  if (!TndRecord::IsMap(body) || !body.HasKey("tags")) return false;
  const CTndVariant* gameId = TndRecord::MemberPointerAt(body, {"payLoad", "gameId"});
  if (gameId == nullptr) return false;
  int64_t moduleId = 0;
  libvint::CGameModulesManager* modules = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_started || !m_connected) return false;
    const auto running = m_running.find(TndRecord::Text(*gameId));
    if (running == m_running.end()) return false;
    moduleId = running->second;
    modules = m_modules;
  }
  // Held for the call: the game may close on its own thread meanwhile.
  const std::shared_ptr<libvint::IGameModule> module = modules != nullptr ? modules->GetGameModule(moduleId) : nullptr;
  ITndPokerPromotionGame* game = nullptr;
  if (!module || !module->QueryInterface(kTndPokerPromotionGameInterfaceId, reinterpret_cast<void**>(&game)) ||
      game == nullptr) {
    return false;
  }
  return game->OnPromoGameMessage(body) == 0;
}

bool CTndPokerPromotionGamesManager::IsOverWindowLimit(libvint::CGameModulesManager& modules) {
  ITndPokerAppOneWindowModeManager* oneWindow =
      m_context.oneWindowModeManager ? m_context.oneWindowModeManager() : nullptr;
  const int64_t open =
      oneWindow != nullptr ? oneWindow->GetActiveTablesCount() : static_cast<int64_t>(modules.GetGameModulesCount());
  const int64_t limit = oneWindow != nullptr ? oneWindow->GetMaxActiveTables() : kTndMaxAppWindows;
  return open + 1 > limit;
}

CTndVariant CTndPokerPromotionGamesManager::LaunchParamsWithLanguage(const CTndVariant& launchParams) {
  CTndVariant params;
  params.DeepCopyFrom(launchParams);
  if (!TndRecord::IsMap(params)) params.SetType(CTndVariant::TYPE_MAP, true);
  CTndVariant app;
  app.SetType(CTndVariant::TYPE_MAP, true);
  TTndString<char> language;
  if (m_context.readLanguage && m_context.readLanguage(language)) app.SetKey("language", language);
  params.SetKey("pokerAppParams", std::move(app));
  return params;
}

void CTndPokerPromotionGamesManager::PostGame(uint32_t id, const TTndString<char>& gameId, int64_t moduleId) {
  if (m_context.poster == nullptr) return;
  CTndVariant data;
  data.SetKey("gameId", gameId);
  data.SetKey("gameModuleId", CTndVariant().SetInt64(moduleId));
  m_context.poster->PostToAllWindows(id, data);
}

}  // namespace tndpokerlib
