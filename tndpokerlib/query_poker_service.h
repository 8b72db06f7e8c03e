#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_service_container.h"

namespace tndpokerlib {

using TndPokerServiceContainerFactory = std::function<std::shared_ptr<ITndPokerServiceContainer>()>;

// The process-wide service container, created on first use: by the factory
// set with TndSetPokerServiceContainerFactory, else a CTndBasicPokerServiceContainer
// over TndGetPokerServiceFactories(). Never null.
std::shared_ptr<ITndPokerServiceContainer> TndGetPokerServiceContainer();
// Takes effect for the next container created; the application sets it
// before anything asks for a service.
void TndSetPokerServiceContainerFactory(TndPokerServiceContainerFactory factory);
// Shuts the process-wide container down and forgets it; the next use creates
// a fresh one. Holders of the old one keep it alive until they let it go.
void TndReleasePokerServiceContainer();
// How many containers were released so far: code that keeps what it found in
// one looks again when the count moved. Any thread.
uint64_t TndPokerServiceContainerGeneration();

// Gets (creating) the container and asks it for the service of the GUID.
bool TndQueryPokerService(const char* guid, ITndPokerLibService** service);

// The same, answering the service as the interface the caller uses; false
// with *service null when the service is missing or does not implement it.
//   IHttpListenerPoolService* pool = nullptr;
//   TndQueryPokerService(kHttpListenerPoolServiceGuid, &pool);
template <class TInterface>
bool TndQueryPokerService(const char* guid, TInterface** service) {
  *service = nullptr;
  ITndPokerLibService* found = nullptr;
  if (!TndQueryPokerService(guid, &found)) return false;
  *service = dynamic_cast<TInterface*>(found);
  return *service != nullptr;
}

}  // namespace tndpokerlib
