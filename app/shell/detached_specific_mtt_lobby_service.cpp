#include "app/shell/detached_specific_mtt_lobby_service.h"

#include <utility>

#include "app/common/app_message_ids.h"
#include "app/shell/detached_specific_mtt_lobby_game_module.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/window.h"

CDetachedSpecificMttLobbyService::CDetachedSpecificMttLobbyService(
    std::function<libvint::CGameModulesManager*()> modules)
    : m_modules(std::move(modules)) {}

CDetachedSpecificMttLobbyService::~CDetachedSpecificMttLobbyService() { Shutdown(); }

int32_t CDetachedSpecificMttLobbyService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (id == GM_TNDPOKER_DETACH_MTT_LOBBY) OpenLobby(data.ToUInt64());
  return -1;
}

bool CDetachedSpecificMttLobbyService::Init(const CTndVariant&) {
  libvint::CGameModulesManager* modules = Modules();
  if (modules == nullptr) return false;
  const std::lock_guard lock(m_mutex);
  if (m_destroyListener) return true;
  m_destroyListener = libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameDestroy,
                                                      [this](libvint::IEvent* event) { OnGameDestroyed(event); });
  modules->AddEventListener(m_destroyListener);
  return true;
}

void CDetachedSpecificMttLobbyService::Shutdown() {
  std::shared_ptr<libvint::CEventListener> listener;
  {
    const std::lock_guard lock(m_mutex);
    listener = std::move(m_destroyListener);
    m_windows.clear();
  }
  libvint::CGameModulesManager* modules = Modules();
  if (modules != nullptr && listener) modules->RemoveEventListener(listener);
}

bool CDetachedSpecificMttLobbyService::IsLobbyOpen(uint64_t tournamentId) { return GetModuleId(tournamentId) != 0; }

int64_t CDetachedSpecificMttLobbyService::GetModuleId(uint64_t tournamentId) {
  const std::lock_guard lock(m_mutex);
  const auto found = m_windows.find(tournamentId);
  return found == m_windows.end() ? 0 : found->second;
}

bool CDetachedSpecificMttLobbyService::OpenLobby(uint64_t tournamentId) {
  libvint::CGameModulesManager* modules = Modules();
  if (tournamentId == 0 || modules == nullptr) return false;
  if (const int64_t open = GetModuleId(tournamentId); open != 0) {
    if (libvint::IWindow* window = modules->GetGameModuleWindow(open)) window->BringToFront(true);
    return true;
  }
  SDetachedMttLobbyParams params;
  params.moduleId = modules->GenerateId();
  params.tournamentId = tournamentId;
  int64_t id = params.moduleId;
  {
    // Listed before the module is made: a lobby asked twice meanwhile opens one window.
    const std::lock_guard lock(m_mutex);
    m_windows[tournamentId] = id;
  }
  const int32_t created =
      modules->CreateGameModule(&id, CDetachedSpecificMttLobbyGameModule::kModuleName, &params, nullptr);
  if (created != 0 || modules->LoadGameModule(id, {}, nullptr) != 0) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CDetachedSpecificMttLobbyService::OpenLobby] The lobby of tournament %llu could not be opened (%d)",
        static_cast<unsigned long long>(tournamentId), created));
    // A module that failed to start stays listed, holding a window's place.
    if (modules->GetGameModule(id) != nullptr) modules->DestroyGameModule(id, true, true);
    const std::lock_guard lock(m_mutex);
    m_windows.erase(tournamentId);
  }
  return false;
}

void CDetachedSpecificMttLobbyService::OnGameDestroyed(libvint::IEvent* event) {
  if (event == nullptr || event->GetData() == nullptr) return;
  const int64_t destroyed = *static_cast<const int64_t*>(event->GetData());
  const std::lock_guard lock(m_mutex);
  for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
    if (it->second != destroyed) continue;
    m_windows.erase(it);
    return;
  }
}

libvint::CGameModulesManager* CDetachedSpecificMttLobbyService::Modules() const {
  if (m_modules) return m_modules();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetGameModulesManager();
}
