#include "libvint/core/game_modules_manager.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"

namespace libvint {

namespace {

constexpr const char* kWindowDestroyEvent = "destroy";
constexpr const char* kWindowCloseEvent = "close";

std::atomic<int64_t> g_nextModuleId{1};

IWindowsManager* WindowsManager() {
  CBoss* boss = CBoss::FindInstance();
  return boss == nullptr ? nullptr : dynamic_cast<IWindowsManager*>(boss->GetWindowsManager());
}

bool IsManagedWindow(IWindowsManager* windows, IWindow* window) {
  if (windows == nullptr) {
    return false;
  }
  const uint64_t count = windows->GetWindowsCount();
  for (uint64_t index = 0; index < count; ++index) {
    if (windows->GetWindowAt(index) == window) {
      return true;
    }
  }
  return false;
}

// The stage's lock orders the flag change against a frame being drawn.
void ReleaseStage(IStage* stage) {
  if (stage == nullptr) {
    return;
  }
  IDisplayObject& stageObject = stage->GetStageObject();
  stageObject.Lock();
  stage->SetInUse(false);
  stageObject.Unlock();
}

IWindow* WindowOf(IEvent* event) { return event == nullptr ? nullptr : dynamic_cast<IWindow*>(event->GetTarget()); }

}  // namespace

CGameModulesManager::~CGameModulesManager() {
  std::map<TListenerKey, std::shared_ptr<CEventListener>> listeners;
  std::vector<TEntryPtr> modules;
  {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    listeners.swap(m_windowListeners);
    modules.swap(m_modules);
  }
  listeners.clear();
  modules.clear();
  const std::unique_lock<std::shared_mutex> lock(m_factoriesLock);
  m_factories.clear();
}

int32_t CGameModulesManager::RegisterGameModule(const TTndString<char>& name, TFactory factory) {
  if (name.empty() || !factory) {
    return -1;
  }
  const std::unique_lock<std::shared_mutex> lock(m_factoriesLock);
  return m_factories.emplace(name, std::move(factory)).second ? 0 : 1;
}

bool CGameModulesManager::IsGameModuleRegistered(const TTndString<char>& name) {
  const std::shared_lock<std::shared_mutex> lock(m_factoriesLock);
  return m_factories.count(name) != 0;
}

int32_t CGameModulesManager::UnregisterGameModule(const TTndString<char>& name) {
  if (name.empty()) {
    return -1;
  }
  const std::unique_lock<std::shared_mutex> lock(m_factoriesLock);
  m_factories.erase(name);
  return 0;
}

CGameModulesManager::TFactory CGameModulesManager::FindFactory(const TTndString<char>& name) {
  const std::shared_lock<std::shared_mutex> lock(m_factoriesLock);
  const auto found = m_factories.find(name);
  return found == m_factories.end() ? TFactory() : found->second;
}

int32_t CGameModulesManager::CreateGameModule(int64_t* idInOut, const TTndString<char>& name, void* params,
                                              IWindow* window) {
  if (name.empty()) {
    return -1;
  }
  const TFactory factory = FindFactory(name);
  if (!factory) {
    return 1;
  }
  const std::shared_ptr<IGameModule> module(factory());
  if (module == nullptr) {
    return 2;
  }
  bool wired = false;
  IStage* stage = nullptr;
  IWindow* target = ChooseWindow(window, wired, stage);
  if (target == nullptr) {
    return 4;
  }
  {
    // Until the module is listed, a module leaving the window does not close it.
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    ++m_creatingOn[target];
  }
  if (!wired) {
    WireWindow(target);
  }
  if (stage == nullptr) {
    stage = ClaimStage(target);
  }
  auto entry = std::make_unique<SGameModuleEntry>();
  if (stage != nullptr) {
    entry->id = (idInOut != nullptr && *idInOut != 0) ? *idInOut : GenerateId();
    if (idInOut != nullptr) {
      *idInOut = entry->id;
    }
    entry->name = name;
    entry->module = module;
    entry->stage = stage;
    entry->window = target;
    target->AddMessageCallback(module);
  }
  {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (--m_creatingOn[target] == 0) {
      m_creatingOn.erase(target);
    }
    if (stage == nullptr) {
      return 4;
    }
    m_modules.push_back(std::move(entry));
  }
  return module->Initialize(stage, params) ? 0 : 3;
}

IWindow* CGameModulesManager::ChooseWindow(IWindow* given, bool& wired, IStage*& claimed) {
  wired = false;
  claimed = nullptr;
  if (given == nullptr) {
    return ChooseFreeOrNewWindow(claimed);
  }
  {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    wired = std::any_of(m_modules.begin(), m_modules.end(),
                        [given](const TEntryPtr& entry) { return entry != nullptr && entry->window == given; });
  }
  if (wired) {
    return given;
  }
  return IsManagedWindow(WindowsManager(), given) ? given : nullptr;
}

IWindow* CGameModulesManager::ChooseFreeOrNewWindow(IStage*& claimed) {
  IWindowsManager* windows = WindowsManager();
  if (windows == nullptr) {
    return nullptr;
  }
  if (windows->GetWindowsCount() == 1) {
    IWindow* only = windows->GetWindowAt(0);
    if (only != nullptr) {
      claimed = ClaimFreeMainStage(only);
    }
    if (claimed != nullptr) {
      return only;
    }
  }
  // Made on the main thread: from another thread this waits for its next pass.
  if (IWindow* created = windows->CreateWindow()) {
    return created;
  }
  return windows->GetMainWindow();
}

IStage* CGameModulesManager::ClaimStage(IWindow* window) {
  if (IStage* main = ClaimFreeMainStage(window)) {
    return main;
  }
  for (;;) {
    IStage* created = window->CreateStage();
    if (created == nullptr) {
      return nullptr;
    }
    // Taken meanwhile as a free main stage by another module; that one keeps it.
    if (TryClaim(created)) {
      created->SetInUse(true);
      return created;
    }
  }
}

IStage* CGameModulesManager::ClaimFreeMainStage(IWindow* window) {
  IStage* main = window->GetMainStage();
  if (main == nullptr || !TryClaim(main)) {
    return nullptr;
  }
  // Once claimed no departing module removes it, but one may have removed it
  // just before: only a stage the window still lists is read.
  if (window->GetMainStage() == main && !main->IsInUse()) {
    main->SetInUse(true);
    return main;
  }
  Unclaim(main);
  return nullptr;
}

bool CGameModulesManager::TryClaim(IStage* stage) {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_claimedStages.insert(stage).second;
}

void CGameModulesManager::Unclaim(IStage* stage) {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_claimedStages.erase(stage);
}

bool CGameModulesManager::IsWindowHosting(IWindow* window) {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_creatingOn.count(window) != 0 ||
         std::any_of(m_modules.begin(), m_modules.end(),
                     [window](const TEntryPtr& entry) { return entry != nullptr && entry->window == window; });
}

void CGameModulesManager::WireWindow(IWindow* window) {
  AddWindowListener(window,
                    CEventListener::Create(kWindowDestroyEvent, [this](IEvent* event) { OnWindowDestroy(event); }));
  AddWindowListener(window, CEventListener::Create(kWindowCloseEvent, [this](IEvent* event) { OnWindowClose(event); }));
}

void CGameModulesManager::AddWindowListener(IWindow* window, const std::shared_ptr<CEventListener>& listener) {
  if (window == nullptr || listener == nullptr) {
    return;
  }
  {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_windowListeners.emplace(TListenerKey(window, listener->GetType()), listener).second) {
      return;
    }
  }
  window->AddEventListener(listener);
}

