#include "tndpokerlib/net/http_listener_pool_service.h"

#include <new>

#include "tndpokerlib/poker_service_factories.h"

namespace tndpokerlib {

CHttpListenerPoolService::CHttpListenerPoolService(const SHttpListenerSettings& settings) : m_settings(settings) {}

CHttpListenerPoolService::~CHttpListenerPoolService() { Shutdown(); }

std::shared_ptr<CTndHttpListener2> CHttpListenerPoolService::GetListener() {
  try {
    std::shared_ptr<CTndHttpListener2> listener;
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      if (m_shutDown) {
        return nullptr;
      }
      listener = TakeIdleListener();
      if (!listener) {
        listener = std::make_shared<CTndHttpListener2>(m_settings);
        m_listeners.push_back(listener);
        listener->TakeForReuse(m_settings);
      }
    }
    return MakeHolderHandle(std::move(listener));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool CHttpListenerPoolService::GetListener(std::shared_ptr<CTndHttpListener2>& listener) {
  listener = GetListener();
  return listener != nullptr;
}

void CHttpListenerPoolService::SetSettings(const SHttpListenerSettings& settings) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_settings = settings;
}

int32_t CHttpListenerPoolService::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return 0; }

bool CHttpListenerPoolService::Init(const CTndVariant&) { return true; }

void CHttpListenerPoolService::Shutdown() {
  std::vector<std::shared_ptr<CTndHttpListener2>> listeners;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_shutDown = true;
    listeners.swap(m_listeners);
  }
  for (const auto& listener : listeners) {
    listener->Abort();
  }
  // Joins the workers of the clients nobody holds any more.
  listeners.clear();
}

bool CHttpListenerPoolService::Start() { return true; }

bool CHttpListenerPoolService::Stop() { return true; }

std::shared_ptr<CTndHttpListener2> CHttpListenerPoolService::TakeIdleListener() {
  for (const auto& listener : m_listeners) {
    if (listener->TakeForReuse(m_settings)) {
      return listener;
    }
  }
  return nullptr;
}

std::shared_ptr<CTndHttpListener2> CHttpListenerPoolService::MakeHolderHandle(
    std::shared_ptr<CTndHttpListener2> listener) {
  CTndHttpListener2* client = listener.get();
  // The handle keeps the client alive on its own, also past the pool.
  return std::shared_ptr<CTndHttpListener2>(
      client, [owner = std::move(listener)](CTndHttpListener2* released) { released->ReleaseFromHolder(); });
}

bool TndRegisterHttpListenerPoolService(CTndPokerServiceFactories& factories) {
  return factories.Register(ETndServiceTrigger::ContainerInit, kHttpListenerPoolServiceGuid,
                            [] { return std::make_shared<CHttpListenerPoolService>(); });
}

}  // namespace tndpokerlib
