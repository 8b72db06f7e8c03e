#pragma once

#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

// Adds the factories of the promotions framework to the registry, for 208200
// (StartupLanguageFiles): the hub, then the package and banner services,
// which look the hub up in their Init. Called once by the program's start-up
// and by test mains, after RegisterClientServices.
void RegisterPromotionsFramework(const STndClientServicesContext& context,
                                 CTndPokerServiceFactories& factories = TndGetPokerServiceFactories());

}  // namespace tndpokerlib
