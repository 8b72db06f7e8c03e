#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/service_trigger.h"
#include "tndpokerlib/user_activity_tracker.h"

class CTndVariant;

namespace libvint {
class CEventListener;
class IEventDispatcher;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;
class CTndServerMessageRegistry;
class CXmppConnectionManager;
class ITndPokerAppDB;
class ITndPokerAppOneWindowModeManager;

// What the poker library asks of the service container, so that the
// application can put its own container in place of the basic one
// (TndSetPokerServiceContainerFactory). Every operation may be called on any
// thread and from inside a service's Init, OnMessage or Shutdown.
class ITndPokerServiceContainer : public ITndUserActivityTracker {
 public:
  // Raised on the container's dispatcher by LogoutUser, before the XMPP
  // connection is logged out.
  static constexpr const char* kEventUserLogoutInitiated = "talmir_tndpokermanager_event_userlogoutinitiated";

  ~ITndPokerServiceContainer() override = default;

  // True with *service set for a service kept under the GUID; false with
  // *service null for an unknown GUID or a service not created (yet).
  virtual bool QueryService(const char* guid, ITndPokerLibService** service) = 0;
  // Keeps an already initialised service under the GUID. False for a null
  // service, an empty GUID or a GUID that is taken.
  virtual bool RegisterService(const char* guid, std::shared_ptr<ITndPokerLibService> service) = 0;
  // Creates the services registered for the trigger whose GUID is not held
  // yet and calls Init with `configuration`; a service is found by its GUID
  // during its own Init and is dropped when Init answers false or throws.
  virtual void CreateServices(ETndServiceTrigger trigger, const CTndVariant& configuration) = 0;
  // Calls Shutdown on every kept service, latest first, then lets them go.
  virtual void Shutdown() = 0;

  // The data store; null before the container's initialisation built it
  // and after the shutdown.
  virtual ITndPokerAppDB* GetDataStore() = 0;
  virtual std::shared_ptr<CXmppConnectionManager> GetXmppConnectionManager() = 0;
  // Where the consumers of server messages (108996) register the tags they
  // handle; the container hands each one there. Null in a container that
  // takes no server messages.
  virtual CTndServerMessageRegistry* GetServerMessageRegistry() = 0;
  // Null until the currency formatter exists.
  virtual CTndPokerCurrencyFormatter* GetCurrencyFormatter() = 0;
  // Present only in one-window mode; null otherwise.
  virtual ITndPokerAppOneWindowModeManager* GetOneWindowModeManager() = 0;
  // The most application windows the client opens.
  virtual int32_t GetMaxAppWindows() = 0;

  // Opens a link of the client configuration's links by its key, or the
  // text itself when no such key is configured; `forceDeeplink` hands the
  // text to the deep-link service. False when nothing could open it.
  virtual bool OpenLink(const TTndString<char>& link, bool forceDeeplink) = 0;
  // The shared "eventTouchEnd" listener that opens the touched object's
  // "linkId" (else "link") tag with OpenLink.
  virtual std::shared_ptr<libvint::CEventListener> GetLinkTouchListener() = 0;
  // Raises kEventUserLogoutInitiated, then logs the XMPP connection out; the
  // disconnection then arrives as 108992.
  virtual void LogoutUser() = 0;
  // The server time of the last MarkUserActivity; 0 before the first.
  virtual int64_t GetLastUserActivityTime() = 0;
  // The dispatcher of the container's own events. Never null.
  virtual libvint::IEventDispatcher* GetEventDispatcher() = 0;
};

}  // namespace tndpokerlib