void CGameModulesManager::UnwireWindow(IWindow* window) {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_windowListeners.erase(TListenerKey(window, kWindowDestroyEvent));
  m_windowListeners.erase(TListenerKey(window, kWindowCloseEvent));
}

int32_t CGameModulesManager::LoadGameModule(int64_t id, const IGameModule::TLoadedCallback& onLoaded, void* argument) {
  const std::vector<SGameModuleEntry> found =
      Snapshot([id](const SGameModuleEntry& entry) { return entry.id == id && entry.module != nullptr; });
  if (found.empty()) {
    return -1;
  }
  return found.front().module->Load(onLoaded, argument) ? 0 : 1;
}

void CGameModulesManager::DestroyGameModule(int64_t id, bool force, bool closeWindow) {
  std::vector<SGameModuleEntry> selected = Snapshot(
      [id](const SGameModuleEntry& entry) { return (id == kAllModules || entry.id == id) && entry.module != nullptr; });
  for (SGameModuleEntry& entry : selected) {
    if (!force && !entry.module->ConfirmExit()) {
      continue;
    }
    // Another thread may have destroyed it since the snapshot.
    if (!TakeEntry(entry.module)) {
      continue;
    }
    // Moved, so that the module goes with its own destruction.
    DestroyEntry(std::move(entry), closeWindow);
    if (id > 0) {
      return;
    }
  }
}

