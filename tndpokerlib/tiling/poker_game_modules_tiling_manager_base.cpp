#include "tndpokerlib/tiling/poker_game_modules_tiling_manager_base.h"

#include <algorithm>
#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "tndpokerlib/table/tileable_game_module.h"

namespace tndpokerlib {

namespace {

int64_t ModuleIdOf(libvint::IEvent* event) {
  const auto* id = event == nullptr ? nullptr : static_cast<const int64_t*>(event->GetData());
  return id == nullptr ? -1 : *id;
}

libvint::CGameModulesManager* EngineModules() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetGameModulesManager();
}

template <class T>
void SwapOut(std::vector<std::unique_ptr<T>>& list, size_t& inUse, T* item) {
  for (size_t i = 0; i < inUse; ++i) {
    if (list[i].get() != item) continue;
    std::swap(list[i], list[inUse - 1]);
    --inUse;
    return;
  }
}

}  // namespace

CTndPokerGameModulesTilingManagerBase::CTndPokerGameModulesTilingManagerBase(libvint::CGameModulesManager* modules)
    : m_modules(modules != nullptr ? modules : EngineModules()) {
  m_readyListener = MakeListener(libvint::CGameModulesManager::kEventGameReady,
                                 [this](libvint::IEvent* event) { OnGameReady(ModuleIdOf(event)); });
  m_destroyListener = MakeListener(libvint::CGameModulesManager::kEventGameDestroy,
                                   [this](libvint::IEvent* event) { OnGameDestroy(ModuleIdOf(event)); });
  if (m_modules != nullptr) {
    m_modules->AddEventListener(m_readyListener);
    m_modules->AddEventListener(m_destroyListener);
  }
}

CTndPokerGameModulesTilingManagerBase::~CTndPokerGameModulesTilingManagerBase() {
  StopListening();
  if (m_modules != nullptr && EngineModules() == m_modules) {
    m_modules->RemoveEventListener(m_readyListener);
    m_modules->RemoveEventListener(m_destroyListener);
  }
  m_readyListener.reset();
  m_destroyListener.reset();
}

std::shared_ptr<libvint::CEventListener> CTndPokerGameModulesTilingManagerBase::MakeListener(
    const char* type, std::function<void(libvint::IEvent*)> callback) {
  return libvint::CEventListener::Create(type,
                                         [guard = m_guard, callback = std::move(callback)](libvint::IEvent* event) {
                                           {
                                             const std::lock_guard lock(guard->mutex);
                                             if (!guard->alive) return;
                                             ++guard->running;
                                           }
                                           callback(event);
                                           const std::lock_guard lock(guard->mutex);
                                           if (--guard->running == 0) guard->idle.notify_all();
                                         });
}

void CTndPokerGameModulesTilingManagerBase::StopListening() {
  std::unique_lock lock(m_guard->mutex);
  m_guard->alive = false;
  m_guard->idle.wait(lock, [this] { return m_guard->running == 0; });
}

bool CTndPokerGameModulesTilingManagerBase::AttachGameModule(int64_t gameModuleId, int64_t newGameModuleId) {
  STileGroup* group = nullptr;
  {
    const std::lock_guard lock(m_mutex);
    STileModuleEntry* first = FindModuleEntry(gameModuleId);
    if (first == nullptr || first->group == nullptr || FindModuleEntry(newGameModuleId) != nullptr) return false;
    group = first->group;
  }
  STileModuleEntry* entry = CreateModuleEntry(newGameModuleId);
  if (entry == nullptr) return false;
  {
    const std::lock_guard lock(m_mutex);
    // The first module may have gone while the new entry was made.
    STileModuleEntry* first = FindModuleEntry(gameModuleId);
    if (first == nullptr || first->group != group) {
      ReleaseEntry(entry);
      return false;
    }
    group->entries.push_back(entry);
    entry->group = group;
    if (group->window == nullptr) group->window = entry->window;
  }
  OnTilingUnlocked();
  return true;
}

int32_t CTndPokerGameModulesTilingManagerBase::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  return -1;
}

bool CTndPokerGameModulesTilingManagerBase::Init(const CTndVariant&) { return true; }

void CTndPokerGameModulesTilingManagerBase::Shutdown() {}

bool CTndPokerGameModulesTilingManagerBase::Start() { return true; }

bool CTndPokerGameModulesTilingManagerBase::Stop() { return true; }

