#pragma once

#include <functional>

#include "foundation/string.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/services/table_services_context.h"

namespace tndpokerlib {

// Adds the casino-games service (kCIPServiceGuid) to the registry under
// 208194 (AppConfigLoaded); the container drops it again when its
// configuration does not enable it. `clientId` gives the id "cipEnabled" is
// matched against. Called once by the program's start-up and by test mains.
void RegisterCasinoServices(const STndTableServicesContext& context, std::function<TTndString<char>()> clientId,
                            CTndPokerServiceFactories& factories = TndGetPokerServiceFactories());

}  // namespace tndpokerlib
