#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"

namespace libvint {
class CEventListener;
class CGameModulesManager;
class IEvent;
class IGameModule;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

class ITndTileableGameModule;
struct STileGroup;

// One tileable module the manager follows. Owned by the manager and reused
// once released (id -1).
struct STileModuleEntry {
  int64_t gameModuleId = -1;
  // Weak: a module destroyed without its "game_destroy" is never touched.
  std::weak_ptr<libvint::IGameModule> module;
  // The module's tileable part; use it only while `module` is locked.
  ITndTileableGameModule* tileable = nullptr;
  STileGroup* group = nullptr;
  // Null until the game-module manager knows the module's window.
  libvint::IWindow* window = nullptr;
};

// Modules sharing one tiling place: a tiled module and those attached to it.
struct STileGroup {
  // In insertion order; a removal moves the last entry into the gap.
  std::vector<STileModuleEntry*> entries;
  // The window of the first entry that had one.
  libvint::IWindow* window = nullptr;
};

// The common part of the two tiling managers: it follows the game modules
// through the game-module manager's "GameModulesManager.GAME_READY" and
// "game_destroy" events, keeps the tileable ones in groups and tells its
// subclass when a group is made, loses its last module or reports ready
// again. The service container owns the one manager. Events arrive on the
// threads that raise them; one recursive mutex guards groups and entries
// (and the subclass's state). The game-module manager is asked only while
// that mutex is free.
class CTndPokerGameModulesTilingManagerBase : public ITndPokerGameModulesTilingManager {
 public:
  // `modules` null: the engine singleton's manager.
  explicit CTndPokerGameModulesTilingManagerBase(libvint::CGameModulesManager* modules = nullptr);
  ~CTndPokerGameModulesTilingManagerBase() override;
  CTndPokerGameModulesTilingManagerBase(const CTndPokerGameModulesTilingManagerBase&) = delete;
  CTndPokerGameModulesTilingManagerBase& operator=(const CTndPokerGameModulesTilingManagerBase&) = delete;

  bool AttachGameModule(int64_t gameModuleId, int64_t newGameModuleId) override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  // A newly ready tileable module got a group of its own (mutex held).
  virtual void OnTileGroupAdded(STileGroup& group) = 0;
  // The last module of a group is going; the group still holds it (mutex held).
  virtual void OnTileGroupRemoved(int64_t gameModuleId) = 0;
  virtual bool HandleTilingRequest(const CTndVariant& request) = 0;
  // A known module reported ready again (mutex not held).
  virtual bool OnTileGroupReady(STileGroup& group) = 0;

  // The module events, as the listeners deliver them.
  void OnGameReady(int64_t gameModuleId);
  void OnGameDestroy(int64_t gameModuleId);

  // Groups made by the ready handler minus groups that lost their last module.
  int32_t GetGroupCount();

 protected:
  std::recursive_mutex& Mutex() { return m_mutex; }
  libvint::CGameModulesManager* Modules() const { return m_modules; }
  // The live groups in list order; mutex held.
  std::vector<STileGroup*> LiveGroups();
  size_t LiveGroupCount() const { return m_groupsInUse; }
  // Mutex held.
  STileModuleEntry* FindModuleEntry(int64_t gameModuleId);
  STileGroup* FindGroupOfModule(int64_t gameModuleId);
  // Null when the module is unknown or not tileable. Mutex not held.
  STileModuleEntry* CreateModuleEntry(int64_t gameModuleId);
  // Runs after a module event once the mutex is free again: the subclass
  // applies the window operations it computed under the mutex.
  virtual void OnTilingUnlocked() {}

  // A listener whose calls stop at StopListening. Events come from other
  // threads (window moves from a render thread), so a call may be running
  // while the manager goes.
  std::shared_ptr<libvint::CEventListener> MakeListener(const char* type,
                                                        std::function<void(libvint::IEvent*)> callback);
  // Ends the listeners' calls, waiting for those running; the subclass's
  // destructor calls it first.
  void StopListening();

 private:
  struct SListenerGuard {
    std::mutex mutex;
    std::condition_variable idle;
    bool alive = true;
    int32_t running = 0;
  };

  STileGroup* TakeGroup();
  void ReleaseEntry(STileModuleEntry* entry);
  void ReleaseGroup(STileGroup* group);

  std::recursive_mutex m_mutex;
  libvint::CGameModulesManager* m_modules;
  std::vector<std::unique_ptr<STileGroup>> m_groups;
  size_t m_groupsInUse = 0;
  std::vector<std::unique_ptr<STileModuleEntry>> m_entries;
  size_t m_entriesInUse = 0;
  int32_t m_groupCount = 0;
  std::shared_ptr<SListenerGuard> m_guard = std::make_shared<SListenerGuard>();
  std::shared_ptr<libvint::CEventListener> m_readyListener;
  std::shared_ptr<libvint::CEventListener> m_destroyListener;
};

}  // namespace tndpokerlib