void CTndPokerGameModulesTilingManagerBase::OnGameReady(int64_t gameModuleId) {
  STileModuleEntry* entry = nullptr;
  {
    const std::lock_guard lock(m_mutex);
    entry = FindModuleEntry(gameModuleId);
  }
  if (entry != nullptr) {
    libvint::IWindow* window = nullptr;
    {
      const std::lock_guard lock(m_mutex);
      window = entry->window;
    }
    if (window == nullptr && m_modules != nullptr) window = m_modules->GetGameModuleWindow(gameModuleId);
    STileGroup* group = nullptr;
    bool usable = false;
    {
      const std::lock_guard lock(m_mutex);
      if (entry->gameModuleId != gameModuleId) return;
      if (entry->window == nullptr) entry->window = window;
      group = entry->group;
      usable = !entry->module.expired() && entry->tileable != nullptr && group != nullptr;
    }
    if (usable) OnTileGroupReady(*group);
    OnTilingUnlocked();
    return;
  }
  entry = CreateModuleEntry(gameModuleId);
  if (entry == nullptr) return;
  {
    const std::lock_guard lock(m_mutex);
    // Another ready report of the module may have won the race.
    if (FindModuleEntry(gameModuleId) != nullptr) {
      ReleaseEntry(entry);
      return;
    }
    STileGroup* group = TakeGroup();
    group->entries.push_back(entry);
    entry->group = group;
    if (group->window == nullptr) group->window = entry->window;
    ++m_groupCount;
    OnTileGroupAdded(*group);
  }
  OnTilingUnlocked();
}

void CTndPokerGameModulesTilingManagerBase::OnGameDestroy(int64_t gameModuleId) {
  {
    const std::lock_guard lock(m_mutex);
    STileModuleEntry* entry = FindModuleEntry(gameModuleId);
    if (entry == nullptr || entry->group == nullptr) return;
    STileGroup* group = entry->group;
    if (group->entries.size() < 2) {
      --m_groupCount;
      OnTileGroupRemoved(gameModuleId);
    }
    auto& entries = group->entries;
    const auto found = std::find(entries.begin(), entries.end(), entry);
    if (found != entries.end()) {
      *found = entries.back();
      entries.pop_back();
    }
    ReleaseEntry(entry);
    if (entries.empty()) ReleaseGroup(group);
  }
  OnTilingUnlocked();
}

int32_t CTndPokerGameModulesTilingManagerBase::GetGroupCount() {
  const std::lock_guard lock(m_mutex);
  return m_groupCount;
}

std::vector<STileGroup*> CTndPokerGameModulesTilingManagerBase::LiveGroups() {
  std::vector<STileGroup*> groups;
  groups.reserve(m_groupsInUse);
  for (size_t i = 0; i < m_groupsInUse; ++i) groups.push_back(m_groups[i].get());
  return groups;
}

STileModuleEntry* CTndPokerGameModulesTilingManagerBase::FindModuleEntry(int64_t gameModuleId) {
  for (size_t i = 0; i < m_groupsInUse; ++i) {
    for (STileModuleEntry* entry : m_groups[i]->entries) {
      if (entry->gameModuleId == gameModuleId) return entry;
    }
  }
  return nullptr;
}

STileGroup* CTndPokerGameModulesTilingManagerBase::FindGroupOfModule(int64_t gameModuleId) {
  STileModuleEntry* entry = FindModuleEntry(gameModuleId);
  return entry == nullptr ? nullptr : entry->group;
}

STileModuleEntry* CTndPokerGameModulesTilingManagerBase::CreateModuleEntry(int64_t gameModuleId) {
  if (m_modules == nullptr) return nullptr;
  const std::shared_ptr<libvint::IGameModule> module = m_modules->GetGameModule(gameModuleId);
  if (module == nullptr) return nullptr;
  void* found = nullptr;
  if (!module->QueryInterface(ITndTileableGameModule::kInterfaceId, &found) || found == nullptr) return nullptr;
  libvint::IWindow* window = m_modules->GetGameModuleWindow(gameModuleId);
  const std::lock_guard lock(m_mutex);
  if (m_entriesInUse == m_entries.size()) m_entries.push_back(std::make_unique<STileModuleEntry>());
  STileModuleEntry* entry = m_entries[m_entriesInUse++].get();
  entry->gameModuleId = gameModuleId;
  entry->module = module;
  entry->tileable = static_cast<ITndTileableGameModule*>(found);
  entry->group = nullptr;
  entry->window = window;
  return entry;
}

STileGroup* CTndPokerGameModulesTilingManagerBase::TakeGroup() {
  if (m_groupsInUse == m_groups.size()) m_groups.push_back(std::make_unique<STileGroup>());
  return m_groups[m_groupsInUse++].get();
}

void CTndPokerGameModulesTilingManagerBase::ReleaseEntry(STileModuleEntry* entry) {
  SwapOut(m_entries, m_entriesInUse, entry);
  *entry = STileModuleEntry{};
}

void CTndPokerGameModulesTilingManagerBase::ReleaseGroup(STileGroup* group) {
  SwapOut(m_groups, m_groupsInUse, group);
  group->entries.clear();
  group->window = nullptr;
}

}  // namespace tndpokerlib
