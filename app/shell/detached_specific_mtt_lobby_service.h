#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "app/selectors/detached_specific_mtt_lobby_service.h"
#include "tndpokerlib/poker_lib_service.h"

namespace libvint {
class CEventListener;
class CGameModulesManager;
class IEvent;
}  // namespace libvint

// The container's detached tournament lobby service: on 210226 (from any
// window) it opens the tournament's lobby in a window of its own, the game
// module "mttSpecific", one window per tournament; a tournament whose window
// is open has it brought to the front instead. It forgets a window when its
// module goes. Kept by the service container; runs on the main window's
// message thread; its mutex guards the open windows.
class CDetachedSpecificMttLobbyService : public tndpokerlib::ITndPokerLibService,
                                         public IDetachedSpecificMttLobbyService {
 public:
  // Empty: the engine's manager.
  explicit CDetachedSpecificMttLobbyService(std::function<libvint::CGameModulesManager*()> modules = {});
  ~CDetachedSpecificMttLobbyService() override;

  // 210226 opens its tournament's lobby; always -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Listens to the modules that go; false without a game modules manager.
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override { return true; }
  bool Stop() override { return true; }

  bool IsLobbyOpen(uint64_t tournamentId) override;
  bool OpenLobby(uint64_t tournamentId) override;
  // The module id of the tournament's window; 0 when none is open.
  int64_t GetModuleId(uint64_t tournamentId);

 private:
  void OnGameDestroyed(libvint::IEvent* event);
  libvint::CGameModulesManager* Modules() const;

  std::function<libvint::CGameModulesManager*()> m_modules;
  std::mutex m_mutex;
  // Tournament id -> module id.
  std::map<uint64_t, int64_t> m_windows;
  std::shared_ptr<libvint::CEventListener> m_destroyListener;
};
