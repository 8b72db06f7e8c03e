#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/poker_service_factories.h"

namespace tndpokerlib {

// The smallest service container: services kept by GUID in the order they
// were added, created from a factory registry by trigger. It has no data
// store, XMPP manager, formatter or links, and tracks user activity only.
// The application's own container replaces it; tests and tools use it as it is.
//   CTndBasicPokerServiceContainer container(factories);
//   container.CreateServices(ETndServiceTrigger::ContainerInit, appServices);
class CTndBasicPokerServiceContainer : public ITndPokerServiceContainer {
 public:
  // The registry must outlive the container.
  explicit CTndBasicPokerServiceContainer(const CTndPokerServiceFactories& factories);
  ~CTndBasicPokerServiceContainer() override;

  bool QueryService(const char* guid, ITndPokerLibService** service) override;
  bool RegisterService(const char* guid, std::shared_ptr<ITndPokerLibService> service) override;
  void CreateServices(ETndServiceTrigger trigger, const CTndVariant& configuration) override;
  void Shutdown() override;

  ITndPokerAppDB* GetDataStore() override { return nullptr; }
  std::shared_ptr<CXmppConnectionManager> GetXmppConnectionManager() override { return nullptr; }
  CTndServerMessageRegistry* GetServerMessageRegistry() override { return nullptr; }
  CTndPokerCurrencyFormatter* GetCurrencyFormatter() override { return nullptr; }
  ITndPokerAppOneWindowModeManager* GetOneWindowModeManager() override { return nullptr; }
  int32_t GetMaxAppWindows() override;
  bool OpenLink(const TTndString<char>&, bool) override { return false; }
  std::shared_ptr<libvint::CEventListener> GetLinkTouchListener() override { return nullptr; }
  void LogoutUser() override;
  void MarkUserActivity() override;
  int64_t GetLastUserActivityTime() override { return m_lastUserActivity.load(); }
  libvint::IEventDispatcher* GetEventDispatcher() override { return &m_events; }

 private:
  struct SKeptService {
    std::string guid;
    std::shared_ptr<ITndPokerLibService> service;
  };

  void CreateService(const STndPokerServiceFactoryEntry& factory, const CTndVariant& configuration);
  std::vector<SKeptService> Snapshot();
  void Forget(const std::vector<SKeptService>& services);
  // The caller holds m_mutex.
  SKeptService* Find(const std::string& guid);

  const CTndPokerServiceFactories& m_factories;
  // Never held while a service runs, so that services may query the
  // container from their factories, Init, Shutdown and destructors.
  std::mutex m_mutex;
  std::vector<SKeptService> m_services;
  std::atomic<int64_t> m_lastUserActivity{0};
  libvint::CEventDispatcher m_events;
};

}  // namespace tndpokerlib
