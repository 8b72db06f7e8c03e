#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/igame_module.h"

namespace libvint {

class CEventListener;
class IDisplayObject;
class IEvent;
class IStage;
class IWindow;

// Posted to every window, with the module id as a signed 64-bit variant.
inline constexpr uint32_t VRM_LIBVINT_GAME_READY = 4101;
inline constexpr uint32_t VRM_LIBVINT_GAME_DESTROYED = 4102;

// One live game module: its id, the name it was created from, the owning
// reference, and the stage and window it lives on (both owned by the window).
struct SGameModuleEntry {
  int64_t id = 0;
  TTndString<char> name;
  std::shared_ptr<IGameModule> module;
  IStage* stage = nullptr;
  IWindow* window = nullptr;
};

// A numbered message delivered to game modules directly, shaped as a posted one.
struct SGameModuleMessage {
  std::weak_ptr<IDisplayObject> sender;
  uint32_t id = 0;
  CTndVariant data;
};

// The engine's registry of game-module factories by name and the owner of
// every live game module. It creates a module by name on a window and stage,
// subscribes it to the window's numbered messages, starts it, announces when
// it is ready ("GameModulesManager.GAME_READY" and message 4101) and destroys
// it on request or when its window goes ("game_destroy" as it starts, message
// 4102 once the manager has let the module go).
// The engine singleton owns the one manager.
//   int64_t id = 0;
//   if (manager->CreateGameModule(&id, "talmirLobby", nullptr, nullptr) == 0) manager->LoadGameModule(id, {}, nullptr);
// Any thread. Its lock guards the modules and the window listeners only: every
// call out of the manager (factories, modules, windows, listeners, posts) is
// made on a snapshot after the lock is released, so modules and listeners may
// call back into it from any thread.
class CGameModulesManager : public CEventDispatcher {
 public:
  static constexpr const char* kEventGameReady = "GameModulesManager.GAME_READY";
  static constexpr const char* kEventGameDestroy = "game_destroy";
  // Selects every module in DestroyGameModule.
  static constexpr int64_t kAllModules = -1;

  // Makes a new module, or null; the manager owns what it returns.
  using TFactory = std::function<IGameModule*()>;

  CGameModulesManager() = default;
  // Releases the window listeners, then every module, then the factories;
  // raises no event and posts nothing.
  ~CGameModulesManager() override;

  // -1 for an empty name or factory, 1 when the name has a factory already
  // (which stays), 0 when registered.
  virtual int32_t RegisterGameModule(const TTndString<char>& name, TFactory factory);
  virtual bool IsGameModuleRegistered(const TTndString<char>& name);
  // Creates a module of the name and places it on `window`, or (null) on the
  // only window while its main stage is free, else on a new window, else on
  // the main window; the stage is the window's main stage when free (unused,
  // and not a leaving module's), else a new one. `idInOut` 0 asks for a fresh
  // id, written back. Results: 0 done; -1 empty name; 1 no factory; 2 the
  // factory made nothing; 3 Initialize failed (the module stays listed until
  // destroyed); 4 no usable window (the module is deleted).
  virtual int32_t CreateGameModule(int64_t* idInOut, const TTndString<char>& name, void* params, IWindow* window);
  // -1 when no live module has the id; else 0 when its Load answered true, 1 otherwise.
  virtual int32_t LoadGameModule(int64_t id, const IGameModule::TLoadedCallback& onLoaded, void* argument);
  // The promotion games' and casino games' name for LoadGameModule.
  int32_t InitializeGameModule(int64_t id, const IGameModule::TLoadedCallback& onLoaded, void* argument) {
    return LoadGameModule(id, onLoaded, argument);
  }
  // Destroys the module of the id (kAllModules: every module). Without force
  // a module whose ConfirmExit answers false stays. With closeWindow a window
  // left without stages is closed.
  virtual void DestroyGameModule(int64_t id, bool force, bool closeWindow);
  // -1 for an empty name, else 0; live modules of the name stay.
  virtual int32_t UnregisterGameModule(const TTndString<char>& name);
  // Called by a module once it has loaded; false when no live module has the id.
  virtual bool NotifyGameReady(int64_t id);
  virtual std::shared_ptr<IGameModule> GetGameModule(int64_t id);
  // The id the manager gave the module; 0 when it does not list the module
  // (never made by it, gone, or being destroyed). A module asks for its own.
  virtual int64_t GetGameModuleId(const IGameModule* module);
  // The listed modules in list order, copied: a walk over positions up to
  // GetGameModulesCount misses those behind positions a window emptied.
  virtual std::vector<std::shared_ptr<IGameModule>> GetGameModules();
  // The module at a position of the creation-ordered list; empty past the end
  // and at positions emptied by a window's destruction.
  virtual std::shared_ptr<IGameModule> GetGameModuleAt(uint64_t index);
  // Delivers the message synchronously on the calling thread to every live
  // module on the window (null: every module). True when the last module
  // called returned 0; false when it did not or no module matched.
  virtual bool SendMessageToGameModules(IWindow* window, const SGameModuleMessage& message);
  virtual IWindow* GetGameModuleWindow(int64_t id);
  // Live modules, and those being destroyed until the manager has let them
  // go: a module's destruction runs outside the lock, and whoever waits for
  // the others to be gone (the lobby at exit) must not see it gone before.
  virtual uint64_t GetGameModulesCount();
  // The next module id of the process, starting at 1; never the same twice.
  virtual int64_t GenerateId();