bool CGameModulesManager::TakeEntry(const std::shared_ptr<IGameModule>& module) {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  const auto found = std::find_if(m_modules.begin(), m_modules.end(), [&module](const TEntryPtr& entry) {
    return entry != nullptr && entry->module == module;
  });
  if (found == m_modules.end()) {
    return false;
  }
  m_modules.erase(found);
  ++m_departing;
  return true;
}

void CGameModulesManager::Departed(int64_t id) {
  {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    --m_departing;
  }
  // Posted only now: a window that reads the modules on receiving it finds
  // the module gone, not half torn down.
  if (CBoss* boss = CBoss::FindInstance()) {
    CTndVariant data;
    data.SetInt64(id);
    boss->PostMessage(VRM_LIBVINT_GAME_DESTROYED, data);
  }
}

void CGameModulesManager::DestroyEntry(SGameModuleEntry entry, bool closeWindow) {
  ReleaseStage(entry.stage);
  DispatchDestroyed(entry.id);
  IWindow* window = entry.window;
  window->SuspendMessageCallback(entry.module, true);
  // The last reference here, unless someone else still holds the module.
  entry.module.reset();
  Departed(entry.id);
  // Counted after the module went: stages it removed itself are gone already.
  if (window->GetStagesCount() == 1) {
    window->Show(false);
  }
  window->RemoveStage(entry.stage);
  Unclaim(entry.stage);
  if (!closeWindow || window->GetStagesCount() != 0 || IsWindowHosting(window)) {
    return;
  }
  UnwireWindow(window);
  if (IWindowsManager* windows = WindowsManager()) {
    windows->CloseWindow(window);
  }
}

void CGameModulesManager::OnWindowDestroy(IEvent* event) {
  IWindow* window = WindowOf(event);
  if (window == nullptr) {
    return;
  }
  std::vector<SGameModuleEntry> destroyed;
  {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (TEntryPtr& entry : m_modules) {
      if (entry != nullptr && entry->window == window) {
        destroyed.push_back(std::move(*entry));
        // The position stays, empty, so later modules keep theirs.
        entry.reset();
        ++m_departing;
      }
    }
  }
  for (SGameModuleEntry& entry : destroyed) {
    DispatchDestroyed(entry.id);
    window->RemoveMessageCallback(entry.module);
    entry.module.reset();
    Departed(entry.id);
    Unclaim(entry.stage);
  }
  // The window is going away; its stages go with it.
  UnwireWindow(window);
}

void CGameModulesManager::OnWindowClose(IEvent* event) {
  IWindow* window = WindowOf(event);
  if (window == nullptr) {
    return;
  }
  const std::vector<SGameModuleEntry> hosted =
      Snapshot([window](const SGameModuleEntry& entry) { return entry.window == window; });
  for (const SGameModuleEntry& entry : hosted) {
    if (entry.module != nullptr && !entry.module->ConfirmExit()) {
      event->StopImmediatePropagation();
      return;
    }
  }
}

