#include "tndpokerlib/query_poker_service.h"

#include <atomic>
#include <mutex>

#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/poker_service_factories.h"

namespace tndpokerlib {

namespace {

std::mutex& ContainerMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<ITndPokerServiceContainer>& Container() {
  static std::shared_ptr<ITndPokerServiceContainer> container;
  return container;
}

std::atomic<uint64_t> g_generation{0};

TndPokerServiceContainerFactory& ContainerFactory() {
  static TndPokerServiceContainerFactory factory;
  return factory;
}

std::shared_ptr<ITndPokerServiceContainer> MakeContainer() {
  if (ContainerFactory()) {
    std::shared_ptr<ITndPokerServiceContainer> made = ContainerFactory()();
    if (made) return made;
  }
  return std::make_shared<CTndBasicPokerServiceContainer>(TndGetPokerServiceFactories());
}

}  // namespace

std::shared_ptr<ITndPokerServiceContainer> TndGetPokerServiceContainer() {
  const std::lock_guard lock(ContainerMutex());
  if (!Container()) Container() = MakeContainer();
  return Container();
}

void TndSetPokerServiceContainerFactory(TndPokerServiceContainerFactory factory) {
  const std::lock_guard lock(ContainerMutex());
  ContainerFactory() = std::move(factory);
}

void TndReleasePokerServiceContainer() {
  std::shared_ptr<ITndPokerServiceContainer> released;
  {
    const std::lock_guard lock(ContainerMutex());
    released = Container();
  }
  if (!released) return;
  // Still installed and outside the lock, so that services shutting down
  // find the container and one another.
  released->Shutdown();
  {
    const std::lock_guard lock(ContainerMutex());
    if (Container() == released) Container().reset();
  }
  g_generation.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t TndPokerServiceContainerGeneration() { return g_generation.load(std::memory_order_acquire); }

bool TndQueryPokerService(const char* guid, ITndPokerLibService** service) {
  return TndGetPokerServiceContainer()->QueryService(guid, service);
}

}  // namespace tndpokerlib