  // Adds the listener to the window unless the manager has one of its type
  // on that window already; ignored for a null window or listener.
  void AddWindowListener(IWindow* window, const std::shared_ptr<CEventListener>& listener);
  // The window's "destroy": every module on it goes, leaving empty positions.
  void OnWindowDestroy(IEvent* event);
  // The window's "close": a module that does not confirm the exit stops the
  // event, which keeps the window open.
  void OnWindowClose(IEvent* event);

 private:
  using TEntryPtr = std::unique_ptr<SGameModuleEntry>;
  using TListenerKey = std::pair<IWindow*, TTndString<char>>;

  TFactory FindFactory(const TTndString<char>& name);
  // The window a new module goes on, null when none is usable; `wired` tells
  // whether the manager's listeners are on it already. A main stage claimed
  // on the way is written to `claimed`.
  IWindow* ChooseWindow(IWindow* given, bool& wired, IStage*& claimed);
  IWindow* ChooseFreeOrNewWindow(IStage*& claimed);
  // A stage of the window for a new module, claimed and marked in use: the
  // free main stage, else a new one; null when the window makes none.
  IStage* ClaimStage(IWindow* window);
  // The window's main stage when it is free, claimed and marked in use.
  IStage* ClaimFreeMainStage(IWindow* window);
  // False when another module, live or departing, holds the stage.
  bool TryClaim(IStage* stage);
  void Unclaim(IStage* stage);
  // Whether a module is listed on the window or being created on it.
  bool IsWindowHosting(IWindow* window);
  void WireWindow(IWindow* window);
  void UnwireWindow(IWindow* window);
  // Copies of the live entries the predicate selects, in list order.
  std::vector<SGameModuleEntry> Snapshot(const std::function<bool(const SGameModuleEntry&)>& selects);
  // Erases the entry of the module from the list; false when it is gone
  // already. The module counts as departing until Departed.
  bool TakeEntry(const std::shared_ptr<IGameModule>& module);
  // "game_destroy", while the module still counts.
  void DispatchDestroyed(int64_t id);
  // Once the manager let the module go: no longer counted, 4102 posted.
  void Departed(int64_t id);
  void DestroyEntry(SGameModuleEntry entry, bool closeWindow);
  void Announce(uint32_t message, const char* event, int64_t id);

  // Guards the modules, the claims and the window listeners; never held
  // while calling out.
  std::recursive_mutex m_lock;
  std::vector<TEntryPtr> m_modules;
  // Modules taken from the list whose manager reference is not released yet.
  uint64_t m_departing = 0;
  std::map<TListenerKey, std::shared_ptr<CEventListener>> m_windowListeners;
  // Stages of listed and departing modules and of modules being created. A
  // departing module's stage stays claimed until it left its window, so a new
  // module never takes a stage that is about to be freed.
  std::set<IStage*> m_claimedStages;
  // Windows a module is being placed on, with how many; not closed meanwhile.
  std::map<IWindow*, int> m_creatingOn;
  // Services register factories while others create modules.
  std::shared_mutex m_factoriesLock;
  std::map<TTndString<char>, TFactory> m_factories;
};

}  // namespace libvint
