#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "tndpokerlib/net/http_listener_settings.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"

namespace tndpokerlib {

class CTndPokerServiceFactories;

// The HTTP client pool of the service container. It keeps every client it
// made and hands out the idle ones again, so that worker threads, libcurl
// handles, connections and cookies are reused; it grows when all are in use.
//   TndRegisterHttpListenerPoolService(TndGetPokerServiceFactories());
class CHttpListenerPoolService : public IHttpListenerPoolService {
 public:
  CHttpListenerPoolService() = default;
  explicit CHttpListenerPoolService(const SHttpListenerSettings& settings);
  // Clients still held stay alive with their holders.
  ~CHttpListenerPoolService() override;
  CHttpListenerPoolService(const CHttpListenerPoolService&) = delete;
  CHttpListenerPoolService& operator=(const CHttpListenerPoolService&) = delete;

  std::shared_ptr<CTndHttpListener2> GetListener() override;
  bool GetListener(std::shared_ptr<CTndHttpListener2>& listener) override;

  // For the clients handed out from now on.
  void SetSettings(const SHttpListenerSettings& settings);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  // Aborts every running request and lets the clients go; GetListener gives
  // nothing afterwards.
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

 private:
  // With m_mutex held: an idle client taken for a new holder, or null.
  std::shared_ptr<CTndHttpListener2> TakeIdleListener();
  // The pointer the holder gets: its own count, whose end releases the client.
  static std::shared_ptr<CTndHttpListener2> MakeHolderHandle(std::shared_ptr<CTndHttpListener2> listener);

  std::mutex m_mutex;
  std::vector<std::shared_ptr<CTndHttpListener2>> m_listeners;
  SHttpListenerSettings m_settings;
  bool m_shutDown = false;
};

// Registers the pool to be created with the container's initialisation.
bool TndRegisterHttpListenerPoolService(CTndPokerServiceFactories& factories);

}  // namespace tndpokerlib
