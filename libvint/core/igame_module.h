#pragma once

#include <functional>
#include <vector>

#include "libvint/core/libvintaro_unknown.h"
#include "libvint/core/window_message_callback.h"

namespace libvint {

class IStage;

// One self-contained screen application of the client (the lobby, a table, a
// mini-game), living on one stage of one engine window. The game modules
// manager creates it by name, assigns its window and stage, subscribes it to
// the window's numbered messages (OnMessage, on the window's message thread)
// and starts it: Initialize, then Load; the module calls
// CGameModulesManager::NotifyGameReady with its id once it has loaded.
class IGameModule : public IWindowMessageCallback, public ILibVintaroUnknown {
 public:
  // Passed through unchanged by the manager; its arguments are the modules'
  // own business.
  using TLoadedCallback = std::function<void()>;

  ~IGameModule() override = default;

  // Builds the module on `stage` (already marked in use); `params` is the
  // creator's, passed through. False when the module failed to start.
  virtual bool Initialize(IStage* stage, void* params) = 0;
  // The second start-up phase: loads the module's definition and assets and
  // builds its screen. False when loading failed to begin.
  virtual bool Load(const TLoadedCallback& onLoaded, void* argument) = 0;
  // True when the module may be closed now; false vetoes a close (the module
  // may ask the user and close itself later).
  virtual bool ConfirmExit() = 0;
  virtual void ShowGameModuleStages(bool show) = 0;
  // Appends the module's stages.
  virtual void GetStages(std::vector<IStage*>& stages) = 0;
  // The stage in use for the current device orientation.
  virtual IStage* GetActiveStage() = 0;
};

}  // namespace libvint