bool CGameModulesManager::NotifyGameReady(int64_t id) {
  const std::vector<SGameModuleEntry> found =
      Snapshot([id](const SGameModuleEntry& entry) { return entry.id == id && entry.module != nullptr; });
  if (found.empty()) {
    return false;
  }
  Announce(VRM_LIBVINT_GAME_READY, kEventGameReady, id);
  return true;
}

std::shared_ptr<IGameModule> CGameModulesManager::GetGameModule(int64_t id) {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  for (const TEntryPtr& entry : m_modules) {
    if (entry != nullptr && entry->id == id) {
      return entry->module;
    }
  }
  return nullptr;
}

int64_t CGameModulesManager::GetGameModuleId(const IGameModule* module) {
  if (module == nullptr) {
    return 0;
  }
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  for (const TEntryPtr& entry : m_modules) {
    if (entry != nullptr && entry->module.get() == module) {
      return entry->id;
    }
  }
  return 0;
}

std::vector<std::shared_ptr<IGameModule>> CGameModulesManager::GetGameModules() {
  std::vector<std::shared_ptr<IGameModule>> modules;
  for (const SGameModuleEntry& entry :
       Snapshot([](const SGameModuleEntry& listed) { return listed.module != nullptr; })) {
    modules.push_back(entry.module);
  }
  return modules;
}

std::shared_ptr<IGameModule> CGameModulesManager::GetGameModuleAt(uint64_t index) {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (index >= m_modules.size() || m_modules[index] == nullptr) {
    return nullptr;
  }
  return m_modules[index]->module;
}

bool CGameModulesManager::SendMessageToGameModules(IWindow* window, const SGameModuleMessage& message) {
  const std::vector<SGameModuleEntry> targets = Snapshot([window](const SGameModuleEntry& entry) {
    return entry.module != nullptr && (window == nullptr || entry.window == window);
  });
  if (targets.empty()) {
    return false;
  }
  const std::shared_ptr<IDisplayObject> sender = message.sender.lock();
  int32_t lastResult = 0;
  for (const SGameModuleEntry& entry : targets) {
    lastResult = entry.module->OnMessage(sender.get(), message.id, message.data);
  }
  return lastResult == 0;
}

IWindow* CGameModulesManager::GetGameModuleWindow(int64_t id) {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  for (const TEntryPtr& entry : m_modules) {
    if (entry != nullptr && entry->id == id) {
      return entry->window;
    }
  }
  return nullptr;
}

uint64_t CGameModulesManager::GetGameModulesCount() {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_departing + static_cast<uint64_t>(std::count_if(m_modules.begin(), m_modules.end(),
                                                           [](const TEntryPtr& entry) { return entry != nullptr; }));
}

int64_t CGameModulesManager::GenerateId() { return g_nextModuleId.fetch_add(1); }

std::vector<SGameModuleEntry> CGameModulesManager::Snapshot(
    const std::function<bool(const SGameModuleEntry&)>& selects) {
  std::vector<SGameModuleEntry> selected;
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  for (const TEntryPtr& entry : m_modules) {
    if (entry != nullptr && selects(*entry)) {
      selected.push_back(*entry);
    }
  }
  return selected;
}

void CGameModulesManager::Announce(uint32_t message, const char* event, int64_t id) {
  if (CBoss* boss = CBoss::FindInstance()) {
    CTndVariant data;
    data.SetInt64(id);
    boss->PostMessage(message, data);
  }
  int64_t eventId = id;
  DispatchEventWith(event, false, &eventId);
}

void CGameModulesManager::DispatchDestroyed(int64_t id) {
  int64_t eventId = id;
  DispatchEventWith(kEventGameDestroy, false, &eventId);
}

}  // namespace libvint
