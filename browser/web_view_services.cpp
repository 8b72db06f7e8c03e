#include "browser/web_view_services.h"

#include <mutex>

#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/user_activity_tracker.h"

namespace tndpokerlib {

namespace {

std::mutex g_lookupLock;
TWebViewServiceContainerLookup g_lookup;

}  // namespace

void TndSetWebViewServiceContainer(TWebViewServiceContainerLookup lookup) {
  const std::lock_guard<std::mutex> hold(g_lookupLock);
  g_lookup = std::move(lookup);
}

std::shared_ptr<ITndPokerServiceContainer> TndGetWebViewServiceContainer() {
  TWebViewServiceContainerLookup lookup;
  {
    const std::lock_guard<std::mutex> hold(g_lookupLock);
    lookup = g_lookup;
  }
  return lookup ? lookup() : nullptr;
}

ITndDeeplinkService* TndFindWebViewDeeplinkService() {
  const std::shared_ptr<ITndPokerServiceContainer> container = TndGetWebViewServiceContainer();
  ITndPokerLibService* service = nullptr;
  if (!container || !container->QueryService(kTndDeeplinkServiceGuid, &service)) {
    return nullptr;
  }
  return dynamic_cast<ITndDeeplinkService*>(service);
}

void TndMarkWebViewUserActivity() {
  const std::shared_ptr<ITndPokerServiceContainer> container = TndGetWebViewServiceContainer();
  if (auto* tracker = dynamic_cast<ITndUserActivityTracker*>(container.get())) {
    tracker->MarkUserActivity();
  }
}

}  // namespace tndpokerlib
