#include "tndpokerlib/basic_poker_service_container.h"

#include <algorithm>

#include "tndpokerlib/server_time.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

CTndBasicPokerServiceContainer::CTndBasicPokerServiceContainer(const CTndPokerServiceFactories& factories)
    : m_factories(factories) {}

CTndBasicPokerServiceContainer::~CTndBasicPokerServiceContainer() { Shutdown(); }

bool CTndBasicPokerServiceContainer::QueryService(const char* guid, ITndPokerLibService** service) {
  *service = nullptr;
  if (guid == nullptr) return false;
  const std::lock_guard lock(m_mutex);
  const SKeptService* kept = Find(guid);
  if (kept == nullptr) return false;
  *service = kept->service.get();
  return true;
}

bool CTndBasicPokerServiceContainer::RegisterService(const char* guid, std::shared_ptr<ITndPokerLibService> service) {
  if (guid == nullptr || *guid == '\0' || !service) return false;
  const std::lock_guard lock(m_mutex);
  if (Find(guid) != nullptr) return false;
  m_services.push_back({guid, std::move(service)});
  return true;
}

void CTndBasicPokerServiceContainer::CreateServices(ETndServiceTrigger trigger, const CTndVariant& configuration) {
  for (const STndPokerServiceFactoryEntry& factory : m_factories.ForTrigger(trigger)) {
    CreateService(factory, configuration);
  }
}

void CTndBasicPokerServiceContainer::CreateService(const STndPokerServiceFactoryEntry& factory,
                                                   const CTndVariant& configuration) {
  {
    const std::lock_guard lock(m_mutex);
    if (Find(factory.guid) != nullptr) return;
  }
  std::shared_ptr<ITndPokerLibService> service = factory.create();
  if (!service || !RegisterService(factory.guid.c_str(), service)) return;
  if (service->Init(configuration)) return;
  // `service` still holds the refused one, so it is destroyed after the lock.
  const std::lock_guard lock(m_mutex);
  std::erase_if(m_services, [&](const SKeptService& kept) { return kept.service == service; });
}

void CTndBasicPokerServiceContainer::Shutdown() {
  // The services stay findable while they shut down; one added meanwhile is
  // shut down by the next pass.
  for (std::vector<SKeptService> services = Snapshot(); !services.empty(); services = Snapshot()) {
    for (auto kept = services.rbegin(); kept != services.rend(); ++kept) kept->service->Shutdown();
    Forget(services);
    while (!services.empty()) services.pop_back();
  }
}

std::vector<CTndBasicPokerServiceContainer::SKeptService> CTndBasicPokerServiceContainer::Snapshot() {
  const std::lock_guard lock(m_mutex);
  return m_services;
}

void CTndBasicPokerServiceContainer::Forget(const std::vector<SKeptService>& services) {
  const std::lock_guard lock(m_mutex);
  std::erase_if(m_services, [&](const SKeptService& kept) {
    return std::any_of(services.begin(), services.end(),
                       [&](const SKeptService& gone) { return gone.service == kept.service; });
  });
}

int32_t CTndBasicPokerServiceContainer::GetMaxAppWindows() { return kTndMaxAppWindows; }

void CTndBasicPokerServiceContainer::LogoutUser() {
  m_events.DispatchEventWith(kEventUserLogoutInitiated, false, nullptr);
}

void CTndBasicPokerServiceContainer::MarkUserActivity() { m_lastUserActivity.store(TndGetServerTime()); }

CTndBasicPokerServiceContainer::SKeptService* CTndBasicPokerServiceContainer::Find(const std::string& guid) {
  const auto found =
      std::find_if(m_services.begin(), m_services.end(), [&](const SKeptService& kept) { return kept.guid == guid; });
  return found == m_services.end() ? nullptr : &*found;
}

}  // namespace tndpokerlib
