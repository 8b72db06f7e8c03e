#include "tndpokerlib/services/register_table_services.h"

#include <utility>

#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"
#include "tndpokerlib/services/poker_hand_history_export_service.h"
#include "tndpokerlib/services/poker_jurisdiction_service.h"
#include "tndpokerlib/services/poker_table_hud_service.h"
#include "tndpokerlib/services/poker_tables_manager.h"
#include "tndpokerlib/services/poker_tournament_monitor_service.h"
#include "tndpokerlib/services/valid_user_startup_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {

void RegisterTableAndAccountServices(const STndTableServicesContext& context, TndTablesManagerFactory makeTablesManager,
                                     CTndPokerServiceFactories& factories) {
  if (!makeTablesManager) makeTablesManager = [context] { return std::make_shared<CTndPokerTablesManager>(context); };
  factories.Register(
      ETndServiceTrigger::AppConfigLoaded, kTablesManagerGuid,
      [make = std::move(makeTablesManager)]() -> std::shared_ptr<ITndPokerLibService> { return make(); });
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kValidUserStartupServiceGuid,
                     [context] { return std::make_shared<CTndPokerValidUserStartupService>(context); });
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kTournamentMonitorServiceGuid,
                     [context] { return std::make_shared<CTndPokerTournamentMonitorService>(context); });
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kTableHUDServiceGuid,
                     [context] { return std::make_shared<CTndPokerTableHUDService>(context); });
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kJurisdictionServiceGuid, [context] {
    return std::make_shared<CTndPokerJurisdictionService>(context, [] {
      const CTndPokerLibApp* app = CTndPokerLibApp::GetPokerLibApp();
      return app ? app->GetUIViewType() : 0;
    });
  });
  factories.Register(ETndServiceTrigger::LobbyStarted, kHandHistoryExportServiceGuid,
                     [context] { return std::make_shared<CTndPokerHandHistoryExportService>(context); });
}

}  // namespace tndpokerlib
