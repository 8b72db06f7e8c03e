#pragma once

#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

// Adds the factories of the client services to the registry, by the trigger
// at which the container creates them: on 208194 (AppConfigLoaded), after
// the table services' own rows, the new-ticket award service. The currency
// formatter has no GUID and is not in the registry: the container builds it
// right after the store (RegisterPokerCurrencyFormatter). Called once by the
// program's start-up and by test mains; a second call adds nothing.
void RegisterClientServices(const STndClientServicesContext& context,
                            CTndPokerServiceFactories& factories = TndGetPokerServiceFactories());

}  // namespace tndpokerlib
