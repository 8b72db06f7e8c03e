#pragma once

#include <functional>
#include <memory>

namespace tndpokerlib {

class ITndDeeplinkService;
class ITndPokerServiceContainer;

// Answers the service container web views use; may answer null.
using TWebViewServiceContainerLookup = std::function<std::shared_ptr<ITndPokerServiceContainer>()>;

// How web views reach the client's services: the deep-link service by its
// GUID and the idle tracking (the container's ITndUserActivityTracker face).
// The client installs TndGetPokerServiceContainer at start-up, next to the
// "webview" creator; until then views find no service and mark nothing.
// Any thread.
void TndSetWebViewServiceContainer(TWebViewServiceContainerLookup lookup);
// The container the lookup answers; null without a lookup.
std::shared_ptr<ITndPokerServiceContainer> TndGetWebViewServiceContainer();
// The container's deep-link service; null when there is none.
ITndDeeplinkService* TndFindWebViewDeeplinkService();
// Marks user activity on the container when it tracks it.
void TndMarkWebViewUserActivity();

}  // namespace tndpokerlib
