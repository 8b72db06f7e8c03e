#pragma once

#include <functional>
#include <memory>

#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/services/table_services_context.h"

namespace tndpokerlib {

class CTndPokerTablesManager;

// Makes the tables manager; the application gives its own subclass.
using TndTablesManagerFactory = std::function<std::shared_ptr<CTndPokerTablesManager>()>;

// Adds the table and account services to the registry: on 208194
// (AppConfigLoaded) the tables manager (from `makeTablesManager`, else the
// library's own), the start-up gate, the tournament monitor, the HUD
// service and the jurisdiction service; on 108199
// (LobbyStarted) the hand-history export service. Called once by the program's
// start-up and by test mains; a second call adds nothing.
void RegisterTableAndAccountServices(const STndTableServicesContext& context,
                                     TndTablesManagerFactory makeTablesManager = {},
                                     CTndPokerServiceFactories& factories = TndGetPokerServiceFactories());

}  // namespace tndpokerlib
