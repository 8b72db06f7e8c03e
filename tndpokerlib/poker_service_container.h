#pragma once

#include <memory>

#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/service_trigger.h"

class CTndVariant;

namespace tndpokerlib {

// What the service lookup asks of the service container, so that the
// application can put its own container in place of the basic one
// (TndSetPokerServiceContainerFactory). Every operation may be called on any
// thread and from inside a service's Init, OnMessage or Shutdown.
class ITndPokerServiceContainer {
 public:
  virtual ~ITndPokerServiceContainer() = default;

  // True with *service set for a service kept under the GUID; false with
  // *service null for an unknown GUID or a service not created (yet).
  virtual bool QueryService(const char* guid, ITndPokerLibService** service) = 0;
  // Keeps an already initialised service under the GUID. False for a null
  // service, an empty GUID or a GUID that is taken.
  virtual bool RegisterService(const char* guid, std::shared_ptr<ITndPokerLibService> service) = 0;
  // Creates the services registered for the trigger whose GUID is not held
  // yet and calls Init with `configuration`; a service is found by its GUID
  // during its own Init and is dropped when Init answers false.
  virtual void CreateServices(ETndServiceTrigger trigger, const CTndVariant& configuration) = 0;
  // Calls Shutdown on every kept service, latest first, then lets them go.
  virtual void Shutdown() = 0;
};

}  // namespace tndpokerlib
